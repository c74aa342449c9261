#include "support/RegistryFixture.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/registry/MemoryStore.h"

RegValue Sz(StringView text)
{
    return RegValue::String(RegType::Sz, text);
}

RegValue ExpandSz(StringView text)
{
    return RegValue::String(RegType::ExpandSz, text);
}

RegValue Dword(std::uint32_t number)
{
    return RegValue::Dword(number);
}

void WriteFixture(RegistryStore& store, const std::vector<FixtureKey>& keys)
{
    for (const FixtureKey& key : keys) {
        RegistryStore::Handle handle = RegistryStore::NoKey;
        const RegStatus opened = store.OpenKey(RegistryStore::NoKey, key.path, RegAccess::AllAccess, true, handle);
        if (opened != RegStatus::Ok) {
            throw std::runtime_error("fixture: cannot create " + StringToUtf8(key.path) + ": " +
                                     RegStatusName(opened));
        }
        for (const auto& [name, value] : key.values) {
            const RegStatus set = store.SetValue(handle, name, value);
            if (set != RegStatus::Ok) {
                store.Release(handle);
                throw std::runtime_error("fixture: cannot set " + StringToUtf8(name) + ": " + RegStatusName(set));
            }
        }
        store.Release(handle);
    }
}

void DeleteTree(RegistryStore& store, StringView path)
{
    RegistryStore::Handle handle = RegistryStore::NoKey;
    if (store.OpenKey(RegistryStore::NoKey, path, RegAccess::Read, false, handle) != RegStatus::Ok) return;
    std::vector<String> names;
    const RegStatus listed = store.EnumKeyNames(handle, names);
    store.Release(handle);
    if (listed != RegStatus::Ok) {
        throw std::runtime_error("fixture: cannot list " + StringToUtf8(path) + ": " + RegStatusName(listed));
    }
    for (const String& name : names) DeleteTree(store, String(path) + u"\\" + name);
    const RegStatus deleted = store.DeleteKey(RegistryStore::NoKey, path);
    if (deleted != RegStatus::Ok && deleted != RegStatus::NotFound) {
        throw std::runtime_error("fixture: cannot delete " + StringToUtf8(path) + ": " + RegStatusName(deleted));
    }
}

bool KeyPresent(RegistryStore& store, StringView path)
{
    RegistryStore::Handle handle = RegistryStore::NoKey;
    if (store.OpenKey(RegistryStore::NoKey, path, RegAccess::Read, false, handle) != RegStatus::Ok) return false;
    store.Release(handle);
    return true;
}

std::optional<RegValue> ReadValue(RegistryStore& store, StringView keyPath, StringView name)
{
    RegistryStore::Handle handle = RegistryStore::NoKey;
    if (store.OpenKey(RegistryStore::NoKey, keyPath, RegAccess::Read, false, handle) != RegStatus::Ok) {
        return std::nullopt;
    }
    RegValue value;
    const RegStatus status = store.QueryValue(handle, name, value);
    store.Release(handle);
    if (status != RegStatus::Ok) return std::nullopt;
    return value;
}

StoreKind MemoryStoreKind()
{
    return {"Memory", [] { return std::make_unique<MemoryStore>(); }};
}
