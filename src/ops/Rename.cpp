// Rename ("Zmień nazwę"): gives the key shown in Label1 the name typed in Edit3,
// through the registry's own key rename, so its values and subkeys stay with it.
#include "app/Form5.h"
#include "ops/Backup.h"
#include "ops/MessageBoxes.h"
#include "platform/system/System.h"
#include "registry/Schema.h"
#include "util/Shell.h"

void TForm5::Button5Click(TObject* /*sender*/)
{
    const String path = Label1->Caption();
    if (path.empty()) return;
    if (IsReservedName(path, GuardedOperation::Rename)) {
        ShowMessageBox(u"Informacja ....",
                       u"\nŻadna nazwa klucza nie została zmieniona.\n\nEwentualne nazwy shell, command, cmd i "
                       u"Powershell są zastrzeżone i nie mogą zostać zmienione !\n",
                       Win::MbIconInformation);
        return;
    }
    if (!ConfirmYesNo(u"Potwierdź modyfikację",
                      u"\nNa pewno chcesz zmienić nazwę klucza ?\n\nPamietaj, program musi być uruchomiony jako "
                      u"administrator !\n",
                      Win::MbIconWarning)) {
        return;
    }

    RegistryStore& store = Registry->Store();
    {
        // The key must exist and be writable; it stays open while the rename, which
        // names it by its path, runs.
        const ScopedKey key(store, RegistryStore::NoKey, path, Schema::WriteAccess, false);
        if (key.Status() == RegStatus::NotFound) {
            ReloadTree(CurrentView);  // gone since it was shown
            return;
        }
        if (key.Status() != RegStatus::Ok) {
            ShowAccessDenied();
            return;
        }
        // A backup that restores the key under its old name comes first; without it
        // nothing changes. A name the registry refuses anyway (not a key name, or one
        // taken in any letter case) changes nothing, so it needs no backup.
        const String newName = Edit3->Text();
        const String renamedPath = RenamedKeyPath(path, newName);
        // (The renamed path is folded; a leading separator makes it a path from the hive root.)
        const bool changes = IsValidKeyName(newName) && !Registry->KeyExists(u"\\" + renamedPath);
        if (changes && !BackUpKey(store, {BackupOperation::Rename, path, BackupEntryName(path), renamedPath})) {
            return;
        }
        if (store.RenameKey(RegistryStore::NoKey, path, newName) != RegStatus::Ok) {
            ShowMessageBox(u"Błąd zmiany nazwy !",
                           u"\nŻadna nazwa nie została zmieniona ! Może ona być zastrzeżona, bądź klucz który "
                           u"próbujesz zmienić, jest kluczem systemowym.\n\nSpróbuj zmieniać nazwy wyłącznie na "
                           u"kluczach przez siebie utworzonych !\n",
                           Win::MbIconWarning);
        }
    }
    ReloadTree(CurrentView);
    PlayInfoBeep();
}
