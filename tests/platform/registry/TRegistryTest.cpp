// The registry accessor: one current key, the access used for every open, and the
// exact errors of reads and writes. Runs on MemoryStore everywhere and on the real
// registry under Wine; the cases that need refused rights run on MemoryStore only.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "platform/forms/Exception.h"
#include "platform/registry/StoreTraits.h"
#include "platform/registry/TRegistry.h"

namespace {

using Handle = RegistryStore::Handle;
// A constant handle to the hive itself, so it needs no open and no close. The helpers below pass
// it straight to the store and thus check results without going through TRegistry.
constexpr Handle Root = RegistryStore::HiveRoot(Hive::ClassesRoot);

// The message of the ERegistryException `action` throws; "<no error>" when it throws none.
String ErrorOf(const std::function<void()>& action)
{
    // Catches ERegistryException alone. Any other exception leaves this function and fails the
    // running test instead of being turned into text.
    try {
        action();
    } catch (const ERegistryException& error) {
        return error.Message();
    }
    // Returned instead of an empty string, so that a call that throws nothing can be told apart
    // from one that throws with an empty message.
    return u"<no error>";
}

// Fixture helpers shared by the typed suite and the MemoryStore-only one: a scratch
// key below the hive root, written and read around the accessor under test.
class AccessorFixture {
protected:
    // Must run before the other helpers, because it sets the store and the scratch path they use.
    // The create flag makes the scratch key with its missing parents, and ScopedKey gives the
    // handle back on return, so it does not count in a later handle check.
    void Prepare(RegistryStore& store, String scratch)
    {
        store_ = &store;
        scratch_ = std::move(scratch);
        ScopedKey root(store, Root, scratch_, RegAccess::AllAccess, true);
        ASSERT_EQ(root.Status(), RegStatus::Ok);
    }

    // The node path of `relative`: from the hive root, with a doubled separator.
    String Path(StringView relative) const { return u"\\" + scratch_ + u"\\\\" + String(relative); }
    // The same key in the form the store calls get here: no leading separator and single ones
    // between. With scratch "Classes" and relative "E" this gives Classes\E, where Path gives
    // \Classes\\E. An empty relative path names the scratch key itself.
    String StorePath(StringView relative) const
    {
        return relative.empty() ? scratch_ : scratch_ + u"\\" + String(relative);
    }

    // Creates the key or opens the one already there, then adds the values and leaves others in
    // place, so a key may be seeded in several calls. A failed ASSERT returns from this helper
    // only; a caller that must stop too wraps the call in ASSERT_NO_FATAL_FAILURE.
    void Seed(StringView relative, const std::vector<std::pair<String, RegValue>>& values = {})
    {
        ScopedKey key(*store_, Root, StorePath(relative), RegAccess::AllAccess, true);
        ASSERT_EQ(key.Status(), RegStatus::Ok) << StringToUtf8(relative);
        for (const auto& [name, value] : values) ASSERT_EQ(store_->SetValue(key, name, value), RegStatus::Ok);
    }

    // Opens for reading without the create flag, so asking does not make the key. A key that
    // refuses read rights would count as absent too; the tests that refuse rights and then call
    // this refuse only writing or deleting.
    bool Present(StringView relative)
    {
        ScopedKey key(*store_, Root, StorePath(relative), RegAccess::Read, false);
        return key.Status() == RegStatus::Ok;
    }

    // Gives the type and the bytes as the store holds them, so a test can compare the exact
    // encoding of a write. A missing key and a missing value both come back as nullopt.
    std::optional<RegValue> Stored(StringView relative, StringView name)
    {
        ScopedKey key(*store_, Root, StorePath(relative), RegAccess::Read, false);
        RegValue value;
        if (key.Status() != RegStatus::Ok || store_->QueryValue(key, name, value) != RegStatus::Ok) return std::nullopt;
        return value;
    }

    // Not owned: the fixture that calls Prepare keeps the store, which has to outlive every use of
    // these helpers.
    RegistryStore* store_ = nullptr;
    // Counted from the hive root, without a leading separator.
    String scratch_;
};

// Builds a fresh store and one accessor over it for each test and each store type. In the tests,
// members are reached through this-> because the base class depends on the template parameter.
template <class Traits>
class TRegistryTest : public ::testing::Test, protected AccessorFixture {
protected:
    // The order matters: wipe what an interrupted run may have left, make the store, create the
    // scratch key, and only then the accessor, which works on that store.
    void SetUp() override
    {
        // Skipping returns from here with store, registry and scratch still empty. GoogleTest
        // calls TearDown even then, which is why TearDown tests them before use.
        if (!Traits::Available()) {
            GTEST_SKIP() << "the real registry is written only in a throwaway prefix (KX_THROWAWAY_REGISTRY=1)";
        }
        scratch = u"KontekstorRegistryTest\\" + CurrentTestKeyName();
        Traits::Wipe(scratch);
        store = Traits::Make();
        Prepare(*store, scratch);
        // Starts with read access, so a test that writes through this accessor first calls
        // SetAccess and then opens a key.
        registry.emplace(*store, RegAccess::Read);
    }

    void TearDown() override
    {
        // The accessor goes first: it may still hold a current key, which would be counted as a
        // leak below, and it must not outlive the store it uses.
        registry.reset();
        if (store) {
            // EXPECT rather than ASSERT, so that a leaked handle is reported and the store and
            // scratch key are still cleaned up.
            EXPECT_EQ(store->OpenHandleCount(), 0u) << "the accessor left a handle open";
            store.reset();
        }
        // Scratch is empty only when SetUp skipped; nothing was created then, and the registry is
        // left untouched.
        if (!scratch.empty()) Traits::Wipe(scratch);
    }

