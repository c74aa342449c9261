// Snapshots of whole keys on every store: read, put back exactly, deleted as a tree,
// and the rename made of copying and deleting, with its refusals and its faults.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <source_location>
#include <type_traits>

#include "platform/registry/KeySnapshot.h"
#include "platform/registry/StoreTraits.h"
#include "support/CallerTrace.h"
#include "support/RegistryFixture.h"

// A snapshot as an indented tree, for failure messages.
static void PrintTo(const KeySnapshot& snapshot, std::ostream* os)
{
    // The lambda is held in a named std::function so that its body can call it again for the
    // subkeys; a lambda cannot name an `auto` variable in its own initializer. Capturing by
    // reference is enough because it runs before this function returns.
    const std::function<void(const KeySnapshot&, int)> print = [&](const KeySnapshot& key, int depth) {
        const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
        *os << "\n" << indent << "[" << StringToUtf8(key.name) << "]";
        for (const KeySnapshot::NamedValue& value : key.values) {
            *os << "\n" << indent << "  \"" << StringToUtf8(value.name) << "\" ";
            // The value itself goes to the PrintTo overload for RegValue, so that type and bytes
            // show up in the same form as when a single value is compared.
            PrintTo(value.value, os);
        }
        // Subkeys and values are printed in the order the snapshot holds them. Equality depends on
        // that order too, so a failure that is nothing but a changed order can still be seen in
        // the message.
        for (const KeySnapshot& sub : key.subkeys) print(sub, depth + 1);
    };
    print(snapshot, 0);
}

namespace {

using Handle = RegistryStore::Handle;
constexpr Handle NoKey = RegistryStore::NoKey;

// An entry with values of odd types and lengths, made in no order of their names, and
// a subtree five keys deep; and a sibling after it that no call may touch.
const std::vector<FixtureKey> kEntry = {
    {u"E",
     {{u"zeta", Sz(u"made first")},
      {u"", Sz(u"Wpis")},
      {u"Icon", ExpandSz(u"%SystemRoot%\\system32\\shell32.dll,3")},
      {u"odd length", Raw(RegType::Sz, {'a', 0, 'b'})},
      {u"no terminator", Raw(RegType::Sz, {'a', 0, 'b', 0})},
      {u"one byte", Raw(RegType::Sz, {'x'})},
      {u"dword of 3 bytes", Raw(RegType::Dword, {1, 2, 3})},
      {u"CommandFlags", Dword(0x60)},
      {u"qword", Raw(RegType::Qword, {1, 2, 3, 4, 5, 6, 7, 8})},
      {u"empty binary", Raw(RegType::Binary, {})},
      {u"none", Raw(RegType::None, {9})},
      {u"multi", Raw(RegType::MultiSz, Utf16(StringView(u"a\0b\0\0", 5)))},
      {u"unknown type", Raw(0x4711, {1, 2, 3})},
      {u"3000 bytes", Raw(RegType::Binary, Pattern(3000))},
      {u"Zażółć", Sz(u"gęślą jaźń")}}},
    {u"E\\command", {{u"", Sz(u"e.exe \"%1\"")}}},
    {u"E\\shell\\Inner", {{u"icon", Sz(u"i.ico")}, {u"subcommands", Sz(u"")}}},
    {u"E\\shell\\Inner\\shell\\Deeper\\shell\\Deepest\\command", {{u"", ExpandSz(u"%windir%\\d.exe")}}},
    {u"E\\shell\\Empty", {}},
};
// Kept apart from kEntry so that kEntry[0] stays the row of E itself, whose values ReadsAKeyWhole
// takes as its expectation. F has a subkey of its own, so a call that strays one level down into
// the sibling is noticed as well.
const std::vector<FixtureKey> kSibling = {{u"F", {{u"icon", Sz(u"f.ico")}}}, {u"F\\command", {{u"", Sz(u"f.exe")}}}};

// `keys` is taken by value: the fixture constants are joined on a copy and stay as they are for
// the next test. The rows of `more` come after those of `keys`.
std::vector<FixtureKey> And(std::vector<FixtureKey> keys, const std::vector<FixtureKey>& more)
{
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

// The keys of a fixture below `root`.
std::vector<FixtureKey> Below(StringView root, const std::vector<FixtureKey>& keys)
{
    std::vector<FixtureKey> out;
    // With root "Classes\shell" the row "a\command" becomes "Classes\shell\a\command". Path and
    // values are carried over and nothing else, so the new row has the default hive of a
    // FixtureKey, whatever the old row named.
    for (const FixtureKey& key : keys) out.push_back({String(root) + u"\\" + key.path, key.values});
    return out;
}

// Writes one value into a key that must already be there: the key is opened without creating it,
// so a mistyped path fails the test instead of making a new key. The default argument is evaluated
// at the call, which lets the trace name the calling line. A failed ASSERT_EQ leaves this helper
// but not the test that called it.
void SetIn(RegistryStore& store, StringView path, StringView name, const RegValue& value,
           std::source_location where = std::source_location::current())
{
    const CallerTrace trace(where);
    const ScopedKey key(store, Classes(path), RegAccess::AllAccess, false);
    ASSERT_EQ(key.Status(), RegStatus::Ok) << StringToUtf8(path);
    EXPECT_EQ(store.SetValue(key, name, value), RegStatus::Ok) << StringToUtf8(name);
}

// Counterpart of SetIn, under the same rule that the key has to exist. The empty name stands for
// the key's default value, as in the case "the default value deleted".
void DeleteIn(RegistryStore& store, StringView path, StringView name,
              std::source_location where = std::source_location::current())
{
    const CallerTrace trace(where);
    const ScopedKey key(store, Classes(path), RegAccess::AllAccess, false);
    ASSERT_EQ(key.Status(), RegStatus::Ok) << StringToUtf8(path);
    EXPECT_EQ(store.DeleteValue(key, name), RegStatus::Ok) << StringToUtf8(name);
}

// A missing key is not a failure here: ReadKeyState answers Ok and leaves the state empty, so
// callers compare with std::nullopt. EXPECT is used rather than ASSERT because a function with a
// result cannot contain a fatal assertion.
KeyState ReadState(RegistryStore& store, StringView path, std::source_location where = std::source_location::current())
{
    const CallerTrace trace(where);
    KeyState state;
    EXPECT_EQ(ReadKeyState(store, Classes(path), state), RegStatus::Ok) << StringToUtf8(path);
    return state;
}

// Gives the names in the order the store lists them, unsorted, which
// RenameByCopyKeepsEverySiblingIntact relies on when it checks the listing order. If the key
// cannot be opened, the failure is recorded and the list comes back empty.
std::vector<String> SubkeyNames(RegistryStore& store, StringView path)
{
    const ScopedKey key(store, Classes(path), RegAccess::Read, false);
    std::vector<String> names;
    EXPECT_EQ(key.Status(), RegStatus::Ok) << StringToUtf8(path);
    // Without a key that opened there is nothing to list, and a second failure from the listing
    // would only hide the first.
    if (key.Status() == RegStatus::Ok) {
        EXPECT_EQ(store.EnumKeyNames(key, names), RegStatus::Ok);
    }
    return names;
}

// The state of every key directly below `path`, by name.
std::map<String, KeyState> Children(RegistryStore& store, StringView path)
{
    // The map sorts by plain string comparison, where capitals come before small letters:
    // "Narzedzia" stands before "a". That is not the registry's order, so a test of the listing
    // order has to sort the names again.
    std::map<String, KeyState> children;
    for (const String& name : SubkeyNames(store, path)) {
        children[name] = ReadState(store, String(path) + u"\\" + name);
    }
    return children;
}

// Runs each test against one kind of store, described by Traits: whether it may be used here, how
// to make it, and how to wipe a key. Everything a test writes lies below one scratch key, wiped
// before and after. GoogleTest calls TearDown even when SetUp skipped or failed, so TearDown has
// to cope with members that were not set yet.
template <class Traits>
class KeySnapshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This check comes before anything else, since Wipe already writes. On a skip here `store`
        // is still null and `scratch` empty, and that is how TearDown knows there is nothing to
        // clean.
        if (!Traits::Available()) {
            GTEST_SKIP() << "the real registry is written only in a throwaway prefix (KX_THROWAWAY_REGISTRY=1)";
        }
        scratch = u"KontekstorSnapshotTest\\" + CurrentTestKeyName();
        // Keys left by a run that broke off halfway would otherwise be taken for part of this
        // test.
        Traits::Wipe(scratch);
        store = Traits::Make();
        // This creates the scratch key and so also shows whether writing is allowed. The handle
        // closes when SetUp ends, and does not count in TearDown's check for open handles.
        const ScopedKey made(*store, Classes(scratch), RegAccess::AllAccess, true);
        if (made.Status() == RegStatus::AccessDenied) GTEST_SKIP() << "no right to write below the hive root";
        ASSERT_EQ(made.Status(), RegStatus::Ok);
    }

