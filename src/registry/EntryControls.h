#pragma once
// What the property controls of an entry show (the icon's text and the check marks of
// CheckBox1 to CheckBox9), and how the grouped ones map to registry values. The entry
// view keeps the state it showed, so that Modify writes only what the user changed.
#include <cstdint>
#include <optional>

#include "platform/String.h"

struct TEntryControls {
    String icon;                        // Edit2
    bool separatorBefore = false;       // CheckBox1: "separatorbefore"
    bool separatorAfter = false;        // CheckBox2: "separatorafter"
    bool positionTop = false;           // CheckBox3: "position" "top"
    bool positionMiddle = false;        // CheckBox4: "position" "middle"
    bool positionBottom = false;        // CheckBox5: "position" "bottom"
    bool subcommands = false;           // CheckBox6: "subcommands"
    bool extended = false;              // CheckBox7: "Extended"
    bool flagSeparatorBefore = false;   // CheckBox8: "CommandFlags" bit 0x20
    bool flagSeparatorAfter = false;    // CheckBox9: "CommandFlags" bit 0x40
    bool operator==(const TEntryControls&) const = default;
};

// The three position boxes, or the two CommandFlags boxes, differ between `a` and `b`.
bool PositionBoxesDiffer(const TEntryControls& a, const TEntryControls& b) noexcept;
bool CommandFlagsBoxesDiffer(const TEntryControls& a, const TEntryControls& b) noexcept;

// The "position" text the boxes stand for: of several checked boxes the last of top,
// middle, bottom wins; empty when none is checked.
StringView PositionText(const TEntryControls& controls) noexcept;

// The separator bits the CommandFlags boxes stand for.
std::uint32_t CommandFlagsBits(const TEntryControls& controls) noexcept;
// The "CommandFlags" number to store: the stored number (nothing when the value is
// missing or no four-byte DWORD) with the separator bits replaced by the boxes'.
std::uint32_t MergeCommandFlags(std::optional<std::uint32_t> stored, const TEntryControls& controls) noexcept;
