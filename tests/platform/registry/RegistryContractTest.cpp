// One contract for every registry store: what MemoryStore promises is what the real
// registry does (checked here through Win32Store under Wine), so tests that run on
// MemoryStore say something about the program on Windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <source_location>
#include <string>
#include <vector>

#include "platform/registry/RegistryStore.h"
#include "platform/registry/StoreTraits.h"
#include "support/CallerTrace.h"

namespace {

using Handle = RegistryStore::Handle;
constexpr Handle NoKey = RegistryStore::NoKey;
// Paths below this handle start at the hive itself. It needs no opening and is not closed.
constexpr Handle Root = RegistryStore::HiveRoot(Hive::ClassesRoot);

template <class Traits>
class RegistryContract : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!Traits::Available()) {
            GTEST_SKIP() << "the real registry is written only in a throwaway prefix (KX_THROWAWAY_REGISTRY=1)";
        }
        // Each test has its own key under a common parent, so a listing of the base key shows only
        // what that test made.
        scratch = u"KontekstorContractTest\\" + CurrentTestKeyName();
        Traits::Wipe(scratch);
        store = Traits::Make();
        // This handle stays open for the whole test, with full access, and is the parent for most
        // calls. It is opened with the create flag, which also makes the common parent key.
        const RegStatus status = store->OpenKey(Root, scratch, RegAccess::AllAccess, true, base);
        if (status == RegStatus::AccessDenied) {
            GTEST_SKIP() << "no right to write below the hive root";
        }
        ASSERT_EQ(status, RegStatus::Ok);
    }

    // The base handle is closed first, so a count above zero afterwards can only come from the
    // test itself. When SetUp skipped or failed early, the store may be null or the base still
    // NoKey, and those steps fall away.
    void TearDown() override
    {
        if (store) {
            if (base != NoKey) {
                EXPECT_EQ(store->CloseKey(base), RegStatus::Ok);
            }
            EXPECT_EQ(store->OpenHandleCount(), 0u) << "the test left a handle open";
            store.reset();
        }
        if (!scratch.empty()) Traits::Wipe(scratch);
    }

    // The path of `relative` from the hive root, written as the program writes node
    // paths: a leading separator and a doubled one inside.
    String Absolute(StringView relative) const { return u"\\" + scratch + u"\\\\" + String(relative); }

    // A fatal assertion leaves only this helper, not the test that called it. Callers that cannot
    // go on without the key wrap the call in ASSERT_NO_FATAL_FAILURE.
    void Create(StringView relative)
    {
        ScopedKey key(*store, base, relative, RegAccess::AllAccess, true);
        ASSERT_EQ(key.Status(), RegStatus::Ok) << StringToUtf8(relative);
    }

    // Serves as a test for existence: the handle is gone again on return and only the status
    // remains.
    RegStatus Open(StringView relative, std::uint32_t access = RegAccess::Read)
    {
        ScopedKey key(*store, base, relative, access, false);
        return key.Status();
    }

    // The default argument is evaluated where the helper is called, so the trace names the line in
    // the test and not the one in here. A key that cannot be opened records a failure and yields
    // an empty list.
    std::vector<String> Names(StringView relative, std::source_location where = std::source_location::current())
    {
        const CallerTrace trace(where);
        ScopedKey key(*store, base, relative, RegAccess::Read, false);
        std::vector<String> names;
        EXPECT_EQ(key.Status(), RegStatus::Ok) << StringToUtf8(relative);
        if (key.Status() == RegStatus::Ok) {
            EXPECT_EQ(store->EnumKeyNames(key, names), RegStatus::Ok);
        }
        return names;
    }

    RegStatus Set(Handle key, StringView name, const RegValue& value) { return store->SetValue(key, name, value); }

    // The value is returned even when a failure was expected; it then still has its initial state
    // unless the store wrote to it. Calls that ignore the result are there for the status alone.
    RegValue Get(Handle key, StringView name, RegStatus expected = RegStatus::Ok,
                 std::source_location where = std::source_location::current())
    {
        const CallerTrace trace(where);
        RegValue value;
        EXPECT_EQ(store->QueryValue(key, name, value), expected) << StringToUtf8(name);
        return value;
    }

    std::unique_ptr<typename Traits::Store> store;
    Handle base = NoKey;
    String scratch;
};

TYPED_TEST_SUITE(RegistryContract, StoreTypes, StoreTypeNames);

TYPED_TEST(RegistryContract, OpenCreateAndClose)
{
    auto& s = *this->store;
    // Starts with a number that is not NoKey, so the check after the failed open proves that the
    // store reset it.
    Handle key = 0x1234;
    EXPECT_EQ(s.OpenKey(this->base, u"Missing", RegAccess::Read, false, key), RegStatus::NotFound);
    EXPECT_EQ(key, NoKey) << "a failed open hands out no handle";

    // Creating makes every missing key on the path.
    ASSERT_EQ(s.OpenKey(this->base, u"A\\B\\C", RegAccess::AllAccess, true, key), RegStatus::Ok);
    EXPECT_NE(key, NoKey);
    EXPECT_EQ(this->Set(key, u"v", RegValue::Dword(7)), RegStatus::Ok);
    EXPECT_EQ(s.CloseKey(key), RegStatus::Ok);

    // The keys on the way were never opened by themselves, so these two calls show that they are
    // real keys and not just parts of a path.
    EXPECT_EQ(this->Open(u"A"), RegStatus::Ok);
    EXPECT_EQ(this->Open(u"A\\B"), RegStatus::Ok);
    ScopedKey again(s, this->base, u"A\\B\\C", RegAccess::Read, false);
    ASSERT_EQ(again.Status(), RegStatus::Ok);
    EXPECT_EQ(this->Get(again, u"v"), RegValue::Dword(7));

    // Creating an existing key opens it and keeps what it holds.
    ScopedKey created(s, this->base, u"A\\B\\C", RegAccess::AllAccess, true);
    ASSERT_EQ(created.Status(), RegStatus::Ok);
    EXPECT_EQ(this->Get(created, u"v"), RegValue::Dword(7));
}

