// Add ("Dodaj"): creates the keys of a new entry named in Edit3, with its "command"
// key, or with a "shell" key and the "subcommands" flag for a submenu. It goes into
// the submenu whose "shell" key is shown in Label1, else into the root of the view.

#include "app/Form5.h"
#include "ops/Change.h"
#include "ops/MessageBoxes.h"
#include "platform/system/System.h"
#include "registry/Schema.h"
#include "registry/Views.h"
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

// The shallowest key on `path` (from the hive root) that does not exist yet, the
// first one that creating `path` makes; empty when the whole path exists. A key that
// exists but cannot be read counts as existing.
String FirstMissingKey(RegistryStore& store, StringView path)
{
    const String folded = NormaliseRegistryPath(path);
    std::size_t end = 0;
    while (end < folded.size()) {
        end = folded.find(Schema::Separator, end + 1);
        if (end == String::npos) end = folded.size();
        String prefix = folded.substr(0, end);
        if (ScopedKey(store, RegistryStore::NoKey, prefix, RegAccess::Read, false).Status() == RegStatus::NotFound) {
            return prefix;
        }
    }
    return {};
}

enum class Presence { Missing, Present, Unknown };

// Whether the key at `path` has the value `name`; Unknown when it cannot be read.
Presence ValuePresence(RegistryStore& store, StringView path, StringView name)
{
    const ScopedKey key(store, RegistryStore::NoKey, path, RegAccess::QueryValue, false);
    if (key.Status() != RegStatus::Ok) return Presence::Unknown;
    RegValue value;
    const RegStatus status = store.QueryValue(key, name, value);
    if (status == RegStatus::Ok) return Presence::Present;
    return status == RegStatus::NotFound ? Presence::Missing : Presence::Unknown;
}

}  // namespace

void TForm5::Button4Click(TObject* /*sender*/)
{
    const View* view = Views::Find(CurrentView);
    if (!view) return;  // no view loaded yet
    const String name = Edit3->Text();
    if (IsBlankName(name)) {
        ShowNothingAdded();
        return;
    }

    const String shown = Label1->Caption();
    String entry;
    if (AsciiLower(LastPathComponent(shown)) == Schema::ShellKey) {
        entry = shown;
        entry.append(1, Schema::Separator);
    } else {
        entry = view->root.Of(CurrentFileType);
    }
    entry.append(name);
    const bool submenu = CheckBox6->Checked();
    const String subkey = Schema::ChildPath(entry, submenu ? Schema::ShellKey : Schema::CommandKey);

    // The record holds what was there before: the entry with all it holds when it
    // exists, else the first key that Add makes on the way to it (and so every key
    // made below that one).
    RegistryStore& store = Registry->Store();
    const String missing = FirstMissingKey(store, entry);
    const String touched = missing.empty() ? entry : missing;
    const ChangeRecord record{ChangeKind::Add, entry, {}, {}};
    const ChangeResult result = Changes.Run(*Registry, record, {touched}, std::nullopt, [&](TRegistry& registry) {
        registry.SetAccess(Schema::WriteAccess);
        if (!registry.OpenKey(subkey, true)) return RegStatus(RegStatus::AccessDenied);
        registry.CloseKey();
        if (!submenu) return RegStatus(RegStatus::Ok);
        // An entry that has the flag keeps it as it is.
        switch (ValuePresence(store, entry, Schema::SubcommandsValue)) {
        case Presence::Present: return RegStatus(RegStatus::Ok);
        case Presence::Unknown: return RegStatus(RegStatus::AccessDenied);
        case Presence::Missing: break;
        }
        if (!registry.OpenKey(entry, true)) return RegStatus(RegStatus::AccessDenied);
        registry.WriteString(Schema::SubcommandsValue, u"");
        return RegStatus(RegStatus::Ok);
    });
    ShowChangeResult(result);
}
