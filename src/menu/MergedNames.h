#pragma once
// The names of one level in both hives, merged as Explorer merges the two classes: a
// name both hold (in any letter case) is one, spelt as the user's copy spells it.
#include <utility>
#include <vector>

#include "platform/String.h"
#include "platform/registry/RegistryNames.h"

struct MergedName {
    String name;
    bool machine = false;  // the machine's copy holds it
    bool user = false;     // the user's copy holds it
};

// Both lists merged in the registry's order; each list must be in that order already
// (as a key lists its subkeys). The names are moved out of the lists.
std::vector<MergedName> MergeNames(std::vector<String>& machine, std::vector<String>& user);

// The same merge, each name handed to `take(MergedName&&)` in turn instead of being
// collected: a loader that descends at each name keeps no list of the level.
template <class Take>
void ForEachMergedName(std::vector<String>& machine, std::vector<String>& user, Take&& take)
{
    std::size_t m = 0;
    std::size_t u = 0;
    while (m < machine.size() || u < user.size()) {
        const int order = m == machine.size() ? 1 : u == user.size() ? -1 : CompareRegistryNames(machine[m], user[u]);
        if (order < 0) {
            take(MergedName{std::move(machine[m++]), true, false});
        } else if (order > 0) {
            take(MergedName{std::move(user[u++]), false, true});
        } else {
            take(MergedName{std::move(user[u++]), true, true});
            ++m;
        }
    }
}