// A bad handle has to be recognised before anything else is looked at, whatever the operation and
// whatever the other arguments.
TYPED_TEST(RegistryContract, ClosedAndUnknownHandlesAreRefused)
{
    auto& s = *this->store;
    Handle key = NoKey;
    ASSERT_EQ(s.OpenKey(this->base, u"K", RegAccess::AllAccess, true, key), RegStatus::Ok);
    ASSERT_EQ(s.CloseKey(key), RegStatus::Ok);

    // The first handle was valid until it was closed, the second was never handed out. A store
    // that gave a closed number to the next key too soon would fail on the first.
    for (const Handle stale : {key, Handle{0xDEAD0}}) {
        SCOPED_TRACE(stale);
        std::vector<String> names{u"left over"};
        RegValue value;
        Handle out = NoKey;
        EXPECT_EQ(s.CloseKey(stale), RegStatus::InvalidHandle);
        EXPECT_EQ(s.EnumKeyNames(stale, names), RegStatus::InvalidHandle);
        // The list is emptied although the call failed, so a caller cannot take old names for an
        // answer.
        EXPECT_TRUE(names.empty());
        EXPECT_EQ(s.QueryValue(stale, u"", value), RegStatus::InvalidHandle);
        EXPECT_EQ(s.SetValue(stale, u"", RegValue::Dword(1)), RegStatus::InvalidHandle);
        EXPECT_EQ(s.DeleteValue(stale, u""), RegStatus::InvalidHandle);
        // The create flag is set, so a stale parent must not lead to a key being made somewhere
        // else.
        EXPECT_EQ(s.OpenKey(stale, u"x", RegAccess::Read, true, out), RegStatus::InvalidHandle);
        EXPECT_EQ(s.DeleteKey(stale, u"x"), RegStatus::InvalidHandle);
        EXPECT_EQ(s.RenameKey(stale, u"x", u"y"), RegStatus::InvalidHandle);
    }
    // "No key" is no key to read or write, nor a parent; a hive's root is a parent only.
    for (const Handle noKey : {NoKey, Root}) {
        SCOPED_TRACE(noKey);
        RegValue value;
        std::vector<String> names;
        EXPECT_EQ(s.QueryValue(noKey, u"", value), RegStatus::InvalidHandle);
        EXPECT_EQ(s.SetValue(noKey, u"x", RegValue::Dword(1)), RegStatus::InvalidHandle);
        EXPECT_EQ(s.EnumKeyNames(noKey, names), RegStatus::InvalidHandle);
        EXPECT_EQ(s.CloseKey(noKey), RegStatus::InvalidHandle);
    }
    Handle out = NoKey;
    // The path is a full one from the hive root and would be found there. NoKey must not be read
    // as "start at the root".
    EXPECT_EQ(s.OpenKey(NoKey, this->scratch, RegAccess::Read, false, out), RegStatus::InvalidHandle);
    EXPECT_EQ(s.DeleteKey(NoKey, this->scratch + u"\\K"), RegStatus::InvalidHandle);
    EXPECT_EQ(s.RenameKey(NoKey, this->scratch + u"\\K", u"L"), RegStatus::InvalidHandle);
    EXPECT_EQ(out, NoKey);
    // The root itself, opened with an empty path, is a key like any other.
    ScopedKey hive(s, Root, u"", RegAccess::Read, false);
    // Opening the empty path turns the root into a real handle that can be listed, which the root
    // handle itself refused above.
    ASSERT_EQ(hive.Status(), RegStatus::Ok);
    std::vector<String> names;
    ASSERT_EQ(s.EnumKeyNames(hive, names), RegStatus::Ok);
    // Looks for one name instead of comparing the whole list, because a real hive holds other keys
    // as well.
    EXPECT_NE(std::find(names.begin(), names.end(), u"KontekstorContractTest"), names.end());
}

