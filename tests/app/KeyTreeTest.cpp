// Loading a view into the tree: what the user sees after "Pokaż" or a view command,
// against the in-memory registry and, under Windows, the real one.
#include <gtest/gtest.h>

#include "platform/registry/MemoryStore.h"
#include "menu/TreeImages.h"
#include "support/MainWindowFixture.h"

namespace {

// Loads views into the tree and checks which nodes appear, in what order, with which icons and
// paths. Button1 or a view command sets the view number and title and rebuilds the tree from one
// registry root; ReloadTree rebuilds it without changing that number. The tree, KeyPaths and the
// form's Nodes are parallel lists: index i must mean the same key in all three, which the tests
// check after repeated loads. Each load ends in a beep, even if it finds nothing, so the beep
// count tells how many loads took place.
const String R1 = u"\\Directory\\Background\\shell\\";  // main-menu view root as the program holds it

// Entries with command subkeys, a submenu three levels deep, and names that only
// look like the special ones.
std::vector<FixtureKey> MainMenuFixture()
{
    // Keys such as Odd and Tools\shell have no row of their own. They come into being with the
    // keys below them, and the tree has to list them like the rest.
    return {
        {MainRoot + u"\\cmd\\command", {{u"", Sz(u"cmd.exe")}}},
        {MainRoot + u"\\Tools", {{u"subcommands", Sz(u"")}}},
        {MainRoot + u"\\Tools\\shell\\Notes\\command", {{u"", Sz(u"notepad.exe")}}},
        {MainRoot + u"\\Tools\\shell\\More", {{u"subcommands", Sz(u"")}}},
        {MainRoot + u"\\Tools\\shell\\More\\shell\\Deep\\command", {{u"", Sz(u"deep.exe")}}},
        {MainRoot + u"\\Odd\\Shell", {}},
        {MainRoot + u"\\Odd\\COMMAND", {}},
    };
}

using KeyTreeTest = MainWindowTest;

// Siblings are sorted without regard to letter case, not in the order of the fixture: cmd, Odd,
// Tools. A node is followed by its whole subtree before its next sibling.
TEST_P(KeyTreeTest, PokazLoadsTheMainMenuViewWithPathsInTreeOrder)
{
    Seed(MainMenuFixture());
    form->Button1->Click();

    EXPECT_EQ(form->Label3->Caption(), u"Menu główne ....");
    EXPECT_EQ(form->CurrentView, 1);
    // Two spaces stand for one level, so Deep, four levels below Tools, has eight.
    const std::vector<String> lines = {
        u"cmd",    u"  command",     u"Odd",          u"  COMMAND",     u"  Shell",
        u"Tools",  u"  shell",       u"    More",     u"      shell",   u"        Deep",
        u"          command",        u"    Notes",    u"      command",
    };
    EXPECT_EQ(TreeLines(), lines);
    // Line for line the keys of the list above. The double backslash after the root comes from R1,
    // which ends in one.
    const std::vector<String> paths = {
        R1 + u"\\cmd",
        R1 + u"\\cmd\\command",
        R1 + u"\\Odd",
        R1 + u"\\Odd\\COMMAND",
        R1 + u"\\Odd\\Shell",
        R1 + u"\\Tools",
        R1 + u"\\Tools\\shell",
        R1 + u"\\Tools\\shell\\More",
        R1 + u"\\Tools\\shell\\More\\shell",
        R1 + u"\\Tools\\shell\\More\\shell\\Deep",
        R1 + u"\\Tools\\shell\\More\\shell\\Deep\\command",
        R1 + u"\\Tools\\shell\\Notes",
        R1 + u"\\Tools\\shell\\Notes\\command",
    };
    EXPECT_EQ(Paths(), paths);
    EXPECT_EQ(form->TreeView1->Selected(), nullptr);
    // GetNext goes through the nodes of all levels, so the inner submenus are checked for being
    // collapsed too.
    for (TTreeNode* n = form->TreeView1->Items().GetFirstNode(); n; n = n->GetNext()) EXPECT_FALSE(n->Expanded());
    // Comparing the whole list also proves that one load beeps once.
    EXPECT_EQ(system.beeps, std::vector<std::uint32_t>{0x40});
    EXPECT_TRUE(system.boxes.empty());
}

// Only the exact names "command" and "shell" get icons of their own, and theirs do not change on
// selection. An ordinary key has 3, and 4 while selected.
TEST_P(KeyTreeTest, IconsFollowTheExactKeyName)
{
    Seed(MainMenuFixture());
    form->Button1->Click();
    struct Expect {
        String path;
        int image, selected;
    };
    const Expect expected[] = {
        {R1 + u"\\cmd", 3, 4},
        {R1 + u"\\cmd\\command", 5, 5},
        {R1 + u"\\Odd\\COMMAND", 3, 4},  // differs in letter case: an ordinary key
        {R1 + u"\\Odd\\Shell", 3, 4},
        {R1 + u"\\Tools\\shell", 6, 6},
        {R1 + u"\\Tools\\shell\\More\\shell", 6, 6},
        {R1 + u"\\Tools\\shell\\More\\shell\\Deep\\command", 5, 5},
    };
    for (const Expect& e : expected) {
        TTreeNode* node = NodeAt(e.path);
        // Stops here if the path is not in the tree, since the lines below use the node.
        ASSERT_NE(node, nullptr) << StringToUtf8(e.path);
        EXPECT_EQ(node->ImageIndex(), e.image) << StringToUtf8(e.path);
        EXPECT_EQ(node->SelectedIndex(), e.selected) << StringToUtf8(e.path);
    }
}

// Presence of LegacyDisable is enough, whatever its type or data: text, the number 0 and a binary
// value all turn the icon grey. Never shown wins over Shift, as Programs has both values. A
// condition such as AppliesTo changes nothing.
TEST_P(KeyTreeTest, AnEntryNeverShownIsGreyAndOneShownWithShiftAmberUntilSelected)
{
    // The values below command and shell are there to be ignored, because those keys keep their
    // own icons. Shell with a capital letter is an entry, so its value does count.
    Seed({{MainRoot + u"\\Off", {{u"LegacyDisable", Sz(u"")}}},
          {MainRoot + u"\\Programs", {{u"ProgrammaticAccessOnly", Sz(u"")}, {u"Extended", Sz(u"")}}},
          {MainRoot + u"\\Plain", {{u"AppliesTo", Sz(u"System.FileExtension:=.log")}}},
          {MainRoot + u"\\Off\\command", {{u"LegacyDisable", Sz(u"")}}},
          {MainRoot + u"\\OffDword", {{u"legacydisable", Dword(0)}}},
          {MainRoot + u"\\On", {{u"Extended", Sz(u"")}}},
          {MainRoot + u"\\On\\shell", {{u"LEGACYDISABLE", Sz(u"")}}},
          {MainRoot + u"\\On\\shell\\Inner", {{u"LegacyDisable", RegValue{RegType::Binary, {1}}}}},
          {MainRoot + u"\\Odd\\Shell", {{u"LegacyDisable", Sz(u"")}}}});
    form->Button1->Click();
    using namespace TreeImages;
    struct Expect {
        String path;
        int image, selected;
    };
    const Expect expected[] = {
        {R1 + u"\\Off", EntryDisabled, EntrySelected},
        {R1 + u"\\Off\\command", Command, Command},
        {R1 + u"\\OffDword", EntryDisabled, EntrySelected},
        {R1 + u"\\On", EntryShiftOnly, EntrySelected},
        {R1 + u"\\On\\shell", Shell, Shell},
        {R1 + u"\\On\\shell\\Inner", EntryDisabled, EntrySelected},
        {R1 + u"\\Odd\\Shell", EntryDisabled, EntrySelected},  // differs in letter case: an entry
        {R1 + u"\\Plain", Entry, EntrySelected},
        {R1 + u"\\Programs", EntryDisabled, EntrySelected},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(StringToUtf8(e.path));
        TTreeNode* node = NodeAt(e.path);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->ImageIndex(), e.image);
        EXPECT_EQ(node->SelectedIndex(), e.selected);
    }
}

