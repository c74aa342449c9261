// Rename ("Zmień nazwę"): gives the key shown in Label1 the name typed in Edit3,
// with its values and subkeys, in every hive that holds it, as one change that can
// be undone.
#include <algorithm>

#include "app/Form5.h"
#include "ops/Change.h"
#include "ops/MessageBoxes.h"
#include "platform/registry/RegKey.h"
#include "platform/system/System.h"
#include "menu/NodeKinds.h"
#include "menu/Schema.h"
#include "util/Shell.h"
#include "util/Text.h"

void TForm5::Button5Click(TObject* /*sender*/)
{
    const MenuNode* selected = SelectedNode();
    if (!selected) return;
    const MenuNode node = *selected;  // the reload at the end replaces the nodes
    if (const RefusalBox* refused = RowOf(node).rename.refused) {
        ShowRefusal(*refused);
        return;
    }
    if (IsReservedName(node.name, GuardedOperation::Rename)) {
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

    const std::vector<KeyRef> copies = node.Copies(Classes);
    for (const KeyRef& copy : copies) {
        // Every copy must exist and be writable.
        RegKey writable;
        const RegStatus opened = RegKey::Open(Store, copy, Schema::WriteAccess, writable);
        if (opened == RegStatus::NotFound) {
            ReloadTree(CurrentView);  // gone since it was shown
            return;
        }
        if (opened != RegStatus::Ok) {
            ShowAccessDenied();
            return;
        }
    }

    // A backup that restores the key under its old name comes first; without it
    // nothing changes. A name refused anyway (not a key name, or one that another key
    // has in any letter case, in either hive) changes nothing, so it needs no backup;
    // a name that differs only in letter case is the key's own and a change like any
    // other, where the registry makes it. Every hive that holds the entry has it
    // renamed.
    const String newName = Edit3->Text();
    const String& oldName = node.name;
    const bool caseOnly = SameRegistryName(oldName, newName);
    const auto taken = [&](const KeyRef& copy) {
        return RegKey::Exists(Store, SiblingKey(copy, newName)) == RegStatus::Ok;
    };
    // A name taken beside a copy of the node is refused as the registry refuses it. A
    // name taken only in the hive that holds no copy (the user's classes of a machine's
    // entry, or the reverse) would make two entries of one name in Explorer's merged
    // menu: that refusal has a box of its own.
    const bool valid = IsValidKeyName(newName) && newName != oldName;
    const bool takenBesideCopy = valid && !caseOnly && std::ranges::any_of(copies, taken);
    const bool takenInOtherHive = valid && !caseOnly && !takenBesideCopy &&
                                  ((!node.InMachine() && taken(node.MachineKey(Classes))) ||
                                   (!node.InUser() && taken(node.UserKey(Classes))));
    const bool changes = valid && !takenBesideCopy && !takenInOtherHive;
    bool refused = !changes;
    if (changes) {
        std::vector<KeyRef> touched = copies;
        if (!caseOnly) {
            for (const KeyRef& copy : copies) touched.push_back(SiblingKey(copy, newName));
        }
        const ChangeRecord record{ChangeKind::Rename, node.Key(Classes), newName, {}};
        const ChangeResult result = Changes.Run(record, touched, BackupOperation::Rename, [&](RegistryStore& store) {
            for (const KeyRef& copy : copies) {
                if (const RegStatus s = RegKey::Rename(store, copy, newName); s != RegStatus::Ok) return s;
            }
            return RegStatus(RegStatus::Ok);
        });
        if (result.kind == ChangeResult::Kind::BackupFailed) {
            ShowChangeResult(result);  // its box, and nothing else
            return;
        }
        if (result.kind == ChangeResult::Kind::Failed) {
            // A name the registry turns down, with the key as it was, is the rename's own
            // failure. Anything else stopped it part-way, and is told as for every change:
            // the key was put back, or what is left of the change stays to be undone.
            refused = result.restored &&
                      (result.failure == RegStatus::AlreadyExists || result.failure == RegStatus::InvalidName ||
                       result.failure == RegStatus::NotSupported);
            if (!refused) {
                ShowChangeResult(result);
                return;
            }
        }
    }
    if (refused && takenInOtherHive) {
        ShowMessageBox(u"Informacja ....",
                       u"\nŻadna nazwa klucza nie została zmieniona.\n\nMenu o tej nazwie już istnieje w tym miejscu, "
                       u"dla wszystkich użytkowników lub dla bieżącego użytkownika.\n\nNic nie zostało zmienione.\n",
                       Win::MbIconInformation);
    } else if (refused) {
        ShowMessageBox(u"Błąd zmiany nazwy !",
                       u"\nŻadna nazwa nie została zmieniona ! Może ona być zastrzeżona, bądź klucz który "
                       u"próbujesz zmienić, jest kluczem systemowym.\n\nSpróbuj zmieniać nazwy wyłącznie na "
                       u"kluczach przez siebie utworzonych !\n",
                       Win::MbIconWarning);
    }
    ReloadTree(CurrentView);
    PlayInfoBeep(*System.beep);
}
