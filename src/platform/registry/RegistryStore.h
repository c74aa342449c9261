#pragma once
// The narrow registry interface the accessors are built on: RegKey, which the tree,
// the entry view, the search, the editing operations and the journal read and write
// through, and TRegistry.
//
// A store reaches every hive: a key is opened below a hive's root handle
// (HiveRoot(Hive::ClassesRoot), ...) or below a key opened before, by a path relative
// to it. Both "\" runs and a leading separator are folded away before the path is
// used, so "\Directory\Background\shell\\cmd" and "Directory\Background\shell\cmd"
// name the same key. Key and value names compare without regard to case
// (RegistryNames.h).
//
// Every call reports a status; none throws.
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/String.h"
#include "platform/registry/KeyRef.h"
#include "platform/registry/RegistryNames.h"

// Access rights, with the registry's own numbers.
namespace RegAccess {
inline constexpr std::uint32_t QueryValue = 0x0001;
inline constexpr std::uint32_t SetValue = 0x0002;
inline constexpr std::uint32_t CreateSubKey = 0x0004;
inline constexpr std::uint32_t EnumerateSubKeys = 0x0008;
inline constexpr std::uint32_t Notify = 0x0010;
inline constexpr std::uint32_t Delete = 0x10000;  // DELETE: needed to delete the key
inline constexpr std::uint32_t ReadControl = 0x20000;
inline constexpr std::uint32_t Read = 0x20019;   // KEY_READ
inline constexpr std::uint32_t Write = 0x20006;  // KEY_WRITE
inline constexpr std::uint32_t Execute = 0x20019;
inline constexpr std::uint32_t AllAccess = 0xF003F;
}  // namespace RegAccess

// Value types, with the registry's own numbers.
namespace RegType {
inline constexpr std::uint32_t None = 0;
inline constexpr std::uint32_t Sz = 1;
inline constexpr std::uint32_t ExpandSz = 2;
inline constexpr std::uint32_t Binary = 3;
inline constexpr std::uint32_t Dword = 4;
inline constexpr std::uint32_t MultiSz = 7;
inline constexpr std::uint32_t Qword = 11;
}  // namespace RegType

// The outcome of a store call. Compare it with the kinds below (`status ==
// RegStatus::Ok`); the operating system's own error code travels with it, so a
// message can name the cause. Results must not be dropped unread.
class [[nodiscard]] RegStatus {
public:
    enum Kind : std::uint8_t {
        Ok,
        NotFound,       // no such key or value
        AccessDenied,   // the handle lacks the right, or the key is protected
        InvalidName,    // empty where a name is needed, too long, or otherwise refused
        HasSubkeys,     // a key with subkeys cannot be deleted directly
        AlreadyExists,  // rename onto an existing name
        InvalidHandle,  // a handle that is not open
        KeyDeleted,     // the handle's key has been deleted since it was opened
        NotSupported,   // the system lacks the operation (no RegRenameKey in advapi32)
        Failed,         // anything else the store could not do
    };

    // A status of `kind`; `systemError` is the system's code behind it (0: the one
    // the registry gives for that kind).
    constexpr RegStatus(Kind kind = Ok, std::uint32_t systemError = 0) noexcept  // NOLINT: reads as its kind
        : kind_(kind), systemError_(systemError)
    {
    }

    constexpr Kind Code() const noexcept { return kind_; }
    // The Win32 error code (ERROR_ACCESS_DENIED, ...): the one the system reported,
    // else the one the registry reports for this kind; 0 for Ok.
    std::uint32_t SystemError() const noexcept;

    // Statuses of the same kind are equal, whatever their system codes.
    friend constexpr bool operator==(RegStatus a, RegStatus b) noexcept { return a.kind_ == b.kind_; }

private:
    Kind kind_;
    std::uint32_t systemError_;
};

const char* RegStatusName(RegStatus status);

// A value as the registry holds it: its type and its raw bytes.
struct RegValue {
    std::uint32_t type = RegType::None;
    std::vector<std::uint8_t> data;

    static RegValue String(std::uint32_t type, StringView text);  // adds the terminating null
    static RegValue Dword(std::uint32_t number);
    // The number of a REG_DWORD of exactly four bytes; nothing for any other value.
    std::optional<std::uint32_t> AsDword() const;
    // The text of a REG_SZ or REG_EXPAND_SZ: up to the first null code unit or the end
    // of the data. Data of odd length ends in half a code unit: a zero byte there is
    // half a terminator and is dropped. Nothing for any other type, or for a last half
    // unit that is not zero (no text can be read from it).
    std::optional<::String> AsText() const;
    bool operator==(const RegValue&) const = default;
};

class RegistryStore {
public:
    using Handle = std::uintptr_t;
    static constexpr Handle NoKey = 0;  // no key: refused as a parent and as a key (InvalidHandle)

    // The root key of a hive, as the parent of the keys below it: always there, never
    // opened or closed, and a parent only (reading, listing or closing it gives
    // InvalidHandle; an empty path below it opens the root key itself as a handle of
    // its own). The numbers are the system's predefined keys; no store hands them out.
    static constexpr Handle HiveRoot(Hive hive) noexcept { return FirstHiveRoot + static_cast<Handle>(hive); }
    static constexpr bool IsHiveRoot(Handle handle) noexcept
    {
        return handle >= FirstHiveRoot && handle < FirstHiveRoot + std::size(AllHives);
    }
    // The hive of a root handle (IsHiveRoot).
    static constexpr Hive HiveOfRoot(Handle root) noexcept { return static_cast<Hive>(root - FirstHiveRoot); }

