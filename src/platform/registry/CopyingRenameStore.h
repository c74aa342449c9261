#pragma once
// A store over another one that renames a key by copying it: the key with all it
// holds is written under its new name and the old key is deleted (RenameKeyByCopy),
// instead of asking the store underneath to rename it. Every other call goes to the
// store underneath as it is.
//
// Why it exists: Wine's RegRenameKey puts a key renamed to a name that sorts after its
// own into its next sibling's place, and that sibling's content is lost. The Windows
// program asks once at start whether it runs under Wine (RunningUnderWine) and only
// there puts this store over the Win32 one (win32/PlatformStore.cpp); on Windows the
// system's own rename is used.
//
// To keep the contract of RenameKey (handles follow the renamed key), this store hands
// out handles of its own and remembers for each the hive and path it was opened by (as
// its caller named them, kept up to date by the renames made through this store) and
// the access it was opened with: a rename below a handle is a rename of that path, and
// the handles open on the renamed key or below it are opened again on the copy, with
// their access. Renames made by others are not seen: below a handle whose key another
// program renamed, the copying rename acts on the old path.
#include <map>
#include <memory>

#include "platform/registry/RegistryStore.h"

class CopyingRenameStore final : public RegistryStore {
public:
    // Over `inner`, which must outlive this store.
    explicit CopyingRenameStore(RegistryStore& inner);
    // Over `inner`, which this store owns.
    explicit CopyingRenameStore(std::unique_ptr<RegistryStore> inner);
    ~CopyingRenameStore() override;  // closes the handles still open below
    CopyingRenameStore(const CopyingRenameStore&) = delete;
    CopyingRenameStore& operator=(const CopyingRenameStore&) = delete;

    RegStatus OpenKey(Handle parent, StringView path, std::uint32_t access, bool create, Handle& out) override;
    RegStatus CloseKey(Handle key) override;
    RegStatus EnumKeyNames(Handle key, std::vector<String>& names) override;
    RegStatus EnumValueNames(Handle key, std::vector<String>& names) override;
    RegStatus QueryValue(Handle key, StringView name, RegValue& out) override;
    RegStatus SetValue(Handle key, StringView name, const RegValue& value) override;
    RegStatus DeleteValue(Handle key, StringView name) override;
    RegStatus DeleteKey(Handle parent, StringView path) override;
    RegStatus RenameKey(Handle parent, StringView path, StringView newName) override;
    std::size_t OpenHandleCount() const noexcept override { return opened_.size(); }

private:
    struct Opened {
        Handle inner = NoKey;
        KeyRef key;  // folded
        std::uint32_t access = 0;
    };

    // The handle of the store underneath for one of ours: a hive's root as it is,
    // NoKey (which it refuses) for a handle not open here.
    Handle Inner(Handle handle) const noexcept;
    // The key of a parent: a hive's root or a handle open here.
    KeyRef KeyOf(Handle parent) const;
    bool IsLive(Handle inner);

    std::unique_ptr<RegistryStore> owned_;
    RegistryStore& inner_;
    std::map<Handle, Opened> opened_;
    Handle nextHandle_ = 0x100;
};
