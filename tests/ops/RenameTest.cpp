// "Zmień nazwę": the whole key moves to its new name, or nothing changes; the boxes,
// reloads and beeps of each outcome.
#include <gtest/gtest.h>

#include "support/EditingFixture.h"

namespace {

// The name of the one backup a rename of the entry `entry` writes first.
String Renamed(StringView entry)
{
    return FakeBackupName(u"zmiana-nazwy", entry);
}

using namespace Boxes;

constexpr std::uint32_t SetValue = 0x0002;
constexpr std::uint32_t CreateSubKey = 0x0004;

const std::vector<FixtureKey> kSibling = {{u"Other\\command", {{u"", Sz(u"other.exe")}}}};

std::vector<FixtureKey> And(std::vector<FixtureKey> keys, const std::vector<FixtureKey>& more)
{
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

// The keys of `keys` whose path starts with `from` moved to start with `to`.
std::vector<FixtureKey> Moved(std::vector<FixtureKey> keys, StringView from, StringView to)
{
    for (FixtureKey& key : keys) {
        if (key.path.starts_with(from)) key.path = String(to) + key.path.substr(from.size());
    }
    return keys;
}

std::function<void(TForm5&, RegistryStore&)> Typed(String name)
{
    return [name = std::move(name)](TForm5& f, RegistryStore&) { f.Edit3->SetText(name); };
}

// An entry with values of every kind and a subtree three levels deep.
const std::vector<FixtureKey> kRich = {
    {u"E", {{u"", Sz(u"Wpis")}, {u"icon", ExpandSz(u"%SystemRoot%\\a.dll,3")}, {u"CommandFlags", Dword(0x60)},
            {u"odd", RegValue{3, {1, 2, 3}}}, {u"subcommands", Sz(u"")}}},
    {u"E\\command", {{u"", Sz(u"e.exe \"%1\"")}}},
    {u"E\\shell\\Inner", {{u"icon", Sz(u"i.ico")}}},
    {u"E\\shell\\Inner\\command", {{u"", ExpandSz(u"%windir%\\i.exe")}}},
    {u"E\\shell\\Inner\\shell\\Deepest\\command", {{u"", Sz(u"d.exe")}}},
};

class RenameTest : public EditingTest {
protected:
    void RunAll(const std::vector<EditingCase>& cases)
    {
        for (const EditingCase& c : cases) Run(c, &TForm5::Button5);
    }
};

TEST_P(RenameTest, AWholeKeyMoves)
{
    RunAll({
        {"values and a deep subtree", kRich, u"E", Typed(u"Nowy"), {}, {}, Moved(kRich, u"E", u"Nowy"),
         {ConfirmRename}, 2, Renamed(u"E")},
        {"entry of a submenu", kRich, u"E\\shell\\Inner", Typed(u"Wewn"), {}, {},
         Moved(kRich, u"E\\shell\\Inner", u"E\\shell\\Wewn"), {ConfirmRename}, 2, Renamed(u"Inner")},
        {"a reserved new name is allowed", kRich, u"E", Typed(u"cmd"), {}, {}, Moved(kRich, u"E", u"cmd"),
         {ConfirmRename}, 2, Renamed(u"E")},
        {"a command key's subkey is a part of the command: not renamed, and nothing asked",
         {{u"E\\command\\Extra", {{u"v", Dword(1)}}}}, u"E\\command\\Extra", Typed(u"X"), {}, {},
         {{u"E\\command\\Extra", {{u"v", Dword(1)}}}}, {NotForCommandPart}, 0},
        {"an entry named x/cmd is not the reserved cmd", {{u"x/cmd\\command", {{u"", Sz(u"x.exe")}}}}, u"x/cmd",
         Typed(u"y/cmd"), {}, {}, {{u"y/cmd\\command", {{u"", Sz(u"x.exe")}}}}, {ConfirmRename}, 2,
         Renamed(u"x_cmd")},
        {"Edit3 shows the whole name a/b", {{u"a/b", {{u"v", Dword(1)}}}}, u"a/b",
         [](TForm5& f, RegistryStore&) { f.Edit3->SetText(f.Edit3->Text() + u"2"); }, {}, {},
         {{u"a/b2", {{u"v", Dword(1)}}}}, {ConfirmRename}, 2, Renamed(u"a_b")},
    });
}

// Wine's own key rename puts a key renamed to a name that sorts between it and its
// next sibling into that sibling's place, and the sibling's content is lost; there
// the program renames by copying. Every sibling stays as it was on every store.
TEST_P(RenameTest, SiblingsStayAsTheyAre)
{
    const auto keys = And(kRich, And(kSibling, {{u"A", {}}}));
    // Entries as the user has them: each with an icon and a command.
    std::vector<FixtureKey> abc;
    for (const String name : {u"a", u"b", u"c"}) {
        abc.push_back({name, {{u"Icon", Sz(name + u".ico")}}});
        abc.push_back({name + u"\\command", {{u"", Sz(name + u".exe")}}});
    }
    RunAll({
        {"moves past a sibling", keys, u"E", Typed(u"Z"), {}, {}, Moved(keys, u"E", u"Z"), {ConfirmRename}, 2,
         Renamed(u"E")},
        {"between itself and its next sibling", keys, u"E", Typed(u"Nowy"), {}, {}, Moved(keys, u"E", u"Nowy"),
         {ConfirmRename}, 2, Renamed(u"E")},
        {"a to aa before b and c", abc, u"a", Typed(u"aa"), {}, {}, Moved(abc, u"a", u"aa"), {ConfirmRename}, 2,
         Renamed(u"a")},
        {"the last sibling, further on", keys, u"Other", Typed(u"Ostatni"), {}, {}, Moved(keys, u"Other", u"Ostatni"),
         {ConfirmRename}, 2, Renamed(u"Other")},
        {"the last sibling, to the front", keys, u"Other", Typed(u"0"), {}, {}, Moved(keys, u"Other", u"0"),
         {ConfirmRename}, 2, Renamed(u"Other")},
        {"inside a submenu, between two entries", And(keys, {{u"E\\shell\\Next", {{u"v", Dword(2)}}}}),
         u"E\\shell\\Inner", Typed(u"Inner2"), {}, {},
         Moved(And(keys, {{u"E\\shell\\Next", {{u"v", Dword(2)}}}}), u"E\\shell\\Inner", u"E\\shell\\Inner2"),
         {ConfirmRename}, 2, Renamed(u"Inner")},
    });
}

TEST_P(RenameTest, NothingHappensWithoutAnEntryOrAYes)
{
    RunAll({
        {"no entry shown", kRich, u"", Typed(u"New"), {}, {}, kRich, {}, 0},
        {"answer no", kRich, u"E", Typed(u"New"), {Win::IdNo}, {}, kRich, {ConfirmRename}, 0},
        {"box not shown (answer 0)", kRich, u"E", Typed(u"New"), {0}, {}, kRich, {ConfirmRename}, 0},
    });
}

TEST_P(RenameTest, ReservedOldNamesAreRefusedBeforeTheQuestion)
{
    const std::vector<FixtureKey> keys = {{u"E\\Command", {}}, {u"S\\shell\\Inner", {}}, {u"Cmd", {}},
                                          {u"POWERSHELL", {}}};
    RunAll({
        {"Command", keys, u"E\\Command", Typed(u"x"), {}, {}, keys, {ReservedNotRenamed}, 0},
        {"shell", keys, u"S\\shell", Typed(u"x"), {}, {}, keys, {ReservedNotRenamed}, 0},
        {"Cmd", keys, u"Cmd", Typed(u"x"), {}, {}, keys, {ReservedNotRenamed}, 0},
        {"POWERSHELL", keys, u"POWERSHELL", Typed(u"x"), {}, {}, keys, {ReservedNotRenamed}, 0},
    });
}

TEST_P(RenameTest, ARefusedRenameIsReportedAndReloaded)
{
    const auto keys = And(kRich, kSibling);
    RunAll({
        {"name taken", keys, u"E", Typed(u"Other"), {}, {}, keys, {ConfirmRename, RenameFailed}, 2},
        {"name taken in another case", keys, u"E", Typed(u"OTHER"), {}, {}, keys, {ConfirmRename, RenameFailed}, 2},
        {"empty name", keys, u"E", Typed(u""), {}, {}, keys, {ConfirmRename, RenameFailed}, 2},
        {"name with a separator", keys, u"E", Typed(u"A\\B"), {}, {}, keys, {ConfirmRename, RenameFailed}, 2},
        {"name too long", keys, u"E", Typed(String(256, u'n')), {}, {}, keys, {ConfirmRename, RenameFailed}, 2},
    });
}

TEST_P(RenameTest, AKeyThatCannotBeWrittenIsReportedWithoutReload)
{
    const auto keys = And(kRich, kSibling);
    RunAll({
        {"no rights on the entry", keys, u"E", Typed(u"New"), {}, {{u"E", SetValue | CreateSubKey}}, keys,
         {ConfirmRename, AccessDenied}, 0},
        {"gone since it was shown: reload only", keys, u"E",
         [](TForm5& f, RegistryStore& s) {
             f.Edit3->SetText(u"New");
             DeleteTree(s, MainRoot + u"\\E");
         },
         {}, {}, kSibling, {ConfirmRename}, 1},
    });
}

// Whether the registry renames a key to another case of its own name differs between
// systems (Wine refuses it); either outcome is shown as it is.
TEST_P(RenameTest, ACaseOnlyRenameIsShownAsItCameOut)
{
    Seed({{MainRoot + u"\\Entry\\command", {{u"", Sz(u"e.exe")}}}});
    form->Button1->Click();
    ClickNode(NodePath(u"Entry"));
    form->Edit3->SetText(u"ENTRY");
    system.boxes.clear();
    const std::size_t beeps = system.beeps.size();
    form->Button5->Click();

    const std::vector<String> tree = TreeLines();
    ASSERT_EQ(tree.size(), 2u);
    if (system.boxes.size() == 2) {
        EXPECT_EQ(system.boxes, (std::vector<RecordedBox>{ConfirmRename, RenameFailed}));
        EXPECT_EQ(tree[0], u"Entry");
    } else {
        EXPECT_EQ(system.boxes, (std::vector<RecordedBox>{ConfirmRename}));
        EXPECT_EQ(tree[0], u"ENTRY");
    }
    EXPECT_EQ(DumpKey(*store, MainRoot),
              DumpFixture(MainRoot, {{MainRoot + u"\\" + tree[0] + u"\\command", {{u"", Sz(u"e.exe")}}}}));
    EXPECT_EQ(system.beeps.size(), beeps + 2);
    // It is a change where the registry makes it, so it is backed up first.
    EXPECT_EQ(system.files.size(), 1u);
    EXPECT_TRUE(system.files.contains(FakeBackupFolder + u"\\" + Renamed(u"Entry")));
}

INSTANTIATE_FOR_STORES(RenameTest);

}  // namespace
