// The view of a shell extension's node: a handler's CLSID, DLL and key name, what
// its class is called, whether its file is there, and whether it is switched off.
// Nothing of it is edited in place; only the switch (CheckBox11) is Modify's.
#include "app/Form5.h"
#include "menu/EntryFlags.h"
#include "menu/ShellExtensions.h"

void TForm5::ShowShellExtension(const MenuNode& node)
{
    for (TEdit* edit : {Edit1, Edit2, Edit3}) edit->SetReadOnly(true);
    // Of the flags only "Wyłącz to menu" stands for something here: the block.
    for (const EntryFlag& flag : EntryFlags()) FlagBox(flag)->SetEnabled(false);
    if (node.kind != NodeKind::Handler && node.kind != NodeKind::Block) return;

    Edit3->SetText(node.name);
    const ShellExtensionFacts facts =
        ReadShellExtension(Store, Classes, Blocked, node, {*System.programs, *System.knownFolders});
    Edit1->SetText(facts.clsid);
    Edit2->SetText(facts.dll);
    Label5->SetCaption(facts.ExtensionLine());
    Label6->SetCaption(facts.FileLine());
    // A key that names no class can be removed, not blocked.
    CheckBox11->SetEnabled(!facts.clsid.empty());
    CheckBox11->SetChecked(facts.blocked.Any());
}
