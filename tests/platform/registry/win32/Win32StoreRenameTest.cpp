// How the program's store renames on the system it runs on: under Wine by copying
// (Wine's RegRenameKey harms the renamed key's next sibling), on Windows in place.
#include <gtest/gtest.h>

#include "platform/registry/CopyingRenameStore.h"
#include "platform/registry/KeySnapshot.h"
#include "platform/registry/StoreTraits.h"
#include "platform/registry/TRegistry.h"
#include "platform/registry/win32/SystemStore.h"
#include "platform/win32/Handles.h"
#include "platform/win32/Wine.h"

namespace {

// Wine's own key in every prefix: a sign of Wine that does not ask ntdll.
bool WinePrefixKeyExists()
{
    UniqueHkey key;
    return ::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Wine", 0, KEY_QUERY_VALUE, key.Put()) == ERROR_SUCCESS;
}

bool RenamesByCopy(RegistryStore& store)
{
    return dynamic_cast<CopyingRenameStore*>(&store) != nullptr;
}

TEST(Win32StoreRename, CopiesExactlyUnderWine)
{
    EXPECT_EQ(RunningUnderWine(), WinePrefixKeyExists());
    EXPECT_EQ(RenamesByCopy(*MakeSystemRegistryStore()), RunningUnderWine());
    EXPECT_EQ(RenamesByCopy(PlatformRegistryStore()), RunningUnderWine()) << "the program's own store";
}

TEST(Win32StoreRename, ACaseOnlyRenameStaysRefused)
{
    if (!Win32StoreTraits::Available()) {
        GTEST_SKIP() << "the real registry is written only in a throwaway prefix (KX_THROWAWAY_REGISTRY=1)";
    }
    const String scratch = u"KontekstorWin32StoreRename";
    Win32StoreTraits::Wipe(scratch);
    {
        const std::unique_ptr<RegistryStore> system = MakeSystemRegistryStore();
        RegistryStore& store = *system;
        {
            const ScopedKey entry(store, KeyRef{Hive::ClassesRoot, scratch + u"\\Entry\\command"},
                                  RegAccess::AllAccess, true);
            ASSERT_EQ(entry.Status(), RegStatus::Ok);
            ASSERT_EQ(store.SetValue(entry, u"", RegValue::String(RegType::Sz, u"e.exe")), RegStatus::Ok);
        }
        KeyState before;
        ASSERT_EQ(ReadKeyState(store, KeyRef{Hive::ClassesRoot, scratch}, before), RegStatus::Ok);
        const RegStatus status = store.RenameKey(RegistryStore::HiveRoot(Hive::ClassesRoot),
                                                 u"\\" + scratch + u"\\\\Entry", u"ENTRY");
        KeyState after;
        ASSERT_EQ(ReadKeyState(store, KeyRef{Hive::ClassesRoot, scratch}, after), RegStatus::Ok);
        if (RenamesByCopy(store)) {
            EXPECT_EQ(status, RegStatus::AlreadyExists) << "a key is never copied onto itself";
            EXPECT_EQ(after, before);
        } else {
            // Windows renames in place; whatever it answers, the key keeps what it holds.
            ASSERT_TRUE(after.has_value());
            ASSERT_EQ(after->subkeys.size(), 1u);
            EXPECT_EQ(after->subkeys[0].subkeys, before->subkeys[0].subkeys);
        }
        EXPECT_EQ(store.OpenHandleCount(), 0u);
    }
    Win32StoreTraits::Wipe(scratch);
}

}  // namespace
