#pragma once
// Small registry fixtures: keys with their values, written into any store, and the
// stores the scenario tests run against (in memory everywhere, and the real registry
// under Windows).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/registry/RegistryStore.h"

struct FixtureKey {
    String path;  // below the hive's root; "\" separated
    std::vector<std::pair<String, RegValue>> values;
    Hive hive = Hive::ClassesRoot;
};

// A key below HKEY_CLASSES_ROOT, where the program's operations act.
inline KeyRef Classes(StringView path)
{
    return {Hive::ClassesRoot, String(path)};
}

RegValue Sz(StringView text);
RegValue ExpandSz(StringView text);
RegValue Dword(std::uint32_t number);

// Creates every key of the fixture (and the keys on its path) and sets its values.
void WriteFixture(RegistryStore& store, const std::vector<FixtureKey>& keys);
// Deletes a key and everything below it; a missing key is fine, a key that cannot
// go throws. A bare path is below HKEY_CLASSES_ROOT, here and below.
void DeleteTree(RegistryStore& store, const KeyRef& key);
inline void DeleteTree(RegistryStore& store, StringView path)
{
    DeleteTree(store, Classes(path));
}
// True when the key exists.
bool KeyPresent(RegistryStore& store, const KeyRef& key);
inline bool KeyPresent(RegistryStore& store, StringView path)
{
    return KeyPresent(store, Classes(path));
}
// The value, or nothing when the key or the value is missing.
std::optional<RegValue> ReadValue(RegistryStore& store, StringView keyPath, StringView name);

// The key at `path` and everything below it as text, one line per key and value:
// keys depth first, values and subkeys sorted by name without regard to case, each
// value with its type and every byte. Empty when the key is missing.
std::string DumpKey(RegistryStore& store, StringView path);
// The same for a key of any hive (a hive's root with the empty path), each key shown
// by its full name ("HKEY_CURRENT_USER\Software").
std::string DumpKey(RegistryStore& store, const KeyRef& key);
// DumpKey of `path` in a registry that holds `path` and the fixture only.
std::string DumpFixture(StringView path, const std::vector<FixtureKey>& keys);

// A store for the scenario tests, named for test output.
struct StoreKind {
    std::string name;
    std::function<std::unique_ptr<RegistryStore>()> make;
    // Refuses `rights` on the key at `path` (below HKEY_CLASSES_ROOT) and on the keys
    // below it, as the registry does for a user without administrator rights. False
    // when the store does not enforce that refusal.
    std::function<bool(RegistryStore&, StringView path, std::uint32_t rights)> deny;
    // Lifts every refusal `deny` made.
    std::function<void(RegistryStore&)> allowAll;
};
StoreKind MemoryStoreKind();
// MemoryStore on every target; also the real registry on Windows (the program's own
// store: Win32Store, under Wine inside a CopyingRenameStore). Defined once per target.
std::vector<StoreKind> ScenarioStores();
