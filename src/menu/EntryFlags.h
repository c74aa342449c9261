#pragma once
// The flags of an entry: each check box of the entry view with the registry value it
// stands for and how that value is read and written. Reading, showing, clearing,
// comparing and writing an entry walk this table, so a new flag is a row here, plus
// its box: a row of the layout (named as the row names its box here), a member of
// TForm5 and the hint handler its row names.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/String.h"
#include "menu/EntryControls.h"

// How a value holds its flags.
enum class FlagKind {
    // On while the value exists, whatever its type and data; written as an empty
    // REG_SZ, switched off by deleting the value.
    Presence,
    // "position": a text; the box stands for one text, compared after ASCII
    // lower-casing. Of several checked boxes of the value the last row's text is
    // written; none checked deletes the value.
    Position,
    // "CommandFlags": a REG_DWORD of bits; the box stands for one bit. The value's
    // other bits are kept; a value left with no bit is deleted.
    CommandFlags,
};

// The order in which the entry view reads the kinds of values, each kind in table
// order: the order of any error the reads raise.
inline constexpr FlagKind FlagReadOrder[] = {FlagKind::Presence, FlagKind::Position, FlagKind::CommandFlags};

// When the entry view reads a value: with the other values of its kind, or after
// every other value.
enum class FlagRead { WithKind, AfterOthers };

struct EntryFlag {
    StringView box;  // the name of its check box, as the window's layout names it
    FlagKind kind;
    StringView value;       // the value's name as Modify writes it (names ignore case)
    StringView text = {};   // Position: the text the box stands for, in lower case
    std::uint32_t bit = 0;  // CommandFlags: the bit the box stands for
    FlagRead read = FlagRead::WithKind;
};

// Every flag, in the order Modify writes their values; the rows of one value stand
// together.
std::span<const EntryFlag> EntryFlags();
// The rows of each value, one span per value, in table order.
const std::vector<std::span<const EntryFlag>>& EntryFlagValues();
// The same spans in the order the entry view reads their values: by FlagReadOrder,
// each kind in table order, and the values read after the others last.
const std::vector<std::span<const EntryFlag>>& EntryFlagValuesInReadOrder();
// The row of the box named `box` in the table; EntryFlags().size() when it is no
// flag's box.
std::size_t EntryFlagRow(StringView box);
// The box of "Menu posiada Sub Menu": an entry that is a submenu.
inline constexpr StringView SubmenuFlagBox = u"CheckBox6";
// The box of "Wyłącz to menu": an entry switched off, or a shell extension blocked.
inline constexpr StringView SwitchedOffFlagBox = u"CheckBox11";

// A flag value as the entry view read it.
struct FlagValueRead {
    String text;             // Position: its text
    std::uint32_t number{};  // CommandFlags: its number
};
// Whether the value `read` (which exists) checks the box of `flag`.
bool ChecksBox(const EntryFlag& flag, const FlagValueRead& read);

// One write of Modify into an entry key.
struct FlagWrite {
    enum class Action { Delete, Text, Number };
    StringView value;
    Action action;
    String text;             // Text: written as REG_SZ
    std::uint32_t number{};  // Number: written as REG_DWORD
    bool operator==(const FlagWrite&) const = default;
};
// The writes that bring the flag values in line with `now`: one for each value whose
// boxes differ from `shown`, in table order. `storedCommandFlags`: the number the
// "CommandFlags" value holds now (nothing when it is missing or no four-byte
// REG_DWORD); its bits that no box stands for are kept.
std::vector<FlagWrite> FlagWrites(const TEntryControls& now, const TEntryControls& shown,
                                  std::optional<std::uint32_t> storedCommandFlags);
