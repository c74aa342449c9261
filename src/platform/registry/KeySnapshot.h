#pragma once
// A key with everything below it as the registry held it at one moment, and the
// calls that read one, put one back and remove a whole subtree. The backup file, the
// rollback of a failed change and the undo of a change all work from such snapshots,
// and so does the rename that copies a key where the registry's own rename cannot be
// trusted.
//
// Keys are named by their hive and path (KeyRef), with separators as the store folds
// them.
#include <optional>
#include <vector>

#include "platform/registry/RegistryStore.h"

struct KeySnapshot {
    struct NamedValue {
        String name;  // empty: the default value
        RegValue value;
        bool operator==(const NamedValue&) const = default;
    };

    // The key's own name: for the key that was read, the last component of the path it
    // was read by; below it, with the letter case the registry lists.
    String name;
    std::vector<NamedValue> values;    // in the order the registry lists them
    std::vector<KeySnapshot> subkeys;  // in the order the registry lists them
    bool operator==(const KeySnapshot&) const = default;
};

// The state of one key: its snapshot, or nothing when the key does not exist.
using KeyState = std::optional<KeySnapshot>;

// A key named by its hive and path, with its state.
struct KeyAtPath {
    KeyRef key;
    KeyState state;
    bool operator==(const KeyAtPath&) const = default;
};

// `key`, folded, with its own name spelled as its parent lists it (the registry finds
// a key by its name in any letter case): the name a snapshot of it must give the key
// to put it back as it was. As given when the parent lists no such key or cannot be
// listed.
KeyRef ListedSpelling(RegistryStore& store, const KeyRef& key);

// Reads `key` and its whole subtree. A key that does not exist is Ok with an empty
// state; any other failure to read leaves `out` empty and names that failure, and
// `unreadable`, when given, gets the key (`key` or one below it) that could not be read.
[[nodiscard]] RegStatus ReadKeyState(RegistryStore& store, const KeyRef& key, KeyState& out,
                                     KeyRef* unreadable = nullptr);

// Makes `key` hold exactly `state` (a hive's root itself is refused with
// AccessDenied, and a snapshot holding a name that is no key name with InvalidName,
// before anything changes):
// - no state: the key and everything below it is deleted (a missing key is Ok);
// - a snapshot: the key is created where missing; keys that are not in the snapshot
//   are deleted with their subtrees; a key whose values differ from the snapshot's in
//   any way (names, order, types or bytes) has them deleted and written again in the
//   snapshot's order, so the registry lists them as it did. Keys that exist already
//   are kept (with their security and the letter case of their names), never deleted
//   and made again, and a key that already holds what the snapshot holds is not
//   written at all.
// Stops at the first call that fails and gives its status; what was done until then
// stays done.
[[nodiscard]] RegStatus RestoreKeyState(RegistryStore& store, const KeyRef& key, const KeyState& state);

// Deletes `key` and every key below it, deepest first. Ok when the key does not exist
// (any more). A hive's root is never emptied (AccessDenied).
[[nodiscard]] RegStatus DeleteKeyTree(RegistryStore& store, const KeyRef& key);

// Renames `key` to `newName` by copying it with all it holds to the new
// name and then deleting it: a rename made only of the registry's ordinary calls.
// The checks are those of RegistryStore::RenameKey (InvalidName, AlreadyExists for a
// name a sibling has in any letter case, including the key's own, AccessDenied for the
// hive's root). When the copy or the deletion fails, what was copied is removed again
// and the key is put back as it was, as far as the registry lets it; the status is
// that of the failure. Open handles on the key do not follow it: they see it deleted.
[[nodiscard]] RegStatus RenameKeyByCopy(RegistryStore& store, const KeyRef& key, StringView newName);
