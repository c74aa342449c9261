/*
 * Turns what the registry holds for a menu entry into the Polish texts the program displays. An
 * entry's text value goes through ParseIndirectText and the ResourceTextService, then loses its
 * accelerator marks, with a canonical verb's text or the key's name to fall back on. Its
 * visibility comes from walking kVisibility in order; the result is kept in an EntryVisibility,
 * which VisibilityCaption words later, once the caller has filled in what only a whole menu can
 * tell. CommandObjectOf feeds both the command line's caption and the limit of selected items. The
 * tables are constant and the keys are only read, so the functions share no changing state.
 */
#include "menu/EntryShown.h"

#include "platform/registry/RegistryNames.h"
#include "menu/NodeKey.h"
#include "menu/Schema.h"

namespace {

// clang-format off
constexpr VisibilityRow kVisibility[] = {
    // state, values, caption, never, drawn, condition, verb
    {Visibility::Disabled, {Schema::LegacyDisableValue}, u"nigdy (wyłączone)", true, true},
    // "printto" is run only by programs that print a file; Explorer never shows it.
    {Visibility::ProgrammaticOnly, {Schema::ProgrammaticAccessOnlyValue}, u"nigdy (tylko dla programów)", true, true,
     false, u"printto"},
    {Visibility::ByFeature, {Schema::HideBasedOnVelocityIdValue, Schema::ShowBasedOnVelocityIdValue},
     u"zależnie od funkcji Windows"},
    {Visibility::ShiftOnly, {Schema::ExtendedValue}, u"tylko z klawiszem Shift", false, true},
    {Visibility::MatchingFiles, {Schema::AppliesToValue}, u"tylko dla pasujących plików", false, false, true},
    {Visibility::Always, {}, u"zawsze"},
};

// Explorer's canonical verbs and the texts a Polish Windows gives an entry of theirs
// that has none of its own.
struct CanonicalVerb {
    StringView name;
    StringView text;
};
constexpr CanonicalVerb kCanonicalVerbs[] = {
    {u"open", u"Otwórz"},
    {u"opennew", u"Otwórz w nowym oknie"},
    {u"edit", u"Edytuj"},
    {u"print", u"Drukuj"},
    {u"explore", u"Eksploruj"},
    {u"openas", u"Otwórz za pomocą..."},
    {u"properties", u"Właściwości"},
    {u"runas", u"Uruchom jako administrator"},
    {u"runasuser", u"Uruchom jako inny użytkownik"},
};

// SelectedItems::Any has no row: SelectedItemsOf falls back to it, and VisibilityCaption then
// finds no suffix to add.
struct SelectedItemsRow {
    SelectedItems items;
    StringView model;   // the value's text
    StringView suffix;  // what the "Widoczne:" line gets
};
constexpr SelectedItemsRow kSelectedItems[] = {
    {SelectedItems::Single, u"Single", u"; tylko dla jednego zaznaczonego elementu"},
    {SelectedItems::Document, u"Document", u"; do 15 zaznaczonych elementów"},
    {SelectedItems::Player, u"Player", u"; do 100 zaznaczonych elementów"},
};
// clang-format on

// An indirect text as the system would read it; nothing when it cannot be read.
std::optional<String> ReadIndirect(const IndirectText& indirect, StringView text, ResourceTextService& texts)
{
    switch (indirect.kind) {
    case IndirectText::Kind::Resource: return texts.StringResource(indirect.file, indirect.id);
    // The whole text is passed, "@{" and "}" included, because the parser fills neither file nor
    // id for a package.
    case IndirectText::Kind::Package: return texts.PackageText(text);
    case IndirectText::Kind::Malformed: return std::nullopt;
    }
    // Reached only by a kind outside the enum, which counts as a text that cannot be read.
    return std::nullopt;
}

}  // namespace

