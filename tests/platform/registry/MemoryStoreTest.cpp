// What only MemoryStore has: the real registry's order for the characters Wine sorts
// differently, its case folding, hives that are trees of their own, and the refusals
// that play a user without administrator rights. The shared behaviour is in
// RegistryContractTest.cpp.
#include <gtest/gtest.h>

#include <vector>

#include "platform/registry/MemoryStore.h"
#include "platform/registry/StoreTraits.h"

namespace {

using Handle = RegistryStore::Handle;
constexpr Handle NoKey = RegistryStore::NoKey;
// A hive root is a compile-time constant, so tests pass it as the parent key without opening or
// closing it first.
constexpr Handle Root = RegistryStore::HiveRoot(Hive::ClassesRoot);

class MemoryStoreTest : public ::testing::Test {
protected:
    // Runs after the test body has ended, when its local ScopedKeys have already closed, so any
    // handle still counted was left open.
    void TearDown() override { EXPECT_EQ(store.OpenHandleCount(), 0u) << "the test left a handle open"; }

    // A failed ASSERT returns only from this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop the test as well. Missing parents are created along the way: one call with a nested
    // path makes the whole chain.
    void Create(StringView path)
    {
        ScopedKey key(store, Root, path, RegAccess::AllAccess, true);
        ASSERT_EQ(key.Status(), RegStatus::Ok) << StringToUtf8(path);
    }
    // Reports only the status: the key closes again on return, so a successful probe leaves no
    // handle behind.
    RegStatus Open(StringView path, std::uint32_t access, bool create = false)
    {
        ScopedKey key(store, Root, path, access, create);
        return key.Status();
    }
    // EXPECT rather than ASSERT, because gtest's fatal assertions need a function that returns
    // void.
    std::vector<String> Names(StringView path)
    {
        ScopedKey key(store, Root, path, RegAccess::Read, false);
        std::vector<String> names;
        EXPECT_EQ(store.EnumKeyNames(key, names), RegStatus::Ok);
        return names;
    }

