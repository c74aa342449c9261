// The operations' key class on every store: a key named by hive and path, statuses
// with the system's codes, and outputs left as they were when a call fails.
#include <gtest/gtest.h>

#include <vector>

#include "platform/registry/RegKey.h"
#include "platform/registry/StoreTraits.h"

namespace {

template <class Traits>
class RegKeyTest : public ::testing::Test {
protected:
    // The order counts: the scratch path stays empty when the store is not available, and the
    // store stays null, so TearDown, which runs after a skip too, neither wipes nor checks
    // anything.
    void SetUp() override
    {
        if (!Traits::Available()) {
            GTEST_SKIP() << "the real registry is written only in a throwaway prefix (KX_THROWAWAY_REGISTRY=1)";
        }
        scratch = u"KontekstorRegKeyTest\\" + CurrentTestKeyName();
        // Clears what an earlier run may have left if it ended before its TearDown.
        Traits::Wipe(scratch);
        store = Traits::Make();
        // One call makes both "Entry" and "command" below it. The tests rely on this pair: a key
        // with a subkey, whose default value is "e.exe".
        ScopedKey made(*store, Key(u"Entry\\command"), RegAccess::AllAccess, true);
        if (made.Status() == RegStatus::AccessDenied) GTEST_SKIP() << "no right to write below the hive root";
        ASSERT_EQ(made.Status(), RegStatus::Ok);
        ASSERT_EQ(store->SetValue(made, u"", RegValue::String(RegType::Sz, u"e.exe")), RegStatus::Ok);
    }

    void TearDown() override
    {
        if (store) {
            EXPECT_EQ(store->OpenHandleCount(), 0u) << "a key was left open";
            // The store goes before the wipe, so that the wipe does not run while the store still
            // exists.
            store.reset();
        }
        if (!scratch.empty()) Traits::Wipe(scratch);
    }

    // Places a path below this test's own scratch key, so the tests cannot meet each other's keys.
    KeyRef Key(StringView below) const { return {Hive::ClassesRoot, scratch + u"\\" + String(below)}; }

    std::unique_ptr<typename Traits::Store> store;
    String scratch;
};

TYPED_TEST_SUITE(RegKeyTest, StoreTypes, StoreTypeNames);

// The result of an open replaces the held key only on success. A caller can therefore try another
// key without losing the one it has.
TYPED_TEST(RegKeyTest, AFailedOpenKeepsTheKeyHeld)
{
    RegistryStore& s = *this->store;
    RegKey key;
    EXPECT_FALSE(key.IsOpen());
    ASSERT_EQ(RegKey::Open(s, this->Key(u"Entry\\command"), RegAccess::Read, key), RegStatus::Ok);
    const RegStatus missing = RegKey::Open(s, this->Key(u"Missing"), RegAccess::Read, key);
    EXPECT_EQ(missing, RegStatus::NotFound);
    EXPECT_EQ(missing.SystemError(), 2u) << "ERROR_FILE_NOT_FOUND";
    ASSERT_TRUE(key.IsOpen());
    RegValue value;
    ASSERT_EQ(key.Read(u"", value), RegStatus::Ok) << "still the key opened before";
    EXPECT_EQ(value, RegValue::String(RegType::Sz, u"e.exe"));

    // A key too deep to name is refused before anything is made.
    const RegStatus invalid = RegKey::Create(s, this->Key(String(300, u'k')), RegAccess::Write, key);
    // The name has 300 code units, above the 255 that a key name may have.
    EXPECT_EQ(invalid, RegStatus::InvalidName);
    EXPECT_TRUE(key.IsOpen());
    key.Close();
    EXPECT_FALSE(key.IsOpen());
}

TYPED_TEST(RegKeyTest, FailedCallsLeaveTheirOutputsAsTheyWere)
{
    RegistryStore& s = *this->store;
    RegKey readOnly;
    // The right to query values is enough to read but not to list subkeys or to write, so one
    // handle yields both kinds of refusal below.
    ASSERT_EQ(RegKey::Open(s, this->Key(u"Entry"), RegAccess::QueryValue, readOnly), RegStatus::Ok);
    RegValue value = RegValue::Dword(7);
    EXPECT_EQ(readOnly.Read(u"missing", value), RegStatus::NotFound);
    EXPECT_EQ(value, RegValue::Dword(7));
    // The entry put in beforehand shows whether the list was touched. The store's own EnumKeyNames
    // empties its list even on failure, so RegKey has to keep the caller's list away from it until
    // the call succeeds.
    std::vector<String> names{u"left over"};
    const RegStatus listed = readOnly.SubkeyNames(names);
    EXPECT_EQ(listed, RegStatus::AccessDenied) << "opened without the right to list";
    EXPECT_EQ(listed.SystemError(), 5u) << "ERROR_ACCESS_DENIED";
    EXPECT_EQ(names, std::vector<String>{u"left over"});
    const RegStatus written = readOnly.Write(u"v", RegValue::Dword(1));
    EXPECT_EQ(written, RegStatus::AccessDenied);
    EXPECT_EQ(written.SystemError(), 5u);

    // A RegKey that was never opened answers with a status like any other failure and leaves the
    // outputs alone too.
    RegKey none;
    EXPECT_EQ(none.Read(u"", value), RegStatus::InvalidHandle);
    EXPECT_EQ(none.ValueNames(names), RegStatus::InvalidHandle);
    EXPECT_EQ(value, RegValue::Dword(7));
    EXPECT_EQ(names, std::vector<String>{u"left over"});

    RegKey full;
    ASSERT_EQ(RegKey::Open(s, this->Key(u"Entry"), RegAccess::AllAccess, full), RegStatus::Ok);
    EXPECT_EQ(full.SubkeyNames(names), RegStatus::Ok);
    // On success the list is replaced, not extended: "left over" is gone.
    EXPECT_EQ(names, std::vector<String>{u"command"});
}

TYPED_TEST(RegKeyTest, WholeKeysByHiveAndPath)
{
    RegistryStore& s = *this->store;
    EXPECT_EQ(RegKey::Exists(s, this->Key(u"Entry")), RegStatus::Ok);
    EXPECT_EQ(RegKey::Exists(s, this->Key(u"Missing")), RegStatus::NotFound);
    EXPECT_EQ(RegKey::DeleteEmpty(s, this->Key(u"Entry")), RegStatus::HasSubkeys);
    // The new name is a bare name and not a path. The subkey moves along, which is why it is
    // deleted as "Wpis\\command" next, before its parent, since a key with subkeys is refused.
    EXPECT_EQ(RegKey::Rename(s, this->Key(u"Entry"), u"Wpis"), RegStatus::Ok);
    EXPECT_EQ(RegKey::Exists(s, this->Key(u"Entry")), RegStatus::NotFound);
    EXPECT_EQ(RegKey::DeleteEmpty(s, this->Key(u"Wpis\\command")), RegStatus::Ok);
    EXPECT_EQ(RegKey::DeleteEmpty(s, this->Key(u"Wpis")), RegStatus::Ok);
    EXPECT_EQ(RegKey::Exists(s, this->Key(u"Wpis")), RegStatus::NotFound);
}

}  // namespace
