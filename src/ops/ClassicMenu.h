#pragma once
// Windows 11's classic context menu. Windows 11 shows the static verbs this program
// edits only after "Pokaż więcej opcji"; a known setting of the system, which
// Microsoft does not document, brings the old menu back at once: an empty in-process
// server for the new menu's class, the key
// CLSID\{86ca1aa0-34aa-4e8b-a509-50c905bae2a2}\InprocServer32 with an empty REG_SZ
// default value, in the classes of the user signed in to the desktop. Explorer reads
// it when it starts.
//
// A class's key that holds anything besides is another program's registration, and
// the switch leaves it alone.
//
// The switch is not a change of the journal: it writes no backup and is not undone
// ("Klasyczne menu Windows 11" itself turns it back), but it is still made whole or not
// at all.
#include <memory>

#include "ops/DesktopUser.h"
#include "platform/registry/RegistryStore.h"
#include "platform/system/System.h"

// The class whose in-process server the setting empties.
inline constexpr StringView ClassicMenuClsid = u"{86ca1aa0-34aa-4e8b-a509-50c905bae2a2}";

// The system services the switch is read and made with.
struct ClassicMenuServices {
    VersionService& version;            // whether the system is Windows 11
    ShellOwnerService& shellOwner;      // whose classes hold the switch
    ShellRestartService& shellRestart;  // Explorer started again to read it
};
// The classic menu's services among `services`.
ClassicMenuServices ClassicMenuServicesOf(const SystemServices& services);

// Whether the system has the new menu, and so the switch: Windows 11 or later, by the
// version it really runs.
bool ClassicMenuOffered(VersionService& version);

// Whether Explorer shows the new menu of Windows 11, where the entries of the
// registry wait under "Pokaż więcej opcji": Windows 11 with the classic menu off.
bool NewMenuIsOn(RegistryStore& store, const ClassicMenuServices& services);

// The class's key there, and its InprocServer32 key: the switch.
KeyRef ClassicMenuKey(const ShellOwner& owner);
KeyRef ClassicMenuSwitchKey(const ShellOwner& owner);

// On when the switch key exists and its default value is an empty REG_SZ (its text
// ends before its first character). Anything that cannot be read counts as off.
bool ClassicMenuIsOn(RegistryStore& store, const ShellOwner& owner);

// What turning the switch came to: Ok; refused because the key is another program's;
// or the status that ended it and whether what had been changed until then was put
// back.
struct ClassicMenuSwitchResult {
    RegStatus status;
    bool restored = true;
    // Turning it on was refused before anything was written (status AlreadyExists):
    // the class's key holds more than the switch writes there, a server's path, other
    // values or keys, which another program registered.
    bool occupied = false;
};

// Turns the classic menu on or off, touching only what the switch writes: the class's
// key holding nothing but its InprocServer32 key, which holds nothing but an empty
// REG_SZ default value. On makes that key (and the keys missing above it) with that
// value, and is refused over a class's key that holds anything else. Off deletes the
// value, then the InprocServer32 key if nothing else is left in it, then the class's
// key if it is left empty; what others put there stays. Whole or not at all: when a
// write or a deletion fails part-way, the keys are put back as they were, as far as
// the registry lets them. The user's classes themselves are never made: HKEY_USERS
// holds another user's only while that user is signed in.
ClassicMenuSwitchResult SwitchClassicMenu(RegistryStore& store, const ShellOwner& owner, bool on);

// Makes a restart of Explorer ready, so that it reads the switch: for a shell of the
// program's own account or of another, taken with the shell's own token, so that the
// shell comes back as the desktop's user and never elevated as this program. Nothing
// without a shell, for one whose account could not be read, or when the shell's token
// cannot be had: then no restart can be tried.
[[nodiscard]] std::unique_ptr<PreparedShellRestart> PrepareDesktopShellRestart(const ShellOwner& owner,
                                                                               ShellRestartService& restart);
