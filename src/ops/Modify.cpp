// Modify ("Modyfikuj"): writes what the user changed in the property controls back
// into the entry shown in Label1, or the command line into a "command" key (a part of
// the command, such as "ddeexec", its default value), after backing up the key it
// writes to.
#include <optional>
#include <vector>

#include "app/Form5.h"
#include "ops/Change.h"
#include "ops/CommandLineCheck.h"
#include "ops/MessageBoxes.h"
#include "platform/registry/RegKey.h"
#include "platform/system/System.h"
#include "menu/EntryFlags.h"
#include "menu/EntryShown.h"
#include "menu/EntryText.h"
#include "menu/MenuNode.h"
#include "menu/NodeKey.h"
#include "menu/NodeKinds.h"
#include "menu/Schema.h"
#include "menu/Views.h"

namespace {

void ShowNothingModified()
{
    ShowMessageBox(u"Informacja ....",
                   u"\nŻadna wartość nie została zmodyfikowana.\n\nEwentualne nazwy cmd i Powershell są zastrzeżone "
                   u"i nie mogą zostać zmodyfikowane !\n",
                   Win::MbIconInformation);
}

// A text value of the type the stored one has: REG_EXPAND_SZ stays REG_EXPAND_SZ.
RegValue TextValue(StringView text, bool expand)
{
    return RegValue::String(expand ? RegType::ExpandSz : RegType::Sz, text);
}

// What the node's key holds now and the controls cannot show, read before anything
// is written.
struct StoredEntry {
    bool defaultExists = false;
    bool defaultExpands = false;
    bool iconExpands = false;
    std::optional<std::uint32_t> commandFlags;  // a four-byte REG_DWORD only
    EntryTextSource text;                       // where the entry's text comes from
    bool hasShell = false;                      // a "shell" subkey that can be read
};

StoredEntry ReadStored(const NodeKey& entry)
{
    StoredEntry stored;
    RegValue line;
    stored.defaultExists = entry.Read(Schema::DefaultValue, line) == RegStatus::Ok;
    stored.defaultExpands = stored.defaultExists && line.type == RegType::ExpandSz;
    RegValue icon;
    stored.iconExpands = entry.Read(Schema::IconValue, icon) == RegStatus::Ok && icon.type == RegType::ExpandSz;
    RegValue flags;
    if (entry.Read(Schema::CommandFlagsValue, flags) == RegStatus::Ok) stored.commandFlags = flags.AsDword();
    stored.text = ReadEntryTextSource(entry);
    stored.hasShell = entry.HasSubkey(Schema::ShellKey, RegAccess::QueryValue);
    return stored;
}

// The writes that bring the entry in line with the controls: the entry's text, the
// icon and each flag value whose controls differ from what the view showed, in a
// fixed order (the flag table's for the flags), then the "shell" key a submenu keeps
// its entries in when it is missing; everything else stays as it is. A value is set
// in the copy edits write into (the user's, when the user has one) and deleted from
// every copy, so that the merged view Explorer reads shows what the window showed.
std::vector<RegWrite> PlanEntry(const MenuNode& node, const ClassesRoots& classes, const StoredEntry& stored, const TEntryControls& now,
                                const TEntryControls& shown, bool submenu)
{
    std::vector<RegWrite> writes;
    const KeyRef key = node.Key(classes);
    const std::vector<KeyRef> copies = node.Copies(classes);
    const auto set = [&](StringView name, RegValue data) { writes.push_back({key, String(name), std::move(data)}); };
    const auto remove = [&](StringView name) {
        for (const KeyRef& copy : copies) writes.push_back({copy, String(name), std::nullopt});
    };
    const std::size_t submenuRow = EntryFlagRow(SubmenuFlagBox);
    if (const std::optional<EntryTextWrite> text =
            EntryTextWriteOf(stored.text, shown.text, now.text, {shown.checked[submenuRow], now.checked[submenuRow]})) {
        if (text->remove) {
            remove(text->value);
        } else {
            set(text->value, TextValue(text->text, text->expands));
        }
    }
    if (now.icon != shown.icon) {
        if (now.icon.empty()) {
            remove(Schema::IconValue);
        } else {
            set(Schema::IconValue, TextValue(now.icon, stored.iconExpands));
        }
    }
    for (const FlagWrite& write : FlagWrites(now, shown, stored.commandFlags)) {
        switch (write.action) {
        case FlagWrite::Action::Delete: remove(write.value); break;
        case FlagWrite::Action::Text: set(write.value, RegValue::String(RegType::Sz, write.text)); break;
        case FlagWrite::Action::Number: set(write.value, RegValue::Dword(write.number)); break;
        }
    }
    if (submenu && !stored.hasShell) writes.push_back({key.Child(Schema::ShellKey), std::nullopt, std::nullopt});
    return writes;
}

}  // namespace