    // Limits the registry itself sets.
    static constexpr std::size_t MaxKeyNameLength = 255;     // code units per path component
    static constexpr std::size_t MaxValueNameLength = 16383;  // code units

    virtual ~RegistryStore() = default;

    // Opens an existing key below `parent`, or creates it (and every missing key on
    // the way) when `create` is set. `access` is checked on the returned handle.
    // An empty path (after folding) opens `parent` itself again. As in the registry,
    // the rights of the key decide whether subkeys may be created below it, not the
    // access `parent` was opened with. On failure `out` is NoKey. A name longer than
    // MaxKeyNameLength, or holding a null character, gives InvalidName and nothing is
    // created.
    virtual RegStatus OpenKey(Handle parent, StringView path, std::uint32_t access, bool create, Handle& out) = 0;
    virtual RegStatus CloseKey(Handle key) = 0;
    // Closes a handle the caller opened and is done with: the only failure is a
    // handle that is not open, which the caller's own bookkeeping rules out.
    void Release(Handle key) { static_cast<void>(CloseKey(key)); }

    // Names of the direct subkeys, in the registry's enumeration order (by upper-cased
    // name). Needs EnumerateSubKeys on the handle.
    virtual RegStatus EnumKeyNames(Handle key, std::vector<String>& names) = 0;

    // Names of the key's own values (the default value, when set, as the empty name),
    // each as it was created. The order is the registry's own and differs between
    // systems: callers that compare sort first. Needs QueryValue on the handle.
    virtual RegStatus EnumValueNames(Handle key, std::vector<String>& names) = 0;

    // Values of the key itself; the empty name is the default value. Type and bytes
    // are kept exactly as given, whatever the type (string data need not be
    // terminated, nor of even length). Query needs QueryValue on the handle; set and
    // delete need SetValue.
    virtual RegStatus QueryValue(Handle key, StringView name, RegValue& out) = 0;
    virtual RegStatus SetValue(Handle key, StringView name, const RegValue& value) = 0;
    virtual RegStatus DeleteValue(Handle key, StringView name) = 0;

    // Deletes the key at `path` below `parent`, only when it has no subkeys
    // (HasSubkeys otherwise). An empty path deletes `parent`'s own key; a hive's root
    // itself is never deleted (AccessDenied). Handles still open on the deleted key
    // report KeyDeleted from then on.
    virtual RegStatus DeleteKey(Handle parent, StringView path) = 0;

    // Renames the key at `path` below `parent` to `newName` (one component), keeping
    // its values and subkeys; open handles follow the key. AlreadyExists when a
    // sibling has that name in any case, the key's own name in another case included.
    // An empty path renames `parent`'s own key, which needs write access on that
    // handle; a hive's root is never renamed (AccessDenied). The program itself
    // renames only by paths from a hive's root.
    virtual RegStatus RenameKey(Handle parent, StringView path, StringView newName) = 0;

    // Handles opened through this store and not closed yet, so tests can find leaks.
    virtual std::size_t OpenHandleCount() const noexcept = 0;

private:
    static constexpr Handle FirstHiveRoot = 0x80000000u;
};

// A key opened (or created) from `parent`, or named by its hive and path, closed
// when the guard goes; its status says whether it opened.
class ScopedKey {
public:
    ScopedKey(RegistryStore& store, RegistryStore::Handle parent, StringView path, std::uint32_t access, bool create)
        : store_(store), status_(store.OpenKey(parent, path, access, create, handle_))
    {
    }
    ScopedKey(RegistryStore& store, const KeyRef& key, std::uint32_t access, bool create)
        : ScopedKey(store, RegistryStore::HiveRoot(key.hive), key.path, access, create)
    {
    }
    ~ScopedKey()
    {
        if (handle_ != RegistryStore::NoKey) store_.Release(handle_);
    }
    ScopedKey(const ScopedKey&) = delete;
    ScopedKey& operator=(const ScopedKey&) = delete;

    RegStatus Status() const { return status_; }
    RegistryStore::Handle Get() const { return handle_; }
    operator RegistryStore::Handle() const { return handle_; }  // NOLINT: reads as a handle

private:
    RegistryStore& store_;
    RegistryStore::Handle handle_ = RegistryStore::NoKey;
    RegStatus status_;
};

// Folds a registry path: drops leading and trailing separators and turns every run of
// "\" into one. Only the backslash separates; "/" is an ordinary character of a key name.
String NormaliseRegistryPath(StringView path);

// One key name: 1 to MaxKeyNameLength code units, no "\" and no null character (the
// Win32 API could not pass it on without cutting the name short).
bool IsValidKeyName(StringView name);
// Every component of the path, after folding, is a valid key name (an empty path is valid).
bool IsValidKeyPath(StringView path);
// A value name: at most MaxValueNameLength code units and no null character; empty is
// the default value.
bool IsValidValueName(StringView name);
