// The whole menu of a file, a folder or the desktop: one group per key of the
// association array that has a shell or shellex key, in the array's order, each with
// its entries and its handlers; the entries another group replaces by their verb's
// name, the default item, each group's source line, and "Dodaj" into each group.
#include <gtest/gtest.h>

#include "platform/registry/MemoryStore.h"
#include "platform/system/System.h"
#include "menu/FileAssociations.h"
#include "menu/NodeKinds.h"
#include "menu/EntryViewRead.h"
#include "menu/MenuNode.h"
#include "menu/Views.h"
#include "ops/EditPlan.h"
#include "support/FakeSystem.h"
#include "support/RegistryFixture.h"

namespace {

// The nodes as lines: each indented by its depth, its name, then what the whole menu
// marked: "replaced by <group>", "default", and "grey" for a node drawn so.
std::vector<String> Tree(const std::vector<MenuNode>& nodes)
{
    std::vector<String> lines;
    for (const MenuNode& node : nodes) {
        String line;
        for (std::size_t up = node.parent; up != MenuNode::NoParent; up = nodes[up].parent) line += u"  ";
        line += node.name;
        if (!node.overriddenBy.empty()) line += u" | replaced by " + node.overriddenBy;
        if (node.defaultItem) line += u" | default";
        if (node.switchedOff) line += u" | grey";
        lines.push_back(line);
    }
    return lines;
}

// The fixture of a file type as Explorer reads it: its program "kxtfile" with "open"
// and "Edytuj", the extension's own "open" (replaced), its perceived type's verb and
// every file's, with a handler.
const std::vector<FixtureKey> Kxt = {
    {u".kxt", {{u"", Sz(u"kxtfile")}, {u"PerceivedType", Sz(u"text")}}},
    {u"kxtfile\\shell\\open\\command", {{u"", Sz(u"notepad.exe \"%1\"")}}},
    {u"kxtfile\\shell\\Edytuj\\command", {{u"", Sz(u"notepad.exe \"%1\"")}}},
    {u"SystemFileAssociations\\.kxt\\shell\\open\\command", {{u"", Sz(u"write.exe \"%1\"")}}},
    {u"SystemFileAssociations\\text\\shell\\Tekst", {}},
    {u"*\\shell\\Gwiazdka", {}},
    {u"*\\shellex\\ContextMenuHandlers\\KxH", {}},
};

MenuNodes LoadWhole(MemoryStore& store, std::int32_t view = Views::WholeFileMenu, StringView parameter = u".kxt")
{
    return LoadMenuNodes(store, ClassesRoots{}, view, parameter);
}

TEST(WholeMenu, AFilesGroupsFollowItsArrayEachWithItsEntriesAndHandlers)
{
    MemoryStore store;
    WriteFixture(store, Kxt);
    const MenuNodes loaded = LoadWhole(store);
    EXPECT_EQ(loaded.status, RegStatus::Ok);
    // AllFilesystemObjects has neither key: no group.
    EXPECT_EQ(Tree(loaded.nodes), (std::vector<String>{
                                      u"kxtfile",
                                      u"  Edytuj",
                                      u"    command",
                                      u"  open | default",
                                      u"    command",
                                      u"SystemFileAssociations\\.kxt",
                                      u"  open | replaced by kxtfile | grey",
                                      u"    command",
                                      u"SystemFileAssociations\\text",
                                      u"  Tekst",
                                      u"*",
                                      u"  Gwiazdka",
                                      u"  Rozszerzenia powłoki",
                                      u"    KxH",
                                  }));
    ASSERT_FALSE(loaded.nodes.empty());
    EXPECT_EQ(loaded.nodes[0].path, u"\\kxtfile\\shell\\");
    EXPECT_EQ(loaded.nodes[5].path, u"\\SystemFileAssociations\\.kxt\\shell\\");
    EXPECT_EQ(loaded.nodes[6].path, u"\\SystemFileAssociations\\.kxt\\shell\\\\open");
    EXPECT_EQ(loaded.nodes[12].path, u"\\*\\shellex\\ContextMenuHandlers");
    for (const MenuNode& node : loaded.nodes) {
        EXPECT_EQ(node.view, Views::WholeFileMenu);
        EXPECT_EQ(node.parameter, u".kxt");
    }
    EXPECT_EQ(store.OpenHandleCount(), 0u);
}

TEST(WholeMenu, FoldersAndTheDesktopReadTheirFixedArrays)
{
    MemoryStore store;
    WriteFixture(store, {{u"Directory\\shell\\Kat", {}},
                         {u"Folder\\shellex\\ContextMenuHandlers\\KxF", {}},
                         {u"AllFilesystemObjects\\shell\\Kat", {}},
                         {u"DesktopBackground\\Shell\\Tapeta", {}},
                         {u"Directory\\Background\\shell\\Nowy", {}}});
    EXPECT_EQ(Tree(LoadWhole(store, Views::WholeFolderMenu, {}).nodes),
              (std::vector<String>{u"Directory", u"  Kat | default", u"Folder", u"  Rozszerzenia powłoki", u"    KxF",
                                   u"AllFilesystemObjects", u"  Kat | replaced by Directory | grey"}));
    EXPECT_EQ(Tree(LoadWhole(store, Views::WholeDesktopMenu, {}).nodes),
              (std::vector<String>{u"DesktopBackground", u"  Tapeta | default", u"Directory\\Background", u"  Nowy"}));
    MemoryStore empty;
    EXPECT_EQ(LoadWhole(empty, Views::WholeFileMenu, u".kxnone").status, RegStatus::NotFound);
    EXPECT_TRUE(LoadWhole(empty, Views::WholeFileMenu, u".kxnone").nodes.empty()) << "no key of the array is there";
}

struct TreeCase {
    const char* label;
    std::vector<FixtureKey> keys;
    std::vector<String> tree;
};

void ExpectTrees(const std::vector<TreeCase>& cases)
{
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(c.label);
        MemoryStore store;
        WriteFixture(store, c.keys);
        EXPECT_EQ(Tree(LoadWhole(store).nodes), c.tree);
    }
}