void TForm5::Button3Click(TObject* /*sender*/)
{
    const MenuNode* selected = SelectedNode();
    // A node its row refuses (a group of shell extensions) has nothing to write.
    if (const RefusalBox* refused = selected ? RowOf(*selected).modify.refused : nullptr) {
        ShowRefusal(*refused);
        return;
    }
    if (!selected || !ConfirmYesNo(u"Potwierdź modyfikację",
                                   u"\nNa pewno chcesz zmodyfikować tą wartość ?\n\nPamietaj, program musi być "
                                   u"uruchomiony jako administrator !\n",
                                   Win::MbIconWarning)) {
        ShowNothingModified();
        return;
    }
    const MenuNode node = *selected;  // the reload at the end replaces the nodes
    if (RowOf(node).modifies == ModifyWrites::Block) {
        SwitchShellExtension(node);
        return;
    }
    const ModifyWrites modifies = RowOf(node).modifies;
    const bool commandKey = modifies == ModifyWrites::CommandLine;
    // A part of what the entry runs has its default value written as a command line
    // is, but holds no command line to examine.
    const bool defaultOnly = commandKey || modifies == ModifyWrites::DefaultValue;
    // The command line of an entry that an object of the system runs may stay empty.
    bool runByObject = false;
    if (commandKey && node.parent < Nodes.size()) {
        NodeKey entry;
        runByObject = NodeKey::Open(Store, Classes, Nodes[node.parent], RegAccess::QueryValue, entry) == RegStatus::Ok &&
                      CommandObjectOf(entry).has_value();
    }
    // What Modify needs of the key is read once; a key that cannot be read is gone.
    StoredEntry stored;
    {
        NodeKey readable;
        if (NodeKey::Open(Store, Classes, node, RegAccess::QueryValue, readable) != RegStatus::Ok) {
            ShowNothingModified();
            return;
        }
        stored = ReadStored(readable);
    }
    if (!defaultOnly && IsReservedName(node.name, GuardedOperation::Modify)) {
        ShowNothingModified();
        return;
    }

    // A "command" key: its command line, changed or missing. The line as it was shown
    // over a value that exists, or over none where an object runs the entry, has
    // nothing to write and nothing to examine; so has a part's default value.
    if (defaultOnly && (stored.defaultExists || runByObject) && Edit1->Text() == ShownView.controls.text) {
        ReloadTree(CurrentView);  // nothing to write, so nothing to back up
        return;
    }
    // A command line that will not run as it stands is written only when the user says
    // so; otherwise Edit1 stays as typed, to be corrected.
    if (commandKey && !ConfirmCommandLine(Edit1->Text(), stored.defaultExpands, Views::MenuOf(node.view),
                                          *System.knownFolders, *System.programs)) {
        return;
    }
    // Every copy the writes may touch must be writable.
    for (const KeyRef& copy : node.Copies(Classes)) {
        if (RegKey writable; RegKey::Open(Store, copy, Schema::WriteAccess, writable) != RegStatus::Ok) {
            ShowAccessDenied();  // nothing can be written, so nothing is backed up either
            return;
        }
    }
    const std::vector<RegWrite> writes =
        defaultOnly ? std::vector<RegWrite>{{node.Key(Classes), String(Schema::DefaultValue),
                                            TextValue(Edit1->Text(), stored.defaultExpands)}}
                   : PlanEntry(node, Classes, stored, EntryControlsNow(), ShownView.controls, CheckBox6->Checked());
    // Every control the view fills is one that Modify writes.
    if (writes.empty()) {
        ReloadTree(CurrentView);  // nothing to write, so nothing to back up
        return;
    }
    const ChangeRecord record{ChangeKind::Modify, node.Key(Classes), {}, {}};
    ShowChangeResult(Changes.Run(record, node.Copies(Classes), BackupOperation::Modify,
                                 [&](RegistryStore& store) { return ApplyWrites(store, writes); }));
}
