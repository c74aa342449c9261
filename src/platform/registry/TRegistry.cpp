/*
 * Reads, writes, lists and deletes registry keys and values through a RegistryStore, keeping one
 * key open between calls. BaseFor picks the handle a path starts from, and a successful open goes
 * through MakeCurrent, which closes the former key. Value methods work on that current key and so
 * need an earlier OpenKey or OpenKeyReadOnly; without one they answer with false, -1, rdUnknown,
 * an empty text or an exception, depending on the method.
 */
#include "platform/registry/TRegistry.h"

#include <array>
#include <optional>
#include <utility>

#include "platform/forms/Exception.h"

namespace {

// Not owned; null means that no ScopedRegistryStore is active and the platform's store is used.
RegistryStore* g_installedStore = nullptr;

[[noreturn]] void ThrowInvalidType(StringView name)
{
    throw ERegistryException(u"Invalid data type for '" + String(name) + u"'");
}

[[noreturn]] void ThrowGetFailed(StringView name)
{
    throw ERegistryException(u"Failed to get data for '" + String(name) + u"'");
}

[[noreturn]] void ThrowSetFailed(StringView name)
{
    throw ERegistryException(u"Failed to set data for '" + String(name) + u"'");
}

[[noreturn]] void ThrowCreateFailed(StringView key)
{
    throw ERegistryException(u"Failed to create key " + String(key));
}

bool IsAbsolute(StringView key)
{
    // An empty path is not absolute, so it stands for the current key when one is open.
    return !key.empty() && key.front() == u'\\';
}

// The read rights OpenKeyReadOnly and KeyExists try, widest first: KEY_READ, then
// KEY_READ without KEY_NOTIFY, then only KEY_QUERY_VALUE.
constexpr std::array<std::uint32_t, 3> ReadAccessLadder = {
    RegAccess::Read,
    RegAccess::Read & ~RegAccess::Notify,
    RegAccess::QueryValue,
};

}  // namespace

RegistryStore& DefaultRegistryStore()
{
    return g_installedStore != nullptr ? *g_installedStore : PlatformRegistryStore();
}

// Saves the former pointer before the body overwrites it, so scopes nest: they must end in the
// reverse order of their start, and the store must outlive its scope.
ScopedRegistryStore::ScopedRegistryStore(RegistryStore& store) : previous_(g_installedStore)
{
    g_installedStore = &store;
}

ScopedRegistryStore::~ScopedRegistryStore()
{
    g_installedStore = previous_;
}

// The store is chosen here, once. A ScopedRegistryStore installed later does not redirect an
// accessor that already exists.
TRegistry::TRegistry(std::uint32_t access) : TRegistry(DefaultRegistryStore(), access) {}

TRegistry::TRegistry(RegistryStore& store, std::uint32_t access) : store_(store), access_(access) {}

TRegistry::~TRegistry()
{
    CloseKey();
}

void TRegistry::SetRootKey(Hive root)
{
    // The current key belongs to the old hive; left open, it would still be the base of relative
    // paths after the change.
    CloseKey();
    root_ = root;
}

// A path that begins with "\" starts at the root key; any other starts at the current
// key when there is one, else at the root key too.
RegistryStore::Handle TRegistry::BaseFor(StringView key) const noexcept
{
    return IsAbsolute(key) || current_ == RegistryStore::NoKey ? RegistryStore::HiveRoot(root_) : current_;
}

void TRegistry::MakeCurrent(RegistryStore::Handle key) noexcept
{
    CloseKey();
    current_ = key;
}

// The new key is opened before the old one is closed, because a relative path needs the old one as
// its base. A failed open therefore leaves the current key as it was.
bool TRegistry::OpenKey(StringView key, bool canCreate)
{
    RegistryStore::Handle opened = RegistryStore::NoKey;
    if (store_.OpenKey(BaseFor(key), key, access_, canCreate, opened) != RegStatus::Ok) return false;
    MakeCurrent(opened);
    return true;
}

// Uses a handle of its own, so the current key stays the same. A failure to close that handle is
// reported as a failed creation too.
void TRegistry::CreateKey(StringView key)
{
    RegistryStore::Handle created = RegistryStore::NoKey;
    if (store_.OpenKey(BaseFor(key), key, access_, true, created) != RegStatus::Ok) ThrowCreateFailed(key);
    if (store_.CloseKey(created) != RegStatus::Ok) ThrowCreateFailed(key);
}

bool TRegistry::OpenKeyReadOnly(StringView key)
{
    for (const std::uint32_t access : ReadAccessLadder) {
        RegistryStore::Handle opened = RegistryStore::NoKey;
        if (store_.OpenKey(BaseFor(key), key, access, false, opened) == RegStatus::Ok) {
            // The mask that worked stays in force for later calls: after a fallback to QueryValue,
            // OpenKey and DeleteKey also open with only that right.
            access_ = access;
            MakeCurrent(opened);
            return true;
        }
    }
    return false;
}

// Tries the same rights as OpenKeyReadOnly but changes neither the current key nor the access
// mask. A key that grants none of them counts as absent.
bool TRegistry::KeyExists(StringView key)
{
    for (const std::uint32_t access : ReadAccessLadder) {
        if (ScopedKey(store_, BaseFor(key), key, access, false).Status() == RegStatus::Ok) return true;
    }
    return false;
}

bool TRegistry::ValueExists(StringView name)
{
    if (!HasCurrentKey()) return false;
    RegValue value;
    return store_.QueryValue(current_, name, value) == RegStatus::Ok;
}