// A second load must replace the first, not add to it, and the three parallel lists must still
// agree afterwards.
TEST_P(KeyTreeTest, TwoReloadsGiveTheSameTreeAndNodeIMatchesPathI)
{
    Seed(MainMenuFixture());
    form->Button1->Click();
    const auto firstLines = TreeLines();
    const auto firstPaths = Paths();
    form->ReloadTree(form->CurrentView);
    EXPECT_EQ(TreeLines(), firstLines);
    EXPECT_EQ(Paths(), firstPaths);
    EXPECT_EQ(form->TreeView1->Selected(), nullptr);
    EXPECT_EQ(system.beeps.size(), 2u);

    // Node i and KeyPaths item i name the same key: the path is the chain of texts.
    // Node i of the model is that key, of the machine's classes, with that path.
    TTreeNodes& nodes = form->TreeView1->Items();
    // The sizes are compared first, as the loop reads all three lists with the same index.
    ASSERT_EQ(nodes.GetCount(), form->KeyPaths->Count());
    ASSERT_EQ(form->Nodes.size(), static_cast<std::size_t>(nodes.GetCount()));
    for (int i = 0; i < nodes.GetCount(); ++i) {
        TTreeNode* node = nodes.GetNodeFromIndex(i);
        EXPECT_EQ(node->AbsoluteIndex(), i);
        String path;
        // Climbs from the node to the top and puts each name in front: Deep gives \Deep, then
        // \shell\Deep, up to \Tools\shell\More\shell\Deep.
        for (TTreeNode* n = node; n; n = n->Parent()) path = u"\\" + n->Text() + path;
        EXPECT_EQ(R1 + path, form->KeyPaths->Strings(i));
        const MenuNode& modelled = form->Nodes[static_cast<std::size_t>(i)];
        // The model keeps its key with letter case folded, so the expected key is folded too; path
        // and name below keep the spelling.
        EXPECT_EQ(modelled.Key(form->Classes), Classes(MainRoot + path).Folded());
        EXPECT_EQ(modelled.path, form->KeyPaths->Strings(i));
        EXPECT_EQ(modelled.name, node->Text());
    }
}