TYPED_TEST(RegistryContract, SeparatorRunsAndLeadingSeparatorsFold)
{
    ASSERT_NO_FATAL_FAILURE(this->Create(u"shell\\test\\command"));
    // Only this one key gets the value, so reading it through another spelling proves that both
    // lead to the same key, and not to a second one.
    ScopedKey target(*this->store, this->base, u"shell\\test\\command", RegAccess::AllAccess, false);
    ASSERT_EQ(target.Status(), RegStatus::Ok);
    ASSERT_EQ(this->Set(target, u"", RegValue::String(RegType::Sz, u"notepad.exe")), RegStatus::Ok);

    const String relative[] = {
        u"shell\\\\test\\command",
        u"\\shell\\test\\command",
        u"\\\\\\shell\\\\\\test\\\\\\command\\\\",
        u"shell\\test\\command\\",
    };
    for (const String& path : relative) {
        SCOPED_TRACE(StringToUtf8(path));
        ScopedKey key(*this->store, this->base, path, RegAccess::Read, false);
        ASSERT_EQ(key.Status(), RegStatus::Ok);
        EXPECT_EQ(this->Get(key, u""), RegValue::String(RegType::Sz, u"notepad.exe"));
    }
    // From the hive root, as node paths are written: "\root\\name".
    ScopedKey fromRoot(*this->store, Root, this->Absolute(u"shell\\\\test\\\\command"), RegAccess::Read, false);
    ASSERT_EQ(fromRoot.Status(), RegStatus::Ok);
    EXPECT_EQ(this->Get(fromRoot, u""), RegValue::String(RegType::Sz, u"notepad.exe"));

    // Creating through a path with separator runs makes no empty-named keys.
    ASSERT_NO_FATAL_FAILURE(this->Create(u"\\\\new\\\\\\\\key\\\\"));
    // Two names at the top and one below: each run of separators counted as one, and those at
    // either end as none.
    EXPECT_EQ(this->Names(u""), (std::vector<String>{u"new", u"shell"}));
    EXPECT_EQ(this->Names(u"new"), (std::vector<String>{u"key"}));
    EXPECT_EQ(NormaliseRegistryPath(u"\\\\a\\\\\\b\\"), u"a\\b");
    EXPECT_EQ(NormaliseRegistryPath(u"a/b\\\\c"), u"a/b\\c") << "only the backslash separates";
}

// The create flag must make no difference here, since there is no name left to create.
TYPED_TEST(RegistryContract, SeparatorsOnlyPathNamesTheParentItself)
{
    for (const String path : {u"", u"\\", u"\\\\\\\\"}) {
        for (const bool create : {false, true}) {
            SCOPED_TRACE(StringToUtf8(path) + (create ? " create" : " open"));
            ScopedKey self(*this->store, this->base, path, RegAccess::AllAccess, create);
            ASSERT_EQ(self.Status(), RegStatus::Ok);
            // Written through the new handle and read through the base one, which shows that both
            // stand for the same key. The data is the path itself, so a mark left by a different
            // path would not pass.
            ASSERT_EQ(this->Set(self, u"mark", RegValue::String(RegType::Sz, path)), RegStatus::Ok);
            EXPECT_EQ(this->Get(this->base, u"mark"), RegValue::String(RegType::Sz, path));
            EXPECT_TRUE(this->Names(u"").empty()) << "no key was created";
        }
    }
}

// The case of a name is fixed when the key is made. Later spellings find the key but do not rename
// it, and letters outside ASCII fold too, such as "ż" and "Ż".
TYPED_TEST(RegistryContract, KeyNamesIgnoreCaseAndKeepTheirOwn)
{
    ASSERT_NO_FATAL_FAILURE(this->Create(u"MixedCase\\Zażółć"));
    for (const String path : {u"mixedcase", u"MIXEDCASE", u"mIxEdCaSe\\ZAŻÓŁĆ", u"MIXEDCASE\\zażółć"}) {
        EXPECT_EQ(this->Open(path), RegStatus::Ok) << StringToUtf8(path);
    }
    ASSERT_NO_FATAL_FAILURE(this->Create(u"MIXEDCASE\\zAŻółć"));  // the same keys again
    EXPECT_EQ(this->Names(u""), (std::vector<String>{u"MixedCase"}));
    EXPECT_EQ(this->Names(u"mixedcase"), (std::vector<String>{u"Zażółć"}));
}

TYPED_TEST(RegistryContract, ValueNamesIgnoreCaseAndKeepTheirOwn)
{
    ASSERT_EQ(this->Set(this->base, u"Extended", RegValue::String(RegType::Sz, u"")), RegStatus::Ok);
    EXPECT_EQ(this->Get(this->base, u"extended"), RegValue::String(RegType::Sz, u""));
    // The other spelling reaches the same value and replaces its type along with its data: text
    // becomes a dword.
    ASSERT_EQ(this->Set(this->base, u"EXTENDED", RegValue::Dword(0)), RegStatus::Ok);
    EXPECT_EQ(this->Get(this->base, u"Extended"), RegValue::Dword(0)) << "one value, overwritten";
    // Shows that the name is free before it is set in small letters and read in capitals, and that
    // a failed query leaves the value in its initial state.
    EXPECT_EQ(this->Get(this->base, u"ÉTÉ", RegStatus::NotFound), RegValue{});
    ASSERT_EQ(this->Set(this->base, u"été", RegValue::Dword(1)), RegStatus::Ok);
    EXPECT_EQ(this->Get(this->base, u"ÉTÉ"), RegValue::Dword(1));

    EXPECT_EQ(this->store->DeleteValue(this->base, u"eXtEnDeD"), RegStatus::Ok);
    // A second value under another spelling would still be there to delete. NotFound proves that
    // there was just one.
    EXPECT_EQ(this->store->DeleteValue(this->base, u"extended"), RegStatus::NotFound);
    this->Get(this->base, u"Extended", RegStatus::NotFound);
}

TYPED_TEST(RegistryContract, SubkeysEnumerateInCaseInsensitiveOrder)
{
    // Only letters, digits and spaces: Wine and Windows order the characters between
    // "Z" and "a" differently.
    const std::vector<String> created = {u"b", u"C", u"ab", u"A", u"B2", u"a1", u"Ab0", u"a b", u"10", u"9"};
    for (const String& name : created) ASSERT_NO_FATAL_FAILURE(this->Create(name));
    // Digits come before letters, and a shorter name before a longer one that starts with it: "ab"
    // before "Ab0". "a b" comes before "a1" because a space sorts below a digit.
    EXPECT_EQ(this->Names(u""),
              (std::vector<String>{u"10", u"9", u"A", u"a b", u"a1", u"ab", u"Ab0", u"b", u"B2", u"C"}));
    ScopedKey key(*this->store, this->base, u"ab", RegAccess::Read, false);
    std::vector<String> names{u"stale"};
    EXPECT_EQ(this->store->EnumKeyNames(key, names), RegStatus::Ok);
    EXPECT_TRUE(names.empty()) << "a key without subkeys lists none, and the list is emptied first";
}