const FixtureKey Extension{u".kxt", {{u"", Sz(u"kxtfile")}}};

// A verb is one item whatever the hive or the letter case of its key's name: the copy
// of the most specific key is shown.
TEST(WholeMenu, AVerbOfAGroupAboveReplacesTheSameNameBelowInEitherHive)
{
    ExpectTrees({
        {"a name in another letter case",
         {Extension, {u"kxtfile\\shell\\Drukuj", {}}, {u"*\\shell\\DRUKUJ", {}}},
         {u"kxtfile", u"  Drukuj | default", u"*", u"  DRUKUJ | replaced by kxtfile | grey"}},
        {"the user's copy of the program replaces the machine's below",
         {Extension, InUserClasses({u"kxtfile\\shell\\drukuj", {}}), {u"SystemFileAssociations\\.kxt\\shell\\Drukuj", {}}},
         {u"kxtfile", u"  drukuj | default", u"SystemFileAssociations\\.kxt", u"  Drukuj | replaced by kxtfile | grey"}},
        {"the machine's copy replaces the user's below",
         {Extension, {u"kxtfile\\shell\\Drukuj", {}}, InUserClasses({u"*\\shell\\drukuj", {}})},
         {u"kxtfile", u"  Drukuj | default", u"*", u"  drukuj | replaced by kxtfile | grey"}},
        {"the first of three keys replaces both below",
         {Extension, {u"kxtfile\\shell\\X", {}}, {u"SystemFileAssociations\\.kxt\\shell\\x", {}}, {u"*\\shell\\X", {}}},
         {u"kxtfile", u"  X | default", u"SystemFileAssociations\\.kxt", u"  x | replaced by kxtfile | grey", u"*",
          u"  X | replaced by kxtfile | grey"}},
        {"a submenu's entries are no verbs of the menu",
         {Extension, {u"kxtfile\\shell\\Menu\\shell\\Druk", {}}, {u"*\\shell\\Druk", {}}},
         {u"kxtfile", u"  Menu | default", u"    shell", u"      Druk", u"*", u"  Druk"}},
    });
}

