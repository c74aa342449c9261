// "Klasyczne menu Windows 11": the switch of Windows 11's classic context menu, read
// each time the window's context menu opens and turned by its item.
#include "ops/ClassicMenu.h"

#include <algorithm>

#include "app/Form5.h"
#include "ops/MessageBoxes.h"
#include "platform/registry/KeySnapshot.h"
#include "platform/registry/RegKey.h"

ClassicMenuServices ClassicMenuServicesOf(const SystemServices& services)
{
    return {*services.version, *services.shellOwner, *services.shellRestart};
}

bool ClassicMenuOffered(VersionService& version)
{
    return IsWindows11OrLater(version.RealVersion());
}

bool NewMenuIsOn(RegistryStore& store, const ClassicMenuServices& services)
{
    return ClassicMenuOffered(services.version) && !ClassicMenuIsOn(store, services.shellOwner.DesktopShellOwner());
}

KeyRef ClassicMenuKey(const ShellOwner& owner)
{
    return DesktopUserClasses(owner).Child(u"CLSID").Child(ClassicMenuClsid);
}

KeyRef ClassicMenuSwitchKey(const ShellOwner& owner)
{
    return ClassicMenuKey(owner).Child(u"InprocServer32");
}

namespace {

constexpr StringView ClassicMenuCaption = u"Klasyczne menu Windows 11";
constexpr StringView ServerKeyName = u"InprocServer32";

// The value the switch writes: an empty REG_SZ, its text ending before its first
// character.
bool IsSwitchValue(const RegValue& value)
{
    return value.type == RegType::Sz && value.AsText() == String();
}

bool IsSwitchDefaultValue(const KeySnapshot::NamedValue& value)
{
    return value.name.empty() && IsSwitchValue(value.value);
}

// Whether the class's key holds nothing but what the switch writes there: no value,
// no key but InprocServer32, and in that no key and no value but the switch's.
bool HoldsOnlyTheSwitch(const KeyState& classKey)
{
    if (!classKey) return true;
    if (!classKey->values.empty()) return false;
    return std::all_of(classKey->subkeys.begin(), classKey->subkeys.end(), [](const KeySnapshot& key) {
        return SameRegistryName(key.name, ServerKeyName) && key.subkeys.empty() &&
               std::all_of(key.values.begin(), key.values.end(), IsSwitchDefaultValue);
    });
}

RegStatus WriteSwitch(RegistryStore& store, const KeyRef& switchKey)
{
    RegKey key;
    if (const RegStatus status = RegKey::Create(store, switchKey, RegAccess::SetValue, key); status != RegStatus::Ok) {
        return status;
    }
    return key.Write(u"", RegValue::String(RegType::Sz, u""));
}

// Deletes what the switch wrote and nothing else: its value, then its key when
// nothing else is left in it, then the class's key when that is left empty.
RegStatus DeleteSwitch(RegistryStore& store, const ShellOwner& owner, const KeyState& classKey)
{
    if (!classKey) return RegStatus::Ok;
    const auto server =
        std::find_if(classKey->subkeys.begin(), classKey->subkeys.end(),
                     [](const KeySnapshot& key) { return SameRegistryName(key.name, ServerKeyName); });
    if (server == classKey->subkeys.end() ||
        std::none_of(server->values.begin(), server->values.end(), IsSwitchDefaultValue)) {
        return RegStatus::Ok;
    }
    if (server->values.size() > 1 || !server->subkeys.empty()) {
        RegKey key;
        if (const RegStatus status = RegKey::Open(store, ClassicMenuSwitchKey(owner), RegAccess::SetValue, key);
            status != RegStatus::Ok) {
            return status;
        }
        return key.Delete(u"");
    }
    if (const RegStatus status = RegKey::DeleteEmpty(store, ClassicMenuSwitchKey(owner)); status != RegStatus::Ok) {
        return status;
    }
    if (!classKey->values.empty() || classKey->subkeys.size() > 1) return RegStatus::Ok;
    return RegKey::DeleteEmpty(store, ClassicMenuKey(owner));
}

}  // namespace

bool ClassicMenuIsOn(RegistryStore& store, const ShellOwner& owner)
{
    RegKey key;
    if (RegKey::Open(store, ClassicMenuSwitchKey(owner), RegAccess::QueryValue, key) != RegStatus::Ok) return false;
    RegValue value;
    if (key.Read(u"", value) != RegStatus::Ok) return false;
    return IsSwitchValue(value);
}

