// What the entry view shows of a node, read without the window: the whole value for
// each kind of node, the owner's line, the values that cannot be read, and a key gone
// since the tree was loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "platform/forms/Exception.h"
#include "platform/registry/MemoryStore.h"
#include "menu/EntryFlags.h"
#include "menu/EntryViewRead.h"
#include "menu/Views.h"
#include "support/FakeSystem.h"
#include "support/ShellExtensionFixture.h"

namespace {

const String Menu = u"Directory\\Background\\shell";
// The tree's form of the path, where `Menu` is the form the fixture writes. It ends in a backslash
// and the cases add another, so an entry's path reads \Directory\Background\shell\\Moje. The node
// is found by exact comparison, so the doubled backslash has to stay.
const String MenuPath = u"\\Directory\\Background\\shell\\";
const String Everyone = u"Dla: wszystkich użytkowników";

// Moves a fixture key to the user's classes, so that one case can hold the same entry for the
// machine and for the user.
FixtureKey User(FixtureKey key)
{
    return InUserClasses(std::move(key));
}

// The flag boxes named, as bits of the flag table's rows.
std::bitset<MaxEntryFlags> Boxes(const std::string& names)
{
    std::bitset<MaxEntryFlags> bits;
    std::istringstream words(names);
    for (std::string name; words >> name;) {
        const std::size_t row = EntryFlagRow(Utf8ToString(name));
        // Reports a name whose row is outside the table. An ASSERT cannot stand here, because
        // GoogleTest's fatal checks need a function that returns void.
        EXPECT_LT(row, EntryFlags().size()) << name;
        bits.set(row);
    }
    return bits;
}
// Every flag box but those named.
std::bitset<MaxEntryFlags> AllBut(const std::string& names)
{
    std::bitset<MaxEntryFlags> bits;
    // Sets only the rows the table has. Inverting the whole bitset would also set the bits between
    // the table's size and MaxEntryFlags, and the comparison with the view would fail.
    for (std::size_t row = 0; row < EntryFlags().size(); ++row) bits.set(row);
    return bits & ~Boxes(names);
}

struct ViewCase {
    const char* label;
    std::vector<FixtureKey> keys;
    String path;  // the node shown
    // The view expected, compared whole in the end. What a case does not name keeps its default,
    // so an omitted field is expected to be empty, clear or false and not ignored.
    EntryView view;
    // Empty when every value could be read.
    String failure{};      // the message of the first value that could not be read
    bool newMenu = false;  // Windows 11's new menu is on
    // The test deletes the path of the first fixture key, so such a case must list the shown
    // node's key first.
    bool gone = false;     // the key is deleted after the tree is loaded
    std::int32_t menu = Views::MainMenu;  // the view the node is loaded in
};

// Each case gives the registry, the node to show and the whole view expected of it. The fixtures
// often hold values the node must not show, such as Extended below ddeexec or MUIVerb at a shell
// key, so that reading too much fails as well as reading too little.
std::vector<ViewCase> Cases()
{
    using namespace Extensions;
    const String open = MenuPath + u"\\Moje";
    const String command = open + u"\\command";
    // Shared by two cases: as the command below an entry it must not change the entry's own text
    // or icon, and as the node shown it gives both.
    const FixtureKey runs{Menu + u"\\Moje\\command", {{u"", Sz(u"run.exe %V")}, {u"Icon", Sz(u"c.ico")}}};
    const std::array<String, 3> noLines{};
    // Where both hives hold an entry, values are merged one by one: the text is the user's "moje",
    // while the icon stays the machine's m.ico because the user has none. Where two values have a
    // wrong type, the default value's failure is the one kept, and the icon and LegacyDisable are
    // still read. CheckBox11 means switched off for each kind of node: LegacyDisable at an entry,
    // the block of a handler's class, and the underscore of _ShellNew at a New item.
    return {
        {"an entry: its text, icon, flags and what Explorer shows of it",
         {{Menu + u"\\Moje",
           {{u"", Sz(u"Otwórz &tutaj")}, {u"icon", Sz(u"a.ico")}, {u"separatorbefore", Sz(u"")},
            {u"position", Sz(u"Middle")}, {u"CommandFlags", Dword(0x140)}, {u"Extended", Sz(u"")}}},
          runs},
         open,
         {.path = open, .owner = Everyone, .name = u"Moje",
          .controls = {u"Otwórz &tutaj", u"a.ico", Boxes("CheckBox1 CheckBox4 CheckBox7 CheckBox9")},
          .lines = {u"W menu: Otwórz tutaj", u"Widoczne: tylko z klawiszem Shift", u""},
          .position = u"Middle", .commandFlags = 0x140}},
        {"an entry's MUIVerb of REG_EXPAND_SZ, an object that runs it, the new menu on",
         {{Menu + u"\\Moje", {{u"", Sz(u"stary")}, {u"MUIVerb", ExpandSz(u"Nowy")},
                              {u"ExplorerCommandHandler", Sz(ClsidA)}}}},
         open,
         {.path = open, .owner = Everyone, .name = u"Moje", .controls = {u"Nowy", u"", {}},
          .lines = {u"W menu: Nowy", u"Widoczne: zawsze; w Windows 11 pod „Pokaż więcej opcji”",
                    u"Polecenie: obiekt systemowy " + ClsidA}},
         u"", true},
        {"an entry whose default value is a number: Edit1 read only, the rest shown, the first failure kept",
         {{Menu + u"\\Moje", {{u"", Dword(7)}, {u"icon", Sz(u"a.ico")}, {u"position", Dword(1)},
                              {u"LegacyDisable", Sz(u"")}}}},
         open,
         {.path = open, .owner = Everyone, .name = u"Moje", .controls = {u"", u"a.ico", Boxes("CheckBox11")},
          .textReadOnly = true, .lines = {u"W menu: Moje", u"Widoczne: nigdy (wyłączone)", u""}},
         u"Invalid data type for ''"},
        {"a command key: its command line and icon, no flags, no lines",
         {{Menu + u"\\Moje", {{u"Extended", Sz(u"")}}}, runs}, command,
         {.path = command, .owner = Everyone, .controls = {u"run.exe %V", u"c.ico", {}}, .disabled = AllBut(""),
          .lines = noLines}},
        {"a part of what an entry runs: its name, its default value and icon, no flags, no lines",
         {{Menu + u"\\Moje\\ddeexec", {{u"", Sz(u"[open(\"%1\")]")}, {u"Icon", Sz(u"d.ico")}, {u"Extended", Sz(u"")}}}},
         open + u"\\ddeexec",
         {.path = open + u"\\ddeexec", .owner = Everyone, .name = u"ddeexec",
          .controls = {u"[open(\"%1\")]", u"d.ico", {}}, .disabled = AllBut("")}},
        {"a submenu's shell key: its values as a command key's",
         {{Menu + u"\\Sub\\shell", {{u"", Sz(u"x")}, {u"MUIVerb", Sz(u"nie")}}}}, MenuPath + u"\\Sub\\shell",
         {.path = MenuPath + u"\\Sub\\shell", .owner = Everyone, .controls = {u"x", u"", {}}, .disabled = AllBut("")}},
        {"in both hives: the user's values over the machine's, the user's spelling",
         {{Menu + u"\\Moje", {{u"", Sz(u"maszyny")}, {u"icon", Sz(u"m.ico")}}},
          User({Menu + u"\\MOJE", {{u"", Sz(u"moje")}}})},
         MenuPath + u"\\MOJE",
         {.path = MenuPath + u"\\MOJE", .owner = u"Dla: wszystkich użytkowników, zmienione dla tester", .name = u"MOJE",
          .controls = {u"moje", u"m.ico", {}}, .lines = {u"W menu: moje", u"Widoczne: zawsze", u""}}},
        {"the user's own entry",
         {User({Menu + u"\\Mine", {}})}, MenuPath + u"\\Mine",
         {.path = MenuPath + u"\\Mine", .owner = u"Dla: użytkownika tester", .name = u"Mine",
          .lines = {u"W menu: Mine", u"Widoczne: zawsze", u""}}},
        {"a key gone since the tree was loaded: its path, owner and name",
         {{Menu + u"\\Moje", {{u"", Sz(u"x")}}}}, open,
         {.path = open, .owner = Everyone, .name = u"Moje"}, u"", false, true},
        {"a handler, blocked: its class, its file and its block, read only",
         {MachineHandler(u"Pak", {{u"", Sz(ClsidA)}}), MachineClass(ClsidA, u"", {{u"", Sz(u"Pakowacz")}}),
          MachineClass(ClsidA, u"InprocServer32", {{u"", Sz(u"shell32.dll")}}), UserBlock(ClsidA)},
         HandlerPath(u"Pak"),
         {.path = HandlerPath(u"Pak"), .owner = Everyone, .name = u"Pak",
          .controls = {ClsidA, u"shell32.dll", Boxes("CheckBox11")}, .textReadOnly = true, .iconReadOnly = true,
          .nameReadOnly = true, .disabled = AllBut("CheckBox11"),
          .lines = {u"Rozszerzenie: Pakowacz", u"Plik: istnieje", u""}}},
        {"a handler that names no class: nothing to block",
         {MachineHandler(u"Zepsuty", {{u"", Sz(u"nic")}})}, HandlerPath(u"Zepsuty"),
         {.path = HandlerPath(u"Zepsuty"), .owner = Everyone, .name = u"Zepsuty", .textReadOnly = true,
          .iconReadOnly = true, .nameReadOnly = true, .disabled = AllBut(""),
          .lines = {u"Rozszerzenie: brak identyfikatora", u"", u""}}},
        {"the group: nothing of it shown but its path",
         {MachineHandler(u"Pak", {{u"", Sz(ClsidA)}})}, GroupPath,
         {.path = GroupPath, .owner = Everyone, .textReadOnly = true, .iconReadOnly = true, .nameReadOnly = true,
          .disabled = AllBut("")}},
        {"an item of the New menu: its text, icon and extension, what it makes, its file's name, that it shows",
         {{u".kxa", {{u"", Sz(u"kxafile")}}}, {u"kxafile", {{u"", Sz(u"Typ A")}}},
          {u".kxa\\ShellNew", {{u"NullFile", Sz(u"")}, {u"MenuText", Sz(u"Dokument &A")}, {u"IconPath", Sz(u"a.ico")},
                                {u"ItemName", Sz(u"Nowy A")}}}},
         u"\\.kxa\\ShellNew",
         {.path = u"\\.kxa\\ShellNew", .owner = Everyone, .name = u".kxa", .controls = {u"Dokument A", u"a.ico", {}},
          .disabled = AllBut("CheckBox11"),
          .lines = {u"Tworzy: pusty plik", u"Nazwa pliku: Nowy A", u"Widoczne: zawsze"}},
         u"", false, false, Views::NewMenu},
        {"a New item below the program id, switched off: its box checked, the program id's text",
         {{u".kxb", {{u"", Sz(u"kxbfile")}}}, {u"kxbfile", {{u"", Sz(u"Typ B")}}},
          {u".kxb\\kxbfile\\_ShellNew", {{u"Data", RegValue{RegType::Binary, {1, 2}}}}}},
         u"\\.kxb\\kxbfile\\_ShellNew",
         {.path = u"\\.kxb\\kxbfile\\_ShellNew", .owner = Everyone, .name = u".kxb",
          .controls = {u"Typ B", u"", Boxes("CheckBox11")}, .disabled = AllBut("CheckBox11"),
          .lines = {u"Tworzy: plik z danymi (bajtów: 2)", u"Widoczne: nigdy (wyłączone)", u""}},
         u"", false, false, Views::NewMenu},
    };
}

TEST(EntryViewRead, EachNodeShowsWhatItsKeyHoldsAsItsRowSays)
{
    for (const ViewCase& c : Cases()) {
        SCOPED_TRACE(c.label);
        // A new store and system for each case, so no key or block is carried into the next one.
        MemoryStore store;
        FakeSystem system;
        WriteFixture(store, c.keys);
        const MenuNodes loaded = LoadMenuNodes(store, ClassesRoots{}, c.menu, {});
        const auto at = std::find_if(loaded.nodes.begin(), loaded.nodes.end(),
                                     [&](const MenuNode& node) { return node.path == c.path; });
        // Ends the test if the tree has no such node, since `at` is dereferenced below.
        ASSERT_NE(at, loaded.nodes.end());
        // Deleted between loading and reading, so the node still names a key that the store no
        // longer has. The view then keeps the path, owner and name, which need no value, and
        // leaves its controls and lines empty.
        if (c.gone) DeleteTree(store, c.keys.front().path);
        int asked = 0;
        // Built after FakeSystem, since Services() gives the services in force at the time of the
        // call. The lambda holds references to `asked` and `c`, so `services` must not outlive
        // this round of the loop.
        const EntryViewServices services{*Services().resourceTexts,
                                         {*Services().programs, *Services().knownFolders},
                                         [&] { ++asked; return c.newMenu; },
                                         *Services().packages};
        // The account is given with its domain, but the owner's line shows only "tester".
        const EntryViewRead read = ReadEntryView(store, ClassesRoots{}, BlockedLists{}, *at, u"DOM\\tester", services);
        EXPECT_EQ(read.view.path, c.view.path);
        EXPECT_EQ(read.view.owner, c.view.owner);
        EXPECT_EQ(read.view.name, c.view.name);
        EXPECT_EQ(read.view.controls.text, c.view.controls.text);
        EXPECT_EQ(read.view.controls.icon, c.view.controls.icon);
        EXPECT_EQ(read.view.controls.checked, c.view.controls.checked);
        EXPECT_EQ(read.view.lines, c.view.lines);
        EXPECT_EQ(read.view.disabled, c.view.disabled);
        // The checks above name the field that differs; this one covers the rest, such as the
        // read-only marks, `position` and `commandFlags`.
        EXPECT_EQ(read.view, c.view) << "read-only lines and the values kept";
        // Whether the new menu is on matters only to the line that says when an entry shows. The
        // first line tells the kinds apart: one that starts with "W menu: " belongs to an entry
        // and allows exactly one question, any other line none.
        EXPECT_EQ(asked, read.view.lines[0].starts_with(u"W menu: ") ? 1 : 0) << "asked for an entry's lines only";
        String message;
        // The failure comes back beside the view and is not thrown, so the view can still show
        // what was readable. Rethrowing is the way to reach the message of a stored exception;
        // with no failure, `message` stays empty.
        if (read.failure) {
            try {
                std::rethrow_exception(read.failure);
            } catch (const Exception& e) {
                message = e.Message();
            }
        }
        EXPECT_EQ(message, c.failure);
        // Each key opened must be closed again, also when a value could not be read or the key was
        // gone.
        EXPECT_EQ(store.OpenHandleCount(), 0u);
    }
}

TEST(EntryViewRead, TheViewOfNoNodeLeavesEveryControlEditableAndEveryBoxEnabled)
{
    // A default view is what stands for no node, so the defaults of its fields carry meaning. A
    // default that marked a line read only or disabled a box would also change the cases above
    // that leave those fields out.
    const EntryView none;
    EXPECT_TRUE(none.path.empty() && none.owner.empty() && none.name.empty());
    EXPECT_EQ(none.controls, TEntryControls{});
    EXPECT_FALSE(none.textReadOnly || none.iconReadOnly || none.nameReadOnly);
    EXPECT_TRUE(none.disabled.none());
    EXPECT_EQ(none.lines, (std::array<String, 3>{}));
}

}  // namespace
