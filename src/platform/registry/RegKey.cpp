/*
 * Wraps a store handle in an owning object that releases it on Close, on replacement or on
 * destruction. Open and Create both go through Reopen, while the value and listing calls use the
 * held handle and answer InvalidHandle when there is none. Results are built in locals and handed
 * over on success, which is how outputs survive a failure. ApplyWrites runs a planned list of
 * writes through one such object.
 */
#include "platform/registry/RegKey.h"

#include <utility>

RegKey::RegKey(RegKey&& other) noexcept
    : store_(other.store_), handle_(std::exchange(other.handle_, RegistryStore::NoKey))
{
}

// Close has to run while store_ still names the store that issued handle_. Without the self-check,
// assigning a key to itself would close it.
RegKey& RegKey::operator=(RegKey&& other) noexcept
{
    if (this != &other) {
        Close();
        store_ = other.store_;
        handle_ = std::exchange(other.handle_, RegistryStore::NoKey);
    }
    return *this;
}

void RegKey::Close() noexcept
{
    // Clears handle_ as it releases, so a second Close, or the destructor after one, does nothing.
    if (handle_ != RegistryStore::NoKey) store_->Release(std::exchange(handle_, RegistryStore::NoKey));
}

RegStatus RegKey::Reopen(RegistryStore& store, const KeyRef& key, std::uint32_t access, bool create)
{
    RegistryStore::Handle handle = RegistryStore::NoKey;
    const RegStatus status = store.OpenKey(RegistryStore::HiveRoot(key.hive), key.path, access, create, handle);
    if (status != RegStatus::Ok) return status;
    // The old key goes after the new one has opened, and before store_ changes, since Close
    // releases through store_.
    Close();
    store_ = &store;
    handle_ = handle;
    return status;
}

RegStatus RegKey::Open(RegistryStore& store, const KeyRef& key, std::uint32_t access, RegKey& out)
{
    return out.Reopen(store, key, access, false);
}

RegStatus RegKey::Create(RegistryStore& store, const KeyRef& key, std::uint32_t access, RegKey& out)
{
    return out.Reopen(store, key, access, true);
}

RegStatus RegKey::OpenSubkey(StringView name, std::uint32_t access, RegKey& out) const
{
    if (!IsOpen()) return RegStatus::InvalidHandle;
    RegistryStore::Handle handle = RegistryStore::NoKey;
    const RegStatus status = store_->OpenKey(handle_, name, access, false, handle);
    if (status != RegStatus::Ok) return status;
    // The subkey is already open, so `out` may be this same object: the parent's handle is
    // released last, and Close leaves store_ set.
    out.Close();
    out.store_ = store_;
    out.handle_ = handle;
    return status;
}

RegStatus RegKey::Exists(RegistryStore& store, const KeyRef& key)
{
    return ScopedKey(store, key, RegAccess::QueryValue, false).Status();
}

RegStatus RegKey::DeleteEmpty(RegistryStore& store, const KeyRef& key)
{
    return store.DeleteKey(RegistryStore::HiveRoot(key.hive), key.path);
}

RegStatus RegKey::Rename(RegistryStore& store, const KeyRef& key, StringView newName)
{
    return store.RenameKey(RegistryStore::HiveRoot(key.hive), key.path, newName);
}

RegStatus RegKey::Read(StringView name, RegValue& out) const
{
    if (!IsOpen()) return RegStatus::InvalidHandle;
    RegValue value;
    const RegStatus status = store_->QueryValue(handle_, name, value);
    if (status == RegStatus::Ok) out = std::move(value);
    return status;
}

RegStatus RegKey::Write(StringView name, const RegValue& value) const
{
    return IsOpen() ? store_->SetValue(handle_, name, value) : RegStatus::InvalidHandle;
}

RegStatus RegKey::Delete(StringView name) const
{
    return IsOpen() ? store_->DeleteValue(handle_, name) : RegStatus::InvalidHandle;
}

RegStatus RegKey::Names(EnumerateNames enumerate, std::vector<String>& out) const
{
    if (!IsOpen()) return RegStatus::InvalidHandle;
    std::vector<String> names;
    const RegStatus status = (store_->*enumerate)(handle_, names);
    if (status == RegStatus::Ok) out = std::move(names);
    return status;
}

RegStatus RegKey::SubkeyNames(std::vector<String>& out) const
{
    return Names(&RegistryStore::EnumKeyNames, out);
}

RegStatus RegKey::ValueNames(std::vector<String>& out) const
{
    return Names(&RegistryStore::EnumValueNames, out);
}

RegStatus ApplyWrites(RegistryStore& store, std::span<const RegWrite> writes)
{
    RegKey key;
    const KeyRef* opened = nullptr;
    for (const RegWrite& write : writes) {
        // Compares with the key opened last, no further back: writes to A, A, B, A open A twice
        // and B once.
        if (!opened || !(*opened == write.key)) {
            if (const RegStatus s = RegKey::Create(store, write.key, RegAccess::Write, key); s != RegStatus::Ok) return s;
            opened = &write.key;
        }
        if (!write.value) continue;
        const RegStatus s = write.data ? key.Write(*write.value, *write.data) : key.Delete(*write.value);
        // NotFound is forgiven for a deletion, not for a write with data. Earlier writes stay made
        // when a later one fails.
        if (s != RegStatus::Ok && !(s == RegStatus::NotFound && !write.data)) return s;
    }
    return RegStatus::Ok;
}