    void TearDown() override
    {
        // A test's own ScopedKey objects are gone by now, because the test body has returned, so
        // any handle still counted was left open by the code under test or by a handle the test
        // did not close. The store is dropped before the scratch key is wiped.
        if (store) {
            EXPECT_EQ(store->OpenHandleCount(), 0u) << "a handle was left open";
            store.reset();
        }
        if (!scratch.empty()) Traits::Wipe(scratch);
    }

    // Empties the scratch key and writes `keys` below it.
    void Seed(const std::vector<FixtureKey>& keys)
    {
        // The names are collected before the first deletion, so removing a key cannot disturb the
        // listing. The scratch key itself stays. Tests with a table call Seed once for each row,
        // so that no row sees what the one before it left.
        for (const String& name : SubkeyNames(*store, scratch)) DeleteTree(*store, scratch + u"\\" + name);
        WriteFixture(*store, Below(scratch, keys));
    }

    // The path from the hive root of a key below the scratch key, written as the
    // program writes node paths: a leading separator and a doubled one.
    String Path(StringView below) const { return u"\\" + scratch + u"\\\\" + String(below); }
    // The same path, folded.
    String Plain(StringView below) const { return scratch + u"\\" + String(below); }

    // Null until SetUp has found the store available; the skip paths depend on that.
    std::unique_ptr<typename Traits::Store> store;
    // Relative to the hive root and without a leading separator. Empty means that SetUp wrote
    // nothing and TearDown must wipe nothing.
    String scratch;
};

// Each TYPED_TEST below is compiled and run once for each type in StoreTypes. The fixture is a
// template, so its members are reached through `this->`; a bare name would not be looked up in a
// dependent base class.
TYPED_TEST_SUITE(KeySnapshotTest, StoreTypes, StoreTypeNames);

