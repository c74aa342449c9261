#pragma once
// The text an entry shows in the menu, as Edit1 shows and Modify writes it: the
// "MUIVerb" value when it holds text, else the default value. Indirect texts
// ("@shell32.dll,-8506") are taken as they stand.
#include <cstdint>
#include <optional>

#include "platform/String.h"
#include "platform/registry/RegKey.h"

class NodeKey;

// Where an entry key's text comes from.
struct EntryTextSource {
    enum class From {
        MUIVerb,       // a "MUIVerb" of REG_SZ or REG_EXPAND_SZ
        Default,       // the default value, REG_SZ or REG_EXPAND_SZ
        FixedDefault,  // the default value of another type: shown, never written
        Neither,       // no text value: Edit1 shows nothing
    };
    From from = From::Neither;
    bool expands = false;  // the value is a REG_EXPAND_SZ
    // A "MUIVerb" of another type exists: it is passed over and never written.
    bool otherMUIVerb = false;
    bool operator==(const EntryTextSource&) const = default;
};

// What is read of one value: whether it exists, and its type (RegType).
struct TextValueRead {
    bool exists = false;
    std::uint32_t type = RegType::None;
};

// The source chosen from what "MUIVerb" and the default value are.
EntryTextSource ChooseEntryText(TextValueRead muiVerb, TextValueRead defaultValue);

// The source of an entry key opened with at least RegAccess::QueryValue; a value that
// cannot be read counts as missing.
EntryTextSource ReadEntryTextSource(const NodeKey& entry);

// One write of Modify for the entry's text.
struct EntryTextWrite {
    StringView value;     // "MUIVerb" or the default value ("")
    bool remove = false;  // delete the value
    String text;
    bool expands = false;  // written as REG_EXPAND_SZ
    bool operator==(const EntryTextWrite&) const = default;
};

// Whether the entry is a submenu ("Menu posiada Sub Menu", CheckBox6): as the view
// showed it and as it is now.
struct SubmenuState {
    bool shown = false;
    bool now = false;
};

// The write that puts `now` (Edit1) into the entry whose text `shown` came from
// `source`; nothing when there is nothing to write or the value is not to be
// written. A submenu's text goes into "MUIVerb", the one Explorer shows for it: an
// entry that is a submenu (or becomes one) and whose text is only in the default
// value gets a "MUIVerb", and an entry that becomes one keeps the name it showed even
// when the text was not edited. A "MUIVerb" that holds no text is never written
// over: the default value takes the text then.
std::optional<EntryTextWrite> EntryTextWriteOf(const EntryTextSource& source, StringView shown, StringView now,
                                               SubmenuState submenu);
