// The selected entry view: the node path, key name, command line, icon and flags of
// the node selected in the tree.
#include <exception>
#include <stdexcept>

#include "app/Form5.h"
#include "ops/ClassicMenu.h"
#include "platform/ScopeExit.h"
#include "platform/forms/Exception.h"
#include "platform/registry/RegKey.h"
#include "platform/registry/TRegistry.h"
#include "platform/system/System.h"
#include "menu/EntryFlags.h"
#include "menu/EntryShown.h"
#include "menu/EntryText.h"
#include "menu/NodeKey.h"
#include "menu/Schema.h"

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
    // When the view is done (also when a read failed), what the property controls and
    // the command line show is recorded: a value that could not be read counts as
    // shown unset.
    const auto record = OnScopeExit([this] {
        ShownControls = EntryControlsNow();
        ShownCommandLine = Edit1->Text();
    });
    if (Nodes.empty()) return;

    // With no node selected the first node is shown.
    const TTreeNode* selected = TreeView1->Selected();
    SelectedIndex = selected ? selected->AbsoluteIndex() : 0;
    ShownNodeIndex = static_cast<std::size_t>(SelectedIndex);
    const MenuNode& node = Nodes.at(ShownNodeIndex);

    SelectedKeyName = node.name;
    Label1->SetCaption(node.path);
    Label4->SetCaption(OwnerCaption(node.owner, UserAccountName));
    if (node.IsShellExtension()) {
        ShowShellExtension(node);
        return;
    }
    // A part shows its name as an entry does; a "command" or "shell" key is named by its kind.
    if (node.IsEntry() || node.IsPart()) Edit3->SetText(node.name);
    // The flags are an entry's: on a "command" or "shell" key nothing would write them.
    for (const EntryFlag& flag : EntryFlags()) FlagBox(flag)->SetEnabled(node.IsEntry());

    // The key is read once, both copies merged as Explorer merges them; a key gone
    // since the tree was loaded shows only its path and name.
    NodeKey key;
    if (NodeKey::Open(Store, Classes, node, RegAccess::QueryValue, key) != RegStatus::Ok) return;
    // What Explorer shows of an entry: its row's text, when the row shows, and the
    // object of the system that runs it.
    if (node.IsEntry()) {
        Label5->SetCaption(u"W menu: " + ShownEntryTextOf(key, node.name, *System.resourceTexts));
        Label6->SetCaption(VisibilityCaption(ReadEntryVisibility(key, node.name), NewMenuIsOn(Store, ClassicMenuSystem)));
        if (const std::optional<String> object = CommandObjectOf(key)) Label7->SetCaption(CommandObjectCaption(*object));
    }

    // Every value that can be read is shown. The reads keep their order; the first
    // one that fails is reported once, after the others, as the accessor words it.
    std::exception_ptr firstFailure;
    const auto show = [&firstFailure](auto&& step) {
        try {
            step();
        } catch (const Exception&) {
            if (!firstFailure) firstFailure = std::current_exception();
        }
    };
    // An entry shows its "MUIVerb" when that holds text; a command node its command line.
    const EntryTextSource text = node.IsEntry() ? ReadEntryTextSource(key) : EntryTextSource{};
    const StringView textValue = text.from == EntryTextSource::From::MUIVerb ? Schema::MUIVerbValue : Schema::DefaultValue;
    show([&] {
        RegValue read;
        const RegStatus status = key.Read(textValue, read);
        Edit1->SetText(ReadStringOf(textValue, status, read));
    });
    // A text value that holds no text is never written: nothing can be typed over it.
    Edit1->SetReadOnly(text.from == EntryTextSource::From::FixedDefault);
    show([&] {
        RegValue read;
        if (const RegStatus status = key.Read(Schema::IconValue, read); status == RegStatus::Ok) {
            Edit2->SetText(ReadStringOf(Schema::IconValue, status, read));
        }
    });
    // Only an entry has flags.
    const std::vector<std::span<const EntryFlag>> noFlags;
    for (const std::span<const EntryFlag> rows : node.IsEntry() ? EntryFlagValuesInReadOrder() : noFlags) {
        show([&] {
            const EntryFlag& first = rows.front();
            RegValue read;
            const RegStatus status = key.Read(first.value, read);
            if (status != RegStatus::Ok) return;
            FlagValueRead flagValue;
            switch (first.kind) {
            case FlagKind::Presence: break;  // the data is never looked at
            case FlagKind::Position:
                PositionValue = ReadStringOf(first.value, status, read);
                flagValue.text = PositionValue;
                break;
            case FlagKind::CommandFlags:
                CommandFlagsValue = ReadIntegerOf(first.value, status, read);
                flagValue.number = static_cast<std::uint32_t>(CommandFlagsValue);
                break;
            }
            // Each box shows its own text or bit: CommandFlags 96 checks both of its boxes.
            for (const EntryFlag& flag : rows) {
                if (ChecksBox(flag, flagValue)) FlagBox(flag)->SetChecked(true);
            }
        });
    }
    if (firstFailure) std::rethrow_exception(firstFailure);
}
