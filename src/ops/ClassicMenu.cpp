// "Klasyczne menu Windows 11": the switch of Windows 11's classic context menu, read
// each time the window's context menu opens and turned by its item.
#include "ops/ClassicMenu.h"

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

KeyRef DesktopUserClasses(const ShellOwner& owner)
{
    if (owner.kind == ShellOwnerKind::OtherAccount) return {Hive::Users, owner.sid + u"_Classes"};
    return {Hive::CurrentUser, u"Software\\Classes"};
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

RegStatus WriteSwitch(RegistryStore& store, const KeyRef& switchKey)
{
    RegKey key;
    if (const RegStatus status = RegKey::Create(store, switchKey, RegAccess::SetValue, key); status != RegStatus::Ok) {
        return status;
    }
    return key.Write(u"", RegValue::String(RegType::Sz, u""));
}

}  // namespace

bool ClassicMenuIsOn(RegistryStore& store, const ShellOwner& owner)
{
    RegKey key;
    if (RegKey::Open(store, ClassicMenuSwitchKey(owner), RegAccess::QueryValue, key) != RegStatus::Ok) return false;
    RegValue value;
    if (key.Read(u"", value) != RegStatus::Ok) return false;
    return value.type == RegType::Sz && value.AsText() == String();
}

ClassicMenuSwitchResult SwitchClassicMenu(RegistryStore& store, const ShellOwner& owner, bool on)
{
    const KeyRef classes = DesktopUserClasses(owner);
    if (const RegStatus status = RegKey::Exists(store, classes); status != RegStatus::Ok) return {status};
    // The outermost key the change may make or remove: CLSID itself when it is not
    // there yet. Its state before is what a failure puts back.
    KeyRef touched = classes.Child(u"CLSID");
    if (RegKey::Exists(store, touched) == RegStatus::Ok) touched = ClassicMenuKey(owner);
    KeyState before;
    if (const RegStatus status = ReadKeyState(store, touched, before); status != RegStatus::Ok) return {status};
    const RegStatus status =
        on ? WriteSwitch(store, ClassicMenuSwitchKey(owner)) : DeleteKeyTree(store, ClassicMenuKey(owner));
    if (status == RegStatus::Ok) return {status};
    // The putting back needs no right the change did not use, but the registry may
    // still refuse it (a key's rights changed meanwhile).
    return {status, RestoreKeyState(store, touched, before) == RegStatus::Ok};
}

bool RestartDesktopShell(const ShellOwner& owner, ShellRestartService& restart)
{
    if (owner.kind != ShellOwnerKind::ThisAccount) return false;
    return restart.RestartShell() == ShellRestartResult::Restarted;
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
    if (const ClassicMenuSwitchResult result = SwitchClassicMenu(Store, owner, !on); result.status != RegStatus::Ok) {
        // "Nothing changed" only when that is so: a change that could not be put back
        // names the key it left.
        const String text =
            result.restored
                ? String(u"\nNie można zapisać przełącznika w rejestrze użytkownika.\n\nNic nie zostało zmienione.\n")
                : u"\nNie można zapisać przełącznika w rejestrze użytkownika, a tego, co zostało już zmienione, nie "
                  u"udało się w całości przywrócić.\n\nSprawdź klucz:\n" +
                      RegistryEditorPath(ClassicMenuKey(owner)) + u"\n";
        ShowMessageBox(u"Klasyczne menu Windows 11", text, Win::MbIconWarning);
        return;
    }
    if (!ConfirmYesNo(u"Potwierdź ponowne uruchomienie",
                      u"\nZmiana będzie widoczna po ponownym uruchomieniu Eksploratora Windows.\n\nUruchomić go "
                      u"ponownie teraz ? Otwarte okna folderów zostaną zamknięte.\n",
                      Win::MbIconQuestion)) {
        return;
    }
    if (!RestartDesktopShell(owner, ClassicMenuSystem.shellRestart)) {
        ShowMessageBox(u"Błąd ponownego uruchomienia !",
                       u"\nNie udało się uruchomić ponownie Eksploratora.\n\nWyloguj się i zaloguj ponownie, aby "
                       u"zobaczyć zmianę.\n",
                       Win::MbIconWarning);
    }
}
