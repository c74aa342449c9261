#pragma once
// The user signed in to the desktop, whose Explorer shows the menus and reads the
// classic menu's switch: the owner of the desktop shell's process. The classic menu,
// the tree of both hives and whatever else reads that user's settings ask this one
// place.
#include "platform/String.h"
#include "platform/registry/KeyRef.h"
#include "platform/system/System.h"

struct DesktopUser {
    String sid;      // the account's security identifier; empty when it could not be read
    String account;  // its user name without the domain; empty when unknown
    // That user's classes: HKEY_USERS\<SID>_Classes when the program was elevated with
    // another account; else (the shell is the program's own, none runs, or its account
    // could not be read) the program's own HKEY_CURRENT_USER\Software\Classes.
    KeyRef classes;
    // The root of that user's other settings: HKEY_USERS\<SID> or HKEY_CURRENT_USER.
    KeyRef root;
    bool operator==(const DesktopUser&) const = default;
};

// The classes of the user the desktop shell runs for: another account's
// (HKEY_USERS\<SID>_Classes) when the program was elevated with an administrator's
// password; else, the shell being the program's own, none, or of an account that
// could not be read, the program's own (HKEY_CURRENT_USER\Software\Classes).
KeyRef DesktopUserClasses(const ShellOwner& owner);
// The root of that user's settings: HKEY_USERS\<SID> or HKEY_CURRENT_USER, the same way.
KeyRef DesktopUserRoot(const ShellOwner& owner);

// The desktop's user as `owner` describes the shell's account, its name read from
// `service`.
DesktopUser DesktopUserOf(const ShellOwner& owner, ShellOwnerService& service);