// Reads a fixture with odd values back and checks it in three parts: the values by name, the
// direct subkeys in their order, and one long path down to the deepest key. Afterwards it looks at
// how the path's spelling and a missing key affect the result.
TYPED_TEST(KeySnapshotTest, ReadsAKeyWhole)
{
    this->Seed(And(kEntry, kSibling));
    const KeyState state = ReadState(*this->store, this->Path(u"E"));
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->name, u"E");
    // Values in the registry's own order, which differs between systems: compared by name.
    std::vector<std::pair<String, RegValue>> values;
    for (const auto& v : state->values) values.emplace_back(v.name, v.value);
    // A copy of the first row, which is E itself; it has to be a copy because it is sorted next.
    auto expected = kEntry[0].values;
    // Both lists are sorted by the same rule and the names differ from each other, so each list
    // has exactly one possible order and they can be compared element by element.
    const auto byName = [](const auto& a, const auto& b) { return CompareRegistryNames(a.first, b.first) < 0; };
    std::sort(values.begin(), values.end(), byName);
    std::sort(expected.begin(), expected.end(), byName);
    EXPECT_EQ(values, expected);

    std::vector<String> names;
    for (const KeySnapshot& sub : state->subkeys) names.push_back(sub.name);
    // Unlike the values, the subkeys are compared in the order they were listed. "shell" has no
    // row of its own in kEntry; it exists because the rows below it needed it.
    EXPECT_EQ(names, (std::vector<String>{u"command", u"shell"}));
    // Walks seven steps down from E, one name each. The pointer always refers into `state`, so
    // `state` must not be changed or destroyed while the walk goes on.
    const KeySnapshot* deepest = &*state;
    for (const String name : {u"shell", u"Inner", u"shell", u"Deeper", u"shell", u"Deepest", u"command"}) {
        const auto it = std::find_if(deepest->subkeys.begin(), deepest->subkeys.end(),
                                     [&](const KeySnapshot& sub) { return sub.name == name; });
        // Fatal, because the next line would otherwise dereference the end iterator.
        ASSERT_NE(it, deepest->subkeys.end()) << StringToUtf8(name);
        deepest = &*it;
    }
    EXPECT_EQ(deepest->values, (std::vector<KeySnapshot::NamedValue>{{u"", ExpandSz(u"%windir%\\d.exe")}}));
    EXPECT_TRUE(deepest->subkeys.empty());

    // The same key by a plain path and in another letter case; a missing key has no state.
    KeyState other = ReadState(*this->store, this->Plain(u"e"));
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(other->name, u"e") << "the key read is named as it was asked for";
    // The name is part of a snapshot's equality. Setting it to the stored spelling leaves the
    // comparison to the values and subkeys.
    other->name = u"E";
    EXPECT_EQ(other, state);
    // Missing itself, or lying below a missing key, makes no difference: ReadState has also
    // checked that both answer Ok.
    EXPECT_EQ(ReadState(*this->store, this->Path(u"Missing")), std::nullopt);
    EXPECT_EQ(ReadState(*this->store, this->Path(u"Missing\\Deeper")), std::nullopt);
}

// One way to disturb the entry. `change` gets the store and the plain path of E, to which it can
// append the path of a key further down.
struct ChangeCase {
    const char* what;
    std::function<void(RegistryStore&, const String& entry)> change;
    // False when a registry may not show the change: Wine lists values in the order of
    // their names, whatever order they were made in.
    bool showsEverywhere = true;
};

// Each row runs the same round: seed, snapshot E and F, disturb E, restore E from the snapshot,
// and compare. E must equal its old snapshot, including names, types, bytes and order, and the
// sibling F must not have moved.
TYPED_TEST(KeySnapshotTest, RestoringAfterAChangeGivesBackTheSameSnapshot)
{
    // Makes a change that deletes a subtree of the entry; an empty `below` deletes the entry
    // itself. The path is copied into the lambda as a String, since a view might not outlive this
    // call.
    const auto deleteTree = [](StringView below) {
        return [b = String(below)](RegistryStore& s, const String& e) { DeleteTree(s, e + b); };
    };
    const ChangeCase cases[] = {
        {"a value's bytes",
         [](RegistryStore& s, const String& e) { SetIn(s, e, u"odd length", Raw(RegType::Sz, {'a'})); }},
        {"a value's type",
         [](RegistryStore& s, const String& e) { SetIn(s, e, u"Icon", Sz(u"%SystemRoot%\\system32\\shell32.dll,3")); }},
        {"a value deleted", [](RegistryStore& s, const String& e) { DeleteIn(s, e, u"zeta"); }},
        {"the default value deleted", [](RegistryStore& s, const String& e) { DeleteIn(s, e, u""); }},
        {"a value added", [](RegistryStore& s, const String& e) { SetIn(s, e, u"Extended", Sz(u"")); }},
        {"a value's name in another case",
         [](RegistryStore& s, const String& e) {
             // Value names match regardless of case, so setting "ICON" while "Icon" is there would
             // address the old value. Deleting first makes a value that differs in the spelling of
             // its name, which a restore must notice although both names count as the same.
             DeleteIn(s, e, u"Icon");
             SetIn(s, e, u"ICON", ExpandSz(u"%SystemRoot%\\system32\\shell32.dll,3"));
         }},
        {"the order of the values",
         [](RegistryStore& s, const String& e) {
             // "zeta" was made first. Deleted and made again with the same data, it moves behind
             // the others in a store that lists values in the order they were made, so the order
             // is the whole difference.
             DeleteIn(s, e, u"zeta");
             SetIn(s, e, u"zeta", Sz(u"made first"));
         },
         false},
        {"every value gone",
         [](RegistryStore& s, const String& e) {
             // All fifteen values of E go, the default value included, while the key and its
             // subkeys stay. The restore therefore has to write values into a key that already
             // exists.
             for (const auto& [name, value] : kEntry[0].values) DeleteIn(s, e, name);
         }},
        {"a value deep down",
         [](RegistryStore& s, const String& e) {
             SetIn(s, e + u"\\shell\\Inner\\shell\\Deeper\\shell\\Deepest\\command", u"", Sz(u"x"));
         }},
        {"a deep subtree deleted", deleteTree(u"\\shell\\Inner\\shell\\Deeper")},
        {"keys added deep down",
         [](RegistryStore& s, const String& e) {
             WriteFixture(s, {{e + u"\\shell\\Inner\\shell\\New\\command", {{u"", Sz(u"n.exe")}}}});
         }},
        {"keys added and removed",
         [](RegistryStore& s, const String& e) {
             // Two keys are taken away and two branches added, so one restore has to do both: make
             // "command" and "shell\Empty" again, and remove "Extra" and "shell\Aaa".
             DeleteTree(s, e + u"\\command");
             DeleteTree(s, e + u"\\shell\\Empty");
             WriteFixture(s, {{e + u"\\Extra\\Sub", {{u"v", Dword(1)}}}, {e + u"\\shell\\Aaa", {}}});
         }},
        {"the whole key deleted", deleteTree(u"")},
        {"the whole key replaced",
         [](RegistryStore& s, const String& e) {
             // E comes back through the fixture with a single branch and no values of its own. A
             // restore has to fill the new key and also drop "shell\Other", which the snapshot
             // does not know.
             DeleteTree(s, e);
             WriteFixture(s, {{e + u"\\shell\\Other", {{u"", Sz(u"o")}}}});
         }},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fatal failure inside Seed would end just the helper. This wrapper ends the test as
        // well, before it goes on with a half-written fixture.
        ASSERT_NO_FATAL_FAILURE(this->Seed(And(kEntry, kSibling)));
        const KeyState before = ReadState(*this->store, this->Path(u"E"));
        const KeyState sibling = ReadState(*this->store, this->Path(u"F"));
        ASSERT_TRUE(before.has_value());
        c.change(*this->store, this->Plain(u"E"));
        // Guards against a row that proves nothing: if the change had no effect, the comparison
        // after the restore would pass by itself. Where a real registry may not show the change,
        // this one check is left out and the restore is still tested.
        if (c.showsEverywhere || !TypeParam::IsReal) {
            ASSERT_NE(ReadState(*this->store, this->Path(u"E")), before) << "the change changed something";
        }

        // The change used the plain path and the restore uses the one with a leading and a doubled
        // separator, so both spellings have to reach the same key.
        EXPECT_EQ(RestoreKeyState(*this->store, Classes(this->Path(u"E")), before), RegStatus::Ok);
        EXPECT_EQ(ReadState(*this->store, this->Path(u"E")), before);
        EXPECT_EQ(ReadState(*this->store, this->Path(u"F")), sibling);
    }
}

