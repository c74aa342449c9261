// The key tree: every key below the root of the current view, with KeyPaths holding
// the node path of every node in the same order.
#include "app/Form5.h"
#include "registry/EntryFlags.h"
#include "registry/Schema.h"
#include "registry/TreeImages.h"
#include "registry/Views.h"
#include "util/Shell.h"
#include "util/Text.h"

namespace {

// Keeps the tree's update open for the scope, so it is redrawn once at the end even
// when the load is cut short.
class TreeUpdate {
public:
    explicit TreeUpdate(TTreeNodes& nodes) : nodes_(nodes) { nodes_.BeginUpdate(); }
    ~TreeUpdate() { nodes_.EndUpdate(); }
    TreeUpdate(const TreeUpdate&) = delete;
    TreeUpdate& operator=(const TreeUpdate&) = delete;

private:
    TTreeNodes& nodes_;
};

// The icons of a node, chosen by its key name (exact, case-sensitive).
void SetNodeIcons(TTreeNode& node, StringView keyName)
{
    int image = TreeImages::Entry;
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
    {
        TreeUpdate update(nodes);
        // A number that is no view loads nothing.
        if (const View* loaded = Views::Find(view)) FillBranch(loaded->root.Of(CurrentFileType), nullptr);
        // Node i and KeyPaths item i name the same key: walk both in order.
        int i = 0;
        for (TTreeNode* node = nodes.GetFirstNode(); node; node = node->GetNext(), ++i) {
            SetNodeIcons(*node, LastPathComponent(KeyPaths->Strings(i)));
        }
    }
    PlayInfoBeep();
}

void TForm5::FillBranch(const String& path, TTreeNode* parent)
{
    // Each level reads all its names before it descends: the accessor holds one open
    // key at a time, and opening a child replaces it.
    TStringList names;
    if (Registry->OpenKeyReadOnly(path)) {
        Registry->GetKeyNames(names);
        for (int i = 0; i < names.Count(); ++i) {
            const String& name = names.Strings(i);
            TTreeNode* node = TreeView1->Items().AddChild(parent, name);
            String childPath;
            childPath.reserve(path.size() + 1 + name.size());
            childPath.append(path).append(1, Schema::Separator).append(name);
            KeyPaths->Add(childPath);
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
    for (const EntryFlag& flag : EntryFlags()) (this->*flag.box)->SetChecked(false);
    ShownControls = TEntryControls{};
    ShownCommandLine.clear();
}