// The description also serves as the name of the value in the store, so each case writes a value
// of its own.
struct ValueCase {
    const char* what;
    RegValue value;
};

// Low byte first, and no null is added: "ab" becomes 61 00 62 00. A case that wants a terminator
// has to put it into the text.
std::vector<std::uint8_t> Utf16Bytes(StringView text)
{
    std::vector<std::uint8_t> bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

TYPED_TEST(RegistryContract, ValuesKeepTheirTypeAndExactBytes)
{
    // Larger than a small fixed buffer would hold, so the store has to cope with a size it cannot
    // assume. The factor 7 makes neighbouring bytes differ, and the cast keeps the low eight bits:
    // index 37 gives 259, stored as 3.
    std::vector<std::uint8_t> big(100000);
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7);
    // The multi-string passes its length of 5, since a view made from the literal alone would stop
    // at the first null. The dwords of 3 and 8 bytes must be neither padded nor cut to four, and a
    // type number the system does not know must survive as well.
    const ValueCase cases[] = {
        {"sz", RegValue::String(RegType::Sz, u"notepad.exe \"%1\"")},
        {"sz empty", RegValue::String(RegType::Sz, u"")},
        {"sz polish", RegValue::String(RegType::Sz, u"Zażółć gęślą jaźń")},
        {"expand sz", RegValue::String(RegType::ExpandSz, u"%SystemRoot%\\system32\\shell32.dll,3")},
        {"dword", RegValue::Dword(0x12345678)},
        {"dword 96", RegValue::Dword(96)},
        {"binary", Raw(RegType::Binary, {0, 1, 2, 0xFF})},
        {"binary empty", Raw(RegType::Binary, {})},
        {"none", Raw(RegType::None, {9})},
        {"multi sz", Raw(RegType::MultiSz, Utf16Bytes(StringView(u"a\0b\0\0", 5)))},
        {"qword", Raw(RegType::Qword, {1, 2, 3, 4, 5, 6, 7, 8})},
        {"dword of 3 bytes", Raw(RegType::Dword, {1, 2, 3})},
        {"dword of 8 bytes", Raw(RegType::Dword, {1, 2, 3, 4, 5, 6, 7, 8})},
        {"unknown type", Raw(0x4711, {1, 2, 3})},
        {"100000 bytes", Raw(RegType::Binary, big)},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.what);
        const String name = Utf8ToString(c.what);
        ASSERT_EQ(this->Set(this->base, name, c.value), RegStatus::Ok);
        EXPECT_EQ(this->Get(this->base, name), c.value);
    }
}

// The .reg export depends on this: it writes malformed text byte by byte, as in hex(1):61,00,62,
// and can do so only if the store returns three bytes for three.
TYPED_TEST(RegistryContract, StringDataOfAnyLengthComesBackExactly)
{
    // The API itself adds a null it finds right behind the data, and looks before it
    // for a single byte; the store must hand back exactly the bytes it was given.
    const ValueCase cases[] = {
        {"odd length", Raw(RegType::Sz, {'a', 0, 'b'})},
        {"no terminator", Raw(RegType::Sz, {'a', 0, 'b', 0})},
        {"one byte", Raw(RegType::Sz, {'x'})},
        {"one zero byte", Raw(RegType::Sz, {0})},
        {"no data", Raw(RegType::Sz, {})},
        {"half a terminator", Raw(RegType::Sz, {'a', 0, 0})},
        {"null inside", Raw(RegType::Sz, {'a', 0, 0, 0, 'b', 0, 0, 0})},
        {"expand odd length", Raw(RegType::ExpandSz, {'%', 0, 'x'})},
        {"expand no terminator", Raw(RegType::ExpandSz, Utf16Bytes(u"%x%"))},
        {"multi no terminator", Raw(RegType::MultiSz, Utf16Bytes(u"ab"))},
    };
    // The whole value is compared, so an added null fails the test just as a missing byte does.
    // "half a terminator" is the narrow case: 61 00 00 must not grow to four bytes.
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.what);
        const String name = Utf8ToString(c.what);
        ASSERT_EQ(this->Set(this->base, name, c.value), RegStatus::Ok);
        EXPECT_EQ(this->Get(this->base, name), c.value);
    }
}