// Shows that a restore edits existing keys in place. Two handles are opened before the changes;
// had the restore deleted and remade their keys, the handles would answer KeyDeleted, as in
// NoStateDeletesTheWholeSubtree.
TYPED_TEST(KeySnapshotTest, KeysThatExistAreKeptNotMadeAgain)
{
    this->Seed(And(kEntry, kSibling));
    const KeyState before = ReadState(*this->store, this->Path(u"E"));
    auto& s = *this->store;
    const ScopedKey entry(s, Classes(this->Path(u"E")), RegAccess::Read, false);
    const ScopedKey inner(s, Classes(this->Path(u"E\\shell\\Inner")), RegAccess::Read, false);
    ASSERT_EQ(entry.Status(), RegStatus::Ok);
    ASSERT_EQ(inner.Status(), RegStatus::Ok);
    SetIn(s, this->Plain(u"E"), u"odd length", Dword(1));
    DeleteIn(s, this->Plain(u"E\\shell\\Inner"), u"icon");
    SetIn(s, this->Plain(u"E\\shell\\Inner"), u"added", Sz(u"a"));
    // Next to the two keys held open, one key is deleted and one added, so the restore really has
    // work to do with keys and not just with values.
    DeleteTree(s, this->Plain(u"E\\command"));
    WriteFixture(s, {{this->Plain(u"E\\shell\\Inner\\Extra"), {}}});

    ASSERT_EQ(RestoreKeyState(s, Classes(this->Path(u"E")), before), RegStatus::Ok);
    EXPECT_EQ(ReadState(s, this->Path(u"E")), before);
    // Handles opened before the restore still reach their keys, with what they hold now.
    RegValue value;
    EXPECT_EQ(s.QueryValue(entry, u"odd length", value), RegStatus::Ok);
    EXPECT_EQ(value, Raw(RegType::Sz, {'a', 0, 'b'}));
    EXPECT_EQ(s.QueryValue(inner, u"icon", value), RegStatus::Ok);
    EXPECT_EQ(value, Sz(u"i.ico"));
    std::vector<String> names;
    EXPECT_EQ(s.EnumKeyNames(inner, names), RegStatus::Ok);
    // "Extra" was added after the handle was opened and must be gone from it again; "shell" was
    // there from the start.
    EXPECT_EQ(names, std::vector<String>{u"shell"});
}

// To the registry "COMMAND" and "command" are one key. The restore therefore writes the old value
// into the key it finds and leaves its spelling, so the result differs from the snapshot in that
// one name.
TYPED_TEST(KeySnapshotTest, AKeyThereInAnotherCaseIsKeptWithItsName)
{
    this->Seed(And(kEntry, kSibling));
    const KeyState before = ReadState(*this->store, this->Path(u"E"));
    DeleteTree(*this->store, this->Plain(u"E\\command"));
    WriteFixture(*this->store, {{this->Plain(u"E\\COMMAND"), {{u"", Sz(u"other.exe")}}}});

    ASSERT_EQ(RestoreKeyState(*this->store, Classes(this->Path(u"E")), before), RegStatus::Ok);
    KeyState after = ReadState(*this->store, this->Path(u"E"));
    ASSERT_TRUE(after.has_value());
    // "command" sorts before "shell" in either spelling, so the first subkey is the one to look
    // at. Once its name is set back, everything else must be equal.
    ASSERT_EQ(after->subkeys.front().name, u"COMMAND");
    after->subkeys.front().name = u"command";
    EXPECT_EQ(after, before) << "the same key, holding what it held";
}

