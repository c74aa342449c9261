// Delete ("Usuń !") and its lock: removes the entry shown in Label1 with its
// "command" and "shell" keys, as a whole or not at all, after backing the entry up.
#include <vector>

#include "app/Form5.h"
#include "ops/Change.h"
#include "ops/MessageBoxes.h"
#include "platform/system/System.h"
#include "registry/Schema.h"
#include "util/Text.h"

namespace {

void ShowNothingDeleted(StringView reason)
{
    String message = u"\nŻadna wartość nie została usunięta.\n\n";
    message.append(reason).append(u"\n");
    ShowMessageBox(u"Informacja ....", message, Win::MbIconInformation);
}

enum class DeletePlan { Whole, OtherKeys, NoAccess };

// The subkey names of `path`; false when the key cannot be listed.
bool ListSubkeys(TRegistry& registry, StringView path, TStringList& names)
{
    names.Clear();
    const bool listed = registry.OpenKeyReadOnly(path) && (registry.Access() & RegAccess::EnumerateSubKeys) != 0;
    if (listed) registry.GetKeyNames(names);
    registry.CloseKey();
    return listed;
}

// Finds out, before anything is deleted, whether the whole entry can go: it holds at
// most a "command" and a "shell" key, neither with keys of its own, and every key to
// delete can be opened for deletion. `doomed` gets those keys, deepest first.
DeletePlan PlanDeletion(TRegistry& registry, StringView path, std::vector<String>& doomed)
{
    doomed.clear();
    TStringList names;
    if (!ListSubkeys(registry, path, names)) return DeletePlan::NoAccess;
    String command;
    String shell;
    for (const String& name : names.Items()) {
        const String lower = AsciiLower(name);
        if (lower == Schema::CommandKey) {
            command = Schema::ChildPath(path, name);
        } else if (lower == Schema::ShellKey) {
            shell = Schema::ChildPath(path, name);
        } else {
            return DeletePlan::OtherKeys;
        }
    }
    for (const String* sub : {&command, &shell}) {
        if (sub->empty()) continue;
        TStringList inner;
        if (!ListSubkeys(registry, *sub, inner)) return DeletePlan::NoAccess;
        if (inner.Count() != 0) return DeletePlan::OtherKeys;
        doomed.push_back(*sub);
    }
    doomed.emplace_back(path);

    registry.SetAccess(Schema::DeleteCheckAccess);
    for (const String& key : doomed) {
        const bool opened = registry.OpenKey(key, false);
        registry.CloseKey();
        if (!opened) return DeletePlan::NoAccess;
    }
    return DeletePlan::Whole;
}

}  // namespace

void TForm5::Button2Click(TObject* /*sender*/)
{
    // The lock holds however the click comes: a disabled button still takes a
    // BM_CLICK that another program sends it.
    if (CheckBox10->Checked()) return;
    const String path = Label1->Caption();
    if (path.empty()) return;
    if (!ConfirmYesNo(u"Potwierdź usunięcie",
                      u"\nNa pewno chcesz usunąć tą wartość ? Operacji nie będzie mozna cofnąć !\n\nPamietaj, "
                      u"program musi być uruchomiony jako administrator !\n",
                      Win::MbIconWarning)) {
        return;
    }
    if (!Registry->KeyExists(path)) {
        ReloadTree(CurrentView);
        return;
    }
    if (IsReservedName(path, GuardedOperation::Delete)) {
        ShowNothingDeleted(u"Ewentualne nazwy cmd i Powershell są zastrzeżone i nie mogą zostać usunięte !");
        return;
    }

    std::vector<String> doomed;
    switch (PlanDeletion(*Registry, path, doomed)) {
    case DeletePlan::OtherKeys:
        ShowNothingDeleted(u"To menu zawiera pozycje Sub Menu lub inne klucze. Usuń je najpierw !");
        return;
    case DeletePlan::NoAccess: ShowAccessDenied(); return;
    case DeletePlan::Whole: break;
    }
    const ChangeRecord record{ChangeKind::Delete, path, {}, {}};
    const ChangeResult result =
        Changes.Run(*Registry, record, {path}, BackupOperation::Delete, [&](TRegistry& registry) {
            registry.SetAccess(Schema::WriteAccess);
            for (const String& key : doomed) {
                if (!registry.DeleteKey(key)) return RegStatus(RegStatus::AccessDenied);
            }
            return RegStatus(RegStatus::Ok);
        });
    ShowChangeResult(result);
}

void TForm5::CheckBox10Click(TObject* /*sender*/)
{
    Button2->SetEnabled(!CheckBox10->Checked());
}