// One action on the form and the state it must leave.
struct ViewCase {
    const char* label;
    // Takes the form as an argument, so a row can do more than one click.
    std::function<void(TForm5&)> act;
    String title;
    int view;
    // The path of the first node. Each root has an entry with a different name, so this tells
    // which root was loaded.
    String expectedFirstPath;
};

// A suite of its own beside KeyTreeTest, with the same fixture.
class ViewCommandTest : public MainWindowTest {};

// The rows run in order on one form, so each also starts from the view the row before it left;
// "same again" repeats the command of the view already loaded.
TEST_P(ViewCommandTest, EachViewCommandLoadsItsRoot)
{
    Seed({{MainRoot + u"\\MainEntry\\command", {}},
          {FileRoot + u"\\FileEntry\\command", {}},
          {FolderRoot + u"\\FolderEntry\\command", {}}});
    const ViewCase cases[] = {
        {"files", [](TForm5& f) { f.Pokamenudlaplikw1->Click(); }, u"Menu pliku ....", 2, u"\\*\\shell\\\\FileEntry"},
        {"folders", [](TForm5& f) { f.Pokamenudlafolderw1->Click(); }, u"Menu folderu ....", 3,
         u"\\Folder\\shell\\\\FolderEntry"},
        {"main", [](TForm5& f) { f.Pokamenugwne1->Click(); }, u"Menu główne ....", 1, R1 + u"\\MainEntry"},
        {"same again", [](TForm5& f) { f.Pokamenugwne1->Click(); }, u"Menu główne ....", 1, R1 + u"\\MainEntry"},
        {"files then Pokaz", [](TForm5& f) {
             f.Pokamenudlaplikw1->Click();
             f.Button1->Click();
         },
         u"Menu główne ....", 1, R1 + u"\\MainEntry"},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Remembered rather than cleared; the check at the end asks only for more, because the
        // last row loads two views and beeps for each.
        const std::size_t beepsBefore = system.beeps.size();
        // Leftovers in an edit and a box, to show that loading a view clears the controls.
        form->Edit3->SetText(u"left over");
        form->CheckBox7->SetChecked(true);
        c.act(*form);
        EXPECT_EQ(form->Label3->Caption(), c.title);
        EXPECT_EQ(form->CurrentView, c.view);
        // One entry and its command, and nothing of the other two roots. ASSERT, because the next
        // line reads item 0.
        ASSERT_EQ(form->KeyPaths->Count(), 2);
        EXPECT_EQ(form->KeyPaths->Strings(0), c.expectedFirstPath);
        EXPECT_EQ(form->Edit3->Text(), u"");
        EXPECT_FALSE(form->CheckBox7->Checked());
        EXPECT_GT(system.beeps.size(), beepsBefore);
    }
}