TYPED_TEST(RegistryContract, ValueNamesListEveryValueOnceWithItsOwnCase)
{
    auto& s = *this->store;
    // The order in which values are listed is not part of the contract, so the names are sorted
    // before they are compared. Subkeys differ in this: their order is tested as it comes.
    const auto listed = [&](Handle key) {
        std::vector<String> names;
        EXPECT_EQ(s.EnumValueNames(key, names), RegStatus::Ok);
        std::sort(names.begin(), names.end(),
                  [](const String& a, const String& b) { return CompareRegistryNames(a, b) < 0; });
        return names;
    };
    EXPECT_TRUE(listed(this->base).empty());

    // A name of exactly the permitted length, so an enumeration whose buffer leaves no room for
    // the terminating null would fail on it or lose it.
    const String longest(RegistryStore::MaxValueNameLength, u'v');
    ASSERT_EQ(this->Set(this->base, u"Extended", RegValue::String(RegType::Sz, u"")), RegStatus::Ok);
    ASSERT_EQ(this->Set(this->base, u"icon", RegValue::String(RegType::ExpandSz, u"%x%")), RegStatus::Ok);
    ASSERT_EQ(this->Set(this->base, u"", RegValue::String(RegType::Sz, u"cmd.exe")), RegStatus::Ok);
    ASSERT_EQ(this->Set(this->base, u"CommandFlags", RegValue::Dword(96)), RegStatus::Ok);
    ASSERT_EQ(this->Set(this->base, u"Zażółć", Raw(RegType::Binary, {})), RegStatus::Ok);
    ASSERT_EQ(this->Set(this->base, longest, RegValue::Dword(1)), RegStatus::Ok);
    ASSERT_EQ(this->Set(this->base, u"EXTENDED", RegValue::Dword(0)), RegStatus::Ok);  // the same value again
    // A subkey beside the values, to show that the two lists do not mix.
    this->Create(u"Sub");

    EXPECT_EQ(listed(this->base), (std::vector<String>{u"", u"CommandFlags", u"Extended", u"icon", longest, u"Zażółć"}))
        << "names keep the case they were created with; subkeys are no values";
    EXPECT_EQ(s.DeleteValue(this->base, u"ICON"), RegStatus::Ok);
    EXPECT_EQ(s.DeleteValue(this->base, u""), RegStatus::Ok);
    EXPECT_EQ(listed(this->base), (std::vector<String>{u"CommandFlags", u"Extended", longest, u"Zażółć"}));

    ScopedKey sub(s, this->base, u"Sub", RegAccess::Read, false);
    EXPECT_TRUE(listed(sub).empty());
}

// The default value is an ordinary value that happens to have an empty name. It can be absent, and
// reading it then gives NotFound, not an empty text.
TYPED_TEST(RegistryContract, EmptyValueNameIsTheDefaultValue)
{
    this->Get(this->base, u"", RegStatus::NotFound);
    ASSERT_EQ(this->Set(this->base, u"", RegValue::String(RegType::Sz, u"cmd.exe")), RegStatus::Ok);
    ASSERT_EQ(this->Set(this->base, u"x", RegValue::Dword(1)), RegStatus::Ok);
    EXPECT_EQ(this->Get(this->base, u""), RegValue::String(RegType::Sz, u"cmd.exe"));
    EXPECT_EQ(this->store->DeleteValue(this->base, u""), RegStatus::Ok);
    this->Get(this->base, u"", RegStatus::NotFound);
    EXPECT_EQ(this->Get(this->base, u"x"), RegValue::Dword(1));
    // Deleting it a second time fails, so the first call really removed the value and did not just
    // empty it.
    EXPECT_EQ(this->store->DeleteValue(this->base, u""), RegStatus::NotFound);
}

// The limit holds for one name and not for the path: "fine\\" with 256 units is refused because of
// its second part.
TYPED_TEST(RegistryContract, KeyNamesUpTo255CodeUnits)
{
    const String longest(255, u'k');
    const String tooLong(256, u'k');
    ASSERT_NO_FATAL_FAILURE(this->Create(longest));
    EXPECT_EQ(this->Names(u""), std::vector<String>{longest});
    EXPECT_EQ(this->Open(longest), RegStatus::Ok);

    Handle out = NoKey;
    // The long name stands alone, last and first. With "fine" in front, a store that checked names
    // only as it walked would already have made that key, so the path has to be checked as a whole
    // beforehand.
    for (const String& path : {tooLong, u"fine\\" + tooLong, tooLong + u"\\fine"}) {
        SCOPED_TRACE(path.size());
        EXPECT_EQ(this->store->OpenKey(this->base, path, RegAccess::AllAccess, true, out), RegStatus::InvalidName);
        EXPECT_EQ(this->store->OpenKey(this->base, path, RegAccess::Read, false, out), RegStatus::InvalidName);
        EXPECT_EQ(this->store->DeleteKey(this->base, path), RegStatus::InvalidName);
        EXPECT_EQ(out, NoKey);
    }
    EXPECT_EQ(this->Names(u""), std::vector<String>{longest}) << "a refused path creates nothing on its way";
    // The new name is held to the same limit, and the key must still be found under its old name
    // afterwards.
    EXPECT_EQ(this->store->RenameKey(this->base, longest, tooLong), RegStatus::InvalidName);
    EXPECT_EQ(this->Open(longest), RegStatus::Ok);
}

