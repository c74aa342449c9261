// The selected entry view: what the view shows of the node selected in the tree
// (menu/EntryViewRead.h), copied into the controls.
#include <exception>
#include <span>
#include <stdexcept>

#include "app/Form5.h"
#include "ops/ClassicMenu.h"
#include "platform/system/System.h"
#include "menu/EntryFlags.h"
#include "menu/EntryViewRead.h"

void TForm5::TreeView1Click(TObject* /*sender*/)
{
    ShowSelectedEntry();
}

void TForm5::TreeView1KeyUp(TObject* /*sender*/, std::uint16_t& key, TShiftState /*shift*/)
{
    // Only Up and Down refresh the view; other keys that move the selection leave
    // the entry shown before in place.
    if (key == Win::VkUp || key == Win::VkDown) ShowSelectedEntry();
}

TCheckBox* TForm5::FlagBox(const EntryFlag& flag) const
{
    // Every flag names a check box of the layout; the tests hold the two tables together.
    auto* box = dynamic_cast<TCheckBox*>(FindControl(flag.box));
    if (!box) throw std::logic_error("the flag table names no check box " + StringToUtf8(flag.box));
    return box;
}

TEntryControls TForm5::EntryControlsNow() const
{
    TEntryControls now;
    now.text = Edit1->Text();
    now.icon = Edit2->Text();
    const std::span<const EntryFlag> flags = EntryFlags();
    for (std::size_t row = 0; row < flags.size(); ++row) now.checked[row] = FlagBox(flags[row])->Checked();
    return now;
}

void TForm5::ShowSelectedEntry()
{
    ClearEntryView();
    if (Nodes.empty()) return;

    // With no node selected the first node is shown.
    const TTreeNode* selected = TreeView1->Selected();
    SelectedIndex = selected ? selected->AbsoluteIndex() : 0;
    ShownNodeIndex = static_cast<std::size_t>(SelectedIndex);
    const MenuNode& node = Nodes.at(ShownNodeIndex);
    SelectedKeyName = node.name;

    const EntryViewServices services{*System.resourceTexts,
                                     {*System.programs, *System.knownFolders},
                                     [this] { return NewMenuIsOn(Store, ClassicMenuSystem); },
                                     *System.packages};
    const EntryViewRead read = ReadEntryView(Store, Classes, Blocked, node, UserAccountName, services);
    // Everything that could be read is shown, and a value that could not counts as
    // shown unset; the first such value is then reported once, as the accessor words it.
    ShowEntryView(read.view);
    if (read.failure) std::rethrow_exception(read.failure);
}

void TForm5::ClearEntryView()
{
    ShownNodeIndex = NoNode;
    ShowEntryView(EntryView{});
}

void TForm5::ShowEntryView(const EntryView& view)
{
    Label1->SetCaption(view.path);
    Label4->SetCaption(view.owner);
    TLabel* const lines[] = {Label5, Label6, Label7};
    for (std::size_t line = 0; line < view.lines.size(); ++line) lines[line]->SetCaption(view.lines[line]);
    Edit1->SetText(view.controls.text);
    Edit2->SetText(view.controls.icon);
    Edit3->SetText(view.name);
    Edit1->SetReadOnly(view.textReadOnly);
    Edit2->SetReadOnly(view.iconReadOnly);
    Edit3->SetReadOnly(view.nameReadOnly);
    const std::span<const EntryFlag> flags = EntryFlags();
    for (std::size_t row = 0; row < flags.size(); ++row) {
        TCheckBox* box = FlagBox(flags[row]);
        box->SetChecked(view.controls.checked[row]);
        box->SetEnabled(!view.disabled[row]);
    }
    // The fields keep the last value read.
    if (view.position) PositionValue = *view.position;
    if (view.commandFlags) CommandFlagsValue = *view.commandFlags;
    ShownView = view;
}
