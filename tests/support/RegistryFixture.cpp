/*
 * Writes small registry fixtures into a store, deletes them again and prints keys as text that
 * tests can compare. A bare path goes through Classes and so means the machine's classes; a KeyRef
 * names its hive itself. The expected side of a comparison is made by the same code: the fixture
 * is written into a fresh MemoryStore and dumped like the store under test. Setup failures throw,
 * while a failure to list or read during a dump becomes part of its text.
 */
#include "support/RegistryFixture.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "platform/registry/MemoryStore.h"

// Expects a path below the classes: `Directory` becomes `Software\Classes\Directory` in the
// current user's hive. The values are kept.
FixtureKey InUserClasses(FixtureKey key)
{
    key.path = CurrentUserClasses(key.path).path;
    key.hive = Hive::CurrentUser;
    return key;
}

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

// The low byte goes first whatever the host's byte order: U+0142 gives 42 01. Surrogate pairs pass
// through unit by unit.
std::vector<std::uint8_t> Utf16(StringView text)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() * 2);
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

// Starts 3, 10, 17; index 36 gives 255 and index 37 wraps to 6. As 7 is odd, the 256 byte values
// all occur before the pattern repeats.
std::vector<std::uint8_t> Pattern(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return bytes;
}

// Writes in the order given and throws at the first failure, so keys and values written before it
// stay in the store.
void WriteFixture(RegistryStore& store, const std::vector<FixtureKey>& keys)
{
    for (const FixtureKey& key : keys) {
        const ScopedKey handle(store, key.Key(), RegAccess::AllAccess, true);
        if (handle.Status() != RegStatus::Ok) {
            throw std::runtime_error("fixture: cannot create " + StringToUtf8(key.path) + ": " +
                                     RegStatusName(handle.Status()));
        }
        for (const auto& [name, value] : key.values) {
            const RegStatus set = store.SetValue(handle, name, value);
            if (set != RegStatus::Ok) {
                throw std::runtime_error("fixture: cannot set " + StringToUtf8(name) + ": " + RegStatusName(set));
            }
        }
    }
}

// Works from the bottom up, since the registry's plain delete refuses a key that still has
// subkeys. The names are collected in full before anything is deleted, so the listing does not
// shift under the loop.
void DeleteTree(RegistryStore& store, const KeyRef& key)
{
    std::vector<String> names;
    RegStatus listed = RegStatus::Ok;
    {
        const ScopedKey handle(store, key, RegAccess::Read, false);
        if (handle.Status() != RegStatus::Ok) return;
        listed = store.EnumKeyNames(handle, names);
    }
    const std::string shown = StringToUtf8(RegistryEditorPath(key));
    if (listed != RegStatus::Ok) {
        throw std::runtime_error("fixture: cannot list " + shown + ": " + RegStatusName(listed));
    }
    for (const String& name : names) DeleteTree(store, key.Child(name));
    const RegStatus deleted = store.DeleteKey(RegistryStore::HiveRoot(key.hive), key.path);
    // NotFound counts as success: the key is gone, which is what was wanted.
    if (deleted != RegStatus::Ok && deleted != RegStatus::NotFound) {
        throw std::runtime_error("fixture: cannot delete " + shown + ": " + RegStatusName(deleted));
    }
}

bool KeyPresent(RegistryStore& store, const KeyRef& key)
{
    return ScopedKey(store, key, RegAccess::Read, false).Status() == RegStatus::Ok;
}

std::optional<RegValue> ReadValue(RegistryStore& store, StringView keyPath, StringView name)
{
    const ScopedKey handle(store, Classes(keyPath), RegAccess::Read, false);
    if (handle.Status() != RegStatus::Ok) return std::nullopt;
    RegValue value;
    const RegStatus status = store.QueryValue(handle, name, value);
    if (status != RegStatus::Ok) return std::nullopt;
    return value;
}