    MemoryStore store;
};

TEST_F(MemoryStoreTest, OrdersLikeWindowsByUpperCasedNames)
{
    // Windows compares the upper-cased names, so "[", "_" and "`" (between "Z" and "a")
    // sort after every letter; Wine lower-cases and puts them before.
    for (const String name : {u"_x", u"b", u"`tick", u"A", u"[q", u"ax", u"Zed", u"a1", u"B2", u"ż", u"Ł"}) {
        ASSERT_NO_FATAL_FAILURE(Create(u"Order\\" + name));
    }
    // Names come back in their original case, though sorted by the folded one: "a1" and "ax"
    // compare as "A1" and "AX", so both stand between "A" and "b". After "Z" (0x5A) come "["
    // (0x5B), "_" (0x5F) and "`" (0x60), then Ł (U+0141) and ż, folded to U+017B.
    EXPECT_EQ(Names(u"Order"),
              (std::vector<String>{u"A", u"a1", u"ax", u"b", u"B2", u"Zed", u"[q", u"_x", u"`tick", u"Ł", u"ż"}));
}

TEST_F(MemoryStoreTest, FoldsCaseLikeTheRegistry)
{
    struct Case {
        char16_t lower, upper;
    };
    // The pairs do not share one distance. Most Latin-1 letters differ by 0x20, but ÿ (U+00FF)
    // goes up to U+0178. In ą/Ą the lower case is the odd code (U+0105), in ł/Ł the even one
    // (U+0142). Cyrillic я moves by 0x20, ё and џ by 0x50.
    const Case letters[] = {
        {u'a', u'A'}, {u'z', u'Z'}, {u'à', u'À'}, {u'þ', u'Þ'}, {u'ÿ', u'Ÿ'}, {u'ą', u'Ą'}, {u'ć', u'Ć'},
        {u'ę', u'Ę'}, {u'ł', u'Ł'}, {u'ń', u'Ń'}, {u'ó', u'Ó'}, {u'ś', u'Ś'}, {u'ź', u'Ź'}, {u'ż', u'Ż'},
        {u'ž', u'Ž'}, {u'ŋ', u'Ŋ'}, {u'α', u'Α'}, {u'ω', u'Ω'}, {u'я', u'Я'}, {u'ё', u'Ё'}, {u'џ', u'Џ'},
    };
    for (const Case& c : letters) {
        EXPECT_EQ(FoldRegistryCase(c.lower), c.upper) << static_cast<int>(c.lower);
        EXPECT_EQ(FoldRegistryCase(c.upper), c.upper) << static_cast<int>(c.upper);
    }
    for (const char16_t same : {u'_', u'[', u'`', u'0', u' ', u'÷', u'ß', u'ĸ', u'ı', u'ſ', u'\0', u'\uFFFF'}) {
        EXPECT_EQ(FoldRegistryCase(same), same) << static_cast<int>(same);
    }
    EXPECT_EQ(CompareRegistryNames(u"abc", u"ABC"), 0);
    EXPECT_LT(CompareRegistryNames(u"ab", u"ABC"), 0);
    // 0x5F against the folded "Z", 0x5A, gives greater; against a lower-case "z", 0x7A, the sign
    // would flip.
    EXPECT_GT(CompareRegistryNames(u"_", u"z"), 0);
}

// Each hive is a tree of its own: a key planted in one is not seen in another, not
// even where the real registry would show it (HKEY_CLASSES_ROOT merges the classes of
// the user and of the machine, which the store does not model).
TEST_F(MemoryStoreTest, EachHiveHoldsItsOwnKeys)
{
    const String planted = u"Kontekstor\\Planted";
    for (const Hive hive : AllHives) {
        SCOPED_TRACE(StringToUtf8(HiveName(hive)));
        {
            ScopedKey key(store, KeyRef{hive, planted}, RegAccess::AllAccess, true);
            ASSERT_EQ(key.Status(), RegStatus::Ok);
            // The value records which hive it was written to, so the read below checks the content
            // as well as the key's presence.
            ASSERT_EQ(store.SetValue(key, u"hive", RegValue::String(RegType::Sz, HiveName(hive))), RegStatus::Ok);
        }
        for (const Hive other : AllHives) {
            SCOPED_TRACE(StringToUtf8(HiveName(other)));
            ScopedKey seen(store, KeyRef{other, planted}, RegAccess::Read, false);
            if (other != hive) {
                EXPECT_EQ(seen.Status(), RegStatus::NotFound);
                continue;
            }
            ASSERT_EQ(seen.Status(), RegStatus::Ok);
            RegValue value;
            EXPECT_EQ(store.QueryValue(seen, u"hive", value), RegStatus::Ok);
            EXPECT_EQ(value, RegValue::String(RegType::Sz, HiveName(hive)));
        }
        // Cleaned up within each round, or the next hive's pass would find this key where it
        // expects NotFound. The child goes first, then the parent that creating it had made.
        ASSERT_EQ(store.DeleteKey(RegistryStore::HiveRoot(hive), planted), RegStatus::Ok);
        ASSERT_EQ(store.DeleteKey(RegistryStore::HiveRoot(hive), u"Kontekstor"), RegStatus::Ok);
    }
}

TEST_F(MemoryStoreTest, RefusalsHoldInTheirOwnHive)
{
    for (const Hive hive : AllHives) {
        // The temporary ScopedKey lives until the end of the statement, so the key exists
        // afterwards but no handle to it stays open.
        ASSERT_EQ(ScopedKey(store, KeyRef{hive, u"Locked"}, RegAccess::Read, true).Status(), RegStatus::Ok);
    }
    store.DenyAccess({Hive::LocalMachine, u"Locked"}, RegAccess::AllAccess);
    for (const Hive hive : AllHives) {
        SCOPED_TRACE(StringToUtf8(HiveName(hive)));
        EXPECT_EQ(ScopedKey(store, KeyRef{hive, u"Locked"}, RegAccess::Read, false).Status(),
                  hive == Hive::LocalMachine ? RegStatus::AccessDenied : RegStatus::Ok);
    }
}

TEST_F(MemoryStoreTest, ReadOnlyHiveRefusesEveryChange)
{
    ASSERT_NO_FATAL_FAILURE(Create(u"Directory\\shell\\cmd\\command"));
    // An empty path stands for the hive's root, so the refusal covers the whole tree. Read rights
    // are left out of the mask, which is why plain reads still succeed.
    store.DenyAccess({Hive::ClassesRoot, u""}, RegAccess::SetValue | RegAccess::CreateSubKey | RegAccess::Delete);

    EXPECT_EQ(Open(u"Directory\\shell\\cmd", RegAccess::Read), RegStatus::Ok);
    EXPECT_EQ(Open(u"Directory\\shell\\cmd", RegAccess::Write), RegStatus::AccessDenied);
    // The create flag does not matter here, as the key exists: the open fails because AllAccess
    // includes refused rights.
    EXPECT_EQ(Open(u"Directory\\shell\\cmd", RegAccess::AllAccess, true), RegStatus::AccessDenied);
    // Only Read is asked for, but the key is missing, and making it takes the refused
    // CreateSubKey.
    EXPECT_EQ(Open(u"Directory\\shell\\new", RegAccess::Read, true), RegStatus::AccessDenied);
    EXPECT_EQ(Open(u"Directory\\shell\\new", RegAccess::Read), RegStatus::NotFound) << "nothing was created";
    EXPECT_EQ(store.DeleteKey(Root, u"Directory\\shell\\cmd\\command"), RegStatus::AccessDenied);
    EXPECT_EQ(store.RenameKey(Root, u"Directory\\shell\\cmd", u"cmd2"), RegStatus::AccessDenied);
    // Neither the refused rename nor the refused creation left a trace among the subkeys.
    EXPECT_EQ(Names(u"Directory\\shell"), std::vector<String>{u"cmd"});

    store.ClearDeniedAccess();
    EXPECT_EQ(Open(u"Directory\\shell\\cmd", RegAccess::Write), RegStatus::Ok);
    EXPECT_EQ(store.DeleteKey(Root, u"Directory\\shell\\cmd\\command"), RegStatus::Ok);
}

TEST_F(MemoryStoreTest, DeniedPathCoversItsSubtreeOnly)
{
    ASSERT_NO_FATAL_FAILURE(Create(u"Locked\\Inner"));
    ASSERT_NO_FATAL_FAILURE(Create(u"Open"));
    ASSERT_NO_FATAL_FAILURE(Create(u"LockedNot"));
    // Extra separators and other letter case must not matter: this path has to match "Locked" and
    // everything below it.
    store.DenyAccess({Hive::ClassesRoot, u"\\\\LOCKED\\"}, RegAccess::AllAccess);

    EXPECT_EQ(Open(u"locked", RegAccess::Read), RegStatus::AccessDenied);
    EXPECT_EQ(Open(u"Locked\\Inner", RegAccess::QueryValue), RegStatus::AccessDenied);
    EXPECT_EQ(Open(u"Locked\\Later", RegAccess::Read, true), RegStatus::AccessDenied);
    EXPECT_EQ(Open(u"Open", RegAccess::AllAccess), RegStatus::Ok);
    EXPECT_EQ(Open(u"LockedNot", RegAccess::AllAccess), RegStatus::Ok) << "a name that only begins alike is another key";
    // A refusal reaches down, not up: the root above the locked key still opens with full access.
    EXPECT_EQ(Open(u"", RegAccess::AllAccess), RegStatus::Ok);
    EXPECT_EQ(store.DeleteKey(Root, u"Locked\\Inner"), RegStatus::AccessDenied);
}

TEST_F(MemoryStoreTest, DeniedPathAlsoCoversKeysMadeLater)
{
    // The path does not exist yet; the refusal is held by path and takes effect once keys appear
    // there.
    store.DenyAccess({Hive::ClassesRoot, u"Later\\Key"}, RegAccess::SetValue);
    EXPECT_EQ(Open(u"Later\\Key\\Below", RegAccess::Read, true), RegStatus::Ok) << "creating is not refused";
    // AllAccess includes the refused SetValue, and the check comes before anything is made, so not
    // even the intermediate "Other" appears.
    EXPECT_EQ(Open(u"Later\\Key\\Other\\Deeper", RegAccess::AllAccess, true), RegStatus::AccessDenied);
    EXPECT_EQ(Names(u"Later\\Key"), std::vector<String>{u"Below"}) << "a refused open creates nothing";
    EXPECT_EQ(Open(u"Later\\Key", RegAccess::Read), RegStatus::Ok);
    EXPECT_EQ(Open(u"Later\\Key\\Below", RegAccess::SetValue), RegStatus::AccessDenied);
    EXPECT_EQ(Open(u"Later", RegAccess::SetValue), RegStatus::Ok);
}

TEST_F(MemoryStoreTest, GenericRightsMapToKeyRights)
{
    ASSERT_NO_FATAL_FAILURE(Create(u"K\\Sub"));
    constexpr std::uint32_t GenericRead = 0x80000000u;
    constexpr std::uint32_t GenericWrite = 0x40000000u;
    // Two handles to one key are open at once, each keeping the rights it was opened with;
    // refusals then come at the call that uses the handle, not at the open.
    ScopedKey read(store, Root, u"K", GenericRead, false);
    // The registry view flag must neither make the open fail nor add rights.
    ScopedKey write(store, Root, u"K", GenericWrite | 0x100u /* KEY_WOW64_64KEY */, false);
    std::vector<String> names;
    EXPECT_EQ(store.EnumKeyNames(read, names), RegStatus::Ok);
    EXPECT_EQ(store.SetValue(read, u"v", RegValue::Dword(1)), RegStatus::AccessDenied);
    EXPECT_EQ(store.SetValue(write, u"v", RegValue::Dword(1)), RegStatus::Ok);
    // Write access does not bring the right to enumerate subkeys.
    EXPECT_EQ(store.EnumKeyNames(write, names), RegStatus::AccessDenied);
}

TEST_F(MemoryStoreTest, HandlesAreCountedAndNeverReused)
{
    Handle first = NoKey;
    Handle second = NoKey;
    ASSERT_EQ(store.OpenKey(Root, u"K", RegAccess::AllAccess, true, first), RegStatus::Ok);
    EXPECT_EQ(store.OpenHandleCount(), 1u);
    ASSERT_EQ(store.CloseKey(first), RegStatus::Ok);
    // Opened without the create flag: the key outlives the handle that created it.
    ASSERT_EQ(store.OpenKey(Root, u"K", RegAccess::AllAccess, false, second), RegStatus::Ok);
    EXPECT_NE(first, second);
    // The stale handle must be refused without closing the second one, hence the count of 1 that
    // follows.
    EXPECT_EQ(store.CloseKey(first), RegStatus::InvalidHandle);
    EXPECT_EQ(store.OpenHandleCount(), 1u);
    EXPECT_EQ(store.CloseKey(second), RegStatus::Ok);
}

TEST_F(MemoryStoreTest, StatusNamesAreReadable)
{
    EXPECT_STREQ(RegStatusName(RegStatus::Ok), "Ok");
    EXPECT_STREQ(RegStatusName(RegStatus::HasSubkeys), "HasSubkeys");
    EXPECT_STREQ(RegStatusName(RegStatus::KeyDeleted), "KeyDeleted");
    EXPECT_STREQ(RegStatusName(RegStatus::NotSupported), "NotSupported");
    // 99 matches no kind, so the name lookup has to fall back instead of failing.
    EXPECT_STREQ(RegStatusName(RegStatus(static_cast<RegStatus::Kind>(99))), "Unknown");
}

TEST(RegStatusTest, ComparesByKindAndKeepsTheSystemsCode)
{
    const RegStatus reported(RegStatus::Failed, 1450);  // ERROR_NO_SYSTEM_RESOURCES
    // Equality looks at the kind alone; the code 1450 is carried along but does not take part.
    EXPECT_EQ(reported, RegStatus::Failed);
    EXPECT_NE(reported, RegStatus::AccessDenied);
    EXPECT_EQ(reported.SystemError(), 1450u);
    // Without a reported code, the registry's own code for the kind.
    EXPECT_EQ(RegStatus(RegStatus::Ok).SystemError(), 0u);
    EXPECT_EQ(RegStatus(RegStatus::NotFound).SystemError(), 2u);
    EXPECT_EQ(RegStatus(RegStatus::AccessDenied).SystemError(), 5u);
    // Shares code 5 with AccessDenied, so the system code cannot tell the two apart; callers must
    // compare kinds.
    EXPECT_EQ(RegStatus(RegStatus::AlreadyExists).SystemError(), 5u);
}

TEST(RegValueTest, StringAndDwordEncodeLittleEndian)
{
    // UTF-16 code units, low byte first: "A" is 41 00, ą (U+0105) is 05 01, and the terminating
    // null adds 00 00. An empty string therefore still takes two bytes.
    EXPECT_EQ(RegValue::String(RegType::Sz, u"Aą").data, (std::vector<std::uint8_t>{0x41, 0, 0x05, 0x01, 0, 0}));
    EXPECT_EQ(RegValue::String(RegType::ExpandSz, u"").data, (std::vector<std::uint8_t>{0, 0}));
    EXPECT_EQ(RegValue::String(RegType::ExpandSz, u"").type, RegType::ExpandSz);
    EXPECT_EQ(RegValue::Dword(0x11223344).data, (std::vector<std::uint8_t>{0x44, 0x33, 0x22, 0x11}));
    EXPECT_EQ(RegValue::Dword(0).type, RegType::Dword);
}

TEST(RegistryPathTest, ValidNames)
{
    EXPECT_TRUE(IsValidKeyName(String(255, u'x')));
    EXPECT_FALSE(IsValidKeyName(String(256, u'x')));
    EXPECT_FALSE(IsValidKeyName(u""));
    EXPECT_FALSE(IsValidKeyName(u"a\\b"));
    EXPECT_TRUE(IsValidKeyName(u"a/b"));
    // The 255 limit applies to each component, not to the whole path, and leading, doubled or
    // trailing separators are accepted.
    EXPECT_TRUE(IsValidKeyPath(u"\\\\a\\\\" + String(255, u'x') + u"\\"));
    EXPECT_FALSE(IsValidKeyPath(u"a\\" + String(256, u'x') + u"\\b"));
    // Separators alone name no component, so there is nothing to reject.
    EXPECT_TRUE(IsValidKeyPath(u"\\\\"));
    // Unlike a key name, a value name may be empty: that is the key's default value.
    EXPECT_TRUE(IsValidValueName(u""));
    EXPECT_TRUE(IsValidValueName(String(16383, u'v')));
    EXPECT_FALSE(IsValidValueName(String(16384, u'v')));
    // The explicit length keeps the embedded null in the string; without it the name would end at
    // "a" and be valid.
    EXPECT_FALSE(IsValidValueName(String(u"a\0", 2)));
}

}  // namespace
