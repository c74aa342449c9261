// Modify ("Modyfikuj"): writes what the user changed in the property controls back
// into the entry shown in Label1, or the command line into a "command" key (a part of
// the command, such as "ddeexec", its default value), after backing up the key it
// writes to.
#include <optional>
#include <vector>

#include "app/Form5.h"
#include "ops/Change.h"
#include "ops/CommandLineCheck.h"
#include "ops/EditPlan.h"
#include "ops/MessageBoxes.h"
#include "platform/registry/RegKey.h"
#include "platform/system/System.h"
#include "menu/EntryFlags.h"
#include "menu/EntryShown.h"
#include "menu/EntryText.h"
#include "menu/MenuNode.h"
#include "menu/NodeKey.h"
#include "menu/NodeKinds.h"
#include "menu/PackagedCommands.h"
#include "menu/Schema.h"
#include "menu/ShellExtensions.h"
#include "menu/Views.h"

namespace {

BoxText NothingModifiedBox()
{
    return {u"Informacja ....",
            u"\nŻadna wartość nie została zmodyfikowana.\n\nEwentualne nazwy cmd i Powershell są zastrzeżone "
            u"i nie mogą zostać zmodyfikowane !\n",
            Win::MbIconInformation};
}

BoxText ConfirmModifyBox()
{
    return {u"Potwierdź modyfikację",
            u"\nNa pewno chcesz zmodyfikować tą wartość ?\n\nPamietaj, program musi być uruchomiony jako "
            u"administrator !\n",
            Win::MbIconWarning};
}

// A text value of the type the stored one has: REG_EXPAND_SZ stays REG_EXPAND_SZ.
RegValue TextValue(StringView text, bool expand)
{
    return RegValue::String(expand ? RegType::ExpandSz : RegType::Sz, text);
}

// What the node's key holds now and the controls cannot show, as the snapshot the
// change is made over holds it.
struct StoredEntry {
    bool defaultExists = false;
    bool defaultExpands = false;
    bool iconExpands = false;
    std::optional<std::uint32_t> commandFlags;  // a four-byte REG_DWORD only
    EntryTextSource text;                       // where the entry's text comes from
    bool hasShell = false;                      // a "shell" subkey that can be read
};

StoredEntry StoredOf(const MergedState& entry)
{
    StoredEntry stored;
    const RegValue* line = entry.Value(Schema::DefaultValue);
    stored.defaultExists = line != nullptr;
    stored.defaultExpands = line && line->type == RegType::ExpandSz;
    const RegValue* icon = entry.Value(Schema::IconValue);
    stored.iconExpands = icon && icon->type == RegType::ExpandSz;
    if (const RegValue* flags = entry.Value(Schema::CommandFlagsValue)) stored.commandFlags = flags->AsDword();
    const auto read = [&](StringView name) {
        const RegValue* value = entry.Value(name);
        return value ? TextValueRead{true, value->type} : TextValueRead{};
    };
    stored.text = ChooseEntryText(read(Schema::MUIVerbValue), read(Schema::DefaultValue));
    stored.hasShell = entry.HasSubkey(Schema::ShellKey);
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

EditPlan PlanModify(const MenuNode* node, const MenuNode* parent, const PlanControls& controls,
                    const PlanServices& services)
{
    if (!node) return EditPlan::Ending(NothingModifiedBox());
    // A node its row refuses (a group of shell extensions) has nothing to write.
    if (const BoxText* refused = RowOf(*node).modify.refused) return EditPlan::Ending(*refused);
    std::vector<PlanQuestion> asked{{ConfirmModifyBox(), NothingModifiedBox()}};
    const ModifyWrites modifies = RowOf(*node).modifies;
    if (modifies == ModifyWrites::Block || modifies == ModifyWrites::PackagedBlock) {
        return PlanShellExtensionSwitch(*node, controls, services, std::move(asked));
    }
    if (modifies == ModifyWrites::NewItem) return PlanNewItemModify(*node, controls, services, std::move(asked));
    const bool commandKey = modifies == ModifyWrites::CommandLine;
    // A part of what the entry runs has its default value written as a command line
    // is, but holds no command line to examine.
    const bool defaultOnly = commandKey || modifies == ModifyWrites::DefaultValue;
    if (!defaultOnly && IsReservedName(node->name, GuardedOperation::Modify)) {
        return EditPlan::Ending(NothingModifiedBox(), std::move(asked));
    }
    // The command line of an entry that an object of the system runs may stay empty.
    bool runByObject = false;
    if (commandKey && parent) {
        NodeKey entry;
        runByObject = NodeKey::Open(services.store, services.classes, *parent, RegAccess::QueryValue, entry) ==
                          RegStatus::Ok &&
                      CommandObjectOf(entry).has_value();
    }
    // The key is read once, as the backup saves it; a key gone since it was shown has
    // nothing left to modify.
    const std::vector<KeyRef> copies = node->Copies(services.classes);
    const ChangeSnapshot snapshot = ReadChangeKeys(services.store, copies);
    if (!snapshot.Read()) return UnreadPlan(snapshot, std::move(asked));
    const MergedState state = MergedState::OfCopies(*node, snapshot.keys);
    if (!state.Exists()) return EditPlan::Ending(NothingModifiedBox(), std::move(asked));
    const StoredEntry stored = StoredOf(state);

    // A "command" key: its command line, changed or missing. The line as it was shown
    // over a value that exists, or over none where an object runs the entry, has
    // nothing to write and nothing to examine; so has a part's default value.
    if (defaultOnly && (stored.defaultExists || runByObject) && controls.now.text == controls.shown.controls.text) {
        return EditPlan::Reloading(std::move(asked));
    }
    // A command line that will not run as it stands is written only when the user says
    // so; otherwise Edit1 stays as typed, to be corrected.
    if (commandKey) {
        if (std::optional<BoxText> question =
                CommandLineCheckQuestion(controls.now.text, stored.defaultExpands, Views::MenuOf(node->view),
                                         services.folders, services.programs)) {
            asked.push_back({std::move(*question), std::nullopt});
        }
    }
    // Every copy the writes may touch must be writable.
    for (const KeyRef& copy : copies) {
        if (RegKey writable; RegKey::Open(services.store, copy, Schema::WriteAccess, writable) != RegStatus::Ok) {
            return EditPlan::Ending(AccessDeniedBox(), std::move(asked));
        }
    }
    const std::size_t submenuRow = EntryFlagRow(SubmenuFlagBox);
    const std::vector<RegWrite> writes =
        defaultOnly ? std::vector<RegWrite>{{node->Key(services.classes), String(Schema::DefaultValue),
                                             TextValue(controls.now.text, stored.defaultExpands)}}
                    : PlanEntry(*node, services.classes, stored, controls.now, controls.shown.controls,
                                controls.now.checked[submenuRow]);
    // Every control the view fills is one that Modify writes.
    if (writes.empty()) return EditPlan::Reloading(std::move(asked));
    EditPlan plan;
    plan.questions = std::move(asked);
    plan.end = EditPlan::End::Write;
    plan.record = {ChangeKind::Modify, node->Key(services.classes), {}, snapshot.keys};
    plan.backup = BackupOperation::Modify;
    for (const RegWrite& write : writes) plan.writes.push_back(PlanWrite::Of(write));
    return plan;
}

void TForm5::Button3Click(TObject* /*sender*/)
{
    const MenuNode* selected = SelectedNode();
    const MenuNode* parent = selected && selected->parent < Nodes.size() ? &Nodes[selected->parent] : nullptr;
    const EditPlan plan = PlanModify(selected, parent, PlanControlsNow(), PlanServicesNow());
    if (!AskPlan(plan)) return;
    const std::optional<ChangeResult> result = EndPlan(plan);
    if (!result) return;
    ShowChangeResult(*result);
    // Explorer reads the lists of switched-off extensions only when it starts.
    const bool switched = plan.record.kind == ChangeKind::Block || plan.record.kind == ChangeKind::Unblock;
    const bool packaged = plan.record.kind == ChangeKind::PackagedBlock || plan.record.kind == ChangeKind::PackagedUnblock;
    if ((switched || packaged) && result->kind == ChangeResult::Kind::Changed) {
        OfferShellRestart(packaged ? PackagedApps::GroupName : ShellExtensions::GroupName,
                          ClassicMenuSystem.shellOwner.DesktopShellOwner());
    }
}