ClassicMenuSwitchResult SwitchClassicMenu(RegistryStore& store, const ShellOwner& owner, bool on)
{
    const KeyRef classes = DesktopUserClasses(owner);
    if (const RegStatus status = RegKey::Exists(store, classes); status != RegStatus::Ok) return {status};
    // The outermost key the change may make or remove: CLSID itself when it is not
    // there yet (and so neither is the class's key). Its state before is what a
    // failure puts back.
    KeyRef touched = classes.Child(u"CLSID");
    const bool classesHaveClsid = RegKey::Exists(store, touched) == RegStatus::Ok;
    if (classesHaveClsid) touched = ClassicMenuKey(owner);
    KeyState before;
    if (const RegStatus status = ReadKeyState(store, touched, before); status != RegStatus::Ok) return {status};
    const KeyState classKey = classesHaveClsid ? before : KeyState();
    if (on && !HoldsOnlyTheSwitch(classKey)) return {RegStatus::AlreadyExists, true, true};
    const RegStatus status =
        on ? WriteSwitch(store, ClassicMenuSwitchKey(owner)) : DeleteSwitch(store, owner, classKey);
    if (status == RegStatus::Ok) return {status};
    // The putting back needs no right the change did not use, but the registry may
    // still refuse it (a key's rights changed meanwhile).
    return {status, RestoreKeyState(store, touched, before) == RegStatus::Ok};
}

std::unique_ptr<PreparedShellRestart> PrepareDesktopShellRestart(const ShellOwner& owner,
                                                                 ShellRestartService& restart)
{
    // A shell whose account could not be read is not taken for the desktop user's.
    if (owner.kind != ShellOwnerKind::ThisAccount && owner.kind != ShellOwnerKind::OtherAccount) return nullptr;
    return restart.PrepareRestart();
}

// ------------------------------------------------------------- the window's menu

void TForm5::PopupMenu1Popup(TObject* /*sender*/)
{
    // Only Windows 11 has the new menu; elsewhere neither row is there.
    const bool offered = ClassicMenuOffered(ClassicMenuSystem.version);
    N3->SetVisible(offered);
    KlasycznemenuWindows111->SetVisible(offered);
    KlasycznemenuWindows111->SetChecked(offered &&
                                        ClassicMenuIsOn(Store, ClassicMenuSystem.shellOwner.DesktopShellOwner()));
}

void TForm5::KlasycznemenuWindows111Click(TObject* /*sender*/)
{
    const ShellOwner owner = ClassicMenuSystem.shellOwner.DesktopShellOwner();
    const bool on = ClassicMenuIsOn(Store, owner);
    const StringView question =
        on ? u"\nPrzywrócić nowe menu kontekstowe Windows 11 ?\n\nWpisy edytowane w tym programie będą widoczne po "
             u"wybraniu \"Pokaż więcej opcji\".\n"
           : u"\nWindows 11 pokazuje wpisy z rejestru dopiero po wybraniu \"Pokaż więcej opcji\".\n\nWłączyć "
             u"klasyczne menu kontekstowe, w którym są widoczne od razu ?\n";
    if (!ConfirmYesNo(u"Potwierdź zmianę menu", question, Win::MbIconQuestion)) return;
    const ClassicMenuSwitchResult result = SwitchClassicMenu(Store, owner, !on);
    if (result.occupied) {
        ShowMessageBox(ClassicMenuCaption,
                       u"\nKlucz przełącznika jest już zajęty przez inny program:\n" +
                           RegistryEditorPath(ClassicMenuKey(owner)) + u"\n\nNic nie zostało zmienione.\n",
                       Win::MbIconWarning);
        return;
    }
    if (result.status != RegStatus::Ok) {
        // "Nothing changed" only when that is so: a change that could not be put back
        // names the key it left.
        const String text =
            result.restored
                ? String(u"\nNie można zapisać przełącznika w rejestrze użytkownika.\n\nNic nie zostało zmienione.\n")
                : u"\nNie można zapisać przełącznika w rejestrze użytkownika, a tego, co zostało już zmienione, nie "
                  u"udało się w całości przywrócić.\n\nSprawdź klucz:\n" +
                      RegistryEditorPath(ClassicMenuKey(owner)) + u"\n";
        ShowMessageBox(ClassicMenuCaption, text, Win::MbIconWarning);
        return;
    }
    OfferShellRestart(ClassicMenuCaption, owner);
}

void TForm5::OfferShellRestart(StringView caption, const ShellOwner& owner)
{
    // The restart is offered only when it will be tried: with the shell's own token
    // in hand, taken while the shell runs.
    const std::unique_ptr<PreparedShellRestart> restart =
        PrepareDesktopShellRestart(owner, ClassicMenuSystem.shellRestart);
    if (!restart) {
        ShowMessageBox(caption,
                       u"\nZmiana będzie widoczna po ponownym zalogowaniu.\n\nWyloguj się i zaloguj ponownie, aby ją "
                       u"zobaczyć.\n",
                       Win::MbIconInformation);
        return;
    }
    if (!ConfirmYesNo(u"Potwierdź ponowne uruchomienie",
                      u"\nZmiana będzie widoczna po ponownym uruchomieniu Eksploratora Windows.\n\nUruchomić go "
                      u"ponownie teraz ? Otwarte okna folderów zostaną zamknięte.\n",
                      Win::MbIconQuestion)) {
        return;
    }
    if (restart->Run() != ShellRestartResult::Restarted) {
        ShowMessageBox(u"Błąd ponownego uruchomienia !",
                       u"\nNie udało się uruchomić ponownie Eksploratora.\n\nWyloguj się i zaloguj ponownie, aby "
                       u"zobaczyć zmianę.\n",
                       Win::MbIconWarning);
    }
}
