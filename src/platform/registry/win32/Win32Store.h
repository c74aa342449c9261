#pragma once
// The registry store over the Win32 registry API (advapi32), one hive per store.
// Every path is folded first (NormaliseRegistryPath) and checked against the
// registry's own name limits before it reaches the API, so that every target
// refuses the same names the same way. The HKEYs the store opens belong to it: a
// handle given out is closed by CloseKey, or at the latest with the store.
//
// Renaming: on Windows through RegRenameKey. Under Wine (detected when the store is
// made) by copying the key with all it holds and deleting the old one
// (RenameKeyByCopy), because Wine's RegRenameKey puts a key renamed to a name that
// sorts after its own into its next sibling's place, and that sibling's content is
// lost. To keep the contract of RenameKey there too, the store remembers the path
// from the hive root of every handle it gave out (as its caller named it, updated by
// the renames made through this store): a rename below a handle is a rename of that
// path, and handles open on the renamed key or below it are opened again on the copy,
// with the access they had. Renames made by others are not seen: below a handle whose
// key another program renamed, the copying rename acts on the old path.
#include <windows.h>

#include <map>

#include "platform/registry/RegistryStore.h"
#include "platform/win32/Handles.h"

class Win32Store final : public RegistryStore {
public:
    explicit Win32Store(HKEY root = HKEY_CLASSES_ROOT);
    ~Win32Store() override;
    Win32Store(const Win32Store&) = delete;
    Win32Store& operator=(const Win32Store&) = delete;

    RegStatus OpenKey(Handle parent, StringView path, std::uint32_t access, bool create, Handle& out) override;
    RegStatus CloseKey(Handle key) override;
    RegStatus EnumKeyNames(Handle key, std::vector<String>& names) override;
    RegStatus EnumValueNames(Handle key, std::vector<String>& names) override;
    RegStatus QueryValue(Handle key, StringView name, RegValue& out) override;
    RegStatus SetValue(Handle key, StringView name, const RegValue& value) override;
    RegStatus DeleteValue(Handle key, StringView name) override;
    RegStatus DeleteKey(Handle parent, StringView path) override;
    RegStatus RenameKey(Handle parent, StringView path, StringView newName) override;

    // The HKEY behind a handle (the root for NoKey), or null for a handle not open.
    HKEY NativeKey(Handle key) const noexcept;
    std::size_t OpenHandleCount() const noexcept { return keys_.size(); }
    // True when RenameKey copies and deletes instead of calling RegRenameKey.
    bool RenamesByCopy() const noexcept { return renameByCopy_; }

    // The status for a Win32 error code, which it keeps.
    static RegStatus StatusFromError(LSTATUS error) noexcept;

private:
    struct OpenedKey {
        UniqueHkey key;
        String path;             // folded, from the hive root; kept only when renaming by copy
        std::uint32_t access{};  // as asked for
    };

    String PathOf(Handle key) const;
    RegStatus RenameInPlace(HKEY parentKey, const String& folded, StringView newName);
    RegStatus RenameByCopy(Handle parent, HKEY parentKey, const String& folded, const String& from,
                           StringView newName);

    HKEY root_;
    bool renameByCopy_;
    std::map<Handle, OpenedKey> keys_;
    Handle nextHandle_ = 0x100;
};