// A key named in another letter case is named as its parent lists it, so that a
// snapshot puts it back under its own name; a key its parent does not list stays as
// named, folded.
TYPED_TEST(KeySnapshotTest, AKeyIsSpelledAsItsParentListsIt)
{
    this->Seed(And(kEntry, kSibling));
    // The row "its own name only" shows the limit: "e\SHELL\inner" becomes "e\SHELL\Inner". The
    // last name takes the listed spelling while the names above it stay as they were given.
    const struct {
        const char* label;
        String named;
        String listed;
    } cases[] = {
        {"another letter case", this->Path(u"f"), this->Plain(u"F")},
        {"its own name only", this->Path(u"e\\SHELL\\inner"), this->Plain(u"e\\SHELL\\Inner")},
        {"as listed", this->Path(u"E\\command"), this->Plain(u"E\\command")},
        {"not there", this->Path(u"Nowy"), this->Plain(u"Nowy")},
        {"below a key not there", this->Path(u"Brak\\x"), this->Plain(u"Brak\\x")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ListedSpelling(*this->store, Classes(c.named)), Classes(c.listed));
    }
    // The hive root has no parent that could list it. A path made of separators alone folds to the
    // empty path.
    EXPECT_EQ(ListedSpelling(*this->store, KeyRef{Hive::CurrentUser, u"\\"}), (KeyRef{Hive::CurrentUser, u""}));
}

// An empty state means that the key was not there, so restoring it deletes the key with everything
// below. A handle into the middle of the subtree shows what becomes of keys that are open at the
// time.
TYPED_TEST(KeySnapshotTest, NoStateDeletesTheWholeSubtree)
{
    this->Seed(And(kEntry, kSibling));
    auto& s = *this->store;
    const KeyState sibling = ReadState(s, this->Path(u"F"));
    // A bare handle instead of a ScopedKey, because the test closes it itself and checks that
    // closing still answers Ok after the key is gone.
    Handle deep = NoKey;
    // The store's own OpenKey takes a hive root and a path, so the doubled separators of Path are
    // folded away first.
    const KeyRef deeper = Classes(this->Path(u"E\\shell\\Inner\\shell\\Deeper")).Folded();
    ASSERT_EQ(s.OpenKey(RegistryStore::HiveRoot(deeper.hive), deeper.path, RegAccess::Read, false, deep),
              RegStatus::Ok);

    EXPECT_EQ(RestoreKeyState(s, Classes(this->Path(u"E")), std::nullopt), RegStatus::Ok);
    EXPECT_EQ(ReadState(s, this->Path(u"E")), std::nullopt);
    std::vector<String> names;
    EXPECT_EQ(s.EnumKeyNames(deep, names), RegStatus::KeyDeleted);
    EXPECT_EQ(s.CloseKey(deep), RegStatus::Ok);
    EXPECT_EQ(SubkeyNames(s, this->scratch), std::vector<String>{u"F"});
    EXPECT_EQ(ReadState(s, this->Path(u"F")), sibling);

    // Nothing to delete is no failure.
    EXPECT_EQ(RestoreKeyState(s, Classes(this->Path(u"E")), std::nullopt), RegStatus::Ok);
    EXPECT_EQ(DeleteKeyTree(s, Classes(this->Path(u"E"))), RegStatus::Ok);
    EXPECT_EQ(DeleteKeyTree(s, Classes(this->Path(u"Missing\\Deeper"))), RegStatus::Ok);
    EXPECT_EQ(DeleteKeyTree(s, Classes(this->Path(u"F\\command"))), RegStatus::Ok);
    // What is left of F once F\command is deleted: its icon value and no subkeys. Comparing the
    // whole scratch key also shows that E did not come back.
    const KeySnapshot bare{u"F", {{u"icon", Sz(u"f.ico")}}, {}};
    EXPECT_EQ(Children(s, this->scratch), (std::map<String, KeyState>{{u"F", bare}}));
}

// Entries as they sit in a view: each with an icon and a command, and a submenu whose
// next sibling sorts right after it.
const std::vector<FixtureKey> kSiblings = {
    {u"a", {{u"Icon", Sz(u"a.ico")}}},
    {u"a\\command", {{u"", Sz(u"a.exe")}}},
    {u"b", {{u"Icon", Sz(u"b.ico")}}},
    {u"b\\command", {{u"", Sz(u"b.exe")}}},
    {u"c", {{u"Icon", Sz(u"c.ico")}}},
    {u"c\\command", {{u"", Sz(u"c.exe")}}},
    {u"Narzedzia", {{u"subcommands", Sz(u"")}, {u"MUIVerb", Sz(u"Narzędzia")}}},
    {u"Narzedzia\\shell\\Notatnik\\command", {{u"", Sz(u"notepad.exe")}}},
    {u"Powershell", {{u"", Sz(u"PowerShell tutaj")}}},
    {u"Powershell\\command", {{u"", Sz(u"powershell.exe")}}},
};

// `from` is a path and may lead through several keys; `to` is one name, since a rename leaves the
// key under the same parent.
struct RenameCase {
    const char* what;
    String from, to;
};