TYPED_TEST(RegistryContract, NamesTheApiCannotCarryAreRefused)
{
    Handle out = NoKey;
    // The length of 3 keeps the null inside the string. Functions that take a text up to its null
    // would see just "a", which is why the store has to refuse the name itself.
    const String withNull(u"a\0b", 3);
    EXPECT_EQ(this->store->OpenKey(this->base, withNull, RegAccess::AllAccess, true, out), RegStatus::InvalidName);
    EXPECT_EQ(this->Set(this->base, withNull, RegValue::Dword(1)), RegStatus::InvalidName);
    this->Get(this->base, withNull, RegStatus::InvalidName);
    EXPECT_EQ(this->store->DeleteValue(this->base, withNull), RegStatus::InvalidName);
    this->Get(this->base, u"a", RegStatus::NotFound);  // nothing was cut short and stored
    EXPECT_TRUE(this->Names(u"").empty());

    const String longestValue(RegistryStore::MaxValueNameLength, u'v');
    // One unit beyond the limit, next to a name of exactly the limit that must work.
    const String tooLongValue(RegistryStore::MaxValueNameLength + 1, u'v');
    ASSERT_EQ(this->Set(this->base, longestValue, RegValue::Dword(2)), RegStatus::Ok);
    EXPECT_EQ(this->Get(this->base, longestValue), RegValue::Dword(2));
    EXPECT_EQ(this->Set(this->base, tooLongValue, RegValue::Dword(3)), RegStatus::InvalidName);
    this->Get(this->base, tooLongValue, RegStatus::InvalidName);
    EXPECT_EQ(this->store->DeleteValue(this->base, tooLongValue), RegStatus::InvalidName);

    ASSERT_NO_FATAL_FAILURE(this->Create(u"k"));
    // A new name must be a single, non-empty name: separators are not folded away here as they are
    // in a path. The name with a null is tested apart, because strings built from these literals
    // would end at it.
    for (const String newName : {u"", u"a\\b", u"\\"}) {
        EXPECT_EQ(this->store->RenameKey(this->base, u"k", newName), RegStatus::InvalidName) << StringToUtf8(newName);
    }
    EXPECT_EQ(this->store->RenameKey(this->base, u"k", withNull), RegStatus::InvalidName);
    EXPECT_EQ(this->Names(u""), std::vector<String>{u"k"});
}

// Deletion takes one key at a time and refuses one with subkeys, so a caller that wants a whole
// tree gone has to work from the bottom up.
TYPED_TEST(RegistryContract, DeleteKeyOnlyWithoutSubkeys)
{
    ASSERT_NO_FATAL_FAILURE(this->Create(u"Parent\\Child"));
    EXPECT_EQ(this->store->DeleteKey(this->base, u"Parent"), RegStatus::HasSubkeys);
    EXPECT_EQ(this->Open(u"Parent\\Child"), RegStatus::Ok);
    EXPECT_EQ(this->store->DeleteKey(this->base, u"PARENT\\\\child"), RegStatus::Ok);
    EXPECT_EQ(this->Open(u"Parent\\Child"), RegStatus::NotFound);
    EXPECT_EQ(this->store->DeleteKey(Root, this->Absolute(u"Parent\\")), RegStatus::Ok);
    EXPECT_EQ(this->Open(u"Parent"), RegStatus::NotFound);
    EXPECT_EQ(this->store->DeleteKey(this->base, u"Parent"), RegStatus::NotFound);
    // A missing parent gives the same answer as a missing key.
    EXPECT_EQ(this->store->DeleteKey(this->base, u"Missing\\Deeper"), RegStatus::NotFound);

    // An empty path names the handle's own key; the hive itself is never deleted.
    ASSERT_NO_FATAL_FAILURE(this->Create(u"Self"));
    {
        ScopedKey self(*this->store, this->base, u"Self", RegAccess::AllAccess, false);
        // The handle is still open when its key goes. It closes normally at the end of the block,
        // which the handle count in TearDown confirms.
        EXPECT_EQ(this->store->DeleteKey(self, u"\\"), RegStatus::Ok);
    }
    EXPECT_EQ(this->Open(u"Self"), RegStatus::NotFound);
    EXPECT_EQ(this->store->DeleteKey(Root, u""), RegStatus::AccessDenied);
    EXPECT_EQ(this->store->DeleteKey(Root, u"\\\\"), RegStatus::AccessDenied);
}

// A store that looked for subkeys by listing them through this handle would be refused. It must
// not take that refusal for an empty list and delete the key.
TYPED_TEST(RegistryContract, WriteOnlyHandleCannotListSoAKeyWithSubkeysSurvives)
{
    ASSERT_NO_FATAL_FAILURE(this->Create(u"Entry\\command"));
    ScopedKey entry(*this->store, this->base, u"Entry", RegAccess::Write, false);
    ASSERT_EQ(entry.Status(), RegStatus::Ok);
    std::vector<String> names;
    EXPECT_EQ(this->store->EnumKeyNames(entry, names), RegStatus::AccessDenied);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(this->store->DeleteKey(entry, u""), RegStatus::HasSubkeys);
    EXPECT_EQ(this->Open(u"Entry\\command"), RegStatus::Ok);
}

// The statuses stand in the order enumerate, query, set, delete and list values. The rows depend
// on it, as they are filled by position.
struct AccessCase {
    const char* what;
    std::uint32_t access;
    RegStatus enumerate, query, set, deleteValue, listValues;
};

