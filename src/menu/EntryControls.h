#pragma once
// What the entry view shows of a node, as a value: the property controls of an entry
// (the entry's text, the icon's text and the check mark of each flag of the flag
// table, menu/EntryFlags.h, by its row) and the rest of the view. It is read without
// the window (EntryViewRead.h) and copied into the controls in one place; the window
// keeps the value it showed, so that Modify writes only what the user changed since.
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/String.h"

// The most rows the flag table may have.
inline constexpr std::size_t MaxEntryFlags = 32;

struct TEntryControls {
    String text;                         // Edit1: the entry's text (menu/EntryText.h)
    String icon;                         // Edit2
    std::bitset<MaxEntryFlags> checked;  // bit i: the box of the flag table's row i
    bool operator==(const TEntryControls&) const = default;
};

// The whole entry view. A default one is the view of no node: every line empty,
// every control editable, every flag box enabled and unchecked.
struct EntryView {
    String path{};   // Label1: the node path
    String owner{};  // Label4: whose it is (OwnerCaption)
    String name{};   // Edit3: the key's name
    // Edit1, Edit2 and the check marks of the flag boxes.
    TEntryControls controls{};
    bool textReadOnly = false;  // Edit1
    bool iconReadOnly = false;  // Edit2
    bool nameReadOnly = false;  // Edit3
    // Bit i: the box of the flag table's row i is disabled.
    std::bitset<MaxEntryFlags> disabled{};
    // Label5 to Label7: what the node shows, line by line.
    std::array<String, 3> lines{};
    // The "position" text and the "CommandFlags" number, as the view read them; nothing
    // when the value was not read (the window keeps what it read before).
    std::optional<String> position{};
    std::optional<std::int32_t> commandFlags{};

    bool operator==(const EntryView&) const = default;
};
