#include "support/RegistryFixture.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/registry/MemoryStore.h"
#ifdef _WIN32
#include "platform/registry/Win32Store.h"
#endif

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
                store.CloseKey(handle);
                throw std::runtime_error("fixture: cannot set " + StringToUtf8(name) + ": " + RegStatusName(set));
            }
        }
        store.CloseKey(handle);
    }
}

void DeleteTree(RegistryStore& store, StringView path)
{
    RegistryStore::Handle handle = RegistryStore::NoKey;
    if (store.OpenKey(RegistryStore::NoKey, path, RegAccess::Read, false, handle) != RegStatus::Ok) return;
    std::vector<String> names;
    store.EnumKeyNames(handle, names);
    store.CloseKey(handle);
    for (const String& name : names) DeleteTree(store, String(path) + u"\\" + name);
    store.DeleteKey(RegistryStore::NoKey, path);
}

bool KeyPresent(RegistryStore& store, StringView path)
{
    RegistryStore::Handle handle = RegistryStore::NoKey;
    if (store.OpenKey(RegistryStore::NoKey, path, RegAccess::Read, false, handle) != RegStatus::Ok) return false;
    store.CloseKey(handle);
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
    store.CloseKey(handle);
    if (status != RegStatus::Ok) return std::nullopt;
    return value;
}

std::vector<StoreKind> ScenarioStores()
{
    std::vector<StoreKind> kinds;
    kinds.push_back({"Memory", [] { return std::make_unique<MemoryStore>(); }});
#ifdef _WIN32
    // The real registry only in a throwaway Wine prefix, where the view roots may be
    // wiped: never on somebody's own machine.
    if (const char* flag = std::getenv("KX_THROWAWAY_REGISTRY"); flag && std::string(flag) == "1") {
        kinds.push_back({"Win32", [] { return std::make_unique<Win32Store>(); }});
    }
#endif
    return kinds;
}