TYPED_TEST(RegistryContract, HandlesHonourTheirAccess)
{
    ASSERT_NO_FATAL_FAILURE(this->Create(u"K\\Sub"));
    {
        // Sets the value in a block of its own, so this handle with full access is closed before
        // the limited ones are tried.
        ScopedKey k(*this->store, this->base, u"K", RegAccess::AllAccess, false);
        ASSERT_EQ(this->Set(k, u"v", RegValue::Dword(1)), RegStatus::Ok);
    }
    constexpr RegStatus Ok = RegStatus::Ok, Denied = RegStatus::AccessDenied;
    // The table shows two groups of rights: listing and querying values go together, as do setting
    // and deleting them. Listing subkeys is a right of its own, which Read includes and QueryValue
    // does not.
    const AccessCase cases[] = {
        {"KEY_READ", RegAccess::Read, Ok, Ok, Denied, Denied, Ok},
        {"KEY_WRITE", RegAccess::Write, Denied, Denied, Ok, Ok, Denied},
        {"KEY_QUERY_VALUE", RegAccess::QueryValue, Denied, Ok, Denied, Denied, Ok},
        {"KEY_ENUMERATE_SUB_KEYS", RegAccess::EnumerateSubKeys, Ok, Denied, Denied, Denied, Denied},
        {"KEY_SET_VALUE", RegAccess::SetValue, Denied, Denied, Ok, Ok, Denied},
        {"KEY_ALL_ACCESS", RegAccess::AllAccess, Ok, Ok, Ok, Ok, Ok},
    };
    for (const AccessCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedKey k(*this->store, this->base, u"K", c.access, false);
        ASSERT_EQ(k.Status(), RegStatus::Ok);
        std::vector<String> names;
        RegValue value;
        EXPECT_EQ(this->store->EnumKeyNames(k, names), c.enumerate);
        EXPECT_EQ(this->store->EnumValueNames(k, names), c.listValues);
        // The query comes before the write and the deletion, so it finds the value whenever the
        // access allows it.
        EXPECT_EQ(this->store->QueryValue(k, u"v", value), c.query);
        EXPECT_EQ(this->Set(k, u"v", RegValue::Dword(2)), c.set);
        EXPECT_EQ(this->store->DeleteValue(k, u"v"), c.deleteValue);
        if (c.deleteValue == Ok) {
            // A case that was allowed to delete the value puts it back, since otherwise the query
            // in a later row would give NotFound instead of its own status.
            ScopedKey full(*this->store, this->base, u"K", RegAccess::AllAccess, false);
            ASSERT_EQ(this->Set(full, u"v", RegValue::Dword(1)), RegStatus::Ok);
        }
    }
}

TYPED_TEST(RegistryContract, CreatingBelowAHandleDependsOnTheKeyNotOnTheHandle)
{
    // The right to create subkeys is checked against the key's security, not against
    // the access the parent handle was opened with.
    ScopedKey readOnly(*this->store, this->base, u"", RegAccess::Read, false);
    ASSERT_EQ(readOnly.Status(), RegStatus::Ok);
    ScopedKey created(*this->store, readOnly, u"ViaReadHandle", RegAccess::AllAccess, true);
    EXPECT_EQ(created.Status(), RegStatus::Ok);
    // Not even the right to list subkeys is needed to open one by its name.
    ScopedKey queryOnly(*this->store, this->base, u"", RegAccess::QueryValue, false);
    ScopedKey opened(*this->store, queryOnly, u"viareadhandle", RegAccess::AllAccess, false);
    EXPECT_EQ(opened.Status(), RegStatus::Ok);
}

// A handle outlives its key. Calls through it must report the deletion as such, and not as an
// unknown handle or a missing value, so that the caller can tell these cases apart.
TYPED_TEST(RegistryContract, HandleOfADeletedKeyReportsIt)
{
    ASSERT_NO_FATAL_FAILURE(this->Create(u"Doomed"));
    Handle doomed = NoKey;
    ASSERT_EQ(this->store->OpenKey(this->base, u"Doomed", RegAccess::AllAccess, false, doomed), RegStatus::Ok);
    // The key is deleted by its path from the base while the other handle is still open.
    ASSERT_EQ(this->store->DeleteKey(this->base, u"Doomed"), RegStatus::Ok);

    std::vector<String> names;
    RegValue value;
    Handle out = NoKey;
    EXPECT_EQ(this->store->EnumKeyNames(doomed, names), RegStatus::KeyDeleted);
    EXPECT_EQ(this->store->EnumValueNames(doomed, names), RegStatus::KeyDeleted);
    EXPECT_EQ(this->store->QueryValue(doomed, u"", value), RegStatus::KeyDeleted);
    EXPECT_EQ(this->store->SetValue(doomed, u"v", RegValue::Dword(1)), RegStatus::KeyDeleted);
    EXPECT_EQ(this->store->DeleteValue(doomed, u"v"), RegStatus::KeyDeleted);
    // The empty path names the handle's own key, so opening it again must fail too, and the next
    // call must not bring the key back by creating below it.
    EXPECT_EQ(this->store->OpenKey(doomed, u"", RegAccess::Read, false, out), RegStatus::KeyDeleted);
    EXPECT_EQ(this->store->OpenKey(doomed, u"child", RegAccess::AllAccess, true, out), RegStatus::KeyDeleted);
    EXPECT_EQ(this->store->DeleteKey(doomed, u""), RegStatus::KeyDeleted);
    EXPECT_EQ(out, NoKey);

    // A key made again under the same name is another key; the old handle stays dead.
    ASSERT_NO_FATAL_FAILURE(this->Create(u"Doomed"));
    // The old handle is bound to the key it was opened on and not to the name, so nothing may be
    // written into the new key through it.
    EXPECT_EQ(this->store->SetValue(doomed, u"v", RegValue::Dword(1)), RegStatus::KeyDeleted);
    // Closing is the one call that still succeeds, and it has to be made: the handle counts as
    // open until then.
    EXPECT_EQ(this->store->CloseKey(doomed), RegStatus::Ok);
    EXPECT_EQ(this->Names(u""), std::vector<String>{u"Doomed"});
}

