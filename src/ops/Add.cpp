// Add ("Dodaj"): creates the keys of a new entry named in Edit3, with its "command"
// key, or with a "shell" key and the "subcommands" flag for a submenu. It goes into
// the submenu whose "shell" key is shown in Label1, else into the root of the view,
// in the machine's classes or, with "Dodaj tylko dla mnie", in the user's.
#include <optional>

#include "app/Form5.h"
#include "ops/Change.h"
#include "ops/MessageBoxes.h"
#include "platform/registry/RegKey.h"
#include "platform/system/System.h"
#include "menu/NodeKinds.h"
#include "menu/Schema.h"
#include "menu/Views.h"
#include "util/Text.h"

namespace {

bool IsWhiteSpace(char16_t unit)
{
    switch (unit) {
    case u'\t': case u'\n': case u'\v': case u'\f': case u'\r': case u' ':
    case u'\u0085': case u'\u00A0': case u'\u1680': case u'\u2028': case u'\u2029':
    case u'\u202F': case u'\u205F': case u'\u3000': case u'\uFEFF':
        return true;
    default: return unit >= u'\u2000' && unit <= u'\u200A';
    }
}

// True when nothing of `name` is left once white space and separators are dropped.
bool IsBlankName(StringView name)
{
    for (const char16_t unit : name) {
        if (unit != Schema::Separator && !IsWhiteSpace(unit)) return false;
    }
    return true;
}

void ShowNothingAdded()
{
    ShowMessageBox(u"Informacja ....",
                   u"\nŻadne menu nie zostało dodane.\n\nWpisz nazwę nowego menu w polu nad przyciskami !\n",
                   Win::MbIconInformation);
}

// The shallowest key on the way to `key` that does not exist yet, the first one that
// creating `key` makes; nothing when the whole path exists. A key that exists but
// cannot be read counts as existing.
std::optional<KeyRef> FirstMissingKey(RegistryStore& store, const KeyRef& key)
{
    const String folded = NormaliseRegistryPath(key.path);
    std::size_t end = 0;
    while (end < folded.size()) {
        end = folded.find(Schema::Separator, end + 1);
        if (end == String::npos) end = folded.size();
        KeyRef prefix{key.hive, folded.substr(0, end)};
        RegKey opened;
        if (RegKey::Open(store, prefix, RegAccess::Read, opened) == RegStatus::NotFound) return prefix;
    }
    return std::nullopt;
}

}  // namespace

void TForm5::Button4Click(TObject* /*sender*/)
{
    const View* view = Views::Find(CurrentView);
    if (!view) return;  // no view loaded yet
    // A new entry would land among the shell extensions' keys.
    if (const MenuNode* shown = SelectedNode(); const RefusalBox* refused = shown ? RowOf(*shown).add.refused : nullptr) {
        ShowRefusal(*refused);
        return;
    }
    const String name = Edit3->Text();
    if (IsBlankName(name)) {
        ShowNothingAdded();
        return;
    }

    // Into the submenu shown, else into the root of the view: in the machine's classes,
    // or with "Dodaj tylko dla mnie" in the user's, whoever holds the submenu.
    const bool forMe = CheckBox12->Checked();
    if (forMe && RegKey::Exists(Store, Classes.user) != RegStatus::Ok) {
        ShowAccessDenied();  // the user's classes cannot be opened (a hive not loaded)
        return;
    }
    const MenuNode* selected = SelectedNode();
    const bool intoShown = selected && RowOf(*selected).holdsEntries;
    const KeyRef entry = (intoShown ? (forMe ? selected->UserKey(Classes) : selected->MachineKey(Classes))
                                    : view->RootIn(forMe ? Classes.user : Classes.machine, CurrentFileType))
                             .Child(name);
    const bool submenu = CheckBox6->Checked();
    const KeyRef subkey = entry.Child(submenu ? Schema::ShellKey : Schema::CommandKey);

    // The record holds what was there before: the entry with all it holds when it
    // exists, else the first key that Add makes on the way to it (and so every key
    // made below that one).
    const KeyRef touched = FirstMissingKey(Store, entry).value_or(entry);
    const ChangeRecord record{ChangeKind::Add, entry, {}, {}};
    const ChangeResult result = Changes.Run(record, {touched}, std::nullopt, [&](RegistryStore& store) {
        {
            RegKey made;
            if (const RegStatus s = RegKey::Create(store, subkey, Schema::WriteAccess, made); s != RegStatus::Ok) {
                return s;
            }
        }
        if (!submenu) return RegStatus(RegStatus::Ok);
        // An entry that has the flag keeps it as it is.
        RegKey readable;
        if (const RegStatus s = RegKey::Open(store, entry, RegAccess::QueryValue, readable); s != RegStatus::Ok) {
            return s;
        }
        RegValue flag;
        if (const RegStatus held = readable.Read(Schema::SubcommandsValue, flag); held != RegStatus::NotFound) {
            return held;
        }
        RegKey writable;
        if (const RegStatus s = RegKey::Create(store, entry, Schema::WriteAccess, writable); s != RegStatus::Ok) {
            return s;
        }
        return writable.Write(Schema::SubcommandsValue, RegValue::String(RegType::Sz, u""));
    });
    ShowChangeResult(result);
}
