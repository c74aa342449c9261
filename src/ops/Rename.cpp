// Rename ("Zmień nazwę"): gives the key shown in Label1 the name typed in Edit3,
// with its values and subkeys, in every hive that holds it, as one change that can
// be undone.
#include <algorithm>

#include "app/Form5.h"
#include "ops/Change.h"
#include "ops/EditPlan.h"
#include "ops/MessageBoxes.h"
#include "platform/registry/RegKey.h"
#include "platform/registry/RegistryNames.h"
#include "platform/system/System.h"
#include "menu/NodeKinds.h"
#include "menu/Schema.h"
#include "util/Shell.h"
#include "util/Text.h"

namespace {

BoxText RenameFailedBox()
{
    return {u"Błąd zmiany nazwy !",
            u"\nŻadna nazwa nie została zmieniona ! Może ona być zastrzeżona, bądź klucz który "
            u"próbujesz zmienić, jest kluczem systemowym.\n\nSpróbuj zmieniać nazwy wyłącznie na "
            u"kluczach przez siebie utworzonych !\n",
            Win::MbIconWarning};
}

// A name taken only in the hive that holds no copy.
BoxText NameTakenInOtherHiveBox()
{
    return {u"Informacja ....",
            u"\nŻadna nazwa klucza nie została zmieniona.\n\nMenu o tej nazwie już istnieje w tym miejscu, "
            u"dla wszystkich użytkowników lub dla bieżącego użytkownika.\n\nNic nie zostało zmienione.\n",
            Win::MbIconInformation};
}

}  // namespace

EditPlan PlanRename(const MenuNode* node, const PlanControls& controls, const PlanServices& services)
{
    if (!node) return {};
    if (const BoxText* refused = RowOf(*node).rename.refused) return EditPlan::Ending(*refused);
    if (IsReservedName(node->name, GuardedOperation::Rename)) {
        return EditPlan::Ending({u"Informacja ....",
                                 u"\nŻadna nazwa klucza nie została zmieniona.\n\nEwentualne nazwy shell, command, cmd i "
                                 u"Powershell są zastrzeżone i nie mogą zostać zmienione !\n",
                                 Win::MbIconInformation});
    }
    std::vector<PlanQuestion> asked{{{u"Potwierdź modyfikację",
                                      u"\nNa pewno chcesz zmienić nazwę klucza ?\n\nPamietaj, program musi być "
                                      u"uruchomiony jako administrator !\n",
                                      Win::MbIconWarning},
                                     std::nullopt}};

    // A backup that restores the key under its old name comes first; without it
    // nothing changes. A name refused anyway (not a key name, or one that another key
    // has in any letter case, in either hive) changes nothing, so it needs no backup;
    // a name that differs only in letter case is the key's own and a change like any
    // other, where the registry makes it. Every hive that holds the entry has it
    // renamed.
    const ClassesRoots& classes = services.classes;
    const std::vector<KeyRef> copies = node->Copies(classes);
    const String& newName = controls.name;
    const String& oldName = node->name;
    const bool caseOnly = SameRegistryName(oldName, newName);
    const bool valid = IsValidKeyName(newName) && newName != oldName;
    // The change touches every copy and, for a new name, the key of that name beside it.
    const ChangeSnapshot snapshot =
        ReadChangeKeys(services.store, valid && !caseOnly ? WithSiblingsNamed(copies, newName) : copies);
    if (!snapshot.Read()) return UnreadPlan(snapshot, std::move(asked));
    for (std::size_t i = 0; i < copies.size(); ++i) {
        // Every copy must exist and be writable.
        if (!snapshot.keys[i].state) return EditPlan::Reloading(std::move(asked));  // gone since it was shown
        if (RegKey writable; RegKey::Open(services.store, copies[i], Schema::WriteAccess, writable) != RegStatus::Ok) {
            return EditPlan::Ending(AccessDeniedBox(), std::move(asked));
        }
    }

    // A name taken beside a copy of the node is refused as the registry refuses it. A
    // name taken only in the hive that holds no copy (the user's classes of a machine's
    // entry, or the reverse) would make two entries of one name in Explorer's merged
    // menu: that refusal has a box of its own.
    const NameTaken taken =
        valid && !caseOnly ? TakenName(*node, services, snapshot, copies.size(), newName) : NameTaken::Free;
    if (!valid || taken != NameTaken::Free) {
        EditPlan plan = EditPlan::Ending(taken == NameTaken::InOtherHive ? NameTakenInOtherHiveBox() : RenameFailedBox(),
                                         std::move(asked));
        plan.reload = true;
        return plan;
    }
    EditPlan plan;
    plan.questions = std::move(asked);
    plan.end = EditPlan::End::Write;
    plan.record = {ChangeKind::Rename, node->Key(classes), newName, snapshot.keys};
    plan.backup = BackupOperation::Rename;
    for (const KeyRef& copy : copies) plan.writes.push_back(PlanWrite::OnKey(PlanWrite::Action::Rename, copy, newName));
    return plan;
}

std::optional<BoxText> RenameRefusedBox(const ChangeResult& result)
{
    // A name the registry turns down, with the key as it was, is the rename's own
    // failure.
    const bool refused = result.kind == ChangeResult::Kind::Failed && result.restored &&
                         (result.failure == RegStatus::AlreadyExists || result.failure == RegStatus::InvalidName ||
                          result.failure == RegStatus::NotSupported);
    if (!refused) return std::nullopt;
    return RenameFailedBox();
}

void TForm5::Button5Click(TObject* /*sender*/)
{
    const EditPlan plan = PlanRename(SelectedNode(), PlanControlsNow(), PlanServicesNow());
    if (!AskPlan(plan)) return;
    const std::optional<ChangeResult> result = EndPlan(plan);
    if (result) {
        const std::optional<BoxText> refused = RenameRefusedBox(*result);
        // Anything but the registry's refusal of the name that stopped it is told as
        // for every change: the key was put back, or what is left of the change stays
        // to be undone; a backup that could not be written shows its box alone.
        if (!refused && (result->kind == ChangeResult::Kind::Failed || result->kind == ChangeResult::Kind::BackupFailed)) {
            ShowChangeResult(*result);
            return;
        }
        if (refused) ShowMessageBox(*refused);
        ReloadTree(CurrentView);
    } else if (plan.end != EditPlan::End::Box || !plan.reload) {
        return;  // nothing, the box of a refusal before the question, or a key gone since it was shown
    }
    PlayInfoBeep(*System.beep);
}
