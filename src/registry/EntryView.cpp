// The selected entry view: the node path, key name, command line, icon and flags of
// the node selected in the tree.
#include <exception>

#include "app/Form5.h"
#include "platform/ScopeExit.h"
#include "platform/forms/Exception.h"
#include "platform/registry/RegKey.h"
#include "platform/system/System.h"
#include "registry/EntryFlags.h"
#include "registry/EntryText.h"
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
    now.text = Edit1->Text();
    now.icon = Edit2->Text();
    const std::span<const EntryFlag> flags = EntryFlags();
    for (std::size_t row = 0; row < flags.size(); ++row) now.checked[row] = (this->*flags[row].box)->Checked();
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
    if (TreeView1->Items().GetCount() == 0) return;

    // With no node selected the first node is shown.
    const TTreeNode* selected = TreeView1->Selected();
    SelectedIndex = selected ? selected->AbsoluteIndex() : 0;

    const String path = KeyPaths->Strings(SelectedIndex);
    SelectedKeyName = LastPathComponent(path);
    Label1->SetCaption(path);
    SelectedKey = NodeKeys.at(static_cast<std::size_t>(SelectedIndex));
    const String lowerName = AsciiLower(SelectedKeyName);
    const bool entry = lowerName != Schema::ShellKey && lowerName != Schema::CommandKey;
    if (entry) Edit3->SetText(SelectedKeyName);
    // The flags are an entry's: on a "command" or "shell" key nothing would write them.
    for (const EntryFlag& flag : EntryFlags()) (this->*flag.box)->SetEnabled(entry);

    // The path is read from the root of the node's hive.
    Registry->SetRootKey(SelectedKey.hive);
    if (!Registry->KeyExists(path)) return;
    Registry->SetAccess(Schema::ReadAccess);
    Registry->OpenKey(path, false);

    // Every value that can be read is shown. The reads keep their order; the first
    // one that fails is reported once, after the others.
    std::exception_ptr firstFailure;
    const auto read = [&firstFailure](auto&& step) {
        try {
            step();
        } catch (const Exception&) {
            if (!firstFailure) firstFailure = std::current_exception();
        }
    };
    // An entry shows its "MUIVerb" when that holds text; a command node its command line.
    EntryTextSource text;
    if (entry) {
        RegKey key;
        if (RegKey::Open(Store, SelectedKey, RegAccess::QueryValue, key) == RegStatus::Ok) {
            text = ReadEntryTextSource(key);
        }
    }
    const bool muiVerb = text.from == EntryTextSource::From::MUIVerb;
    read([&] { Edit1->SetText(Registry->ReadString(muiVerb ? Schema::MUIVerbValue : Schema::DefaultValue)); });
    // A text value that holds no text is never written: nothing can be typed over it.
    Edit1->SetReadOnly(text.from == EntryTextSource::From::FixedDefault);
    read([&] {
        if (Registry->ValueExists(Schema::IconValue)) Edit2->SetText(Registry->ReadString(Schema::IconValue));
    });
    for (const std::span<const EntryFlag> rows : EntryFlagValuesInReadOrder()) {
        read([&] {
            const EntryFlag& first = rows.front();
            if (!Registry->ValueExists(first.value)) return;
            FlagValueRead value;
            switch (first.kind) {
            case FlagKind::Presence: break;  // the data is never read
            case FlagKind::Position:
                PositionValue = Registry->ReadString(first.value);
                value.text = PositionValue;
                break;
            case FlagKind::CommandFlags:
                CommandFlagsValue = Registry->ReadInteger(first.value);
                value.number = static_cast<std::uint32_t>(CommandFlagsValue);
                break;
            }
            // Each box shows its own text or bit: CommandFlags 96 checks both of its boxes.
            for (const EntryFlag& flag : rows) {
                if (ChecksBox(flag, value)) (this->*flag.box)->SetChecked(true);
            }
        });
    }
    Registry->CloseKey();
    if (firstFailure) std::rethrow_exception(firstFailure);
}
