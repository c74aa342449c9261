#include "support/RegistryFixture.h"

#include <algorithm>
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

namespace {

void SortByName(std::vector<String>& names)
{
    std::sort(names.begin(), names.end(),
              [](const String& a, const String& b) { return MemoryStore::CompareNames(a, b) < 0; });
}

void DumpInto(RegistryStore& store, const String& path, const String& shownAs, std::string& out)
{
    RegistryStore::Handle handle = RegistryStore::NoKey;
    if (store.OpenKey(RegistryStore::NoKey, path, RegAccess::Read, false, handle) != RegStatus::Ok) return;
    out.append("[").append(StringToUtf8(shownAs)).append("]\n");
    std::vector<String> values;
    std::vector<String> subkeys;
    const RegStatus listedValues = store.EnumValueNames(handle, values);
    const RegStatus listedKeys = store.EnumKeyNames(handle, subkeys);
    if (listedValues != RegStatus::Ok || listedKeys != RegStatus::Ok) out += "  <cannot be listed>\n";
    SortByName(values);
    SortByName(subkeys);
    static const char* const hex = "0123456789abcdef";
    for (const String& name : values) {
        RegValue value;
        const RegStatus read = store.QueryValue(handle, name, value);
        out.append("  \"").append(StringToUtf8(name)).append("\" ");
        if (read != RegStatus::Ok) {
            out += RegStatusName(read);
        } else {
            out.append("type ").append(std::to_string(value.type)).append(":");
            for (const std::uint8_t byte : value.data) {
                out += ' ';
                out += hex[byte >> 4];
                out += hex[byte & 15];
            }
        }
        out += '\n';
    }
    store.Release(handle);
    for (const String& name : subkeys) DumpInto(store, path + u"\\" + name, shownAs + u"\\" + name, out);
}

}  // namespace

std::string DumpKey(RegistryStore& store, StringView path)
{
    std::string out;
    DumpInto(store, String(path), String(path), out);
    return out;
}

std::string DumpFixture(StringView path, const std::vector<FixtureKey>& keys)
{
    MemoryStore expected;
    WriteFixture(expected, {{String(path), {}}});
    WriteFixture(expected, keys);
    return DumpKey(expected, path);
}

StoreKind MemoryStoreKind()
{
    return {"Memory", [] { return std::make_unique<MemoryStore>(); }};
}