namespace {

// Sorts with the registry's own comparison, so a dump does not depend on the order in which a
// store lists names.
void SortByName(std::vector<String>& names)
{
    std::sort(names.begin(), names.end(),
              [](const String& a, const String& b) { return CompareRegistryNames(a, b) < 0; });
}

// The block of the open key `handle`: its name, then its values sorted by name;
// `subkeys` gets its subkeys, sorted.
void DumpValues(RegistryStore& store, RegistryStore::Handle handle, const String& shownAs,
                std::vector<String>& subkeys, std::string& out)
{
    out.append("[").append(StringToUtf8(shownAs)).append("]\n");
    std::vector<String> values;
    const RegStatus listedValues = store.EnumValueNames(handle, values);
    const RegStatus listedKeys = store.EnumKeyNames(handle, subkeys);
    // Noted in the text instead of thrown, so that the comparison shows which key it was.
    if (listedValues != RegStatus::Ok || listedKeys != RegStatus::Ok) out += "  <cannot be listed>\n";
    SortByName(values);
    SortByName(subkeys);
    static const char* const hex = "0123456789abcdef";
    for (const String& name : values) {
        RegValue value;
        // A value that cannot be read keeps its line, with the status name in place of type and
        // bytes, and so differs from a missing value.
        const RegStatus read = store.QueryValue(handle, name, value);
        out.append("  \"").append(StringToUtf8(name)).append("\" ");
        if (read != RegStatus::Ok) {
            out += RegStatusName(read);
        } else {
            out.append("type ").append(std::to_string(value.type)).append(":");
            for (const std::uint8_t byte : value.data) {
                // High four bits first: the byte 0x3F is written as 3f.
                out += ' ';
                out += hex[byte >> 4];
                out += hex[byte & 15];
            }
        }
        out += '\n';
    }
}

// `shownAs` travels beside the key, so the text can show a shorter path than the one opened. The
// handle's block ends before the recursion, which keeps one handle open at a time however deep the
// tree is.
void DumpInto(RegistryStore& store, const KeyRef& key, const String& shownAs, std::string& out)
{
    std::vector<String> subkeys;
    {
        const ScopedKey handle(store, key, RegAccess::Read, false);
        if (handle.Status() != RegStatus::Ok) return;
        DumpValues(store, handle, shownAs, subkeys, out);
    }
    for (const String& name : subkeys) DumpInto(store, key.Child(name), shownAs + u"\\" + name, out);
}

}  // namespace

// Shows the bare path as it was given, with no hive in the text.
std::string DumpKey(RegistryStore& store, StringView path)
{
    std::string out;
    DumpInto(store, Classes(path), String(path), out);
    return out;
}

std::string DumpKey(RegistryStore& store, const KeyRef& key)
{
    std::string out;
    DumpInto(store, key, RegistryEditorPath(key), out);
    return out;
}

std::string DumpFixture(StringView path, const std::vector<FixtureKey>& keys)
{
    MemoryStore expected;
    // Creates the key itself, so an empty fixture dumps as one header line and not as the empty
    // text of a missing key.
    WriteFixture(expected, {{String(path), {}}});
    WriteFixture(expected, keys);
    return DumpKey(expected, path);
}

std::string DumpBothClasses(RegistryStore& store, StringView path)
{
    // The KeyRef overload prints full names, so the machine's half can be told from the user's.
    return DumpKey(store, MachineClasses(path)) + DumpKey(store, CurrentUserClasses(path));
}

std::string DumpBothClassesOf(StringView path, const std::vector<FixtureKey>& keys)
{
    MemoryStore expected;
    // Unlike DumpFixture this does not create `path` first: a hive in which the fixture has no
    // such key adds nothing.
    WriteFixture(expected, keys);
    return DumpBothClasses(expected, path);
}

// The casts need a store that came from this kind's own `make`; another store type must not be
// passed to these functions.
StoreKind MemoryStoreKind()
{
    return {"Memory", [] { return std::make_unique<MemoryStore>(); },
            [](RegistryStore& store, StringView path, std::uint32_t rights) {
                static_cast<MemoryStore&>(store).DenyAccess(Classes(path), rights);
                return true;
            },
            [](RegistryStore& store) { static_cast<MemoryStore&>(store).ClearDeniedAccess(); }};
}