// A root that does not exist and one without subkeys look the same to the user: an empty tree, the
// title of the view, a beep and no message.
TEST_P(KeyTreeTest, MissingOrEmptyRootGivesAnEmptyTreeAndStillTheBeep)
{
    form->Pokamenudlafolderw1->Click();  // no Folder\shell at all
    EXPECT_EQ(form->TreeView1->Items().GetCount(), 0);
    EXPECT_EQ(form->KeyPaths->Count(), 0);
    EXPECT_EQ(form->Label3->Caption(), u"Menu folderu ....");
    EXPECT_EQ(system.beeps.size(), 1u);

    Seed({{FileRoot, {}}});  // a root without entries
    form->Pokamenudlaplikw1->Click();
    EXPECT_EQ(form->TreeView1->Items().GetCount(), 0);
    EXPECT_EQ(system.beeps.size(), 2u);
    EXPECT_TRUE(system.boxes.empty());
}

// Numbers that belong to no view empty the tree, the paths and the label.
TEST_P(KeyTreeTest, AnyOtherViewNumberEmptiesEverythingAndBeeps)
{
    Seed(MainMenuFixture());
    form->Button1->Click();
    // Fills Label1, so that finding it empty in the loop means something.
    ASSERT_NO_FATAL_FAILURE(ClickNode(R1 + u"\\cmd"));
    for (int view : {0, 10, -1}) {
        form->ReloadTree(view);
        EXPECT_EQ(form->TreeView1->Items().GetCount(), 0);
        EXPECT_EQ(form->KeyPaths->Count(), 0);
        EXPECT_EQ(form->Label1->Caption(), u"");
        EXPECT_EQ(form->CurrentView, 1);  // ReloadTree leaves the view number alone
    }
    // One from Button1 and one for each of the three numbers.
    EXPECT_EQ(system.beeps.size(), 4u);
}

// Each suite needs its own line; the TEST_P bodies of a suite left out would not run.
INSTANTIATE_FOR_STORES(KeyTreeTest);
INSTANTIATE_FOR_STORES(ViewCommandTest);

// A key the user may not read keeps its node and has no children; the load goes on
// with its next sibling. Only the in-memory store can refuse access on demand.
TEST(KeyTreeAccessTest, UnreadableKeyKeepsItsNodeWithoutChildren)
{
    // Declared before the scope that makes it the program's store and before the form, so it is
    // destroyed after both.
    MemoryStore store;
    WriteFixture(store, {{MainRoot + u"\\Locked\\command", {}}, {MainRoot + u"\\Open\\command", {}}});
    // Set after the fixture is written and before the form reads it. With enumeration refused, the
    // load cannot learn of the command key below Locked.
    store.DenyAccess(Classes(MainRoot + u"\\Locked"), RegAccess::QueryValue | RegAccess::EnumerateSubKeys);
    ScopedRegistryStore scope(store);
    FakeSystem system;
    const ScopedApplication application;
    TForm5 form(nullptr);
    form.Button1->Click();
    // Locked\command is absent, while Open, which comes after the refused key, is complete.
    const std::vector<String> expected = {R1 + u"\\Locked", R1 + u"\\Open", R1 + u"\\Open\\command"};
    EXPECT_EQ(form.KeyPaths->Items(), expected);
    EXPECT_EQ(form.TreeView1->Items().GetCount(), 3);
    // A refused key is no reason for a message during a load, and the beep still comes once.
    EXPECT_TRUE(system.boxes.empty());
    EXPECT_EQ(system.beeps.size(), 1u);
}

}  // namespace
