// Delete ("Usuń !") and its lock: removes the entry shown in Label1 with its
// "command" and "shell" keys (or a shell extension handler's key, or a part of what
// an entry runs, with all below it) from every hive that holds it, as a whole or not
// at all, after backing every copy up.
#include <optional>
#include <vector>

#include "app/Form5.h"
#include "ops/Change.h"
#include "ops/MessageBoxes.h"
#include "platform/registry/KeySnapshot.h"
#include "platform/registry/RegKey.h"
#include "platform/system/System.h"
#include "menu/NodeKinds.h"
#include "menu/Schema.h"
#include "util/Text.h"

namespace {

void ShowNothingDeleted(StringView reason)
{
    String message = u"\nŻadna wartość nie została usunięta.\n\n";
    message.append(reason).append(u"\n");
    ShowMessageBox(u"Informacja ....", message, Win::MbIconInformation);
}

enum class DeletePlan { Whole, OtherKeys, NoAccess };

// The subkey names of `key`; false when the key cannot be listed.
bool ListSubkeys(RegistryStore& store, const KeyRef& key, std::vector<String>& names)
{
    names.clear();
    RegKey opened;
    return RegKey::Open(store, key, RegAccess::Read & ~RegAccess::Notify, opened) == RegStatus::Ok &&
           opened.SubkeyNames(names) == RegStatus::Ok;
}

// Finds out, before anything is deleted, whether the whole entry can go: it holds at
// most a "command" and a "shell" key, neither with keys of its own, and every key to
// delete can be opened for deletion. `doomed` gets those keys, deepest first.
DeletePlan PlanDeletion(RegistryStore& store, const KeyRef& key, std::vector<KeyRef>& doomed)
{
    doomed.clear();
    std::vector<String> names;
    if (!ListSubkeys(store, key, names)) return DeletePlan::NoAccess;
    std::optional<KeyRef> command;
    std::optional<KeyRef> shell;
    for (const String& name : names) {
        const String lower = AsciiLower(name);
        if (lower == Schema::CommandKey) {
            command = key.Child(name);
        } else if (lower == Schema::ShellKey) {
            shell = key.Child(name);
        } else {
            return DeletePlan::OtherKeys;
        }
    }
    for (const std::optional<KeyRef>* sub : {&command, &shell}) {
        if (!*sub) continue;
        std::vector<String> inner;
        if (!ListSubkeys(store, **sub, inner)) return DeletePlan::NoAccess;
        if (!inner.empty()) return DeletePlan::OtherKeys;
        doomed.push_back(**sub);
    }
    doomed.push_back(key);

    for (const KeyRef& each : doomed) {
        RegKey opened;
        if (RegKey::Open(store, each, Schema::DeleteCheckAccess, opened) != RegStatus::Ok) return DeletePlan::NoAccess;
    }
    return DeletePlan::Whole;
}

}  // namespace

void TForm5::Button2Click(TObject* /*sender*/)
{
    // The lock holds however the click comes: a disabled button still takes a
    // BM_CLICK that another program sends it.
    if (CheckBox10->Checked()) return;
    const MenuNode* selected = SelectedNode();
    if (!selected) return;
    const MenuNode node = *selected;  // the reload at the end replaces the nodes
    // Of the shell extensions only a handler's key is removed; a group, or a block,
    // would take others with it.
    if (const RefusalBox* refused = RowOf(node).remove.refused) {
        ShowRefusal(*refused);
        return;
    }
    if (!ConfirmYesNo(u"Potwierdź usunięcie",
                      u"\nNa pewno chcesz usunąć tą wartość ? Operacji nie będzie mozna cofnąć !\n\nPamietaj, "
                      u"program musi być uruchomiony jako administrator !\n",
                      Win::MbIconWarning)) {
        return;
    }
    // The entry goes from every hive that holds it; a copy gone since the tree was
    // loaded has nothing left to delete.
    std::vector<KeyRef> copies;
    for (const KeyRef& copy : node.Copies(Classes)) {
        if (RegKey::Exists(Store, copy) == RegStatus::Ok) copies.push_back(copy);
    }
    if (copies.empty()) {
        ReloadTree(CurrentView);
        return;
    }
    const ChangeRecord record{ChangeKind::Delete, node.Key(Classes), {}, {}};
    // A handler's name is its own; the keys of the menu's entries keep the reserved names.
    if (RowOf(node).deleteGuardsNames && IsReservedName(node.name, GuardedOperation::Delete)) {
        ShowNothingDeleted(u"Ewentualne nazwy cmd i Powershell są zastrzeżone i nie mogą zostać usunięte !");
        return;
    }
    if (RowOf(node).removes == DeleteRemoves::WholeKey) {
        // A handler's key, or a part of what an entry runs, goes whole, whatever it
        // holds; a handler's class stays.
        ShowChangeResult(Changes.Run(record, copies, BackupOperation::Delete, [&](RegistryStore& store) {
            for (const KeyRef& copy : copies) {
                if (const RegStatus s = DeleteKeyTree(store, copy); s != RegStatus::Ok) return s;
            }
            return RegStatus(RegStatus::Ok);
        }));
        return;
    }

    // Every copy is checked before anything is deleted: all go, or none.
    std::vector<KeyRef> doomed;
    for (const KeyRef& copy : copies) {
        std::vector<KeyRef> ofCopy;
        switch (PlanDeletion(Store, copy, ofCopy)) {
        case DeletePlan::OtherKeys:
            ShowNothingDeleted(u"To menu zawiera pozycje Sub Menu lub inne klucze. Usuń je najpierw !");
            return;
        case DeletePlan::NoAccess: ShowAccessDenied(); return;
        case DeletePlan::Whole: break;
        }
        doomed.insert(doomed.end(), ofCopy.begin(), ofCopy.end());
    }
    const ChangeResult result = Changes.Run(record, copies, BackupOperation::Delete, [&](RegistryStore& store) {
        for (const KeyRef& each : doomed) {
            if (const RegStatus s = RegKey::DeleteEmpty(store, each); s != RegStatus::Ok) return s;
        }
        return RegStatus(RegStatus::Ok);
    });
    ShowChangeResult(result);
}

void TForm5::CheckBox10Click(TObject* /*sender*/)
{
    Button2->SetEnabled(!CheckBox10->Checked());
}
