// The selected entry view: the node path, key name, command line, icon and flags of
// the node selected in the tree.
#include "app/Form5.h"
#include "platform/ScopeExit.h"
#include "platform/system/System.h"
#include "registry/Schema.h"
#include "util/Text.h"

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

TEntryControls TForm5::EntryControlsNow() const
{
    TEntryControls now;
    now.icon = Edit2->Text();
    now.separatorBefore = CheckBox1->Checked();
    now.separatorAfter = CheckBox2->Checked();
    now.positionTop = CheckBox3->Checked();
    now.positionMiddle = CheckBox4->Checked();
    now.positionBottom = CheckBox5->Checked();
    now.subcommands = CheckBox6->Checked();
    now.extended = CheckBox7->Checked();
    now.flagSeparatorBefore = CheckBox8->Checked();
    now.flagSeparatorAfter = CheckBox9->Checked();
    return now;
}

void TForm5::ShowSelectedEntry()
{
    ClearEntryView();
    // When the view is done (also when a read failed half-way), what the property
    // controls and the command line show is recorded: a value that could not be read
    // counts as shown unset.
    const auto record = OnScopeExit([this] {
        ShownControls = EntryControlsNow();
        ShownCommandLine = Edit1->Text();
    });
    if (TreeView1->Items().GetCount() == 0) return;

    // With no node selected the first node is shown.
    const TTreeNode* selected = TreeView1->Selected();
    SelectedIndex = selected ? selected->AbsoluteIndex() : 0;

    const String path = KeyPaths->Strings(SelectedIndex);
    SelectedKeyName = LastPathComponent(path);
    Label1->SetCaption(path);
    SelectedKey = NodeKeys.at(static_cast<std::size_t>(SelectedIndex));
    const String lowerName = AsciiLower(SelectedKeyName);
    if (lowerName != Schema::ShellKey && lowerName != Schema::CommandKey) Edit3->SetText(SelectedKeyName);

    // The path is read from the root of the node's hive.
    Registry->SetRootKey(SelectedKey.hive);
    if (!Registry->KeyExists(path)) return;
    Registry->SetAccess(Schema::ReadAccess);
    Registry->OpenKey(path, false);

    // The order of the reads is the order of any error they raise.
    Edit1->SetText(Registry->ReadString(Schema::DefaultValue));
    if (Registry->ValueExists(Schema::IconValue)) Edit2->SetText(Registry->ReadString(Schema::IconValue));
    if (Registry->ValueExists(Schema::SeparatorBeforeValue)) CheckBox1->SetChecked(true);
    if (Registry->ValueExists(Schema::SeparatorAfterValue)) CheckBox2->SetChecked(true);
    if (Registry->ValueExists(Schema::SubcommandsValue)) CheckBox6->SetChecked(true);
    if (Registry->ValueExists(Schema::ExtendedReadValue)) CheckBox7->SetChecked(true);
    if (Registry->ValueExists(Schema::PositionValue)) {
        PositionValue = Registry->ReadString(Schema::PositionValue);
        const String position = AsciiLower(PositionValue);
        if (position == Schema::PositionTop) CheckBox3->SetChecked(true);
        if (position == Schema::PositionMiddle) CheckBox4->SetChecked(true);
        if (position == Schema::PositionBottom) CheckBox5->SetChecked(true);
    }
    if (Registry->ValueExists(Schema::CommandFlagsValue)) {
        CommandFlagsValue = Registry->ReadInteger(Schema::CommandFlagsValue);
        // Each box shows its own bit, so 96 checks both.
        if (CommandFlagsValue & Schema::SeparatorBeforeFlag) CheckBox8->SetChecked(true);
        if (CommandFlagsValue & Schema::SeparatorAfterFlag) CheckBox9->SetChecked(true);
    }
    Registry->CloseKey();
}