TYPED_TEST(RegistryContract, RenameKeepsContentAndOpenHandles)
{
    ASSERT_NO_FATAL_FAILURE(this->Create(u"Old\\command"));
    // Opened before the rename and used after it, to show that a handle holds on to the key and
    // not to its path.
    ScopedKey old(*this->store, this->base, u"Old", RegAccess::AllAccess, false);
    ASSERT_EQ(this->Set(old, u"icon", RegValue::String(RegType::Sz, u"a.ico")), RegStatus::Ok);

    // The old name is a path, so its separators and its case fold; the new one is taken as it is
    // written.
    const RegStatus renamed = this->store->RenameKey(this->base, u"\\\\old", u"Nowy ąę");
    // Only this one status skips the test, since the system may lack the function. Any other
    // failure goes on to the assertion below.
    if (renamed == RegStatus::NotSupported) {
        GTEST_SKIP() << "this system has no RegRenameKey";
    }
    ASSERT_EQ(renamed, RegStatus::Ok);
    EXPECT_EQ(this->Names(u""), std::vector<String>{u"Nowy ąę"});
    EXPECT_EQ(this->Names(u"NOWY ĄĘ"), std::vector<String>{u"command"});
    ScopedKey moved(*this->store, this->base, u"nowy ąę", RegAccess::Read, false);
    EXPECT_EQ(this->Get(moved, u"icon"), RegValue::String(RegType::Sz, u"a.ico"));
    EXPECT_EQ(this->Get(old, u"icon"), RegValue::String(RegType::Sz, u"a.ico")) << "the old handle follows the key";

    // Deeper paths, through the hive root.
    ASSERT_EQ(this->store->RenameKey(Root, this->Absolute(u"Nowy ąę\\\\command"), u"cmd2"), RegStatus::Ok);
    // Only the last part of the path changes; the parent keeps its name.
    EXPECT_EQ(this->Names(u"Nowy ąę"), std::vector<String>{u"cmd2"});
}

TYPED_TEST(RegistryContract, RenameRefusesTakenNamesAndMissingKeys)
{
    ASSERT_NO_FATAL_FAILURE(this->Create(u"First"));
    ASSERT_NO_FATAL_FAILURE(this->Create(u"Second\\Inner"));
    {
        ScopedKey second(*this->store, this->base, u"Second", RegAccess::AllAccess, false);
        // The value and the subkey "Inner" mark this key, so the checks at the end can show that a
        // refused rename neither merged nor replaced anything.
        ASSERT_EQ(this->Set(second, u"v", RegValue::Dword(2)), RegStatus::Ok);
    }
    const RegStatus taken = this->store->RenameKey(this->base, u"First", u"SECOND");
    if (taken == RegStatus::NotSupported) {
        GTEST_SKIP() << "this system has no RegRenameKey";
    }
    EXPECT_EQ(taken, RegStatus::AlreadyExists);
    EXPECT_EQ(taken.SystemError(), 5u) << "the registry answers a taken name with ERROR_ACCESS_DENIED";
    // The other direction: the key to rename now has a subkey, and the answer is the same.
    EXPECT_EQ(this->store->RenameKey(this->base, u"Second", u"first"), RegStatus::AlreadyExists);
    // A new name that differs only in case names the key itself: refused the same way.
    for (const String newName : {u"FIRST", u"first", u"First"}) {
        SCOPED_TRACE(StringToUtf8(newName));
        // Changing only the case of a name is therefore not possible in one step; a caller has to
        // go through another name.
        const RegStatus own = this->store->RenameKey(this->base, u"First", newName);
        EXPECT_EQ(own, RegStatus::AlreadyExists);
        EXPECT_EQ(own.SystemError(), 5u);
    }
    EXPECT_EQ(this->Names(u""), (std::vector<String>{u"First", u"Second"}));
    EXPECT_EQ(this->Names(u"Second"), std::vector<String>{u"Inner"});
    ScopedKey second(*this->store, this->base, u"Second", RegAccess::Read, false);
    EXPECT_EQ(this->Get(second, u"v"), RegValue::Dword(2));

    EXPECT_EQ(this->store->RenameKey(this->base, u"Missing", u"Third"), RegStatus::NotFound);
    // The hive's root can be renamed no more than it can be deleted, and the status is the same.
    EXPECT_EQ(this->store->RenameKey(Root, u"", u"Hive"), RegStatus::AccessDenied);
    EXPECT_EQ(this->Names(u""), (std::vector<String>{u"First", u"Second"}));
}

// With an empty path the handle is itself the key to rename, so its own access counts. That
// differs from creating a subkey, where the access of the parent handle does not matter.
TYPED_TEST(RegistryContract, RenamingAHandlesOwnKeyNeedsWriteAccess)
{
    ASSERT_NO_FATAL_FAILURE(this->Create(u"Self"));
    {
        ScopedKey readOnly(*this->store, this->base, u"Self", RegAccess::Read, false);
        const RegStatus status = this->store->RenameKey(readOnly, u"", u"Other");
        if (status == RegStatus::NotSupported) {
            GTEST_SKIP() << "this system has no RegRenameKey";
        }
        EXPECT_EQ(status, RegStatus::AccessDenied);
    }
    // The name is checked again, so a refusal that had renamed the key all the same would show.
    EXPECT_EQ(this->Names(u""), std::vector<String>{u"Self"});
    {
        ScopedKey full(*this->store, this->base, u"Self", RegAccess::AllAccess, false);
        // A path of separators alone means the handle's own key, just as the empty one does.
        EXPECT_EQ(this->store->RenameKey(full, u"\\", u"Other"), RegStatus::Ok);
    }
    EXPECT_EQ(this->Names(u""), std::vector<String>{u"Other"});
}

}  // namespace
