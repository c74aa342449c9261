// "Modyfikuj" on a shell extension handler, a block left behind or a packaged app's
// command: switches the class off (its CLSID's value in the machine's Blocked list)
// or on (the value gone from both lists), as one change of the journal. Explorer reads the lists only
// when it starts, so a restart is offered afterwards (TForm5::Button3Click).
#include <vector>

#include "ops/EditPlan.h"
#include "menu/EntryFlags.h"
#include "menu/NodeKinds.h"
#include "menu/PackagedCommands.h"
#include "menu/ShellExtensions.h"

namespace {

// Whether the list `list` (as read) holds a value named `clsid`.
bool Holds(const KeyAtPath& list, StringView clsid)
{
    return MergedState(&list.state, nullptr).Value(clsid) != nullptr;
}

// The class a switch acts on and the text a block of it holds: a handler's or a
// block's from the classes, a packaged command's from its package's manifest; no
// CLSID when the node names no class (or its manifest cannot be read).
struct SwitchedClass {
    String clsid;
    String blockText;
};

SwitchedClass ClassOf(const MenuNode& node, const PlanServices& services)
{
    if (RowOf(node).modifies == ModifyWrites::PackagedBlock) {
        if (!services.packages || !services.texts) return {};
        const PackagedCommandFacts facts =
            ReadPackagedCommand(services.store, services.classes, node, {*services.packages, *services.texts});
        if (!facts.command) return {};
        return {facts.command->clsid, node.name};
    }
    const ShellExtensionFacts facts = ReadShellExtensionClass(services.store, services.classes, node, services.programs);
    return {facts.clsid, facts.BlockText(node.name)};
}

}  // namespace

EditPlan PlanShellExtensionSwitch(const MenuNode& node, const PlanControls& controls, const PlanServices& services,
                                  std::vector<PlanQuestion> questions)
{
    // The box as the view showed it has nothing to switch; so has a key that names no
    // class, whose box the view does not let be changed.
    const std::size_t row = EntryFlagRow(SwitchedOffFlagBox);
    const bool off = controls.now.checked[row];
    if (off == controls.shown.controls.checked[row]) return EditPlan::Reloading(std::move(questions));
    const SwitchedClass facts = ClassOf(node, services);
    if (facts.clsid.empty()) return EditPlan::Reloading(std::move(questions));

    // Checked: blocked for every user, which only the machine's list is written for;
    // unchecked: in neither list.
    const BlockedLists& lists = services.blocked;
    const ChangeSnapshot snapshot =
        ReadChangeKeys(services.store, off ? std::vector<KeyRef>{lists.machine} : std::vector<KeyRef>{lists.machine, lists.user});
    if (!snapshot.Read()) return UnreadPlan(snapshot, std::move(questions));
    EditPlan plan;
    plan.questions = std::move(questions);
    if (off && !Holds(snapshot.keys[0], facts.clsid)) {
        plan.writes.push_back(
            PlanWrite::Of({lists.machine, facts.clsid, RegValue::String(RegType::Sz, facts.blockText)}));
    }
    if (!off) {
        if (Holds(snapshot.keys[0], facts.clsid)) plan.writes.push_back(PlanWrite::Of({lists.machine, facts.clsid, std::nullopt}));
        if (Holds(snapshot.keys[1], facts.clsid)) plan.writes.push_back(PlanWrite::Of({lists.user, facts.clsid, std::nullopt}));
    }
    if (plan.writes.empty()) return EditPlan::Reloading(std::move(plan.questions));
    plan.end = EditPlan::End::Write;
    if (RowOf(node).modifies == ModifyWrites::PackagedBlock) {
        // Named in the undo question by the command's name.
        plan.record = {off ? ChangeKind::PackagedBlock : ChangeKind::PackagedUnblock, lists.machine.Child(facts.clsid),
                       node.name, snapshot.keys};
    } else {
        const KeyRef key = RowOf(node).blockValue ? lists.machine.Child(node.name) : node.Key(services.classes);
        plan.record = {off ? ChangeKind::Block : ChangeKind::Unblock, key, {}, snapshot.keys};
    }
    plan.backup = BackupOperation::Modify;
    return plan;
}