    // Declared before the accessor, so that by the language's reverse order of destruction it also
    // goes after it.
    std::unique_ptr<typename Traits::Store> store;
    std::optional<TRegistry> registry;
    String scratch;
};

// Runs every TYPED_TEST below once per type in StoreTypes, with the traits' Name in the test name
// in place of an index.
TYPED_TEST_SUITE(TRegistryTest, StoreTypes, StoreTypeNames);

TYPED_TEST(TRegistryTest, OpenKeyReplacesTheCurrentKeyOnlyOnSuccess)
{
    // Both keys hold a value of the same name, so the number read tells which key is current: 1
    // for A, 2 for B.
    ASSERT_NO_FATAL_FAILURE(this->Seed(u"A", {{u"n", RegValue::Dword(1)}}));
    ASSERT_NO_FATAL_FAILURE(this->Seed(u"B", {{u"n", RegValue::Dword(2)}}));
    TRegistry& reg = *this->registry;
    EXPECT_FALSE(reg.HasCurrentKey());

    ASSERT_TRUE(reg.OpenKey(this->Path(u"A"), false));
    EXPECT_TRUE(reg.HasCurrentKey());
    EXPECT_EQ(reg.ReadInteger(u"n"), 1);
    EXPECT_FALSE(reg.OpenKey(this->Path(u"Missing"), false));
    EXPECT_FALSE(this->Present(u"Missing")) << "opening without the create flag creates nothing";
    EXPECT_EQ(reg.ReadInteger(u"n"), 1) << "a failed open keeps the current key";
    ASSERT_TRUE(reg.OpenKey(this->Path(u"B"), false));
    EXPECT_EQ(reg.ReadInteger(u"n"), 2);
    // Two opens have succeeded by now, so a count of 2 would mean that A's handle was lost when B
    // took its place.
    EXPECT_EQ(this->store->OpenHandleCount(), 1u) << "the key it replaced was closed";
}

TYPED_TEST(TRegistryTest, OpenKeyWithCreateMakesEveryMissingKey)
{
    TRegistry& reg = *this->registry;
    // Access takes effect at the next open, so it is set before OpenKey.
    reg.SetAccess(RegAccess::Write);
    ASSERT_TRUE(reg.OpenKey(this->Path(u"Entry\\shell\\Sub"), true));
    reg.WriteString(u"icon", u"a.ico");
    EXPECT_TRUE(this->Present(u"Entry"));
    EXPECT_EQ(this->Stored(u"Entry\\shell\\Sub", u"icon"), RegValue::String(RegType::Sz, u"a.ico"));
    // Opening again with the create flag must not reset the key: the icon written before is read
    // back from the store on the next line.
    ASSERT_TRUE(reg.OpenKey(this->Path(u"Entry\\shell\\Sub"), true)) << "an existing key is opened";
    EXPECT_EQ(this->Stored(u"Entry\\shell\\Sub", u"icon"), RegValue::String(RegType::Sz, u"a.ico"));
}

TYPED_TEST(TRegistryTest, PathsWithoutLeadingSeparatorAreRelativeToTheCurrentKey)
{
    // The default values differ, "entry" and "cmd.exe", so reading the value with the empty name
    // shows which of the two keys a path led to.
    ASSERT_NO_FATAL_FAILURE(this->Seed(u"Entry", {{u"", RegValue::String(RegType::Sz, u"entry")}}));
    ASSERT_NO_FATAL_FAILURE(this->Seed(u"Entry\\command", {{u"", RegValue::String(RegType::Sz, u"cmd.exe")}}));
    TRegistry& reg = *this->registry;

    // No current key: from the root.
    ASSERT_TRUE(reg.OpenKey(this->scratch + u"\\Entry", false));
    EXPECT_EQ(reg.ReadString(u""), u"entry");
    ASSERT_TRUE(reg.OpenKey(u"command", false));
    EXPECT_EQ(reg.ReadString(u""), u"cmd.exe");
    // The path now resolves below Entry\command, where no such key exists. The failed open leaves
    // command current, and KeyExists with a leading separator still finds Entry from the root.
    EXPECT_FALSE(reg.OpenKey(this->scratch + u"\\Entry", false)) << "relative to the current key now";
    EXPECT_TRUE(reg.KeyExists(u"\\" + this->scratch + u"\\Entry"));
    ASSERT_TRUE(reg.OpenKey(u"\\" + this->scratch + u"\\Entry", false)) << "a leading separator starts at the root";
    EXPECT_EQ(reg.ReadString(u""), u"entry");
}

TYPED_TEST(TRegistryTest, NodePathAndAddPathNameTheSameKey)
{
    TRegistry& reg = *this->registry;
    // The key is created and written through one spelling and read through the other. Had the
    // doubled separator named a different key, the second open, which has no create flag, would
    // fail.
    reg.SetAccess(RegAccess::Write);
    ASSERT_TRUE(reg.OpenKey(u"\\" + this->scratch + u"\\test", true));  // as Add forms it
    reg.WriteString(u"icon", u"x.ico");
    // Write access does not include reading values, so the key has to be opened again for reading
    // before the icon can be checked.
    reg.SetAccess(RegAccess::Read);
    ASSERT_TRUE(reg.OpenKey(u"\\" + this->scratch + u"\\\\test", false));  // as the tree stores it
    EXPECT_EQ(reg.ReadString(u"icon"), u"x.ico");
}

TYPED_TEST(TRegistryTest, OpenKeyReadOnlyLeavesAccessAtKeyRead)
{
    ASSERT_NO_FATAL_FAILURE(this->Seed(u"A", {{u"n", RegValue::Dword(5)}}));
    TRegistry& reg = *this->registry;
    // Starts from Write so that both outcomes show: the failed call must leave Write in place, the
    // successful one must replace it by Read.
    reg.SetAccess(RegAccess::Write);
    ASSERT_TRUE(reg.OpenKey(this->Path(u"A"), false));

    EXPECT_FALSE(reg.OpenKeyReadOnly(this->Path(u"Missing")));
    EXPECT_EQ(reg.Access(), RegAccess::Write) << "a failed call changes nothing";
    EXPECT_TRUE(reg.HasCurrentKey());

    // Opens A by a lower-case name as well, since key names are matched without regard to case.
    ASSERT_TRUE(reg.OpenKeyReadOnly(this->Path(u"a")));
    EXPECT_EQ(reg.Access(), RegAccess::Read);
    EXPECT_EQ(reg.ReadInteger(u"n"), 5);
    EXPECT_THROW(reg.WriteInteger(u"n", 6), ERegistryException) << "opened for reading only";
}

TYPED_TEST(TRegistryTest, KeyExistsLeavesTheCurrentKeyAlone)
{
    ASSERT_NO_FATAL_FAILURE(this->Seed(u"A\\Sub", {}));
    ASSERT_NO_FATAL_FAILURE(this->Seed(u"B", {{u"n", RegValue::Dword(2)}}));
    TRegistry& reg = *this->registry;
    ASSERT_TRUE(reg.OpenKey(this->Path(u"B"), false));
    EXPECT_TRUE(reg.KeyExists(this->Path(u"A")));
    // Differs from the seeded A\Sub both in case and by a doubled separator; neither may matter.
    EXPECT_TRUE(reg.KeyExists(this->Path(u"a\\\\SUB")));
    EXPECT_FALSE(reg.KeyExists(this->Path(u"C")));
    EXPECT_FALSE(reg.KeyExists(u"Sub")) << "relative to B, which has no Sub";
    EXPECT_EQ(reg.ReadInteger(u"n"), 2);
    EXPECT_EQ(reg.Access(), RegAccess::Read);
    // The one handle is B's own; the checks above must have closed whatever they opened.
    EXPECT_EQ(this->store->OpenHandleCount(), 1u);
    reg.CloseKey();
    EXPECT_TRUE(reg.KeyExists(this->scratch + u"\\A\\Sub")) << "from the root without a current key";
}

TYPED_TEST(TRegistryTest, ValueExistsIgnoresCaseAndNeedsACurrentKey)
{
    ASSERT_NO_FATAL_FAILURE(
        this->Seed(u"E", {{u"Extended", RegValue::Dword(0)}, {u"", RegValue::String(RegType::Sz, u"")}}));
    TRegistry& reg = *this->registry;
    // Without a current key the answer is false, not an exception, even though the value is in the
    // store.
    EXPECT_FALSE(reg.ValueExists(u"Extended"));
    ASSERT_TRUE(reg.OpenKey(this->Path(u"E"), false));
    EXPECT_TRUE(reg.ValueExists(u"extended"));
    // The empty name is the key's default value. It exists here although its text is empty:
    // existence does not depend on the data.
    EXPECT_TRUE(reg.ValueExists(u""));
    EXPECT_FALSE(reg.ValueExists(u"separatorbefore"));
}

// The label is also the name the value is stored under, so it appears in the expected error
// message.
struct ReadStringCase {
    const char* what;
    RegValue value;
    String expected;  // the text, or the error message
};

TYPED_TEST(TRegistryTest, ReadStringReadsTextValuesOnly)
{
    // Text is little-endian UTF-16 and ends at the first null character or at the end of the data.
    // A leftover odd byte is dropped if it is zero or comes after the terminator: a,0,0 reads as
    // "a". Otherwise it is half a character and an error, as in a,0,b. Types other than Sz and
    // ExpandSz are refused even when their bytes would read as text.
    const ReadStringCase cases[] = {
        {"sz", RegValue::String(RegType::Sz, u"top"), u"top"},
        {"expand sz stays unexpanded", RegValue::String(RegType::ExpandSz, u"%SystemRoot%\\a.dll,2"),
         u"%SystemRoot%\\a.dll,2"},
        {"polish", RegValue::String(RegType::Sz, u"Zażółć gęślą jaźń"), u"Zażółć gęślą jaźń"},
        {"empty", RegValue::String(RegType::Sz, u""), u""},
        {"no data", Raw(RegType::Sz, {}), u""},
        {"no terminator", Raw(RegType::Sz, {'a', 0, 'b', 0}), u"ab"},
        {"stops at the first null", Raw(RegType::Sz, {'a', 0, 0, 0, 'b', 0, 0, 0}), u"a"},
        {"odd length, half a terminator", Raw(RegType::Sz, {'a', 0, 0}), u"a"},
        {"odd length after the terminator", Raw(RegType::ExpandSz, {'a', 0, 0, 0, 'z'}), u"a"},
        {"one zero byte", Raw(RegType::Sz, {0}), u""},
        {"odd length, half a character", Raw(RegType::Sz, {'a', 0, 'b'}), u"Invalid data type for 'odd length, half a character'"},
        {"one byte", Raw(RegType::ExpandSz, {'x'}), u"Invalid data type for 'one byte'"},
        {"dword", RegValue::Dword(1), u"Invalid data type for 'dword'"},
        {"binary", Raw(RegType::Binary, {'a', 0, 0, 0}), u"Invalid data type for 'binary'"},
        {"empty binary", Raw(RegType::Binary, {}), u"Invalid data type for 'empty binary'"},
        {"multi sz", Raw(RegType::MultiSz, {'a', 0, 0, 0, 0, 0}), u"Invalid data type for 'multi sz'"},
    };
    std::vector<std::pair<String, RegValue>> values;
    for (const ReadStringCase& c : cases) values.emplace_back(Utf8ToString(c.what), c.value);
    ASSERT_NO_FATAL_FAILURE(this->Seed(u"Values", values));

    TRegistry& reg = *this->registry;
    ASSERT_TRUE(reg.OpenKey(this->Path(u"Values"), false));
    for (const ReadStringCase& c : cases) {
        SCOPED_TRACE(c.what);
        String text;
        const String error = ErrorOf([&] { text = reg.ReadString(Utf8ToString(c.what)); });
        // One comparison covers both kinds of case: the text when nothing was thrown, else the
        // message. An unexpected error therefore shows up as a wrong text.
        EXPECT_EQ(error == u"<no error>" ? text : error, c.expected);
    }
    EXPECT_EQ(reg.ReadString(u"missing"), u"") << "a missing value reads as empty text";
    reg.CloseKey();
    EXPECT_EQ(reg.ReadString(u"sz"), u"") << "so does any value without a current key";
}

// The expected number is compared only when error is null; rows with an error carry 0 as a filler.
struct ReadIntegerCase {
    const char* what;
    std::optional<RegValue> value;  // none: the value does not exist
    std::int32_t expected;
    const char16_t* error;  // null: no error
};

TYPED_TEST(TRegistryTest, ReadIntegerReadsFourByteDwordsOnly)
{
    // Two messages are told apart. A type other than Dword gives "Invalid data type", even for
    // four bytes of binary. A Dword whose size is not 4 gives "Failed to get data", the same as a
    // missing value. The bits are taken as signed, so 0xFFFFFFFF reads as -1.
    const ReadIntegerCase cases[] = {
        {"CommandFlags", RegValue::Dword(32), 32, nullptr},
        {"big", RegValue::Dword(0x7FFFFFFF), 0x7FFFFFFF, nullptr},
        {"all bits", RegValue::Dword(0xFFFFFFFFu), -1, nullptr},
        {"missing", std::nullopt, 0, u"Failed to get data for 'missing'"},
        {"sz", RegValue::String(RegType::Sz, u"64"), 0, u"Invalid data type for 'sz'"},
        {"binary of four", Raw(RegType::Binary, {32, 0, 0, 0}), 0, u"Invalid data type for 'binary of four'"},
        {"qword", Raw(RegType::Qword, {32, 0, 0, 0, 0, 0, 0, 0}), 0, u"Invalid data type for 'qword'"},
        {"short dword", Raw(RegType::Dword, {32, 0, 0}), 0, u"Failed to get data for 'short dword'"},
        {"long dword", Raw(RegType::Dword, {32, 0, 0, 0, 0}), 0, u"Failed to get data for 'long dword'"},
        {"empty dword", Raw(RegType::Dword, {}), 0, u"Failed to get data for 'empty dword'"},
    };
    std::vector<std::pair<String, RegValue>> values;
    for (const ReadIntegerCase& c : cases) {
        // Rows without a value are left out of the seed, so that reading them meets a value that
        // really is missing.
        if (c.value) values.emplace_back(Utf8ToString(c.what), *c.value);
    }
    ASSERT_NO_FATAL_FAILURE(this->Seed(u"Values", values));

    TRegistry& reg = *this->registry;
    // Read before any key is opened. Where ReadString gives empty text without a current key,
    // ReadInteger throws, since no number could stand for "nothing there".
    EXPECT_EQ(ErrorOf([&] { reg.ReadInteger(u"CommandFlags"); }), u"Failed to get data for 'CommandFlags'")
        << "no current key";
    ASSERT_TRUE(reg.OpenKey(this->Path(u"Values"), false));
    for (const ReadIntegerCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::int32_t number = 0;
        const String error = ErrorOf([&] { number = reg.ReadInteger(Utf8ToString(c.what)); });
        if (c.error) {
            EXPECT_EQ(error, c.error);
        } else {
            EXPECT_EQ(error, u"<no error>");
            EXPECT_EQ(number, c.expected);
        }
    }
}

TYPED_TEST(TRegistryTest, WritesStoreSzWithTerminatorAndDword)
{
    ASSERT_NO_FATAL_FAILURE(this->Seed(u"E", {{u"position", RegValue::Dword(3)}}));
    TRegistry& reg = *this->registry;
    reg.SetAccess(RegAccess::Write);
    ASSERT_TRUE(reg.OpenKey(this->Path(u"E"), false));
    reg.WriteString(u"icon", u"shell32.dll,3");
    // Empty text is still written with its terminator, so the store must hold two zero bytes and
    // not an empty value.
    reg.WriteString(u"separatorbefore", u"");
    reg.WriteString(u"", u"notepad.exe \"%1\"");
    reg.WriteString(u"Position", u"top");  // replaces the DWORD, whatever the case of its name
    reg.WriteInteger(u"CommandFlags", 64);
    reg.WriteInteger(u"negative", -2);

    EXPECT_EQ(this->Stored(u"E", u"icon"), RegValue::String(RegType::Sz, u"shell32.dll,3"));
    EXPECT_EQ(this->Stored(u"E", u"separatorbefore"), Raw(RegType::Sz, {0, 0}));
    EXPECT_EQ(this->Stored(u"E", u""), RegValue::String(RegType::Sz, u"notepad.exe \"%1\""));
    // Three characters and the terminator at two bytes each make 8 bytes. The lower-case lookup
    // shows that the old DWORD was replaced and not joined by a second value.
    EXPECT_EQ(this->Stored(u"E", u"position"), Raw(RegType::Sz, {'t', 0, 'o', 0, 'p', 0, 0, 0}));
    EXPECT_EQ(this->Stored(u"E", u"CommandFlags"), Raw(RegType::Dword, {64, 0, 0, 0}));
    // -2 is 0xFFFFFFFE in two's complement, stored with the lowest byte first: FE FF FF FF.
    EXPECT_EQ(this->Stored(u"E", u"negative"), Raw(RegType::Dword, {0xFE, 0xFF, 0xFF, 0xFF}));
}

TYPED_TEST(TRegistryTest, WritesFailWithoutAWritableCurrentKey)
{
    ASSERT_NO_FATAL_FAILURE(this->Seed(u"E", {}));
    TRegistry& reg = *this->registry;
    // No key, a key opened for reading and a closed key all end in the same message, so the text
    // does not tell a caller which of them it met.
    EXPECT_EQ(ErrorOf([&] { reg.WriteString(u"icon", u"a"); }), u"Failed to set data for 'icon'");
    EXPECT_EQ(ErrorOf([&] { reg.WriteInteger(u"CommandFlags", 32); }), u"Failed to set data for 'CommandFlags'");

    ASSERT_TRUE(reg.OpenKey(this->Path(u"E"), false));  // with KEY_READ
    // The Polish letters check that the name reaches the message unchanged; the empty name on the
    // next line appears as a pair of quotes with nothing between.
    EXPECT_EQ(ErrorOf([&] { reg.WriteString(u"Ikona ąę", u"a"); }), u"Failed to set data for 'Ikona ąę'");
    EXPECT_EQ(ErrorOf([&] { reg.WriteInteger(u"", 1); }), u"Failed to set data for ''");
    EXPECT_EQ(this->Stored(u"E", u"Ikona ąę"), std::nullopt);

    reg.SetAccess(RegAccess::Write);
    ASSERT_TRUE(reg.OpenKey(this->Path(u"E"), false));
    reg.CloseKey();
    EXPECT_FALSE(reg.HasCurrentKey());
    EXPECT_EQ(ErrorOf([&] { reg.WriteString(u"icon", u"a"); }), u"Failed to set data for 'icon'");
}

TYPED_TEST(TRegistryTest, DeleteValueReportsByItsResult)
{
    ASSERT_NO_FATAL_FAILURE(this->Seed(u"E", {{u"Extended", RegValue::String(RegType::Sz, u"")}}));
    TRegistry& reg = *this->registry;
    // Failure is told by the result and not by an exception, unlike the write methods.
    EXPECT_FALSE(reg.DeleteValue(u"Extended")) << "no current key";
    reg.SetAccess(RegAccess::Write);
    ASSERT_TRUE(reg.OpenKey(this->Path(u"E"), false));
    EXPECT_TRUE(reg.DeleteValue(u"extended"));
    // The second delete finds nothing, and a missing value counts as failure.
    EXPECT_FALSE(reg.DeleteValue(u"extended"));
    EXPECT_EQ(this->Stored(u"E", u"Extended"), std::nullopt);
}

struct DeleteKeyCase {
    const char* what;
    std::uint32_t access;
    bool result;
    std::vector<String> remaining;  // keys below the scratch root afterwards
};

TYPED_TEST(TRegistryTest, DeleteKeyDeletesWhatTheAccessLetsItList)
{
    // A key with subkeys can go only after they have gone, and finding them needs the right to
    // list. KEY_WRITE lacks that right, so the delete fails with the whole tree in place. Deleting
    // itself asks nothing of the accessor's access, which is why KEY_READ is enough.
    const DeleteKeyCase cases[] = {
        {"all access", RegAccess::AllAccess, true, {}},
        {"KEY_READ lists, and deleting needs no handle right", RegAccess::Read, true, {}},
        {"KEY_WRITE cannot list", RegAccess::Write, false,
         {u"Entry", u"Entry\\command", u"Entry\\shell", u"Entry\\shell\\Sub", u"Entry\\shell\\Sub\\command"}},
    };
    for (const DeleteKeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Seeded anew for each case, because the cases that succeed remove the whole tree.
        ASSERT_NO_FATAL_FAILURE(this->Seed(u"Entry\\command"));
        ASSERT_NO_FATAL_FAILURE(this->Seed(u"Entry\\shell\\Sub\\command"));
        TRegistry reg(*this->store, c.access);
        EXPECT_EQ(reg.DeleteKey(this->Path(u"Entry")), c.result);
        // Goes through the full tree and not just the remaining keys, so a key that should have
        // been deleted is noticed too.
        for (const String path : {u"Entry", u"Entry\\command", u"Entry\\shell", u"Entry\\shell\\Sub",
                                  u"Entry\\shell\\Sub\\command"}) {
            const bool expected =
                std::find(c.remaining.begin(), c.remaining.end(), path) != c.remaining.end();
            EXPECT_EQ(this->Present(path), expected) << StringToUtf8(path);
        }
        EXPECT_FALSE(reg.HasCurrentKey());
        // Removes what the KEY_WRITE case leaves behind. The result is ignored because after the
        // other cases there is nothing left to delete.
        TRegistry cleaner(*this->store, RegAccess::AllAccess);
        cleaner.DeleteKey(this->Path(u"Entry"));
    }
}

TYPED_TEST(TRegistryTest, DeleteKeyUnderWriteRemovesAKeyWithoutSubkeys)
{
    ASSERT_NO_FATAL_FAILURE(this->Seed(u"Entry\\command"));
    TRegistry& reg = *this->registry;
    reg.SetAccess(RegAccess::Write);
    // Bottom up: once command is gone, Entry has no subkeys either, and not being able to list no
    // longer matters. The access is the same one that fails on a full tree in the test above.
    EXPECT_TRUE(reg.DeleteKey(this->Path(u"Entry\\command")));
    EXPECT_TRUE(reg.DeleteKey(this->Path(u"Entry")));
    EXPECT_FALSE(this->Present(u"Entry"));
    EXPECT_FALSE(reg.DeleteKey(this->Path(u"Entry"))) << "a missing key";
}

TYPED_TEST(TRegistryTest, DeleteKeyTakesRelativePathsFromTheCurrentKey)
{
    ASSERT_NO_FATAL_FAILURE(this->Seed(u"Entry\\command\\deeper"));
    // Seeding Entry a second time only adds the icon; the command subkeys stay.
    ASSERT_NO_FATAL_FAILURE(this->Seed(u"Entry", {{u"icon", RegValue::String(RegType::Sz, u"i")}}));
    TRegistry& reg = *this->registry;
    reg.SetAccess(RegAccess::AllAccess);
    ASSERT_TRUE(reg.OpenKey(this->Path(u"Entry"), false));
    EXPECT_TRUE(reg.DeleteKey(u"command"));
    EXPECT_FALSE(this->Present(u"Entry\\command"));
    EXPECT_EQ(reg.ReadString(u"icon"), u"i") << "the current key stays open";
}

TYPED_TEST(TRegistryTest, GetKeyNamesListsSubkeysInRegistryOrder)
{
    for (const String name : {u"b", u"C", u"a", u"B2"}) ASSERT_NO_FATAL_FAILURE(this->Seed(u"Root\\" + name));
    TRegistry& reg = *this->registry;
    TStringList list;
    list.Add(u"stale");
    reg.GetKeyNames(list);
    EXPECT_EQ(list.Count(), 0) << "no current key: an emptied list";

    ASSERT_TRUE(reg.OpenKeyReadOnly(this->Path(u"Root")));
    list.Add(u"stale");
    reg.GetKeyNames(list);
    // Names compare without regard to case and a prefix comes first, hence b before B2. A
    // comparison by character code would put B2 and C ahead of a. The stale entry must be gone as
    // well.
    EXPECT_EQ(list.Items(), (std::vector<String>{u"a", u"b", u"B2", u"C"}));

    reg.SetAccess(RegAccess::Write);
    ASSERT_TRUE(reg.OpenKey(this->Path(u"Root"), false));
    reg.GetKeyNames(list);
    EXPECT_EQ(list.Count(), 0) << "KEY_WRITE cannot list";
}

TYPED_TEST(TRegistryTest, ValueNamesTypesAndSizes)
{
    this->Seed(u"E", {{u"", RegValue::String(RegType::Sz, u"run")},
                      {u"icon", RegValue::String(RegType::ExpandSz, u"%x%")},
                      {u"CommandFlags", RegValue::Dword(96)},
                      {u"blob", Raw(RegType::Binary, {1, 2, 3})},
                      {u"many", Raw(RegType::MultiSz, {0, 0})}});
    TRegistry& reg = *this->registry;
    TStringList list;
    list.Add(u"stale");
    reg.GetValueNames(list);
    EXPECT_EQ(list.Count(), 0) << "no current key: an emptied list";
    EXPECT_EQ(reg.GetDataType(u"icon"), TRegDataType::rdUnknown);
    EXPECT_EQ(reg.GetDataSize(u"icon"), -1);

    ASSERT_TRUE(reg.OpenKeyReadOnly(this->Path(u"E")));
    reg.GetValueNames(list);
    std::vector<String> names = list.Items();
    // The order of value names is not part of what is tested, so they are sorted before comparing.
    // The empty name sorts first.
    std::sort(names.begin(), names.end(),
              [](const String& a, const String& b) { return CompareRegistryNames(a, b) < 0; });
    EXPECT_EQ(names, (std::vector<String>{u"", u"blob", u"CommandFlags", u"icon", u"many"}));

    // Sizes count stored bytes with the terminator: "run" and "%x%" are each (3 + 1) * 2 = 8. A
    // multi-string has no type of its own here and gives rdUnknown, just as a missing value does;
    // only the size, 2 against -1, tells the two apart.
    const struct {
        const char* name;
        TRegDataType type;
        int size;
    } cases[] = {
        {"", TRegDataType::rdString, 8},          {"ICON", TRegDataType::rdExpandString, 8},
        {"CommandFlags", TRegDataType::rdInteger, 4}, {"blob", TRegDataType::rdBinary, 3},
        {"many", TRegDataType::rdUnknown, 2},      {"missing", TRegDataType::rdUnknown, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reg.GetDataType(Utf8ToString(c.name)), c.type);
        EXPECT_EQ(reg.GetDataSize(Utf8ToString(c.name)), c.size);
    }
}

TYPED_TEST(TRegistryTest, WriteExpandStringAndCreateKey)
{
    this->Seed(u"E", {{u"icon", RegValue::String(RegType::Sz, u"a.ico")}});
    TRegistry& reg = *this->registry;
    reg.SetAccess(RegAccess::Write);
    ASSERT_TRUE(reg.OpenKey(this->Path(u"E"), false));
    // Writing replaces the type along with the data: the Sz value becomes ExpandSz, found under a
    // name that differs in case. The variable is stored unexpanded.
    reg.WriteExpandString(u"Icon", u"%SystemRoot%\\b.ico");
    EXPECT_EQ(this->Stored(u"E", u"icon"), RegValue::String(RegType::ExpandSz, u"%SystemRoot%\\b.ico"));

    // Makes the missing parent shell too, and reports failure by an exception instead of a result.
    reg.CreateKey(this->Path(u"E\\shell\\Sub"));
    EXPECT_TRUE(this->Present(u"E\\shell\\Sub"));
    EXPECT_EQ(reg.ReadString(u"icon"), u"") << "KEY_WRITE cannot read; the current key is still E";
    // Landing in E and not in Sub shows that CreateKey left the current key alone.
    reg.WriteString(u"x", u"y");
    EXPECT_EQ(this->Stored(u"E", u"x"), RegValue::String(RegType::Sz, u"y"));
    EXPECT_EQ(this->store->OpenHandleCount(), 1u) << "the created key was closed again";

    reg.CloseKey();
    EXPECT_EQ(ErrorOf([&] { reg.WriteExpandString(u"icon", u"a"); }), u"Failed to set data for 'icon'");
    // A registry key name holds at most 255 characters, so 300 make the creation fail on any
    // store. The message repeats the path as it was passed, doubled separator included.
    const String tooLong = this->Path(u"E\\") + String(300, u'k');
    EXPECT_EQ(ErrorOf([&] { reg.CreateKey(tooLong); }), u"Failed to create key " + tooLong);
}

TYPED_TEST(TRegistryTest, CloseKeyAndRootKey)
{
    ASSERT_NO_FATAL_FAILURE(this->Seed(u"E"));
    TRegistry& reg = *this->registry;
    EXPECT_EQ(reg.RootKey(), Hive::ClassesRoot);
    ASSERT_TRUE(reg.OpenKey(this->Path(u"E"), false));
    reg.CloseKey();
    EXPECT_FALSE(reg.HasCurrentKey());
    reg.CloseKey();  // twice is harmless
    ASSERT_TRUE(reg.OpenKey(this->Path(u"E"), false));
    // The hive is the same as before, yet the current key is closed: setting the root does so
    // whether or not it changes.
    reg.SetRootKey(Hive::ClassesRoot);
    EXPECT_FALSE(reg.HasCurrentKey()) << "changing the root closes the current key";
    EXPECT_EQ(this->store->OpenHandleCount(), 0u);
}

// ---------------------------------------------------------------- refused rights

class TRegistryRightsTest : public ::testing::Test, protected AccessorFixture {
protected:
    // A short fixed scratch name is enough, as each test has a MemoryStore of its own. DenyAccess
    // takes store paths, so the tests spell this name out, as in Classes\E.
    void SetUp() override { Prepare(store, u"Classes"); }
    // Accessors are locals of the test bodies and are destroyed before this runs, so no handle may
    // be left.
    void TearDown() override { EXPECT_EQ(store.OpenHandleCount(), 0u); }
    MemoryStore store;
};

// Access is compared after a failed open as well; it must then still be the AllAccess the accessor
// started with.
struct ReadOnlyCase {
    const char* what;
    std::uint32_t denied;
    bool opens;
    std::uint32_t access;  // Access afterwards
};

TEST_F(TRegistryRightsTest, OpenKeyReadOnlySettlesForLesserReadRights)
{
    // The value query right is the one that cannot be given up. Without Notify the rest of
    // KEY_READ is kept; without listing the result is QueryValue alone, although Notify was not
    // refused. The access reported afterwards is the one that was granted.
    const ReadOnlyCase cases[] = {
        {"nothing refused", 0, true, RegAccess::Read},
        {"no notify", RegAccess::Notify, true, RegAccess::Read & ~RegAccess::Notify},
        {"no listing", RegAccess::EnumerateSubKeys, true, RegAccess::QueryValue},
        {"no query", RegAccess::QueryValue, false, RegAccess::AllAccess},
    };
    ASSERT_NO_FATAL_FAILURE(Seed(u"E", {{u"n", RegValue::Dword(9)}}));
    for (const ReadOnlyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one store, so the refusal of the previous case has to be lifted first.
        store.ClearDeniedAccess();
        if (c.denied) store.DenyAccess({Hive::ClassesRoot, u"Classes\\E"}, c.denied);
        TRegistry reg(store, RegAccess::AllAccess);
        EXPECT_EQ(reg.OpenKeyReadOnly(Path(u"E")), c.opens);
        EXPECT_EQ(reg.Access(), c.access);
        EXPECT_EQ(reg.HasCurrentKey(), c.opens);
        if (c.opens) {
            EXPECT_EQ(reg.ReadInteger(u"n"), 9);
        }
        EXPECT_EQ(reg.KeyExists(Path(u"E")), c.opens) << "KeyExists asks for the same read rights";
    }
}

TEST_F(TRegistryRightsTest, WithoutAdministratorRightsWritesFailAtTheFirstValue)
{
    ASSERT_NO_FATAL_FAILURE(Seed(u"Directory\\Background\\shell\\cmd\\command"));
    // Comes after the seeding, which needs these rights itself. Refused at the hive root, given by
    // the empty path, they are missing for the keys below it too.
    store.DenyAccess({Hive::ClassesRoot, u""}, RegAccess::SetValue | RegAccess::CreateSubKey | RegAccess::Delete);
    TRegistry reg(store, RegAccess::Write);

    // The first path exists but cannot be opened for writing; the second does not exist and cannot
    // be created. With no current key after either, the first write is where a caller meets an
    // exception.
    EXPECT_FALSE(reg.OpenKey(Path(u"Directory\\Background\\shell\\\\cmd"), true));
    EXPECT_FALSE(reg.OpenKey(Path(u"Directory\\Background\\shell\\test"), true));
    EXPECT_FALSE(reg.HasCurrentKey());
    EXPECT_EQ(ErrorOf([&] { reg.WriteString(u"icon", u"a.ico"); }), u"Failed to set data for 'icon'");
    EXPECT_FALSE(reg.DeleteValue(u"icon"));
    EXPECT_FALSE(reg.DeleteKey(Path(u"Directory\\Background\\shell\\cmd\\command")));
    EXPECT_TRUE(Present(u"Directory\\Background\\shell\\cmd\\command"));
    EXPECT_FALSE(Present(u"Directory\\Background\\shell\\test"));
    EXPECT_TRUE(reg.KeyExists(Path(u"Directory\\Background\\shell\\cmd"))) << "reading is still allowed";
}

TEST_F(TRegistryRightsTest, WriteFailsWhenTheStoreRefusesTheValue)
{
    ASSERT_NO_FATAL_FAILURE(Seed(u"E"));
    TRegistry reg(store, RegAccess::Write);
    ASSERT_TRUE(reg.OpenKey(Path(u"E"), false));
    reg.WriteString(u"ok", u"1");
    // Deletes through the store while the accessor still has the key open. The handle stays with
    // the accessor, but later calls on it fail and are reported as ordinary read and write errors.
    ASSERT_EQ(store.DeleteKey(Root, u"Classes\\E"), RegStatus::Ok);  // deleted under the accessor's feet
    EXPECT_EQ(ErrorOf([&] { reg.WriteString(u"icon", u"a"); }), u"Failed to set data for 'icon'");
    EXPECT_EQ(ErrorOf([&] { reg.WriteInteger(u"CommandFlags", 32); }), u"Failed to set data for 'CommandFlags'");
    EXPECT_EQ(ErrorOf([&] { reg.ReadInteger(u"ok"); }), u"Failed to get data for 'ok'");
    EXPECT_EQ(reg.ReadString(u"ok"), u"");
}

TEST_F(TRegistryRightsTest, DeleteKeyStopsWhereASubkeyCannotBeDeleted)
{
    ASSERT_NO_FATAL_FAILURE(Seed(u"Entry\\a"));
    ASSERT_NO_FATAL_FAILURE(Seed(u"Entry\\b\\c"));
    // Only the deepest key refuses to go, so the delete has already started when it meets the
    // refusal.
    store.DenyAccess({Hive::ClassesRoot, u"Classes\\Entry\\b\\c"}, RegAccess::Delete);
    TRegistry reg(store, RegAccess::AllAccess);
    EXPECT_FALSE(reg.DeleteKey(Path(u"Entry")));
    // Subkeys are deleted one after another and a is reached before b. Nothing is rolled back, so
    // a failed DeleteKey can leave a tree partly deleted.
    EXPECT_FALSE(Present(u"Entry\\a"));
    EXPECT_TRUE(Present(u"Entry\\b\\c"));
}

TEST(TRegistryRootKeyTest, PathsStartAtTheRootOfTheChosenHive)
{
    MemoryStore store;
    {
        // The inner block closes this handle before the accessor starts, so that the count at the
        // end is about the accessor only.
        ScopedKey user(store, KeyRef{Hive::CurrentUser, u"Software\\Kontekstor"}, RegAccess::AllAccess, true);
        ASSERT_EQ(user.Status(), RegStatus::Ok);
        ASSERT_EQ(store.SetValue(user, u"v", RegValue::String(RegType::Sz, u"user")), RegStatus::Ok);
    }
    TRegistry reg(store, RegAccess::Read);
    EXPECT_FALSE(reg.KeyExists(u"\\Software\\Kontekstor")) << "not below HKEY_CLASSES_ROOT";
    // The create flag makes Software below HKEY_CLASSES_ROOT, so the same name now exists in both
    // hives and only the chosen root tells them apart.
    ASSERT_TRUE(reg.OpenKey(u"\\Software", true));  // a current key, which changing the root closes
    reg.SetRootKey(Hive::CurrentUser);
    EXPECT_EQ(reg.RootKey(), Hive::CurrentUser);
    EXPECT_FALSE(reg.HasCurrentKey());
    // Absolute, and relative with no current key: both from the root of the hive chosen.
    for (const String path : {u"\\Software\\\\Kontekstor", u"Software\\Kontekstor"}) {
        SCOPED_TRACE(StringToUtf8(path));
        ASSERT_TRUE(reg.OpenKey(path, false));
        EXPECT_EQ(reg.ReadString(u"v"), u"user");
        // Needed for the second path: it is relative and would otherwise be looked up below the
        // key the first one opened.
        reg.CloseKey();
    }
    EXPECT_EQ(store.OpenHandleCount(), 0u);
}

TEST(ScopedRegistryStoreTest, InstallsTheStoreForNewAccessorsAndRestoresThePrevious)
{
    // Kept from before any override, to compare with once both scopes have ended.
    RegistryStore& platform = DefaultRegistryStore();
    // Both stores are declared outside the scopes that install them, so they outlive the overrides
    // and can be examined afterwards.
    MemoryStore outer;
    MemoryStore inner;
    {
        ScopedRegistryStore useOuter(outer);
        EXPECT_EQ(&DefaultRegistryStore(), &outer);
        {
            ScopedRegistryStore useInner(inner);
            // Built without a store, so it takes the default in force at this moment, the inner
            // one. Declared after the override, it is also destroyed before the override ends.
            TRegistry reg(RegAccess::AllAccess);
            ASSERT_TRUE(reg.OpenKey(u"\\Made\\Here", true));
            reg.WriteInteger(u"n", 1);
            EXPECT_EQ(reg.Access(), RegAccess::AllAccess);
        }
        // Ending the inner scope brings back outer and not the platform store: overrides nest and
        // are undone in reverse order.
        EXPECT_EQ(&DefaultRegistryStore(), &outer);
    }
    EXPECT_EQ(&DefaultRegistryStore(), &platform);
    EXPECT_EQ(&DefaultRegistryStore(), &PlatformRegistryStore());

    ScopedKey made(inner, Root, u"Made\\Here", RegAccess::Read, false);
    EXPECT_EQ(made.Status(), RegStatus::Ok);
    // Asks for the first key of the path only, since even an open that stopped halfway would have
    // left Made behind in outer.
    ScopedKey notInOuter(outer, Root, u"Made", RegAccess::Read, false);
    EXPECT_EQ(notInOuter.Status(), RegStatus::NotFound);
}

}  // namespace