// The default item: the first verb the first shell key's default value names (names
// parted by commas or spaces), else "open", else the first verb; never one with
// "NeverDefault" or one never shown.
TEST(WholeMenu, TheDefaultItemIsTheOneExplorerPicks)
{
    const FixtureKey open{u"SystemFileAssociations\\.kxt\\shell\\open", {}};
    ExpectTrees({
        {"named by the program's shell key, in the list's order",
         {Extension, {u"kxtfile\\shell", {{u"", Sz(u"brak,Edytuj open")}}}, {u"kxtfile\\shell\\Edytuj", {}}, open},
         {u"kxtfile", u"  Edytuj | default", u"SystemFileAssociations\\.kxt", u"  open"}},
        {"a name of a group below, by the first key that has a list",
         {Extension, {u"kxtfile\\shell\\Edytuj", {}}, {u"SystemFileAssociations\\.kxt\\shell", {{u"", Sz(u"Tekst")}}},
          {u"*\\shell", {{u"", Sz(u"Edytuj")}}}, {u"*\\shell\\TEKST", {}}},
         {u"kxtfile", u"  Edytuj", u"SystemFileAssociations\\.kxt", u"*", u"  TEKST | default"}},
        {"a list of none that exists: open",
         {Extension, {u"kxtfile\\shell", {{u"", Sz(u"brak")}}}, {u"kxtfile\\shell\\Edytuj", {}}, open},
         {u"kxtfile", u"  Edytuj", u"SystemFileAssociations\\.kxt", u"  open | default"}},
        {"no list: open, wherever it is",
         {Extension, {u"kxtfile\\shell\\Edytuj", {}}, {u"*\\shell\\Open", {}}},
         {u"kxtfile", u"  Edytuj", u"*", u"  Open | default"}},
        {"no open: the first verb",
         {Extension, {u"kxtfile\\shell\\Edytuj", {}}, {u"kxtfile\\shell\\Alfa", {}}, {u"*\\shell\\Beta", {}}},
         {u"kxtfile", u"  Alfa | default", u"  Edytuj", u"*", u"  Beta"}},
        {"NeverDefault is never the default, in either hive",
         {Extension, {u"kxtfile\\shell\\Alfa", {{u"NeverDefault", Sz(u"")}}},
          InUserClasses({u"kxtfile\\shell\\open", {{u"NeverDefault", Sz(u"")}}}), {u"kxtfile\\shell\\open", {}},
          {u"*\\shell\\Beta", {}}},
         {u"kxtfile", u"  Alfa", u"  open", u"*", u"  Beta | default"}},
        {"a list naming a verb with NeverDefault goes on",
         {Extension, {u"kxtfile\\shell", {{u"", Sz(u"Alfa,Beta")}}}, {u"kxtfile\\shell\\Alfa", {{u"NeverDefault", Sz(u"")}}},
          {u"*\\shell\\Beta", {}}, {u"*\\shell\\open", {}}},
         {u"kxtfile", u"  Alfa", u"*", u"  Beta | default", u"  open"}},
        {"an entry never shown is passed over",
         {Extension, {u"kxtfile\\shell\\open", {{u"LegacyDisable", Sz(u"")}}}, {u"*\\shell\\Beta", {}}},
         {u"kxtfile", u"  open | grey", u"*", u"  Beta | default"}},
        {"a replaced copy is not the default: the shown one is",
         {Extension, {u"kxtfile\\shell\\Zeta", {}}, {u"*\\shell", {{u"", Sz(u"zeta")}}}, {u"*\\shell\\zeta", {}}},
         {u"kxtfile", u"  Zeta | default", u"*", u"  zeta | replaced by kxtfile | grey"}},
    });
}

