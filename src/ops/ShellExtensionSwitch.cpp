// "Modyfikuj" on a shell extension handler or a block left behind: switches the
// extension off (its CLSID's value in the machine's Blocked list) or on (the value
// gone from both lists), as one change of the journal. Explorer reads the lists only
// when it starts, so a restart is offered afterwards.
#include <vector>

#include "app/Form5.h"
#include "ops/Change.h"
#include "platform/registry/RegKey.h"
#include "menu/NodeKinds.h"
#include "menu/ShellExtensions.h"

void TForm5::SwitchShellExtension(const MenuNode& node)
{
    const ShellExtensionFacts facts =
        ReadShellExtension(Store, Classes, Blocked, node, {*System.programs, *System.knownFolders});
    const bool off = CheckBox11->Checked();
    // Checked: blocked for every user; unchecked: in neither list. A key that names no
    // class has nothing to switch.
    std::vector<RegWrite> writes;
    if (!facts.clsid.empty() && off && !facts.blocked.machine) {
        writes.push_back({Blocked.machine, facts.clsid, RegValue::String(RegType::Sz, facts.BlockText(node.name))});
    }
    if (!facts.clsid.empty() && !off) {
        if (facts.blocked.machine) writes.push_back({Blocked.machine, facts.clsid, std::nullopt});
        if (facts.blocked.user) writes.push_back({Blocked.user, facts.clsid, std::nullopt});
    }
    if (writes.empty()) {
        ReloadTree(CurrentView);  // nothing to write, so nothing to back up
        return;
    }
    const KeyRef key = RowOf(node).blockValue ? Blocked.machine.Child(node.name) : node.Key(Classes);
    const ChangeRecord record{off ? ChangeKind::Block : ChangeKind::Unblock, key, {}, {}};
    const ChangeResult result = Changes.Run(record, {Blocked.machine, Blocked.user}, BackupOperation::Modify,
                                            [&](RegistryStore& store) { return ApplyWrites(store, writes); });
    ShowChangeResult(result);
    if (result.kind == ChangeResult::Kind::Changed) {
        OfferShellRestart(ShellExtensions::GroupName, ClassicMenuSystem.shellOwner.DesktopShellOwner());
    }
}
