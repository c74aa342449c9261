/*
 * Picks the registry value that supplies a menu entry's text and works out the one write an edit
 * of that text needs. ReadEntryTextSource fetches just the existence and type of both candidates,
 * and ChooseEntryText ranks them. EntryTextWriteOf later takes that result with the old and new
 * text and returns a write for its caller to carry out.
 */
#include "menu/EntryText.h"

#include "menu/NodeKey.h"
#include "menu/Schema.h"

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
    // A text "MUIVerb" has already returned above, so one that exists here has another type.
    source.otherMUIVerb = muiVerb.exists;
    if (defaultValue.exists && IsText(defaultValue.type)) {
        source.from = EntryTextSource::From::Default;
        source.expands = defaultValue.type == RegType::ExpandSz;
    } else if (defaultValue.exists) {
        source.from = EntryTextSource::From::FixedDefault;
    }
    return source;
}

EntryTextSource ReadEntryTextSource(const NodeKey& entry)
{
    const auto read = [&](StringView name) {
        RegValue value;
        if (entry.Read(name, value) != RegStatus::Ok) return TextValueRead{};
        return TextValueRead{true, value.type};
    };
    return ChooseEntryText(read(Schema::MUIVerbValue), read(Schema::DefaultValue));
}

std::optional<EntryTextWrite> EntryTextWriteOf(const EntryTextSource& source, StringView shown, StringView now,
                                               SubmenuState submenu)
{
    const bool intoMUIVerb = submenu.now && !source.otherMUIVerb;
    switch (source.from) {
    case EntryTextSource::From::MUIVerb:
        if (now == shown) return std::nullopt;
        // Clearing the text deletes the value instead of storing an empty string.
        if (now.empty()) return EntryTextWrite{Schema::MUIVerbValue, true, {}, false};
        return EntryTextWrite{Schema::MUIVerbValue, false, String(now), source.expands};
    case EntryTextSource::From::Default:
        if (intoMUIVerb) {
            // The default value stays as it is. A text copied unchanged keeps the
            // type it had there, so that it means the same.
            const bool copied = now == shown;
            // Unedited "Open" on an entry that just became a submenu (shown false, now true)
            // passes this test and is copied.
            if (now.empty() || (copied && submenu.shown)) return std::nullopt;
            // Edited text becomes REG_SZ here even if the default value was REG_EXPAND_SZ.
            return EntryTextWrite{Schema::MUIVerbValue, false, String(now), copied && source.expands};
        }
        if (now == shown) return std::nullopt;
        if (now.empty()) return EntryTextWrite{Schema::DefaultValue, true, {}, false};
        return EntryTextWrite{Schema::DefaultValue, false, String(now), source.expands};
    case EntryTextSource::From::FixedDefault: return std::nullopt;
    case EntryTextSource::From::Neither:
        // With no source value, an empty text leaves nothing to delete.
        if (now == shown || now.empty()) return std::nullopt;
        return EntryTextWrite{intoMUIVerb ? Schema::MUIVerbValue : Schema::DefaultValue, false, String(now), false};
    }
    return std::nullopt;
}