std::optional<IndirectText> ParseIndirectText(StringView text)
{
    if (text.empty() || text.front() != u'@') return std::nullopt;
    // Starts as Malformed, so every early return below reports a text that begins with "@" but
    // cannot be read.
    IndirectText parsed;
    if (text.size() > 1 && text[1] == u'{') {
        // "@{" alone ends in "{" and so stays Malformed.
        if (text.back() == u'}') parsed.kind = IndirectText::Kind::Package;
        return parsed;
    }
    // "@file,-id", with whatever follows a ";" left out.
    const StringView reference = text.substr(1, text.find(u';') - 1);
    // Without a ";" the length above stays huge and substr stops at the end of the text.
    // "@shell32.dll,-8506;v2" has its ";" at 18, so 17 characters remain: "shell32.dll,-8506". The
    // last comma splits them, which leaves earlier commas to the file's name.
    const std::size_t comma = reference.rfind(u',');
    if (comma == StringView::npos || comma == 0) return parsed;
    const StringView number = reference.substr(comma + 1);
    // Needs the minus and at least one character after it, so "file,-" and "file,8506" are both
    // refused.
    if (number.size() < 2 || number.front() != u'-') return parsed;
    std::uint32_t id = 0;
    for (const char16_t digit : number.substr(1)) {
        // Tested before the multiplication: id is at most 65535 there, so the next step gives at
        // most 655359 and cannot wrap.
        if (digit < u'0' || digit > u'9' || id > 0xFFFF) return parsed;
        id = id * 10 + static_cast<std::uint32_t>(digit - u'0');
    }
    parsed.kind = IndirectText::Kind::Resource;
    parsed.file = String(reference.substr(0, comma));
    parsed.id = id;
    return parsed;
}

String WithoutAccelerator(StringView text)
{
    String shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "Save && E&xit" becomes "Save & Exit"; a single "&" at the very end is dropped too.
        if (text[i] != u'&') {
            shown.push_back(text[i]);
        } else if (i + 1 < text.size() && text[i + 1] == u'&') {
            shown.push_back(u'&');
            // Steps over the second "&" of the pair, so that it is not taken for a mark of its
            // own: "&&&x" gives "&x".
            ++i;
        }
    }
    return shown;
}

std::optional<String> ResolvedText(StringView text, ResourceTextService& texts)
{
    if (const std::optional<IndirectText> indirect = ParseIndirectText(text)) return ReadIndirect(*indirect, text, texts);
    return String(text);
}

String ShownEntryText(StringView keyName, StringView text, ResourceTextService& texts)
{
    std::optional<String> read = ResolvedText(text, texts);
    // The raw text is put in the message, its "&" marks kept, so the user sees exactly what the
    // registry holds.
    if (!read) return String(keyName) + u" (nie można odczytać tekstu " + String(text) + u")";
    const String shown = WithoutAccelerator(*read);
    // Tests the stored text, not the shown one: an indirect text that reads as empty, or a lone
    // "&", gets the key's name even when the key is a canonical verb.
    if (text.empty()) {
        if (const std::optional<StringView> canonical = CanonicalVerbText(keyName)) {
            return String(*canonical) + u" (tekst systemu)";
        }
    }
    return shown.empty() ? String(keyName) : shown;
}

std::optional<StringView> CanonicalVerbText(StringView keyName)
{
    for (const CanonicalVerb& verb : kCanonicalVerbs) {
        if (SameRegistryName(keyName, verb.name)) return verb.text;
    }
    return std::nullopt;
}

String EntryTextValueOf(const NodeKey& entry)
{
    // As ChooseEntryText chooses: a "MUIVerb" that holds text, else the default value
    // (a default value that holds no text shows nothing in Edit1). Each value is read
    // once: the search reads every entry of every menu.
    RegValue value;
    std::optional<String> text;
    if (entry.Read(Schema::MUIVerbValue, value) == RegStatus::Ok) text = value.AsText();
    // The default value is tried only when `text` holds nothing at all; an empty string taken from
    // "MUIVerb" would still count as an answer.
    if (!text && entry.Read(Schema::DefaultValue, value) == RegStatus::Ok) text = value.AsText();
    return text.value_or(String());
}

String ShownEntryTextOf(const NodeKey& entry, StringView keyName, ResourceTextService& texts)
{
    return ShownEntryText(keyName, EntryTextValueOf(entry), texts);
}

std::span<const VisibilityRow> VisibilityRows()
{
    return kVisibility;
}

