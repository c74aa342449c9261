// The context menu's items that keep the menu in .reg files: "Eksportuj ....",
// "Importuj ...." and "Zapisz zmiany z tej sesji ....".
#include "app/Form5.h"
#include "app/ImportForm.h"
#include "menu/Views.h"
#include "ops/MessageBoxes.h"
#include "ops/RegExport.h"
#include "ops/RegImport.h"
#include "platform/registry/RegFile.h"
#include "platform/system/System.h"

namespace {

// Writes `text` as a .reg file at `path`; a file that cannot be written says so.
void WriteRegFile(const SystemServices& system, const String& path, StringView text)
{
    // The text is turned into the file's bytes by RegFileBytes first, so callers pass plain text
    // whatever its encoding on disk.
    if (!system.files->WriteReplacingFile(path, RegFileBytes(text))) {
        ShowMessageBox(u"Błąd zapisu ....", u"\nNie można zapisać pliku:\n" + path + u"\n", Win::MbIconError);
    }
}

}  // namespace

void TForm5::Eksportuj1Click(TObject* /*sender*/)
{
    const View* view = Views::Find(CurrentView);
    if (view == nullptr) return;
    const MenuNode* selected = SelectedNode();
    std::vector<const MenuNode*> nodes;
    // A selected node is exported alone, and without a selection the whole view is.
    if (selected != nullptr) {
        nodes.push_back(selected);
    } else {
        for (const MenuNode& node : Nodes) {
            // A top node's key brings its whole subtree, so its children are not listed as well.
            // The pointers lead into Nodes, which must not be rebuilt before ReadExportKeys has
            // used them.
            if (node.parent == MenuNode::NoParent) nodes.push_back(&node);
        }
    }
    const String name = ExportFileName(selected, *view, CurrentFileType);
    const std::optional<String> path = System.fileDialogs->ChooseFileToSave(Handle(), u"Eksportuj", name);
    if (!path) return;
    // Read when the file is chosen: the keys as they are now.
    std::vector<KeyAtPath> keys;
    KeyRef unreadable;
    if (ReadExportKeys(Store, Classes, Blocked, nodes, keys, unreadable) != RegStatus::Ok) {
        ShowMessageBox(UnreadableKeyBox(unreadable));
        return;
    }
    WriteRegFile(System, *path, RegExportText(keys));
}

void TForm5::Zapiszzmianyztejsesji1Click(TObject* /*sender*/)
{
    std::vector<KeyChange> changes;
    KeyRef unreadable;
    // Read before a file is asked for, so a session with no net change, including one whose
    // changes were all put back, ends in a message and opens no Save dialog.
    if (ReadSessionChanges(Store, Classes, Blocked, Changes.Records(), changes, unreadable) != RegStatus::Ok) {
        ShowMessageBox(UnreadableKeyBox(unreadable));
        return;
    }
    if (changes.empty()) {
        ShowMessageBox(u"Informacja ....", u"\nW tej sesji nic nie zostało zmienione.\n", Win::MbIconInformation);
        return;
    }
    const std::optional<String> path =
        System.fileDialogs->ChooseFileToSave(Handle(), u"Zapisz zmiany z tej sesji", SessionFileName);
    if (path) WriteRegFile(System, *path, RegChangesText(changes));
}

void TForm5::Importuj1Click(TObject* /*sender*/)
{
    const std::optional<String> path = System.fileDialogs->ChooseFileToOpen(Handle(), u"Importuj");
    if (!path) return;
    // Reading places the keys and works out the preview without writing; the registry changes in
    // RunImport, after the user has agreed.
    const ImportReading reading = ReadImport(Store, ImportServicesOf(System, Classes, Blocked), *path);
    if (reading.kind != ImportReading::Kind::Ready) {
        ShowMessageBox(ImportRefusalBox(reading, *path));
        return;
    }
    if (!AskImport(reading.lines)) return;
    // The plan is made after the answer, so the keys to back up are chosen from the registry as it
    // is then, not as it was when the preview was built.
    ShowChangeResult(RunImport(Changes, PlanImport(Store, reading.check, FileNameOf(*path))));
}
