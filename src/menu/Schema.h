#pragma once
// How Explorer's static context-menu verbs are laid out below a view's root
// (menu/Views.h), and the names the program reads and writes.
#include <cstdint>

#include "platform/String.h"
#include "platform/registry/KeyRef.h"
#include "platform/registry/RegistryStore.h"

namespace Schema {

inline constexpr char16_t Separator = u'\\';

// The node path of the key `name` below the key at `parent`.
inline String ChildPath(StringView parent, StringView name)
{
    String child;
    child.reserve(parent.size() + 1 + name.size());
    child.append(parent).append(1, Separator).append(name);
    return child;
}

// Subkeys of an entry key.
inline constexpr StringView CommandKey = u"command";  // its default value is the command line
inline constexpr StringView ShellKey = u"shell";      // holds the entries of a submenu
// Any other subkey is a part of what Explorer runs (NodeKind::Part), such as
// "ddeexec" or this one, whose "CLSID" value names the object that takes the items.
inline constexpr StringView DropTargetKey = u"DropTarget";
inline constexpr StringView ClsidValue = u"CLSID";

// The key of a menu's context-menu handlers, beside its shell key.
inline constexpr StringView HandlersKey = u"shellex\\ContextMenuHandlers";

// Values of an entry key; how the property controls show the flags among them is
// the flag table's (menu/EntryFlags.h).
inline constexpr StringView DefaultValue = u"";
inline constexpr StringView IconValue = u"icon";
inline constexpr StringView SeparatorBeforeValue = u"separatorbefore";
inline constexpr StringView SeparatorAfterValue = u"separatorafter";
inline constexpr StringView SubcommandsValue = u"subcommands";
inline constexpr StringView ExtendedValue = u"Extended";  // "extended" too: value names ignore case
inline constexpr StringView PositionValue = u"position";
inline constexpr StringView CommandFlagsValue = u"CommandFlags";
// While it exists (any type), Explorer leaves the entry out of the menu.
inline constexpr StringView LegacyDisableValue = u"LegacyDisable";
// The text the menu shows for the entry, before the default value.
inline constexpr StringView MUIVerbValue = u"MUIVerb";
// While one exists, the entry is shown only to programs that ask for it by name.
inline constexpr StringView ProgrammaticAccessOnlyValue = u"ProgrammaticAccessOnly";
// Shown or hidden by a feature of Windows, by the feature's number.
inline constexpr StringView HideBasedOnVelocityIdValue = u"HideBasedOnVelocityId";
inline constexpr StringView ShowBasedOnVelocityIdValue = u"ShowBasedOnVelocityId";
// A condition (Advanced Query Syntax) the chosen files must meet.
inline constexpr StringView AppliesToValue = u"AppliesTo";
// The class of an object of the system that runs the entry, in place of a command
// line: on the entry key, and on its "command" key.
inline constexpr StringView ExplorerCommandHandlerValue = u"ExplorerCommandHandler";
inline constexpr StringView DelegateExecuteValue = u"DelegateExecute";
// How many selected items the entry takes: "Single", "Document" or "Player".
inline constexpr StringView MultiSelectModelValue = u"MultiSelectModel";
// While it exists (any type), the entry is never the menu's default item.
inline constexpr StringView NeverDefaultValue = u"NeverDefault";
// The verb Explorer makes the default item when no shell key names one.
inline constexpr StringView OpenVerb = u"open";
// The key beside a menu's shell key that holds its shell extensions.
inline constexpr StringView ShellexKey = u"shellex";
// The key below the classes that holds the file types' own menus: one key per
// extension (".txt") and per kind of file ("text").
inline constexpr StringView FileTypesKey = u"SystemFileAssociations";

// Access masks.
inline constexpr std::uint32_t ReadAccess = RegAccess::Read;    // KEY_READ
inline constexpr std::uint32_t WriteAccess = RegAccess::Write;  // KEY_WRITE
// What a key must grant before Delete removes it: the access Delete works with, and
// the right to delete.
inline constexpr std::uint32_t DeleteCheckAccess = RegAccess::Write | RegAccess::Delete;

// Key names (ASCII lower-cased) the operations treat specially.
inline constexpr StringView ReservedShell = u"shell";
inline constexpr StringView ReservedCommand = u"command";
inline constexpr StringView ReservedPowershell = u"powershell";
inline constexpr StringView ReservedCmd = u"cmd";

}  // namespace Schema
