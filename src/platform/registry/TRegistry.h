#pragma once
// The registry accessor of the form library's shape: one current key at a time, an
// access mask used for every open, and Exceptions for values that cannot be read or
// written. The main window holds one (TForm5::Registry); the tree, the entry view, the
// search and the editing operations read and write through RegKey (RegKey.h) instead,
// and report a value they cannot take with the accessor's own messages (ReadStringOf,
// ReadIntegerOf below). Paths that begin with "\" start at the root key (the root of one
// hive); others are taken relative to the current key when one is open, else to the
// root key too. A run of separators counts as one.
#include <cstdint>

#include "platform/String.h"
#include "platform/forms/TStringList.h"
#include "platform/registry/RegistryStore.h"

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
    // The hive whose root the paths start at (HKEY_CLASSES_ROOT unless set).
    Hive RootKey() const noexcept { return root_; }
    void SetRootKey(Hive root);  // closes the current key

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
    Hive root_ = Hive::ClassesRoot;
    RegistryStore::Handle current_ = RegistryStore::NoKey;
};

// The accessor's reading of a value that was queried with `status`: ReadString's text
// (empty when it could not be read) and ReadInteger's number, each with the
// accessor's exception and message for a value it cannot take. For a reader that
// queries the values itself and reports them as the accessor does.
String ReadStringOf(StringView name, RegStatus status, const RegValue& value);
std::int32_t ReadIntegerOf(StringView name, RegStatus status, const RegValue& value);

// The store the program's accessors use: the one a ScopedRegistryStore has installed,
// else the platform's own (PlatformRegistryStore).
RegistryStore& DefaultRegistryStore();

// The platform's own store, made once at the first call: the Win32 registry on
// Windows (under Wine with renames made by copying, CopyingRenameStore.h), one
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