// The rows move a key to different places in the sorted listing: forward, to the front, and right
// past a neighbour. After each one the parent's children must be the same as before except for the
// one name, with the whole subtree moved along.
TYPED_TEST(KeySnapshotTest, RenameByCopyKeepsEverySiblingIntact)
{
    const RenameCase cases[] = {
        {"between itself and its next sibling", u"a", u"aa"},
        {"past its next sibling", u"a", u"bb"},
        {"in the middle, to the front", u"b", u"0"},
        {"a submenu, before its next sibling", u"Narzedzia", u"NarzedziaX"},
        {"the last sibling, further on", u"Powershell", u"Powershell2"},
        {"the last sibling, to the front", u"Powershell", u"1"},
        {"a key below an entry", u"Narzedzia\\shell\\Notatnik", u"Notes"},
        {"to a reserved name", u"c", u"cmd"},
    };
    for (const RenameCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(this->Seed(kSiblings));
        auto& s = *this->store;
        // For "Narzedzia\shell\Notatnik" the last separator is at index 15, which gives the parent
        // "Narzedzia\shell" and the old name "Notatnik". For "a" there is no separator, and the
        // scratch key is the parent.
        const std::size_t cut = c.from.rfind(u'\\');
        const String parent = cut == String::npos ? this->scratch : this->Plain(c.from.substr(0, cut));
        const String oldName = cut == String::npos ? c.from : c.from.substr(cut + 1);
        std::map<String, KeyState> expected = Children(s, parent);
        const KeyState moving = expected.at(oldName);
        // Needed just for the key that lies deeper: the siblings of the entry around it must stay
        // as they were too.
        const auto parentAbove = cut == String::npos ? std::map<String, KeyState>{} : Children(s, this->scratch);

        ASSERT_EQ(RenameKeyByCopy(s, Classes(this->Path(c.from)), c.to), RegStatus::Ok);

        expected.erase(oldName);
        expected[c.to] = moving;
        // A snapshot carries its own name, so changing the map's key alone would leave the old
        // name in the expected state.
        expected[c.to]->name = c.to;
        const std::map<String, KeyState> after = Children(s, parent);
        EXPECT_EQ(after, expected);
        std::vector<String> order;
        for (const auto& [name, state] : expected) order.push_back(name);
        // Needed because the map's order puts "Narzedzia" before "a", while the registry compares
        // names without regard to case.
        std::sort(order.begin(), order.end(),
                  [](const String& x, const String& y) { return CompareRegistryNames(x, y) < 0; });
        EXPECT_EQ(SubkeyNames(s, parent), order) << "listed in the registry's order";
        if (cut != String::npos) {
            for (const auto& [name, state] : parentAbove) {
                // "Narzedzia" holds the renamed key, so its state has rightly changed. Its changed
                // part was compared above through `parent`.
                if (name != u"Narzedzia") {
                    EXPECT_EQ(ReadState(s, this->Plain(name)), state) << StringToUtf8(name);
                }
            }
        }
    }
}

struct RefusedRenameCase {
    const char* what;
    String from, to;
    RegStatus status;
};

// Each row gives a rename that must be turned down, with the status that tells why. A new name
// that differs from the old one in case alone counts as taken, because it names the key that is
// being renamed. Names with a null character are built with an explicit length, as the literal
// would otherwise end at the null.
TYPED_TEST(KeySnapshotTest, ARefusedRenameByCopyChangesNothing)
{
    const RefusedRenameCase cases[] = {
        {"a name taken", u"a", u"b", RegStatus::AlreadyExists},
        {"a name taken in another case", u"a", u"POWERSHELL", RegStatus::AlreadyExists},
        {"the key's own name in another case", u"a", u"A", RegStatus::AlreadyExists},
        {"the key's own name", u"Narzedzia", u"Narzedzia", RegStatus::AlreadyExists},
        {"an empty name", u"a", u"", RegStatus::InvalidName},
        {"a name with a separator", u"a", u"x\\y", RegStatus::InvalidName},
        {"a name of 256 characters", u"a", String(256, u'n'), RegStatus::InvalidName},
        {"a name with a null character", u"a", String(u"x\0y", 3), RegStatus::InvalidName},
        {"a path too long to be a key", String(256, u'k'), u"x", RegStatus::InvalidName},
        {"a missing key", u"Missing", u"x", RegStatus::NotFound},
        {"below a missing key", u"Missing\\a", u"x", RegStatus::NotFound},
    };
    ASSERT_NO_FATAL_FAILURE(this->Seed(kSiblings));
    // One seed and one snapshot serve the whole table, because no row may change anything. The
    // snapshot covers the entire scratch key, so a copy left under the new name would show as
    // well.
    const KeyState before = ReadState(*this->store, this->scratch);
    for (const RefusedRenameCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RenameKeyByCopy(*this->store, Classes(this->Path(c.from)), c.to), c.status);
        EXPECT_EQ(ReadState(*this->store, this->scratch), before);
    }
}

// ---------------------------------------------------------------- in memory only
// What needs the memory store's own means: counting changes, refusing rights on
// chosen keys, failing a chosen change.

const String kRoot = u"Classes\\shell";

// A new memory store already filled below kRoot. Each fault and each refused right gets its own,
// so that nothing carries over from one run to the next.
struct Seeded {
    MemoryStore store;
    explicit Seeded(const std::vector<FixtureKey>& keys) { WriteFixture(store, Below(kRoot, keys)); }
};

// The entry and its sibling below kRoot, and what the entry held.
class KeySnapshotInMemory : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteFixture(store, Below(kRoot, And(kEntry, kSibling)));
        entry = ReadState(store, kRoot + u"\\E");
        ASSERT_TRUE(entry.has_value());
        // Taken after the fixture is written, so that the changes counted from here on are those
        // of the test.
        changes = store.ChangeCount();
    }

    // Nothing was written since SetUp, and the entry holds what it held.
    void ExpectUntouched(std::source_location where = std::source_location::current())
    {
        const CallerTrace trace(where);
        // The count sees what a comparison of states cannot: a value written again with the bytes
        // it already had.
        EXPECT_EQ(store.ChangeCount(), changes) << "nothing was written";
        EXPECT_EQ(ReadState(store, kRoot + u"\\E"), entry);
    }

    MemoryStore store;
    KeyState entry;
    std::size_t changes = 0;
};

