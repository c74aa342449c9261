#pragma once
// Where Explorer's static context-menu verbs live below HKEY_CLASSES_ROOT, and the
// names the program reads and writes. Every path here starts at the hive root.
#include <cstdint>

#include "platform/String.h"
#include "platform/registry/KeyRef.h"
#include "platform/registry/RegistryStore.h"

namespace Schema {

// View numbers (TForm5::CurrentView).
inline constexpr std::int32_t NoView = 0;
inline constexpr std::int32_t MainMenuView = 1;
inline constexpr std::int32_t FileMenuView = 2;
inline constexpr std::int32_t FolderMenuView = 3;

// The hive the view roots lie in.
inline constexpr Hive ViewHive = Hive::ClassesRoot;

// View roots: each begins and ends with a separator.
inline constexpr StringView MainMenuRoot = u"\\Directory\\Background\\shell\\";
inline constexpr StringView FileMenuRoot = u"\\*\\shell\\";
inline constexpr StringView FolderMenuRoot = u"\\Folder\\shell\\";

// The titles Label3 shows for each view.
inline constexpr StringView MainMenuTitle = u"Menu główne ....";
inline constexpr StringView FileMenuTitle = u"Menu pliku ....";
inline constexpr StringView FolderMenuTitle = u"Menu folderu ....";

inline constexpr char16_t Separator = u'\\';

// The node path of the key `name` below the key at `parent`.
inline String ChildPath(StringView parent, StringView name)
{
    String child(parent);
    child.append(1, Separator).append(name);
    return child;
}

// Subkeys of an entry key.
inline constexpr StringView CommandKey = u"command";  // its default value is the command line
inline constexpr StringView ShellKey = u"shell";      // holds the entries of a submenu

// Values of an entry key. Presence flags are on when the value exists, whatever its
// type; they are written as empty REG_SZ and switched off by deletion.
inline constexpr StringView DefaultValue = u"";
inline constexpr StringView IconValue = u"icon";
inline constexpr StringView SeparatorBeforeValue = u"separatorbefore";
inline constexpr StringView SeparatorAfterValue = u"separatorafter";
inline constexpr StringView SubcommandsValue = u"subcommands";
inline constexpr StringView ExtendedReadValue = u"extended";   // value names ignore case:
inline constexpr StringView ExtendedWriteValue = u"Extended";  // both name one value
inline constexpr StringView PositionValue = u"position";
inline constexpr StringView CommandFlagsValue = u"CommandFlags";

// "position" texts, compared after ASCII lower-casing.
inline constexpr StringView PositionTop = u"top";
inline constexpr StringView PositionMiddle = u"middle";
inline constexpr StringView PositionBottom = u"bottom";

// "CommandFlags" bits for separators inside a submenu.
inline constexpr std::int32_t SeparatorBeforeFlag = 0x20;  // ECF_SEPARATORBEFORE
inline constexpr std::int32_t SeparatorAfterFlag = 0x40;   // ECF_SEPARATORAFTER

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

// The view root of a view number; empty for any other number.
constexpr StringView RootOfView(std::int32_t view)
{
    switch (view) {
    case MainMenuView: return MainMenuRoot;
    case FileMenuView: return FileMenuRoot;
    case FolderMenuView: return FolderMenuRoot;
    default: return {};
    }
}

}  // namespace Schema
