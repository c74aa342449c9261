#pragma once
// The names of one level in both hives, merged as Explorer merges the two classes: a
// name both hold (in any letter case) is one, spelt as the user's copy spells it.
#include <vector>

#include "platform/String.h"

struct MergedName {
    String name;
    bool machine = false;  // the machine's copy holds it
    bool user = false;     // the user's copy holds it
};

// Both lists merged in the registry's order; each list must be in that order already
// (as a key lists its subkeys). The names are moved out of the lists.
std::vector<MergedName> MergeNames(std::vector<String>& machine, std::vector<String>& user);