// A group's view is read only and says why its key is in the menu; an entry's line
// says what Explorer shows of it here.
TEST(WholeMenu, AGroupSaysItsSourceAndAnEntryItsPlace)
{
    MemoryStore store;
    WriteFixture(store, Kxt);
    WriteFixture(store, {{String(FileExtsPath) + u"\\.kxt\\UserChoice", {{u"ProgId", Sz(u"kxtfile")}}, Hive::CurrentUser}});
    const MenuNodes loaded = LoadWhole(store);
    FakeSystem system;
    const EntryViewServices services{*Services().resourceTexts,
                                     {*Services().programs, *Services().knownFolders},
                                     [] { return false; },
                                     *Services().packages};
    const auto view = [&](std::size_t index) {
        return ReadEntryView(store, ClassesRoots{}, BlockedLists{}, loaded.nodes.at(index), u"jan", services).view;
    };
    const struct {
        std::size_t node;
        String line;
        bool readOnly;
    } cases[] = {
        {0, u"Źródło: program wybrany przez użytkownika (kxtfile)", true},
        {5, u"Źródło: rozszerzenie pliku", true},
        {8, u"Źródło: rodzaj pliku text", true},
        {10, u"Źródło: wszystkie pliki", true},
        {3, u"Widoczne: zawsze; domyślne", false},
        {6, u"Widoczne: nigdy (zastąpione przez kxtfile)", false},
        {1, u"Widoczne: zawsze", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        const EntryView shown = view(c.node);
        EXPECT_EQ(shown.lines[RowOf(loaded.nodes[c.node]).view.lines == LinesShown::Entry ? 1 : 0], c.line);
        EXPECT_EQ(shown.textReadOnly, c.readOnly);
        EXPECT_EQ(shown.nameReadOnly, c.readOnly);
    }
}

// "Dodaj" puts a new entry into the group of the node shown (its own, or the group of
// an entry in it); with none shown, into the key the file's menu keeps whatever program
// opens it, the folders' on disk and the desktop's: the machine's, or the user's.
TEST(WholeMenu, AddGoesIntoTheGroupOfTheNodeShownElseIntoTheViewsKey)
{
    MemoryStore store;
    WriteFixture(store, Kxt);
    WriteFixture(store, {InUserClasses({u"kxuser", {}})});  // the user's classes are there
    const ClassesRoots classes;
    const BlockedLists blocked;
    FakeSystem system;
    const PlanServices services{store, classes, blocked, *Services().knownFolders, *Services().programs};
    const struct {
        const char* label;
        std::int32_t view;
        String selected;  // the node path of the node shown; empty: none
        bool forMe;
        KeyRef added;
    } cases[] = {
        {"the program's group", Views::WholeFileMenu, u"\\kxtfile\\shell\\", false,
         {Hive::LocalMachine, u"Software\\Classes\\kxtfile\\shell\\Nowy"}},
        {"an entry of the extension's group", Views::WholeFileMenu, u"\\SystemFileAssociations\\.kxt\\shell\\\\open",
         false, {Hive::LocalMachine, u"Software\\Classes\\SystemFileAssociations\\.kxt\\shell\\Nowy"}},
        {"the command of an entry of every file's group, for me", Views::WholeFileMenu,
         u"\\*\\shell\\\\Gwiazdka", true, {Hive::CurrentUser, u"Software\\Classes\\*\\shell\\Nowy"}},
        {"nothing shown: the extension's key", Views::WholeFileMenu, u"", false,
         {Hive::LocalMachine, u"Software\\Classes\\SystemFileAssociations\\.kxt\\shell\\Nowy"}},
        {"nothing shown, for me", Views::WholeFileMenu, u"", true,
         {Hive::CurrentUser, u"Software\\Classes\\SystemFileAssociations\\.kxt\\shell\\Nowy"}},
        {"nothing shown: the folders' on disk", Views::WholeFolderMenu, u"", false,
         {Hive::LocalMachine, u"Software\\Classes\\Directory\\shell\\Nowy"}},
        {"nothing shown: the desktop's", Views::WholeDesktopMenu, u"", false,
         {Hive::LocalMachine, u"Software\\Classes\\DesktopBackground\\shell\\Nowy"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<MenuNode> nodes = LoadMenuNodes(store, classes, c.view, u".kxt").nodes;
        std::size_t shown = NoNode;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (!c.selected.empty() && nodes[i].path == c.selected) shown = i;
        }
        ASSERT_EQ(shown == NoNode, c.selected.empty()) << "the node shown is loaded";
        PlanControls controls;
        controls.name = u"Nowy";
        controls.forMe = c.forMe;
        const EditPlan plan = PlanAdd(AddedInto(nodes, shown), c.view, u".kxt", controls, services);
        EXPECT_EQ(plan.end, EditPlan::End::Write);
        EXPECT_EQ(plan.record.key, c.added);
    }
    // The handlers refuse a new entry as in the single views.
    const std::vector<MenuNode> nodes = LoadWhole(store).nodes;
    const std::size_t handler = nodes.size() - 1;
    EXPECT_EQ(AddedInto(nodes, handler), &nodes[handler]);
}

}  // namespace
