// The key tree: every key below the root of the current view, with KeyPaths holding
// the node path of every node in the same order.
#include "app/Form5.h"
#include "platform/ScopeExit.h"
#include "registry/EntryFlags.h"
#include "registry/Schema.h"
#include "registry/TreeImages.h"
#include "registry/Views.h"
#include "util/Shell.h"
#include "util/Text.h"

namespace {

// Whether a key of this name gets an entry's icons (names exact, case-sensitive).
bool HasEntryIcons(StringView keyName)
{
    return keyName != Schema::ShellKey && keyName != Schema::CommandKey;
}

// The icons of a node, chosen by its key name; an entry switched off is grey until
// it is selected.
void SetNodeIcons(TTreeNode& node, StringView keyName, bool switchedOff)
{
    int image = switchedOff ? TreeImages::EntryDisabled : TreeImages::Entry;
    int selected = TreeImages::EntrySelected;
    if (keyName == Schema::ShellKey) {
        image = selected = TreeImages::Shell;
    } else if (keyName == Schema::CommandKey) {
        image = selected = TreeImages::Command;
    }
    node.SetImageIndex(image);
    node.SetSelectedIndex(selected);
}

}  // namespace

void TForm5::Button1Click(TObject* /*sender*/)
{
    SwitchView(Views::MainMenu);
}

void TForm5::SwitchView(std::int32_t view)
{
    const View* shown = Views::Find(view);
    Label3->SetCaption(shown ? shown->title.Of(CurrentFileType) : String());
    CurrentView = view;
    ReloadTree(CurrentView);
}

void TForm5::ReloadTree(std::int32_t view)
{
    ClearEntryView();
    TTreeNodes& nodes = TreeView1->Items();
    nodes.Clear();
    KeyPaths->Clear();
    NodeKeys.clear();
    {
        // The update stays open for the load, so the tree is redrawn once at the end
        // even when the load is cut short.
        nodes.BeginUpdate();
        const auto endUpdate = OnScopeExit([&nodes] { nodes.EndUpdate(); });
        // A number that is no view loads nothing. The paths are read from the root of
        // the view's hive.
        if (const View* loaded = Views::Find(view)) {
            Registry->SetRootKey(loaded->hive);
            FillBranch(loaded->root.Of(CurrentFileType), nullptr);
        }
    }
    PlayInfoBeep(*System.beep);
}

void TForm5::FillBranch(const String& path, TTreeNode* parent)
{
    // Each level reads all its names before it descends: the accessor holds one open
    // key at a time, and opening a child replaces it.
    TStringList names;
    const bool opened = Registry->OpenKeyReadOnly(path);
    if (parent) {
        const String name = LastPathComponent(path);
        // The one value the tree reads: whether the entry is switched off.
        SetNodeIcons(*parent, name, opened && HasEntryIcons(name) && Registry->ValueExists(Schema::LegacyDisableValue));
    }
    if (opened) {
        Registry->GetKeyNames(names);
        for (int i = 0; i < names.Count(); ++i) {
            const String& name = names.Strings(i);
            TTreeNode* node = TreeView1->Items().AddChild(parent, name);
            String childPath;
            childPath.reserve(path.size() + 1 + name.size());
            childPath.append(path).append(1, Schema::Separator).append(name);
            KeyPaths->Add(childPath);
            NodeKeys.push_back({Registry->RootKey(), NormaliseRegistryPath(childPath)});
            FillBranch(childPath, node);
        }
    }
    Registry->CloseKey();
}

void TForm5::ClearEntryView()
{
    Edit1->SetText(u"");
    Edit2->SetText(u"");
    Edit3->SetText(u"");
    Label1->SetCaption(u"");
    SelectedKey = {};
    for (const EntryFlag& flag : EntryFlags()) (this->*flag.box)->SetChecked(false);
    ShownControls = TEntryControls{};
    ShownCommandLine.clear();
}
