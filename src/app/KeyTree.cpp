// The key tree: every key below the root of the current view, with KeyPaths holding
// the node path of every node in the same order.
#include "app/Form5.h"
#include "platform/ScopeExit.h"
#include "menu/NodeKinds.h"
#include "menu/PackagedCommands.h"
#include "menu/Schema.h"
#include "menu/Views.h"
#include "util/Shell.h"
#include "util/Text.h"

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
    // A large registry takes a while: the wait pointer shows until the tree is drawn.
    const ScopedCursor waiting(crHourGlass);
    ClearEntryView();
    TTreeNodes& items = TreeView1->Items();
    items.Clear();
    KeyPaths->Clear();
    // A number that is no view loads nothing; a view whose root is missing is empty.
    const PackageReadServices packages{*System.packages, *System.resourceTexts};
    Nodes = LoadMenuNodes(Store, Classes, view, CurrentFileType, std::move(Nodes), Blocked, &packages).nodes;
    {
        // The update stays open while the nodes are drawn, so the tree is redrawn once.
        items.BeginUpdate();
        const auto endUpdate = OnScopeExit([&items] { items.EndUpdate(); });
        std::vector<TTreeNode*> drawn;
        drawn.reserve(Nodes.size());
        for (const MenuNode& node : Nodes) {
            TTreeNode* item = items.AddChild(node.parent == MenuNode::NoParent ? nullptr : drawn[node.parent], node.name);
            const NodeImages images = ImagesOf(node);
            item->SetImageIndex(images.image);
            item->SetSelectedIndex(images.selected);
            KeyPaths->Add(node.path);
            drawn.push_back(item);
        }
    }
    PlayInfoBeep(*System.beep);
}

void TForm5::ShowNodeIn(std::int32_t view, StringView parameter, StringView path)
{
    if (const View* shown = Views::Find(view); shown && shown->TakesParameter()) CurrentFileType = String(parameter);
    SwitchView(view);
    for (std::size_t i = 0; i < Nodes.size(); ++i) {
        if (Nodes[i].path != path) continue;
        TreeView1->SetSelected(TreeView1->Items().GetNodeFromIndex(static_cast<int>(i)));
        ShowSelectedEntry();
        return;
    }
}

const MenuNode* TForm5::SelectedNode() const
{
    return ShownNodeIndex < Nodes.size() ? &Nodes[ShownNodeIndex] : nullptr;
}
