/*
 * Finds which registry value an entry's text comes from and works out what an edit of that text
 * has to write. ReadEntryTextSource reads the types of the two candidate values, ChooseEntryText
 * ranks them, and EntryTextWriteOf takes the resulting source, so that an edit goes to the value
 * that supplied the text.
 */
#include "registry/EntryText.h"

#include "registry/Schema.h"

namespace {

bool IsText(std::uint32_t type)
{
    return type == RegType::Sz || type == RegType::ExpandSz;
}

}  // namespace

EntryTextSource ChooseEntryText(TextValueRead muiVerb, TextValueRead defaultValue)
{
    EntryTextSource source;
    if (muiVerb.exists && IsText(muiVerb.type)) {
        source.from = EntryTextSource::From::MUIVerb;
        source.expands = muiVerb.type == RegType::ExpandSz;
        return source;
    }
    // Reached when "MUIVerb" is missing or holds no text; only the second case sets the mark.
    source.otherMUIVerb = muiVerb.exists;
    if (defaultValue.exists && IsText(defaultValue.type)) {
        source.from = EntryTextSource::From::Default;
        source.expands = defaultValue.type == RegType::ExpandSz;
    } else if (defaultValue.exists) {
        source.from = EntryTextSource::From::FixedDefault;
    }
    return source;
}

EntryTextSource ReadEntryTextSource(const RegKey& entry)
{
    const auto read = [&](StringView name) {
        RegValue value;
        // A read that fails for whatever reason counts as a missing value.
        if (entry.Read(name, value) != RegStatus::Ok) return TextValueRead{};
        return TextValueRead{true, value.type};
    };
    return ChooseEntryText(read(Schema::MUIVerbValue), read(Schema::DefaultValue));
}

std::optional<EntryTextWrite> EntryTextWriteOf(const EntryTextSource& source, StringView shown, StringView now,
                                               bool submenu)
{
    if (now == shown) return std::nullopt;
    switch (source.from) {
    case EntryTextSource::From::MUIVerb:
    case EntryTextSource::From::Default: {
        const StringView value =
            source.from == EntryTextSource::From::MUIVerb ? Schema::MUIVerbValue : Schema::DefaultValue;
        if (now.empty()) return EntryTextWrite{value, true, {}, false};
        // Passes `expands` along, so that expandable text is not taken for plain text when
        // written.
        return EntryTextWrite{value, false, String(now), source.expands};
    }
    // A default value that is not text is left alone, whatever was typed.
    case EntryTextSource::From::FixedDefault: return std::nullopt;
    case EntryTextSource::From::Neither:
        if (now.empty()) return std::nullopt;
        // A "MUIVerb" of another type is never written over: the default value takes the text.
        return EntryTextWrite{submenu && !source.otherMUIVerb ? Schema::MUIVerbValue : Schema::DefaultValue, false,
                              String(now), false};
    }
    return std::nullopt;
}
