#include "platform/registry/CopyingRenameStore.h"

#include <utility>
#include <vector>

#include "platform/registry/KeySnapshot.h"

namespace {

constexpr std::uint32_t GenericWrite = 0x40000000u;
constexpr std::uint32_t GenericAll = 0x10000000u;

bool HasWriteAccess(std::uint32_t access)
{
    return (access & (GenericWrite | GenericAll)) != 0 || (access & RegAccess::Write) == RegAccess::Write;
}

// Two folded paths joined into one.
String JoinPath(const String& base, const String& rest)
{
    if (base.empty()) return rest;
    if (rest.empty()) return base;
    return base + u'\\' + rest;
}

// `key` is the key `from` or a key below it (both folded).
bool IsAtOrBelow(const KeyRef& key, const KeyRef& from)
{
    const String& path = key.path;
    return key.hive == from.hive && path.size() >= from.path.size() &&
           SameRegistryName(StringView(path).substr(0, from.path.size()), from.path) &&
           (path.size() == from.path.size() || path[from.path.size()] == u'\\');
}

}  // namespace

CopyingRenameStore::CopyingRenameStore(RegistryStore& inner) : inner_(inner) {}

CopyingRenameStore::CopyingRenameStore(std::unique_ptr<RegistryStore> inner)
    : owned_(std::move(inner)), inner_(*owned_)
{
}

CopyingRenameStore::~CopyingRenameStore()
{
    for (const auto& [handle, opened] : opened_) inner_.Release(opened.inner);
}

RegistryStore::Handle CopyingRenameStore::Inner(Handle handle) const noexcept
{
    if (IsHiveRoot(handle)) return handle;
    const auto it = opened_.find(handle);
    return it == opened_.end() ? NoKey : it->second.inner;
}

KeyRef CopyingRenameStore::KeyOf(Handle parent) const
{
    return IsHiveRoot(parent) ? KeyRef{HiveOfRoot(parent), String()} : opened_.at(parent).key;
}

// False when the key behind the handle underneath has been deleted since it was opened.
bool CopyingRenameStore::IsLive(Handle inner)
{
    Handle again = NoKey;
    const RegStatus status = inner_.OpenKey(inner, u"", RegAccess::QueryValue, false, again);
    if (status == RegStatus::Ok) inner_.Release(again);
    return status != RegStatus::KeyDeleted;
}

RegStatus CopyingRenameStore::OpenKey(Handle parent, StringView path, std::uint32_t access, bool create, Handle& out)
{
    out = NoKey;
    Handle inner = NoKey;
    const RegStatus status = inner_.OpenKey(Inner(parent), path, access, create, inner);
    if (status != RegStatus::Ok) return status;
    const KeyRef base = KeyOf(parent);
    out = nextHandle_;
    nextHandle_ += 4;  // never reused: a stale handle stays invalid
    opened_.emplace(out, Opened{inner, {base.hive, JoinPath(base.path, NormaliseRegistryPath(path))}, access});
    return RegStatus::Ok;
}

RegStatus CopyingRenameStore::CloseKey(Handle key)
{
    const auto it = opened_.find(key);
    if (it == opened_.end()) return inner_.CloseKey(NoKey);
    const RegStatus status = inner_.CloseKey(it->second.inner);
    opened_.erase(it);
    return status;
}

RegStatus CopyingRenameStore::EnumKeyNames(Handle key, std::vector<String>& names)
{
    return inner_.EnumKeyNames(Inner(key), names);
}

RegStatus CopyingRenameStore::EnumValueNames(Handle key, std::vector<String>& names)
{
    return inner_.EnumValueNames(Inner(key), names);
}

RegStatus CopyingRenameStore::QueryValue(Handle key, StringView name, RegValue& out)
{
    return inner_.QueryValue(Inner(key), name, out);
}

RegStatus CopyingRenameStore::SetValue(Handle key, StringView name, const RegValue& value)
{
    return inner_.SetValue(Inner(key), name, value);
}

RegStatus CopyingRenameStore::DeleteValue(Handle key, StringView name)
{
    return inner_.DeleteValue(Inner(key), name);
}

RegStatus CopyingRenameStore::DeleteKey(Handle parent, StringView path)
{
    return inner_.DeleteKey(Inner(parent), path);
}

RegStatus CopyingRenameStore::RenameKey(Handle parent, StringView path, StringView newName)
{
    const Handle innerParent = Inner(parent);
    if (innerParent == NoKey) return inner_.RenameKey(NoKey, path, newName);  // refused as the store refuses it
    if (!IsValidKeyName(newName)) return RegStatus::InvalidName;
    const String folded = NormaliseRegistryPath(path);
    if (!IsValidKeyPath(folded)) return RegStatus::InvalidName;
    if (IsHiveRoot(parent) && folded.empty()) return RegStatus::AccessDenied;  // the hive itself

    if (!IsHiveRoot(parent)) {
        // Through the handle first, so that a deleted, missing or protected key is
        // reported as the store reports it before the remembered path is used.
        if (const ScopedKey key(inner_, innerParent, folded, RegAccess::Write, false); key.Status() != RegStatus::Ok) {
            return key.Status();
        }
        // Renaming the handle's own key needs write access on that handle.
        if (folded.empty() && !HasWriteAccess(opened_.at(parent).access)) return RegStatus::AccessDenied;
    }
    const KeyRef base = KeyOf(parent);
    const KeyRef from{base.hive, JoinPath(base.path, folded)};
    // The handles that are to follow the key: those open on it or below it, whose keys
    // still exist.
    std::vector<Handle> following;
    for (const auto& [handle, opened] : opened_) {
        if (IsAtOrBelow(opened.key, from) && IsLive(opened.inner)) following.push_back(handle);
    }
    const RegStatus status = RenameKeyByCopy(inner_, from, newName);
    // Renamed: each of them opens the copy of its key. Failed: the old key was put
    // back where it had been deleted in part, and its handles open it again.
    const KeyRef to = status == RegStatus::Ok ? SiblingKey(from, newName) : from;
    for (const Handle handle : following) {
        Opened& opened = opened_.at(handle);
        if (IsLive(opened.inner)) continue;
        Handle again = NoKey;
        const String below = opened.key.path.substr(from.path.size());
        if (inner_.OpenKey(HiveRoot(to.hive), to.path + below, opened.access, false, again) == RegStatus::Ok) {
            inner_.Release(std::exchange(opened.inner, again));
        }
    }
    if (status == RegStatus::Ok) {
        // The handles on the key and below it know it by its new name from now on.
        for (auto& [handle, opened] : opened_) {
            if (IsAtOrBelow(opened.key, from)) opened.key.path = to.path + opened.key.path.substr(from.path.size());
        }
    }
    return status;
}
