#include "menu/MergedNames.h"

#include "platform/registry/RegistryNames.h"

std::vector<MergedName> MergeNames(std::vector<String>& machine, std::vector<String>& user)
{
    std::vector<MergedName> merged;
    merged.reserve(machine.size() + user.size());
    std::size_t m = 0;
    std::size_t u = 0;
    while (m < machine.size() || u < user.size()) {
        const int order = m == machine.size() ? 1 : u == user.size() ? -1 : CompareRegistryNames(machine[m], user[u]);
        if (order < 0) {
            merged.push_back({std::move(machine[m++]), true, false});
        } else if (order > 0) {
            merged.push_back({std::move(user[u++]), false, true});
        } else {
            merged.push_back({std::move(user[u++]), true, true});
            ++m;
        }
    }
    return merged;
}
