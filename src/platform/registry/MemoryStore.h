#pragma once
// The registry in memory, with the rules of the real one: names compare without
// regard to case (the registry's simple upper-casing), subkeys enumerate in that
// case-insensitive order, every handle carries the access it was opened with, a key
// with subkeys cannot be deleted directly, a handle outlives the deletion of its key
// and then reports KeyDeleted, and key and value names keep the real length limits.
//
// It holds every hive of the system, each a tree of its own, so tests can plant keys in
// any of them. It does not model how HKEY_CLASSES_ROOT merges the machine's classes
// (HKEY_LOCAL_MACHINE, "Software\Classes") with the user's (HKEY_CURRENT_USER,
// "Software\Classes"): here the classes root is one more tree of its own, and a key
// written below one of those paths is not seen through the others. Tests that compare
// it with the real registry therefore never look at such a key through another hive.
//
// Tests use it on every target; the host build uses it as the program's registry.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/registry/RegistryStore.h"

class MemoryStore final : public RegistryStore {
public:
    MemoryStore();
    ~MemoryStore() override;
    MemoryStore(const MemoryStore&) = delete;
    MemoryStore& operator=(const MemoryStore&) = delete;

    RegStatus OpenKey(Handle parent, StringView path, std::uint32_t access, bool create, Handle& out) override;
    RegStatus CloseKey(Handle key) override;
    RegStatus EnumKeyNames(Handle key, std::vector<String>& names) override;
    RegStatus EnumValueNames(Handle key, std::vector<String>& names) override;
    RegStatus QueryValue(Handle key, StringView name, RegValue& out) override;
    RegStatus SetValue(Handle key, StringView name, const RegValue& value) override;
    RegStatus DeleteValue(Handle key, StringView name) override;
    RegStatus DeleteKey(Handle parent, StringView path) override;
    RegStatus RenameKey(Handle parent, StringView path, StringView newName) override;

    // Refuses the rights in `mask` on `key` and on every key below it, now and for keys created later, the way the security of
    // the real registry treats a user without administrator rights:
    // - an open asking for any refused right fails with AccessDenied;
    // - CreateSubKey refused on a key: no key can be created directly below it;
    // - Delete refused: the key cannot be deleted;
    // - SetValue or CreateSubKey refused: the key cannot be renamed.
    // DenyAccess({Hive::ClassesRoot, u""}, RegAccess::SetValue | RegAccess::CreateSubKey |
    // RegAccess::Delete) makes the whole hive read-only.
    void DenyAccess(const KeyRef& key, std::uint32_t mask);
    void ClearDeniedAccess() noexcept;

    // A fault on demand: the `n`-th change from now on (1: the next one) fails with
    // Failed and changes nothing; the changes after it go through again. 0 takes a
    // pending fault back. A change is a value set or deleted, a key deleted or
    // renamed, and an open that creates at least one key; only calls that would
    // otherwise have gone through count.
    void FailChange(std::size_t n) noexcept;
    // The changes counted so far (made, or failed on demand).
    std::size_t ChangeCount() const noexcept { return changes_; }

    // Handles opened and not yet closed, so tests can find leaks.
    std::size_t OpenHandleCount() const noexcept override { return handles_.size(); }

private:
    struct Key;
    struct Value {
        String name;
        RegValue value;
    };
    struct OpenHandle {
        std::shared_ptr<Key> key;
        std::uint32_t access = 0;
    };
    // A key's place: its hive and the folded components of its path.
    struct Place {
        Hive hive = Hive::ClassesRoot;
        std::vector<String> path;
    };
    struct Rule {
        Place place;
        std::uint32_t mask = 0;
    };

    RegStatus Resolve(Handle handle, std::shared_ptr<Key>& key) const;
    RegStatus Lookup(Handle handle, std::uint32_t need, const OpenHandle*& open, bool nameValid = true) const;
    RegStatus FindKey(Handle parent, StringView path, std::shared_ptr<Key>& key) const;
    static std::vector<std::shared_ptr<Key>>::const_iterator FindChild(const Key& key, StringView name);
    Place PlaceOf(const Key& key) const;
    bool IsRoot(const Key& key) const noexcept;
    std::uint32_t DeniedRights(const Place& place) const;
    std::uint32_t DeniedRights(const Key& key) const;
    Handle AddHandle(std::shared_ptr<Key> key, std::uint32_t access);
    // Counts one change; true when it is the one to fail.
    bool FailsNow() noexcept;

    std::array<std::shared_ptr<Key>, std::size(AllHives)> roots_;
    std::map<Handle, OpenHandle> handles_;
    Handle nextHandle_ = 0x100;
    std::vector<Rule> rules_;
    std::size_t changes_ = 0;
    std::size_t failAt_ = 0;  // the count at which a change fails; 0: none
};
