#pragma once
// The registry store over the Win32 registry API (advapi32): every hive, through the
// system's own calls and nothing else. Every path is folded first
// (NormaliseRegistryPath) and checked against the registry's own name limits before
// it reaches the API, so that every target refuses the same names the same way. The
// HKEYs the store opens belong to it: a handle given out is closed by CloseKey, or at
// the latest with the store.
//
// Renaming goes through RegRenameKey, which Wine gets wrong: the program wraps this
// store in a CopyingRenameStore there (PlatformStore.cpp).
#include <windows.h>

#include <map>

#include "platform/registry/RegistryStore.h"
#include "platform/win32/Handles.h"

class Win32Store final : public RegistryStore {
public:
    Win32Store();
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

    // The HKEY behind a handle (the predefined key for a hive's root), or null for a
    // handle not open.
    HKEY NativeKey(Handle key) const noexcept;
    std::size_t OpenHandleCount() const noexcept override { return keys_.size(); }

    // The status for a Win32 error code, which it keeps.
    static RegStatus StatusFromError(LSTATUS error) noexcept;

private:
    // The HKEY of a handle opened through this store (not a hive's root), or null.
    HKEY OpenedKey(Handle key) const noexcept;

    std::map<Handle, UniqueHkey> keys_;
    Handle nextHandle_ = 0x100;
};