TRegDataType TRegistry::GetDataType(StringView name)
{
    RegValue value;
    if (!HasCurrentKey() || store_.QueryValue(current_, name, value) != RegStatus::Ok) return TRegDataType::rdUnknown;
    switch (value.type) {
    case RegType::Sz: return TRegDataType::rdString;
    case RegType::ExpandSz: return TRegDataType::rdExpandString;
    case RegType::Dword: return TRegDataType::rdInteger;
    case RegType::Binary: return TRegDataType::rdBinary;
    // Other registry types look the same to the caller as a value that could not be read.
    default: return TRegDataType::rdUnknown;
    }
}

int TRegistry::GetDataSize(StringView name)
{
    RegValue value;
    // -1 keeps a failed query apart from an empty value, whose size is 0.
    if (!HasCurrentKey() || store_.QueryValue(current_, name, value) != RegStatus::Ok) return -1;
    return static_cast<int>(value.data.size());
}

String TRegistry::ReadString(StringView name)
{
    RegValue value;
    // Having no current key is turned into a status, so ReadStringOf alone decides what a failure
    // means: here an empty text, while ReadIntegerOf throws.
    const RegStatus status = HasCurrentKey() ? store_.QueryValue(current_, name, value) : RegStatus::InvalidHandle;
    return ReadStringOf(name, status, value);
}

std::int32_t TRegistry::ReadInteger(StringView name)
{
    RegValue value;
    const RegStatus status = HasCurrentKey() ? store_.QueryValue(current_, name, value) : RegStatus::InvalidHandle;
    return ReadIntegerOf(name, status, value);
}

String ReadStringOf(StringView name, RegStatus status, const RegValue& value)
{
    // A value that cannot be read (missing, no key open, no right to query) reads as
    // an empty text.
    if (status != RegStatus::Ok) return String();
    std::optional<String> text = value.AsText();
    if (!text) ThrowInvalidType(name);
    return std::move(*text);
}

std::int32_t ReadIntegerOf(StringView name, RegStatus status, const RegValue& value)
{
    if (status != RegStatus::Ok) ThrowGetFailed(name);
    // The type is checked before the data: a string gives "Invalid data type", while a Dword whose
    // data yields no number gives "Failed to get data".
    if (value.type != RegType::Dword) ThrowInvalidType(name);
    const std::optional<std::uint32_t> number = value.AsDword();
    if (!number) ThrowGetFailed(name);
    // The 32 bits are reread as signed, the reverse of WriteInteger: a stored 0xFFFFFFFF comes
    // back as -1.
    return static_cast<std::int32_t>(*number);
}

void TRegistry::WriteString(StringView name, StringView value)
{
    if (!HasCurrentKey() || store_.SetValue(current_, name, RegValue::String(RegType::Sz, value)) != RegStatus::Ok) {
        ThrowSetFailed(name);
    }
}

void TRegistry::WriteExpandString(StringView name, StringView value)
{
    if (!HasCurrentKey() ||
        store_.SetValue(current_, name, RegValue::String(RegType::ExpandSz, value)) != RegStatus::Ok) {
        ThrowSetFailed(name);
    }
}

void TRegistry::WriteInteger(StringView name, std::int32_t value)
{
    if (!HasCurrentKey() ||
        store_.SetValue(current_, name, RegValue::Dword(static_cast<std::uint32_t>(value))) != RegStatus::Ok) {
        ThrowSetFailed(name);
    }
}

bool TRegistry::DeleteValue(StringView name)
{
    return HasCurrentKey() && store_.DeleteValue(current_, name) == RegStatus::Ok;
}

// Deletes every subkey below `key` that the accessor's access lets it list, deepest
// first; what it cannot list stays.
void TRegistry::DeleteSubkeys(RegistryStore::Handle key)
{
    std::vector<String> names;
    // All names are collected before the first deletion, so removing keys cannot disturb the
    // listing.
    if (store_.EnumKeyNames(key, names) != RegStatus::Ok) return;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        RegistryStore::Handle sub = RegistryStore::NoKey;
        if (store_.OpenKey(key, *it, access_, false, sub) == RegStatus::Ok) {
            DeleteSubkeys(sub);
            // Our own handle is given back before the key it refers to is deleted.
            store_.Release(sub);
        }
        // What cannot go stays; the caller learns it from the last deletion.
        static_cast<void>(store_.DeleteKey(key, *it));
    }
}

bool TRegistry::DeleteKey(StringView key)
{
    const RegistryStore::Handle base = BaseFor(key);
    RegistryStore::Handle opened = RegistryStore::NoKey;
    // A key that cannot be opened with the current mask is still passed to the deletion below,
    // whose status alone decides the result.
    if (store_.OpenKey(base, key, access_, false, opened) == RegStatus::Ok) {
        DeleteSubkeys(opened);
        store_.Release(opened);
    }
    return store_.DeleteKey(base, key) == RegStatus::Ok;
}

// Fills `list` with the names `enumerate` gives for the current key; empty when
// there is no current key or the names cannot be listed.
void TRegistry::FillNames(TStringList& list, EnumerateNames enumerate)
{
    // Cleared before the checks, so an early return leaves no names from a former call.
    list.Clear();
    if (!HasCurrentKey()) return;
    std::vector<String> names;
    if ((store_.*enumerate)(current_, names) != RegStatus::Ok) return;
    list.Reserve(names.size());
    for (String& name : names) list.Add(std::move(name));
}

void TRegistry::GetKeyNames(TStringList& list)
{
    FillNames(list, &RegistryStore::EnumKeyNames);
}

void TRegistry::GetValueNames(TStringList& list)
{
    FillNames(list, &RegistryStore::EnumValueNames);
}

void TRegistry::CloseKey()
{
    if (current_ != RegistryStore::NoKey) {
        store_.Release(current_);
        // Marks the handle as gone, so a second CloseKey or the destructor does not release it
        // again.
        current_ = RegistryStore::NoKey;
    }
}
