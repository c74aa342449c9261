#pragma once
// What the property controls of an entry show: the entry's text, the icon's text and the check mark of
// each flag of the flag table (menu/EntryFlags.h), by its row. The entry view
// keeps the state it showed, so that Modify writes only what the user changed.
#include <bitset>
#include <cstddef>

#include "platform/String.h"

// The most rows the flag table may have.
inline constexpr std::size_t MaxEntryFlags = 32;

struct TEntryControls {
    String text;                         // Edit1: the entry's text (menu/EntryText.h)
    String icon;                         // Edit2
    std::bitset<MaxEntryFlags> checked;  // bit i: the box of the flag table's row i
    bool operator==(const TEntryControls&) const = default;
};