// A restore must compare before it writes. It is run on an entry that is already right, by a plain
// path and by one with extra separators, and on a key that is missing and was missing.
TEST_F(KeySnapshotInMemory, RestoringWhatIsThereWritesNothing)
{
    const KeyState missing = ReadState(store, kRoot + u"\\Missing");
    EXPECT_EQ(RestoreKeyState(store, Classes(kRoot + u"\\E"), entry), RegStatus::Ok);
    EXPECT_EQ(RestoreKeyState(store, Classes(u"\\" + kRoot + u"\\\\E\\"), entry), RegStatus::Ok);
    EXPECT_EQ(RestoreKeyState(store, Classes(kRoot + u"\\Missing"), missing), RegStatus::Ok);
    ExpectUntouched();

    // One value off: that value alone is written again.
    SetIn(store, kRoot + u"\\E\\shell\\Inner", u"icon", Sz(u"other.ico"));
    // Measured after the test's own change, so the difference of one below is the restore's single
    // write.
    const std::size_t afterChange = store.ChangeCount();
    EXPECT_EQ(RestoreKeyState(store, Classes(kRoot + u"\\E"), entry), RegStatus::Ok);
    EXPECT_EQ(store.ChangeCount(), afterChange + 1);
    EXPECT_EQ(ReadState(store, kRoot + u"\\E"), entry);
}

// Three spellings of the root, since a path of separators alone folds to nothing. Without the
// refusal, restoring an empty state or deleting the tree would clear the whole hive.
TEST_F(KeySnapshotInMemory, TheHiveRootIsNeitherEmptiedNorRestoredNorRenamed)
{
    for (const String root : {u"", u"\\", u"\\\\\\"}) {
        SCOPED_TRACE(StringToUtf8(root));
        EXPECT_EQ(DeleteKeyTree(store, ClassesRootKey(root)), RegStatus::AccessDenied);
        EXPECT_EQ(RestoreKeyState(store, ClassesRootKey(root), std::nullopt), RegStatus::AccessDenied);
        EXPECT_EQ(RestoreKeyState(store, ClassesRootKey(root), entry), RegStatus::AccessDenied);
        EXPECT_EQ(RenameKeyByCopy(store, ClassesRootKey(root), u"Hive"), RegStatus::AccessDenied);
    }
    ExpectUntouched();
}

// A snapshot is refused before anything is written, even if just one name in it is bad. An empty
// name or one with a separator would make the restore write to another key than the snapshot says.
// Each row starts from a new copy of the good entry, so the bad name is its one fault.
TEST_F(KeySnapshotInMemory, ASnapshotWithANameThatNamesNoKeyIsRefusedWhole)
{
    const std::pair<const char*, String> names[] = {
        {"empty: the key itself", u""},
        {"a separator: a key further down", u"shell\\Inner"},
        {"256 characters", String(256, u'k')},
        {"a null character", String(u"a\0b", 3)},
    };
    for (const auto& [what, name] : names) {
        SCOPED_TRACE(what);
        KeySnapshot bad = *entry;
        bad.subkeys.push_back(KeySnapshot{name, {}, {}});
        EXPECT_EQ(RestoreKeyState(store, Classes(kRoot + u"\\E"), bad), RegStatus::InvalidName);
    }
    KeySnapshot badValue = *entry;
    // The bad name belongs to a value, and to one in a subkey, so the check has to go down the
    // tree and cover values as well as keys.
    badValue.subkeys.front().values.push_back({String(u"v\0", 2), Dword(1)});
    EXPECT_EQ(RestoreKeyState(store, Classes(kRoot + u"\\E"), badValue), RegStatus::InvalidName);
    // Checked once at the end: the count adds up over the test, so a write by any of the refused
    // calls would still show here.
    ExpectUntouched();
}

struct DeniedRenameCase {
    const char* what;
    String denied;  // below kRoot
    std::uint32_t rights;
    String from, to;
    RegStatus status;
};

// Rights are taken away on one key, then the rename is tried. Some rows fail before copying can
// begin. Others refuse at the deletion of the old key, when the copy is already there and has to
// go again. A taken name is reported as AlreadyExists even if that key cannot be read.
TEST(RenameByCopyInMemory, WithoutRightsNothingChanges)
{
    const DeniedRenameCase cases[] = {
        {"the key refuses writing", u"a", RegAccess::SetValue | RegAccess::CreateSubKey, u"a", u"aa",
         RegStatus::AccessDenied},
        {"the parent refuses new keys", u"", RegAccess::CreateSubKey, u"a", u"aa", RegStatus::AccessDenied},
        {"the new name is a key that refuses reading", u"c", RegAccess::QueryValue | RegAccess::EnumerateSubKeys, u"a",
         u"C", RegStatus::AlreadyExists},
        {"a key below refuses to go: the copy is taken back", u"Narzedzia\\shell\\Notatnik\\command",
         RegAccess::Delete, u"Narzedzia", u"NarzedziaX", RegStatus::AccessDenied},
        {"the key itself refuses to go", u"b", RegAccess::Delete, u"b", u"bb", RegStatus::AccessDenied},
    };
    for (const DeniedRenameCase& c : cases) {
        SCOPED_TRACE(c.what);
        Seeded seeded(kSiblings);
        MemoryStore& s = seeded.store;
        const KeyState before = ReadState(s, kRoot);
        // An empty `denied` means kRoot itself, the parent of the keys being renamed.
        s.DenyAccess(Classes(c.denied.empty() ? kRoot : kRoot + u"\\" + c.denied), c.rights);
        EXPECT_EQ(RenameKeyByCopy(s, Classes(kRoot + u"\\" + c.from), c.to), c.status);
        // Must come before the state is read: one row refuses reading on "c", and ReadState would
        // fail on it.
        s.ClearDeniedAccess();
        EXPECT_EQ(ReadState(s, kRoot), before);
        EXPECT_EQ(s.OpenHandleCount(), 0u);
    }
}