const VisibilityRow& VisibilityRowOf(Visibility state)
{
    for (const VisibilityRow& row : kVisibility) {
        if (row.state == state) return row;
    }
    // The fallback is the last row, so Always has to stay last in kVisibility.
    return kVisibility[std::size(kVisibility) - 1];
}

bool IsVerbOf(const VisibilityRow& row, StringView keyName)
{
    // Without the test for an empty verb, a row that has none would match an empty key name, which
    // is what FirstVisibility passes by default.
    return !row.verb.empty() && SameRegistryName(keyName, row.verb);
}

SelectedItems SelectedItemsOf(StringView model, bool runByObject)
{
    for (const SelectedItemsRow& row : kSelectedItems) {
        if (!SameRegistryName(model, row.model)) continue;
        // "Player" on an entry run by an object becomes Any, so its caption names no limit.
        return row.items == SelectedItems::Player && runByObject ? SelectedItems::Any : row.items;
    }
    return SelectedItems::Any;
}

EntryVisibility ReadEntryVisibility(const NodeKey& entry, StringView keyName)
{
    EntryVisibility read;
    // Every row is considered here, not only the drawn ones. The order decides: a "printto" key
    // with the Extended value is ProgrammaticOnly, but with LegacyDisable it is Disabled.
    read.state = FirstVisibility(
        [&entry](StringView name) {
            RegValue ignored;
            // Only the status counts: a value of any type or content brings the state, and one
            // that cannot be read is taken as missing.
            return entry.Read(name, ignored) == RegStatus::Ok;
        },
        false, keyName);
    const VisibilityRow& row = VisibilityRowOf(read.state);
    // A row with `condition` set must keep the value that holds the condition's text first in
    // `values`.
    if (row.condition) read.condition = entry.ReadText(row.values.front());
    if (const String model = entry.ReadText(Schema::MultiSelectModelValue); !model.empty()) {
        // CommandObjectOf may open two subkeys, so it is asked only for an entry that has a model.
        read.items = SelectedItemsOf(model, CommandObjectOf(entry).has_value());
    }
    return read;
}

String VisibilityCaption(const EntryVisibility& visibility, bool newMenu)
{
    // Being replaced outranks the entry's own state, so nothing else is added to this line.
    if (!visibility.overriddenBy.empty()) return u"Widoczne: nigdy (zastąpione przez " + visibility.overriddenBy + u")";
    const VisibilityRow& row = VisibilityRowOf(visibility.state);
    // The parts are appended in a fixed order: a ShiftOnly entry for a single item, with the
    // default flag set, reads "Widoczne: tylko z klawiszem Shift; tylko dla jednego zaznaczonego
    // elementu; domyślne".
    String caption = u"Widoczne: " + String(row.caption);
    if (row.condition) caption += u": " + visibility.condition;
    // A row never shown takes no items at all.
    for (const SelectedItemsRow& items : kSelectedItems) {
        if (!row.never && items.items == visibility.items) caption += items.suffix;
    }
    if (visibility.defaultItem && !row.never) caption += u"; domyślne";
    if (newMenu && !row.never) caption += u"; w Windows 11 pod „Pokaż więcej opcji”";
    return caption;
}

std::optional<String> CommandObjectOf(const NodeKey& entry)
{
    // An empty text counts as no object here and in the two steps below, so the search moves on to
    // the next place. The text found is returned as it stands, not checked to be a CLSID.
    if (String handler = entry.ReadText(Schema::ExplorerCommandHandlerValue); !handler.empty()) return handler;
    NodeKey command;
    // A subkey that cannot be opened, for whatever reason, is treated like one that names no
    // object.
    if (entry.OpenSubkey(Schema::CommandKey, RegAccess::QueryValue, command) == RegStatus::Ok) {
        if (String delegate = command.ReadText(Schema::DelegateExecuteValue); !delegate.empty()) return delegate;
    }
    NodeKey dropTarget;
    if (entry.OpenSubkey(Schema::DropTargetKey, RegAccess::QueryValue, dropTarget) == RegStatus::Ok) {
        if (String clsid = dropTarget.ReadText(Schema::ClsidValue); !clsid.empty()) return clsid;
    }
    return std::nullopt;
}

String CommandObjectCaption(StringView clsid)
{
    return u"Polecenie: obiekt systemowy " + String(clsid);
}
