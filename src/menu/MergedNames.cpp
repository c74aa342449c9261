/*
 * Collects the names ForEachMergedName hands over, with room reserved for lists that share none.
 */
#include "menu/MergedNames.h"

std::vector<MergedName> MergeNames(std::vector<String>& machine, std::vector<String>& user)
{
    std::vector<MergedName> merged;
    merged.reserve(machine.size() + user.size());
    ForEachMergedName(machine, user, [&merged](MergedName&& name) { merged.push_back(std::move(name)); });
    return merged;
}
