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

// A key of the machine's classes (HKEY_LOCAL_MACHINE\Software\Classes), where the
// tests seed and look by default: the tree shows it to every user, Windows' own
// HKEY_CLASSES_ROOT makes a new key there, and Wine's HKEY_CLASSES_ROOT is that key.
inline KeyRef MachineClasses(StringView path)
{
    return KeyRef{Hive::LocalMachine, u"Software\\Classes"}.Child(path);
}
// A key of the program's own user's classes (HKEY_CURRENT_USER\Software\Classes).
inline KeyRef CurrentUserClasses(StringView path)
{
    return KeyRef{Hive::CurrentUser, u"Software\\Classes"}.Child(path);
}
// A key below HKEY_CLASSES_ROOT itself, for the tests of the stores.
inline KeyRef ClassesRootKey(StringView path)
{
    return {Hive::ClassesRoot, String(path)};
}
// A bare path of the tests is one of the machine's classes.
inline KeyRef Classes(StringView path)
{
    return MachineClasses(path);
}

// The hive of a fixture key that names none: the machine's classes, where the tests
// seed by default (FixtureKey::Key puts its path below HKEY_LOCAL_MACHINE\Software\Classes).
inline constexpr Hive MachineClassesOfFixture = static_cast<Hive>(0xFF);

struct FixtureKey {
    String path;  // below the hive's root (the machine's classes unless a hive is named); "\" separated
    std::vector<std::pair<String, RegValue>> values;
    Hive hive = MachineClassesOfFixture;

    KeyRef Key() const { return hive == MachineClassesOfFixture ? Classes(path) : KeyRef{hive, path}; }
};

// The same key of the user's classes (HKEY_CURRENT_USER\Software\Classes) as `key`,
// a key of the machine's, names.
FixtureKey InUserClasses(FixtureKey key);

RegValue Sz(StringView text);
RegValue ExpandSz(StringView text);
RegValue Dword(std::uint32_t number);
// The UTF-16LE bytes of `text`, no terminator added.
std::vector<std::uint8_t> Utf16(StringView text);
// `size` bytes of a pattern that repeats every 256 bytes.
std::vector<std::uint8_t> Pattern(std::size_t size);

// Creates every key of the fixture (and the keys on its path) and sets its values.
void WriteFixture(RegistryStore& store, const std::vector<FixtureKey>& keys);
// Deletes a key and everything below it; a missing key is fine, a key that cannot
// go throws. A bare path is one of the machine's classes (Classes), here and below.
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
// DumpKey of the key at `path` in the machine's classes, then in the user's.
std::string DumpBothClasses(RegistryStore& store, StringView path);
// The same of a registry that holds the fixture only.
std::string DumpBothClassesOf(StringView path, const std::vector<FixtureKey>& keys);

// A store for the scenario tests, named for test output.
struct StoreKind {
    std::string name;
    std::function<std::unique_ptr<RegistryStore>()> make;
    // Refuses `rights` on the key at `path` (of the machine's classes) and on the keys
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
