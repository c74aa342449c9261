#pragma once
// A registry key named the way the system names it: a hive and a path below the
// hive's root. The operations of the program act below HKEY_CLASSES_ROOT; other
// hives are named the same way, so a key of the user's own classes or of the machine
// is a KeyRef like any other.
#include <cstdint>

#include "platform/String.h"

// The hives the program can name, in the order of the system's predefined root keys
// (HKEY_CLASSES_ROOT is 0x80000000, HKEY_CURRENT_USER 0x80000001, ...).
enum class Hive : std::uint8_t {
    ClassesRoot,   // HKEY_CLASSES_ROOT: the machine's and the user's classes, merged
    CurrentUser,   // HKEY_CURRENT_USER
    LocalMachine,  // HKEY_LOCAL_MACHINE
    Users,         // HKEY_USERS
};
inline constexpr Hive AllHives[] = {Hive::ClassesRoot, Hive::CurrentUser, Hive::LocalMachine, Hive::Users};

// The hive's name as the registry editor and .reg files write it: "HKEY_CLASSES_ROOT".
StringView HiveName(Hive hive) noexcept;

struct KeyRef {
    Hive hive = Hive::ClassesRoot;
    // Below the hive's root, "\" separated; separator runs and a leading or trailing
    // separator are folded away wherever the path is used (NormaliseRegistryPath).
    String path;

    // The key `name` (one or more components) below this one.
    KeyRef Child(StringView name) const;
    // The key with this key's path folded (NormaliseRegistryPath).
    KeyRef Folded() const;
    bool operator==(const KeyRef&) const = default;
};

// The key as the registry editor shows it and .reg files name it:
// "HKEY_CLASSES_ROOT\Directory\Background\shell\git_gui" (the hive alone for its root).
String RegistryEditorPath(const KeyRef& key);

// The last component of the folded path: the key's own name (empty for a hive's root).
String KeyName(const KeyRef& key);
// The sibling of `key` named `newName`: where a rename puts it.
KeyRef SiblingKey(const KeyRef& key, StringView newName);