// Counts the changes of an undisturbed rename, then repeats the rename with a fault at change 1, 2
// and so on, each time in a new store. Whatever step fails, the tree must look as if the rename
// had not been tried.
TEST(RenameByCopyInMemory, AFaultAtAnyStepLeavesTheOldKeyAsItWas)
{
    for (const RenameCase& c : {RenameCase{"an entry between its siblings", u"a", u"aa"},
                                RenameCase{"a submenu with a subtree", u"Narzedzia", u"NarzedziaX"}}) {
        SCOPED_TRACE(c.what);
        // The changes a rename makes when nothing fails.
        std::size_t steps = 0;
        KeyState renamed;
        {
            Seeded seeded(kSiblings);
            const std::size_t start = seeded.store.ChangeCount();
            ASSERT_EQ(RenameKeyByCopy(seeded.store, Classes(kRoot + u"\\" + c.from), c.to), RegStatus::Ok);
            steps = seeded.store.ChangeCount() - start;
            renamed = ReadState(seeded.store, kRoot);
        }
        // For "a" this is two keys and two values copied, then two keys deleted, which makes six.
        // A smaller number would mean that changes go uncounted and the loop below skips steps.
        ASSERT_GE(steps, 6u) << "copies each key and value, then deletes each key";

        // The extra round places the fault one change past the end. The rename must then succeed,
        // which shows that `steps` was the full count and the loop reached the last change.
        for (std::size_t n = 1; n <= steps + 1; ++n) {
            SCOPED_TRACE("fault at change " + std::to_string(n) + " of " + std::to_string(steps));
            Seeded seeded(kSiblings);
            MemoryStore& s = seeded.store;
            const KeyState before = ReadState(s, kRoot);
            // Counted from this call, so the changes made while seeding do not matter. Zero, set
            // after the rename, switches the fault off again.
            s.FailChange(n);
            const RegStatus status = RenameKeyByCopy(s, Classes(kRoot + u"\\" + c.from), c.to);
            s.FailChange(0);
            if (n <= steps) {
                EXPECT_EQ(status, RegStatus::Failed);
                EXPECT_EQ(ReadState(s, kRoot), before) << "the old key as it was, and nothing of the copy";
            } else {
                EXPECT_EQ(status, RegStatus::Ok) << "no fault within the rename";
                EXPECT_EQ(ReadState(s, kRoot), renamed);
            }
            EXPECT_EQ(s.OpenHandleCount(), 0u);
        }
    }
}

// The expected status is not written down; it is whatever the store's own RenameKey answers. The
// two ways of renaming are held to each other, in status and in the resulting tree, for renames
// that succeed and for those refused.
TEST(RenameByCopyInMemory, AnswersAsTheRegistrysOwnRename)
{
    // Both stores' answers to the same renames, the one in place and the one by copy.
    const std::pair<String, String> renames[] = {
        {u"a", u"aa"}, {u"a", u"B"}, {u"a", u"A"}, {u"Missing", u"x"}, {u"a", u""}, {u"a", u"x\\y"},
        {u"Powershell", u"Zz"}, {u"Narzedzia\\shell", u"Sub"},
    };
    for (const auto& [from, to] : renames) {
        SCOPED_TRACE(StringToUtf8(from) + " -> " + StringToUtf8(to));
        // Two stores with the same content, as the two renames must not see each other's result.
        Seeded inPlace(kSiblings);
        Seeded byCopy(kSiblings);
        const KeyRef renamed = Classes(kRoot + u"\\" + from).Folded();
        const RegStatus expected = inPlace.store.RenameKey(RegistryStore::HiveRoot(renamed.hive), renamed.path, to);
        EXPECT_EQ(RenameKeyByCopy(byCopy.store, Classes(kRoot + u"\\" + from), to), expected);
        EXPECT_EQ(ReadState(byCopy.store, kRoot), ReadState(inPlace.store, kRoot));
    }
}

struct NameCase {
    String a, b;
    bool same;
};

// Letters are paired one to one: "ß" does not match "SS", and the dotless "ı" is not "I". Blanks
// count, and a slash is not a backslash. Each pair is tried both ways round, because the answer
// must not depend on the order.
TEST(SameRegistryNameTest, FoldsCaseAsTheRegistryDoes)
{
    const NameCase cases[] = {
        {u"command", u"COMMAND", true}, {u"Zażółć", u"ZAŻÓŁĆ", true}, {u"жук", u"ЖУК", true},
        {u"", u"", true},               {u"a", u"b", false},          {u"a", u"a ", false},
        {u"ß", u"SS", false},           {u"ı", u"I", false},          {u"a/b", u"A/B", true},
        {u"a/b", u"a\\b", false},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(StringToUtf8(c.a) + " / " + StringToUtf8(c.b));
        EXPECT_EQ(SameRegistryName(c.a, c.b), c.same);
        EXPECT_EQ(SameRegistryName(c.b, c.a), c.same);
    }
}

}  // namespace
