// Delete ("Usuń !") and its lock: removes the entry shown in Label1 with its
// "command" and "shell" keys (or a shell extension handler's key, or a part of what
// an entry runs, with all below it) from every hive that holds it, as a whole or not
// at all, after backing every copy up.
#include <optional>
#include <vector>

#include "app/Form5.h"
#include "ops/Change.h"
#include "ops/EditPlan.h"
#include "ops/MessageBoxes.h"
#include "platform/registry/KeySnapshot.h"
#include "platform/registry/RegKey.h"
#include "platform/system/System.h"
#include "menu/NewMenu.h"
#include "menu/NodeKinds.h"
#include "menu/Schema.h"
#include "util/Text.h"

namespace {

BoxText NothingDeletedBox(StringView reason)
{
    String message = u"\nŻadna wartość nie została usunięta.\n\n";
    message.append(reason).append(u"\n");
    return {u"Informacja ....", message, Win::MbIconInformation};
}

BoxText ConfirmDeleteBox()
{
    return {u"Potwierdź usunięcie",
            u"\nNa pewno chcesz usunąć tą wartość ? Operacji nie będzie mozna cofnąć !\n\nPamietaj, "
            u"program musi być uruchomiony jako administrator !\n",
            Win::MbIconWarning};
}

enum class DeletePlan { Whole, OtherKeys, NoAccess };

// Finds out, from what the copy `key` holds (`state`), whether the whole entry can
// go: it holds at most a "command" and a "shell" key, neither with keys of its own,
// and every key to delete can be opened for deletion. `doomed` gets those keys,
// deepest first.
DeletePlan PlanDeletion(RegistryStore& store, const KeyRef& key, const KeySnapshot& state, std::vector<KeyRef>& doomed)
{
    doomed.clear();
    const KeySnapshot* command = nullptr;
    const KeySnapshot* shell = nullptr;
    for (const KeySnapshot& sub : state.subkeys) {
        const String lower = AsciiLower(sub.name);
        if (lower == Schema::CommandKey) {
            command = &sub;
        } else if (lower == Schema::ShellKey) {
            shell = &sub;
        } else {
            return DeletePlan::OtherKeys;
        }
    }
    for (const KeySnapshot* sub : {command, shell}) {
        if (!sub) continue;
        if (!sub->subkeys.empty()) return DeletePlan::OtherKeys;
        doomed.push_back(key.Child(sub->name));
    }
    doomed.push_back(key);

    for (const KeyRef& each : doomed) {
        RegKey opened;
        if (RegKey::Open(store, each, Schema::DeleteCheckAccess, opened) != RegStatus::Ok) return DeletePlan::NoAccess;
    }
    return DeletePlan::Whole;
}

}  // namespace

EditPlan PlanDelete(const MenuNode* node, const PlanServices& services)
{
    if (!node) return {};
    // Of the shell extensions only a handler's key is removed; a group, or a block,
    // would take others with it.
    if (const BoxText* refused = RowOf(*node).remove.refused) return EditPlan::Ending(*refused);
    std::vector<PlanQuestion> asked{{ConfirmDeleteBox(), std::nullopt}};
    // The entry goes from every hive that holds it; a copy gone since the tree was
    // loaded has nothing left to delete.
    const std::vector<KeyRef> copies = node->Copies(services.classes);
    const ChangeSnapshot snapshot = ReadChangeKeys(services.store, copies);
    if (!snapshot.Read()) return UnreadPlan(snapshot, std::move(asked));
    EditPlan plan;
    plan.questions = std::move(asked);
    plan.record = {ChangeKind::Delete, node->Key(services.classes), {}, {}};
    // With a New item Explorer's cache of the items is emptied.
    if (RowOf(*node).emptiesNewMenuCache) plan.record.discarded = {NewMenuCacheOf(services.classes)};
    std::vector<std::size_t> held;  // the copies that exist, by index
    for (std::size_t i = 0; i < copies.size(); ++i) {
        if (!snapshot.keys[i].state) continue;
        held.push_back(i);
        plan.record.keys.push_back(snapshot.keys[i]);
    }
    if (held.empty()) return EditPlan::Reloading(std::move(plan.questions));
    plan.end = EditPlan::End::Write;
    plan.backup = BackupOperation::Delete;
    // A handler's name is its own; the keys of the menu's entries keep the reserved names.
    if (RowOf(*node).deleteGuardsNames && IsReservedName(node->name, GuardedOperation::Delete)) {
        return EditPlan::Ending(
            NothingDeletedBox(u"Ewentualne nazwy cmd i Powershell są zastrzeżone i nie mogą zostać usunięte !"),
            std::move(plan.questions));
    }
    if (RowOf(*node).removes == DeleteRemoves::WholeKey) {
        // A handler's key, a part of what an entry runs, or a New item's key goes
        // whole, whatever it holds; a handler's class stays.
        for (const std::size_t i : held) plan.writes.push_back(PlanWrite::OnKey(PlanWrite::Action::DeleteTree, copies[i]));
        return plan;
    }

    // Every copy is checked before anything is deleted: all go, or none.
    for (const std::size_t i : held) {
        std::vector<KeyRef> ofCopy;
        switch (PlanDeletion(services.store, copies[i], *snapshot.keys[i].state, ofCopy)) {
        case DeletePlan::OtherKeys:
            return EditPlan::Ending(
                NothingDeletedBox(u"To menu zawiera pozycje Sub Menu lub inne klucze. Usuń je najpierw !"),
                std::move(plan.questions));
        case DeletePlan::NoAccess: return EditPlan::Ending(AccessDeniedBox(), std::move(plan.questions));
        case DeletePlan::Whole: break;
        }
        for (KeyRef& each : ofCopy) plan.writes.push_back(PlanWrite::OnKey(PlanWrite::Action::DeleteEmpty, std::move(each)));
    }
    return plan;
}

void TForm5::Button2Click(TObject* /*sender*/)
{
    // The lock holds however the click comes: a disabled button still takes a
    // BM_CLICK that another program sends it.
    if (CheckBox10->Checked()) return;
    const EditPlan plan = PlanDelete(SelectedNode(), PlanServicesNow());
    if (!AskPlan(plan)) return;
    if (const std::optional<ChangeResult> result = EndPlan(plan)) ShowChangeResult(*result);
}

void TForm5::CheckBox10Click(TObject* /*sender*/)
{
    Button2->SetEnabled(!CheckBox10->Checked());
}
