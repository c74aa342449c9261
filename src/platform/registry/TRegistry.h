#pragma once
// The registry accessor the program works through: one current key at a time, an
// access mask used for every open, and Exceptions for values that cannot be read or
// written. Paths that begin with "\" start at the root key; others are taken relative
// to the current key when one is open. A run of separators counts as one.
#include <cstdint>

#include "platform/String.h"
#include "platform/forms/TStringList.h"
#include "platform/registry/RegistryStore.h"

// The predefined root keys the accessor can be pointed at. The store passed in is
// the hive; the root key only records which one it is.
enum class RegRootKey : std::uintptr_t { ClassesRoot = 0x80000000u };
inline constexpr RegRootKey HKEY_CLASSES_ROOT_KEY = RegRootKey::ClassesRoot;

// The kind of a value's data, as the accessor reports it.
enum class TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

class TRegistry {
public:
    // Uses the program's store (DefaultRegistryStore()).
    explicit TRegistry(std::uint32_t access = RegAccess::AllAccess);
    TRegistry(RegistryStore& store, std::uint32_t access);
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    std::uint32_t Access() const noexcept { return access_; }
    void SetAccess(std::uint32_t access) noexcept { access_ = access; }
    RegRootKey RootKey() const noexcept { return root_; }
    // The store under the accessor, for the calls it does not offer (a key's rename,
    // the backup's walk of a subtree).
    RegistryStore& Store() const noexcept { return store_; }
    void SetRootKey(RegRootKey root);  // closes the current key

    bool HasCurrentKey() const noexcept { return current_ != RegistryStore::NoKey; }

    bool OpenKey(StringView key, bool canCreate);
    // Creates the key (and every missing key on its path) and closes it again; the
    // error "Failed to create key %s" when it cannot.
    void CreateKey(StringView key);
    bool OpenKeyReadOnly(StringView key);
    bool KeyExists(StringView key);
    bool ValueExists(StringView name);
    // The kind and the size in bytes of a value of the current key; rdUnknown and -1
    // when it cannot be read.
    TRegDataType GetDataType(StringView name);
    int GetDataSize(StringView name);
    String ReadString(StringView name);
    std::int32_t ReadInteger(StringView name);
    void WriteString(StringView name, StringView value);
    void WriteExpandString(StringView name, StringView value);  // REG_EXPAND_SZ
    void WriteInteger(StringView name, std::int32_t value);
    bool DeleteValue(StringView name);
    bool DeleteKey(StringView key);
    void GetKeyNames(TStringList& list);
    // The names of the current key's values, in the registry's order.
    void GetValueNames(TStringList& list);
    void CloseKey();

private:
    RegistryStore::Handle BaseFor(StringView key) const noexcept;
    void MakeCurrent(RegistryStore::Handle key) noexcept;
    void DeleteSubkeys(RegistryStore::Handle key);
    using EnumerateNames = RegStatus (RegistryStore::*)(RegistryStore::Handle, std::vector<String>&);
    void FillNames(TStringList& list, EnumerateNames enumerate);

    RegistryStore& store_;
    std::uint32_t access_;
    RegRootKey root_ = RegRootKey::ClassesRoot;
    RegistryStore::Handle current_ = RegistryStore::NoKey;
};

// The store the program's accessors use: the one a ScopedRegistryStore has installed,
// else the platform's own (PlatformRegistryStore).
RegistryStore& DefaultRegistryStore();

// The platform's own store: the Win32 registry's HKEY_CLASSES_ROOT on Windows, one
// registry in memory elsewhere. Defined once per platform.
RegistryStore& PlatformRegistryStore();

class ScopedRegistryStore {
public:
    explicit ScopedRegistryStore(RegistryStore& store);
    ~ScopedRegistryStore();
    ScopedRegistryStore(const ScopedRegistryStore&) = delete;
    ScopedRegistryStore& operator=(const ScopedRegistryStore&) = delete;

private:
    RegistryStore* previous_;
};
