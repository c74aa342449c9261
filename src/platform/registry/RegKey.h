#pragma once
// The registry as the editing operations reach it: a key named by its hive and path,
// opened into a RegKey that closes it when it goes, and a few calls on whole keys.
// Every call returns the store's status (the system's code kept, for the message) and
// leaves its outputs as they were when it fails; none throws.
//
//     RegKey entry;
//     if (const RegStatus s = RegKey::Create(store, key, RegAccess::Write, entry); s != RegStatus::Ok) return s;
//     return entry.Write(u"icon", RegValue::String(RegType::Sz, u"a.ico"));
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/registry/RegistryStore.h"

class RegKey {
public:
    RegKey() noexcept = default;  // no key
    ~RegKey() { Close(); }
    RegKey(RegKey&& other) noexcept;
    RegKey& operator=(RegKey&& other) noexcept;
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;

    // Opens `key` with `access` into `out`, which lets go of the key it held.
    [[nodiscard]] static RegStatus Open(RegistryStore& store, const KeyRef& key, std::uint32_t access, RegKey& out);
    // The same, making the key and every missing key above it first.
    [[nodiscard]] static RegStatus Create(RegistryStore& store, const KeyRef& key, std::uint32_t access, RegKey& out);
    // Whether `key` exists: the status of opening it to read a value (Ok, NotFound,
    // AccessDenied, ...). A key that refuses even that counts as not there.
    [[nodiscard]] static RegStatus Exists(RegistryStore& store, const KeyRef& key);
    // Deletes `key`, which must have no subkeys (HasSubkeys otherwise).
    [[nodiscard]] static RegStatus DeleteEmpty(RegistryStore& store, const KeyRef& key);
    // Renames `key` to `newName`, keeping its values and subkeys.
    [[nodiscard]] static RegStatus Rename(RegistryStore& store, const KeyRef& key, StringView newName);

    bool IsOpen() const noexcept { return handle_ != RegistryStore::NoKey; }

    // Opens the subkey `name` (one component) of this key with `access` into `out`:
    // a walk down a tree opens each key below its parent, not from the hive's root.
    [[nodiscard]] RegStatus OpenSubkey(StringView name, std::uint32_t access, RegKey& out) const;

    // A value of the key (the empty name: its default value).
    [[nodiscard]] RegStatus Read(StringView name, RegValue& out) const;
    [[nodiscard]] RegStatus Write(StringView name, const RegValue& value) const;
    [[nodiscard]] RegStatus Delete(StringView name) const;
    // The names of the key's subkeys, and of its values, as the store lists them.
    [[nodiscard]] RegStatus SubkeyNames(std::vector<String>& out) const;
    [[nodiscard]] RegStatus ValueNames(std::vector<String>& out) const;

    void Close() noexcept;

private:
    // Opens `key` in place of the key held; on failure the key held stays.
    RegStatus Reopen(RegistryStore& store, const KeyRef& key, std::uint32_t access, bool create);
    using EnumerateNames = RegStatus (RegistryStore::*)(RegistryStore::Handle, std::vector<String>&);
    RegStatus Names(EnumerateNames enumerate, std::vector<String>& out) const;

    RegistryStore* store_ = nullptr;
    RegistryStore::Handle handle_ = RegistryStore::NoKey;
};

// One write of a change: make `key` (with the keys missing above it) and, when a
// value is named, set it to `data` or, without data, delete it. An operation plans
// its writes as a list and applies them in one go.
struct RegWrite {
    KeyRef key;
    std::optional<String> value;   // none: only the key is made
    std::optional<RegValue> data;  // none: the value is deleted
    bool operator==(const RegWrite&) const = default;
};

// Applies `writes` in order, opening each key once for a run of writes into it, and
// stops at the first failure with its status. Deleting a value the key does not hold
// is no failure.
[[nodiscard]] RegStatus ApplyWrites(RegistryStore& store, std::span<const RegWrite> writes);
