// The node model: what LoadMenuNodes reads from a view's root in the machine's and
// the user's classes, on every store of the contract suite (the real registry too,
// under Wine).
#include <gtest/gtest.h>

#include "platform/registry/StoreTraits.h"
#include "platform/registry/RegKey.h"
#include "menu/MenuNode.h"
#include "menu/NodeKinds.h"
#include "menu/Schema.h"
#include "menu/TreeImages.h"
#include "menu/Views.h"
#include "support/RegistryFixture.h"

namespace {

// A path below a classes root, without a leading separator, as the fixtures and Wipe need it. Node
// paths, in contrast, begin with a separator.
const String MainRootKey = u"Directory\\Background\\shell";
const String TypeKey = u"SystemFileAssociations\\.kxnode";
const String MainRoot = u"\\Directory\\Background\\shell\\";
// The shell extensions' keys the tests write: the handlers of the main menu and of
// the file menu, the classes they name, and the Blocked lists.
const String MainHandlers = u"Directory\\Background\\shellex";
const String FileHandlers = u"*\\shellex";
const String ClsidA = u"{4B0C0001-0000-4000-8000-00000000C0DE}";
// Written in small letters, unlike the other two, so that a block spelt in capitals can show that
// CLSIDs are matched without regard to case.
const String ClsidB = u"{4b0c0002-0000-4000-8000-00000000c0de}";
const String ClsidGone = u"{4B0C0003-0000-4000-8000-00000000C0DE}";
// The keys of a menu of several sources: a type's extension, its program and the
// type's own key below SystemFileAssociations.
const String SourceExtension = u".kxsrc";
const String SourceProgram = u"kxsrcfile";
const String SourceType = u"SystemFileAssociations\\.kxsrc";

// The tests run once for each store type, and Traits says how to make that store and whether it
// may be used here. In the test bodies the members are reached through this->, because the base
// class depends on the template parameter.
template <class Traits>
class MenuNodeLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This check comes before the store is made, so a skipped test has written nothing and
        // leaves the pointer null.
        if (!Traits::Available()) {
            GTEST_SKIP() << "the real registry is written only in a throwaway prefix (KX_THROWAWAY_REGISTRY=1)";
        }
        store = Traits::Make();
        // A real registry outlives the process, so keys left by an interrupted run are removed
        // before the test writes its own.
        Wipe();
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp has skipped the test, and then there is no
        // store to wipe.
        if (!store) return;
        Wipe();
        // Counted after the wipe and while the store still exists, so the number covers the whole
        // test: fixtures, loads and deletions.
        EXPECT_EQ(store->OpenHandleCount(), 0u) << "the loader left a handle open";
    }

    // Removes the listed trees from both classes roots and then both Blocked lists. A test that
    // writes below another key must add that key here, or its data stays for the next case and, in
    // a real registry, for the next run. Most of the keys are absent on a given call, which is no
    // failure.
    void Wipe()
    {
        for (const String& key : {MainRootKey, TypeKey, MainHandlers, FileHandlers, u"CLSID\\" + ClsidA,
                                  u"CLSID\\" + ClsidB, u"CLSID\\" + ClsidGone, SourceExtension, SourceProgram,
                                  SourceType}) {
            DeleteTree(*store, MachineClasses(key));
            DeleteTree(*store, CurrentUserClasses(key));
        }
        const BlockedLists lists;
        // The Blocked lists lie outside the classes, so the loop above does not reach them. They
        // are deleted whole, not value by value.
        for (const KeyRef& list : {lists.machine, lists.user}) DeleteTree(*store, list);
    }

    std::unique_ptr<typename Traits::Store> store;
};

TYPED_TEST_SUITE(MenuNodeLoad, StoreTypes, StoreTypeNames);

const char* KindName(NodeKind kind)
{
    // There is no default label, so a compiler that checks switches over enums can point out a
    // kind added without a name. The names let a failed comparison print a word instead of a
    // number.
    switch (kind) {
    case NodeKind::Entry: return "Entry";
    case NodeKind::Command: return "Command";
    case NodeKind::Shell: return "Shell";
    case NodeKind::Part: return "Part";
    case NodeKind::Source: return "Source";
    case NodeKind::Extensions: return "Extensions";
    case NodeKind::Handler: return "Handler";
    case NodeKind::Blocks: return "Blocks";
    case NodeKind::Block: return "Block";
    case NodeKind::PackagedCommands: return "PackagedCommands";
    case NodeKind::PackagedCommand: return "PackagedCommand";
    case NodeKind::NewItem: return "NewItem";
    }
    return "?";
}

const char* OwnerName(NodeOwner owner)
{
    switch (owner) {
    case NodeOwner::Machine: return "Machine";
    case NodeOwner::User: return "User";
    case NodeOwner::Both: return "Both";
    }
    return "?";
}

// A fixture key of the user's own classes.
FixtureKey User(StringView path, std::vector<std::pair<String, RegValue>> values = {})
{
    // The path is given as for the machine's classes and gets the prefix of the user's classes
    // here, because an entry that names a hive is written from the root of that hive.
    return {u"Software\\Classes\\" + String(path), std::move(values), Hive::CurrentUser};
}

// One node as the test expects it: its node path below the view's root (after the
// doubled separator), its kind, its parent's path (empty at the top), its image and
// whose classes hold it.
struct Expected {
    String below;
    NodeKind kind;
    String parent;
    // The defaults describe a plain entry of the machine's, so a row names an image or an owner
    // only where it differs. A command key spelt "Command" keeps this default on purpose: its kind
    // is Command, but its image is the one of an entry.
    int image = TreeImages::Entry;
    NodeOwner owner = NodeOwner::Machine;
};

struct LoadCase {
    const char* label;
    // Writing a key creates the keys above it as well. One fixture key such as Sub\shell\A
    // therefore gives three nodes: Sub, its shell key and A.
    std::vector<FixtureKey> keys;  // seeded in the machine's classes unless they name a hive
    std::int32_t view = Views::MainMenu;
    String parameter;
    // Tells two empty results apart: a root that exists without subkeys loads as Ok with no nodes,
    // while a missing root or an unknown view gives NotFound with no nodes.
    RegStatus status = RegStatus::Ok;
    std::vector<Expected> nodes;
};

TYPED_TEST(MenuNodeLoad, TheNodesFollowTheRegistryInTheTreesOrder)
{
    using enum NodeKind;
    const String sub = MainRootKey + u"\\Sub";
    // The expected order is depth first: a node, then what is below it, then its next sibling.
    // Siblings are sorted without regard to letter case, so below Open come COMMAND, ddeexec,
    // DropTarget and Shell; a sort by character codes would put ddeexec last. A key's kind follows
    // from its parent's kind as well as from its name: "shell" is a Shell below an entry but a
    // Part below a command key.
    const LoadCase cases[] = {
        {"an entry and its command",
         {{MainRootKey + u"\\Open\\command", {{u"", Sz(u"run.exe")}}}},
         Views::MainMenu, {}, RegStatus::Ok,
         {{u"Open", Entry, u""}, {u"Open\\command", Command, u"Open", TreeImages::Command}}},
        {"kinds ignore letter case, images do not",
         {{MainRootKey + u"\\Edit\\Command", {}}, {sub + u"\\SHELL\\Inner\\command", {}}, {sub + u"\\shell2", {}}},
         Views::MainMenu, {}, RegStatus::Ok,
         {{u"Edit", Entry, u""},
          {u"Edit\\Command", Command, u"Edit"},
          {u"Sub", Entry, u""},
          {u"Sub\\SHELL", Shell, u"Sub"},
          {u"Sub\\SHELL\\Inner", Entry, u"Sub\\SHELL"},
          {u"Sub\\SHELL\\Inner\\command", Command, u"Sub\\SHELL\\Inner", TreeImages::Command},
          {u"Sub\\shell2", Part, u"Sub", TreeImages::Command}}},
        {"a submenu's shell key",
         {{sub + u"\\shell\\A", {}}},
         Views::MainMenu, {}, RegStatus::Ok,
         {{u"Sub", Entry, u""}, {u"Sub\\shell", Shell, u"Sub", TreeImages::Shell}, {u"Sub\\shell\\A", Entry, u"Sub\\shell"}}},
        {"\"/\" is part of a name",
         {{MainRootKey + u"\\Run/command", {}}, {MainRootKey + u"\\x/shell", {}}},
         Views::MainMenu, {}, RegStatus::Ok,
         {{u"Run/command", Entry, u""}, {u"x/shell", Entry, u""}}},
        {"switched off: grey, whatever the type; a command key keeps its image",
         {{MainRootKey + u"\\Off", {{u"legacydisable", Dword(1)}}},
          {MainRootKey + u"\\Off\\command", {{u"LegacyDisable", Sz(u"")}}},
          {MainRootKey + u"\\On", {}}},
         Views::MainMenu, {}, RegStatus::Ok,
         {{u"Off", Entry, u"", TreeImages::EntryDisabled},
          {u"Off\\command", Command, u"Off", TreeImages::Command},
          {u"On", Entry, u""}}},
        {"below an entry only command and shell are theirs; below a command key or a part all is a part",
         {{MainRootKey + u"\\Open\\ddeexec\\application", {{u"", Sz(u"Folders")}}},
          {MainRootKey + u"\\Open\\DropTarget", {{u"CLSID", Sz(ClsidA)}, {u"LegacyDisable", Sz(u"")}}},
          {MainRootKey + u"\\Open\\COMMAND\\shell\\command", {}},
          {MainRootKey + u"\\Open\\ddeexec\\Shell", {}},
          {MainRootKey + u"\\Open\\Shell\\Inner\\ifexec", {}}},
         Views::MainMenu, {}, RegStatus::Ok,
         {{u"Open", Entry, u""},
          {u"Open\\COMMAND", Command, u"Open"},
          {u"Open\\COMMAND\\shell", Part, u"Open\\COMMAND", TreeImages::Command},
          {u"Open\\COMMAND\\shell\\command", Part, u"Open\\COMMAND\\shell", TreeImages::Command},
          {u"Open\\ddeexec", Part, u"Open", TreeImages::Command},
          {u"Open\\ddeexec\\application", Part, u"Open\\ddeexec", TreeImages::Command},
          {u"Open\\ddeexec\\Shell", Part, u"Open\\ddeexec", TreeImages::Command},
          {u"Open\\DropTarget", Part, u"Open", TreeImages::Command},
          {u"Open\\Shell", Shell, u"Open"},
          {u"Open\\Shell\\Inner", Entry, u"Open\\Shell"},
          {u"Open\\Shell\\Inner\\ifexec", Part, u"Open\\Shell\\Inner", TreeImages::Command}}},
        {"printto is never shown: grey, in any letter case; a submenu's printto too",
         {{MainRootKey + u"\\PrintTo\\command", {}}, {sub + u"\\shell\\printto", {}}, {MainRootKey + u"\\printtoo", {}}},
         Views::MainMenu, {}, RegStatus::Ok,
         {{u"PrintTo", Entry, u"", TreeImages::EntryDisabled},
          {u"PrintTo\\command", Command, u"PrintTo", TreeImages::Command},
          {u"printtoo", Entry, u""},
          {u"Sub", Entry, u""},
          {u"Sub\\shell", Shell, u"Sub", TreeImages::Shell},
          {u"Sub\\shell\\printto", Entry, u"Sub\\shell", TreeImages::EntryDisabled}}},
        {"an empty view", {{MainRootKey, {}}}, Views::MainMenu, {}, RegStatus::Ok, {}},
        {"a missing root", {}, Views::MainMenu, {}, RegStatus::NotFound, {}},
        {"a number that is no view", {{MainRootKey + u"\\A", {}}}, 42, {}, RegStatus::NotFound, {}},
        {"both hives: one node per name in any letter case, spelt as the user's copy",
         {{MainRootKey + u"\\Open\\command", {{u"", Sz(u"m.exe")}}},
          User(MainRootKey + u"\\OPEN", {{u"icon", Sz(u"u.ico")}}),
          User(MainRootKey + u"\\Extra")},
         Views::MainMenu, {}, RegStatus::Ok,
         {{u"Extra", Entry, u"", TreeImages::EntryOfUser, NodeOwner::User},
          {u"OPEN", Entry, u"", TreeImages::Entry, NodeOwner::Both},
          {u"OPEN\\command", Command, u"OPEN", TreeImages::Command, NodeOwner::Machine}}},
        {"children are the union again: a subkey in one hive each",
         {{sub + u"\\shell\\A", {}}, User(sub + u"\\command"), User(sub + u"\\Shell\\b")},
         Views::MainMenu, {}, RegStatus::Ok,
         {{u"Sub", Entry, u"", TreeImages::Entry, NodeOwner::Both},
          {u"Sub\\command", Command, u"Sub", TreeImages::Command, NodeOwner::User},
          {u"Sub\\Shell", Shell, u"Sub", TreeImages::Entry, NodeOwner::Both},
          {u"Sub\\Shell\\A", Entry, u"Sub\\Shell", TreeImages::Entry, NodeOwner::Machine},
          {u"Sub\\Shell\\b", Entry, u"Sub\\Shell", TreeImages::EntryOfUser, NodeOwner::User}}},
        {"the user's own entry, green unless switched off",
         {User(MainRootKey + u"\\Mine"), User(MainRootKey + u"\\Off", {{u"LegacyDisable", Sz(u"")}})},
         Views::MainMenu, {}, RegStatus::Ok,
         {{u"Mine", Entry, u"", TreeImages::EntryOfUser, NodeOwner::User},
          {u"Off", Entry, u"", TreeImages::EntryDisabled, NodeOwner::User}}},
        {"switched off in the user's copy: the merged entry is grey",
         {{MainRootKey + u"\\Off", {}}, User(MainRootKey + u"\\off", {{u"LegacyDisable", Sz(u"")}})},
         Views::MainMenu, {}, RegStatus::Ok,
         {{u"off", Entry, u"", TreeImages::EntryDisabled, NodeOwner::Both}}},
        {"Shift only: amber over green, grey over amber; in either copy",
         {User(MainRootKey + u"\\Mine", {{u"extended", Dword(0)}}),
          User(MainRootKey + u"\\Off", {{u"Extended", Sz(u"")}, {u"ProgrammaticAccessOnly", Sz(u"")}}),
          {MainRootKey + u"\\Shift", {{u"Extended", Sz(u"")}}}, User(MainRootKey + u"\\shift")},
         Views::MainMenu, {}, RegStatus::Ok,
         {{u"Mine", Entry, u"", TreeImages::EntryShiftOnly, NodeOwner::User},
          {u"Off", Entry, u"", TreeImages::EntryDisabled, NodeOwner::User},
          {u"shift", Entry, u"", TreeImages::EntryShiftOnly, NodeOwner::Both}}},
        {"only the user's classes hold the root",
         {User(MainRootKey + u"\\Mine\\command")},
         Views::MainMenu, {}, RegStatus::Ok,
         {{u"Mine", Entry, u"", TreeImages::EntryOfUser, NodeOwner::User},
          {u"Mine\\command", Command, u"Mine", TreeImages::Command, NodeOwner::User}}},
        {"a file type's view",
         {{TypeKey + u"\\shell\\Edit\\command", {}}},
         Views::FileTypeMenu, u".kxnode", RegStatus::Ok,
         {{u"Edit", Entry, u""}, {u"Edit\\command", Command, u"Edit", TreeImages::Command}}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases share the store that SetUp made, so each one starts by clearing the keys of
        // the case before.
        this->Wipe();
        WriteFixture(*this->store, c.keys);
        // Find gives null for 42, the number that is no view. The root then stays empty and no
        // node is compared, but the load must still report NotFound although the entry A exists.
        const View* view = Views::Find(c.view);
        // The root is built from the view and its parameter without the store, so it is known in
        // the missing-root case too. For a view that exists, value() demands that a root could be
        // built.
        const String root = view ? view->Root(c.parameter).value() : String();
        const MenuNodes loaded = LoadMenuNodes(*this->store, ClassesRoots{}, c.view, c.parameter);
        EXPECT_EQ(loaded.status, c.status);
        // Stops the test here if the counts differ, because the loop below uses the index of an
        // expected node for the loaded nodes too.
        ASSERT_EQ(loaded.nodes.size(), c.nodes.size());
        for (std::size_t i = 0; i < c.nodes.size(); ++i) {
            const MenuNode& node = loaded.nodes[i];
            const Expected& expected = c.nodes[i];
            SCOPED_TRACE(StringToUtf8(expected.below));
            // The root ends in a separator and another is added, which gives the doubled one that
            // marks where the view's root ends and the entry's own path begins.
            EXPECT_EQ(node.path, root + u"\\" + expected.below);
            // The normalised node path is the path below a classes root. Put under the machine's
            // and the user's classes, the same string must name the node's two possible keys,
            // whether or not both exist.
            const String below = NormaliseRegistryPath(node.path);
            EXPECT_STREQ(OwnerName(node.owner), OwnerName(expected.owner));
            const ClassesRoots classes;
            EXPECT_EQ(node.MachineKey(classes).Folded(), MachineClasses(below).Folded());
            EXPECT_EQ(node.UserKey(classes).Folded(), CurrentUserClasses(below).Folded());
            // Key chooses the user's copy whenever the user has one. OPEN, held by both hives,
            // gives the user's key; its command, held by the machine alone, gives the machine's.
            EXPECT_EQ(node.Key(classes),
                      expected.owner == NodeOwner::Machine ? node.MachineKey(classes) : node.UserKey(classes));
            EXPECT_STREQ(KindName(node.kind), KindName(expected.kind));
            EXPECT_EQ(node.view, c.view);
            EXPECT_EQ(node.parameter, c.parameter);
            // The name is what follows the last separator. For "Open\command" rfind gives 4 and
            // the name starts at 5, "command". For "Open" it gives npos, which wraps to 0 when 1
            // is added, so the whole string is the name.
            EXPECT_EQ(node.name, expected.below.substr(expected.below.rfind(u'\\') + 1));
            if (expected.parent.empty()) {
                EXPECT_EQ(node.parent, MenuNode::NoParent);
            } else {
                // A parent must come before its children in the list. The assertion also keeps the
                // index in the next line within bounds.
                ASSERT_LT(node.parent, i);
                EXPECT_EQ(loaded.nodes[node.parent].path, root + u"\\" + expected.parent);
            }
            EXPECT_EQ(ImagesOf(node).image, expected.image);
        }
    }
}

// The user's classes cannot be opened (an account whose hive is not loaded): the tree
// is the machine's.
TYPED_TEST(MenuNodeLoad, UserClassesThatCannotBeOpenedLeaveTheMachinesEntries)
{
    WriteFixture(*this->store, {{MainRootKey + u"\\Ours\\command", {}}});
    ClassesRoots classes;
    // A SID made up for this test, whose classes the store does not hold, so opening the user's
    // root fails while the machine's root opens as usual.
    classes.user = {Hive::Users, u"S-1-5-21-404-404-404-1001_Classes"};
    const MenuNodes loaded = LoadMenuNodes(*this->store, classes, Views::MainMenu, {});
    // A failure on the user's side must not show in the status as long as the machine's classes
    // can be read.
    EXPECT_EQ(loaded.status, RegStatus::Ok);
    ASSERT_EQ(loaded.nodes.size(), 2u);
    for (const MenuNode& node : loaded.nodes) {
        SCOPED_TRACE(StringToUtf8(node.path));
        EXPECT_STREQ(OwnerName(node.owner), "Machine");
        // Copies lists the keys that exist for a node, so with the owner Machine it holds the
        // machine's key and no user key that a caller might try to open.
        EXPECT_EQ(node.Copies(classes), std::vector<KeyRef>{node.MachineKey(classes)});
    }
}

// One node as the tests of whole paths expect it: its node path, kind, the path of
// its parent (empty at the top), its image and whose keys hold it.
struct ExpectedNode {
    // The full node path, not one below a view's root: a group lies outside the root of the
    // entries, and a menu of several sources has more than one root.
    String path;
    NodeKind kind;
    String parent;
    int image = TreeImages::Entry;
    NodeOwner owner = NodeOwner::Machine;
};

// The nodes of `loaded` from `first` on, and no more, are `nodes`, each of view `view`
// for `parameter`. A group is named by what it groups, every other node by its key.
void ExpectNodes(const MenuNodes& loaded, std::size_t first, const std::vector<ExpectedNode>& nodes,
                 std::int32_t view, StringView parameter)
{
    using enum NodeKind;
    // The callers pass a first no larger than the number of nodes, so the unsigned subtraction
    // cannot wrap. If no group was found, first equals the size and the difference is 0, which
    // matches a case that expects nothing. A failed assertion leaves only this function, and the
    // caller goes on with its next case.
    ASSERT_EQ(loaded.nodes.size() - first, nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const MenuNode& node = loaded.nodes[first + i];
        const ExpectedNode& expected = nodes[i];
        SCOPED_TRACE(StringToUtf8(expected.path));
        EXPECT_EQ(node.path, expected.path);
        EXPECT_STREQ(KindName(node.kind), KindName(expected.kind));
        EXPECT_STREQ(OwnerName(node.owner), OwnerName(expected.owner));
        EXPECT_EQ(node.view, view);
        EXPECT_EQ(node.parameter, parameter);
        EXPECT_EQ(ImagesOf(node).image, expected.image);
        // A tree may draw a selected node with another image. For a source's group the selected
        // image is checked as well, and it must be the shell key's.
        if (node.kind == Source) {
            EXPECT_EQ(ImagesOf(node).selected, TreeImages::Shell);
        }
        // A source's group: its key, the node path without the separator before it and
        // the shell key after it ("\\kxsrcfile\\shell\\" is "kxsrcfile").
        const String name = node.kind == Extensions ? u"Rozszerzenia powłoki"
                            : node.kind == Blocks   ? u"Zablokowane bez rozszerzenia"
                            : node.kind == Source   ? expected.path.substr(1, expected.path.size() - 8)
                                                    : expected.path.substr(expected.path.rfind(u'\\') + 1);
        // For a source, 8 counts the leading separator and the 7 characters of "\shell\". The path
        // "\kxsrcfile\shell\" has 17 characters, so 9 are taken from position 1: "kxsrcfile". The
        // two fixed Polish captions belong to groups that are not named by a key.
        EXPECT_EQ(node.name, name);
        if (expected.parent.empty()) {
            EXPECT_EQ(node.parent, MenuNode::NoParent);
        } else {
            // Parents are indexes into the whole list, not counted from first, so the bound is
            // first + i.
            ASSERT_LT(node.parent, first + i);
            EXPECT_EQ(loaded.nodes[node.parent].path, expected.parent);
        }
    }
}

struct ExtensionCase {
    const char* label;
    std::vector<FixtureKey> keys;  // seeded in the machine's classes unless they name a hive
    std::int32_t view = Views::MainMenu;
    // Only the nodes from the first Extensions group on. A case may seed an entry such as Open
    // without listing it here.
    std::vector<ExpectedNode> nodes;  // after the menu's entries
};

// A value of a Blocked list, in the machine's or the user's.
FixtureKey MachineBlock(StringView clsid)
{
    // The CLSID is the name of the value, and the text is only its data. The user's block below
    // has empty data and must count just the same, so what matters is that the value is there.
    // Like the other entries that name a hive, the path starts at the root of the hive.
    return {String(BlockedListPath), {{String(clsid), Sz(u"Zablokowane")}}, Hive::LocalMachine};
}
FixtureKey UserBlock(StringView clsid)
{
    return {String(BlockedListPath), {{String(clsid), Sz(u"")}}, Hive::CurrentUser};
}

// The menu's handlers end the tree, after its entries: a group of both hives'
// handler keys, each named by its key, drawn switched off when blocked; in the main
// menu's view the blocks whose class is gone follow in a group of their own.
TYPED_TEST(MenuNodeLoad, ShellExtensionsEndTheTree)
{
    using enum NodeKind;
    // The node path of the group, with its leading separator; the next string is the registry path
    // of the same key for the fixtures. These paths have no doubled separator, since the handlers
    // do not lie below the shell key.
    const String group = u"\\Directory\\Background\\shellex\\ContextMenuHandlers";
    const String handlers = MainHandlers + u"\\ContextMenuHandlers";
    const String fileGroup = u"\\*\\shellex\\ContextMenuHandlers";
    // The group of leftover blocks takes its node path from the Blocked list itself, below an
    // empty parent path. It has one node even when both lists hold blocks, and the owner then says
    // Both.
    const String leftovers = Schema::ChildPath(u"", BlockedListPath);
    // Registers the class of ClsidA. A block of a registered class is not left behind, so the
    // cases that block ClsidA seed this key to keep the leftover group from showing it.
    const FixtureKey classA{u"CLSID\\" + ClsidA, {{u"", Sz(u"Rozszerzenie A")}}};
    // A block does one of two things: it draws a handler of that class switched off, or, when
    // neither hive registers the class, it is listed in the main menu as left behind. Of the three
    // CLSIDs in the case with only blocks, ClsidA is registered for the machine and ClsidB for the
    // user, so ClsidGone alone is shown. The Extensions group is then made without a handler, as
    // the parent of the Blocks group, and its owner is Machine whichever list holds the block.
    const ExtensionCase cases[] = {
        {"a key named by its class, and one whose default value names it",
         {{MainRootKey + u"\\Open", {}}, {handlers + u"\\Named", {{u"", Sz(ClsidA)}}}, {handlers + u"\\" + ClsidB, {}}},
         Views::MainMenu,
         {{group, Extensions, u"", TreeImages::Extensions},
          {group + u"\\Named", Handler, group, TreeImages::Handler},
          {group + u"\\" + ClsidB, Handler, group, TreeImages::Handler}}},
        {"a key that names no class is still a handler",
         {{handlers + u"\\Broken", {{u"", Sz(u"nothing")}}}},
         Views::MainMenu,
         {{group, Extensions, u"", TreeImages::Extensions}, {group + u"\\Broken", Handler, group, TreeImages::Handler}}},
        {"blocked in the machine's list, by the default value's class",
         {{handlers + u"\\Named", {{u"", Sz(ClsidA)}}}, classA, MachineBlock(ClsidA)},
         Views::MainMenu,
         {{group, Extensions, u"", TreeImages::Extensions}, {group + u"\\Named", Handler, group, TreeImages::HandlerOff}}},
        {"blocked in the user's list, CLSIDs compared without regard to case",
         {{handlers + u"\\" + ClsidB, {}}, UserBlock(u"{4B0C0002-0000-4000-8000-00000000C0DE}"),
          User(u"CLSID\\" + ClsidB)},
         Views::MainMenu,
         {{group, Extensions, u"", TreeImages::Extensions},
          {group + u"\\" + ClsidB, Handler, group, TreeImages::HandlerOff}}},
        {"both hives merged and owned as entries are",
         {{handlers + u"\\Shared", {{u"", Sz(ClsidA)}}}, User(handlers + u"\\SHARED"), User(handlers + u"\\Mine")},
         Views::MainMenu,
         {{group, Extensions, u"", TreeImages::Extensions, NodeOwner::Both},
          {group + u"\\Mine", Handler, group, TreeImages::Handler, NodeOwner::User},
          {group + u"\\SHARED", Handler, group, TreeImages::Handler, NodeOwner::Both}}},
        {"the file menu's handlers, in its own view only",
         {{FileHandlers + u"\\ContextMenuHandlers\\Named", {{u"", Sz(ClsidA)}}}},
         2,
         {{fileGroup, Extensions, u"", TreeImages::Extensions},
          {fileGroup + u"\\Named", Handler, fileGroup, TreeImages::Handler}}},
        {"no handlers: no group", {{MainRootKey + u"\\Open", {}}, {handlers, {}}}, Views::MainMenu, {}},
        {"blocks whose class is gone, in the main menu: owned by the lists that hold them",
         {MachineBlock(ClsidGone), UserBlock(ClsidGone), UserBlock(ClsidB), MachineBlock(ClsidA), classA,
          User(u"CLSID\\" + ClsidB)},
         Views::MainMenu,
         {{group, Extensions, u"", TreeImages::Extensions},
          {leftovers, Blocks, group, TreeImages::HandlerOff, NodeOwner::Both},
          {leftovers + u"\\" + ClsidGone, Block, leftovers, TreeImages::HandlerOff, NodeOwner::Both}}},
        {"a block left behind shows in the main menu only", {MachineBlock(ClsidGone)}, 2, {}},
        {"handlers and a block left behind",
         {{handlers + u"\\Named", {{u"", Sz(ClsidA)}}}, UserBlock(ClsidGone)},
         Views::MainMenu,
         {{group, Extensions, u"", TreeImages::Extensions},
          {group + u"\\Named", Handler, group, TreeImages::Handler},
          {leftovers, Blocks, group, TreeImages::HandlerOff, NodeOwner::User},
          {leftovers + u"\\" + ClsidGone, Block, leftovers, TreeImages::HandlerOff, NodeOwner::User}}},
    };
    for (const ExtensionCase& c : cases) {
        SCOPED_TRACE(c.label);
        this->Wipe();
        WriteFixture(*this->store, c.keys);
        const MenuNodes loaded = LoadMenuNodes(*this->store, ClassesRoots{}, c.view, {});
        // Skips the entries, which the test of the tree's order covers. With one entry Open before
        // the group, first becomes 1; with no group it ends at the size of the list, and the case
        // must then expect no nodes.
        std::size_t first = 0;
        while (first < loaded.nodes.size() && loaded.nodes[first].kind != Extensions) ++first;
        ExpectNodes(loaded, first, c.nodes, c.view, {});
    }
}

// A type's program as Explorer finds it: the default value of the extension's key,
// the user's copy over the machine's.
std::optional<String> ProgramOf(RegistryStore& store, const ClassesRoots& classes, StringView extension)
{
    // The user's copy is tried first. A copy that is missing, has no default value or holds
    // something other than text does not end the search, so a user's key without a program leaves
    // the machine's program in force.
    for (const KeyRef& copy : {classes.user, classes.machine}) {
        RegKey key;
        RegValue value;
        if (RegKey::Open(store, copy.Child(extension), RegAccess::QueryValue, key) == RegStatus::Ok &&
            key.Read(u"", value) == RegStatus::Ok && value.AsText()) {
            // The empty parent puts a separator before the name: kxsrcfile becomes "\kxsrcfile",
            // the form in which the fixed sources of these tests name their keys. Whether that key
            // exists is not checked here.
            return Schema::ChildPath(u"", *value.AsText());
        }
    }
    // No value means that the type has no program. The source then gives no group, and the other
    // sources of the menu load as usual.
    return std::nullopt;
}

struct SourcesCase {
    const char* label;
    std::vector<FixtureKey> keys;  // seeded in the machine's classes unless they name a hive
    RegStatus status = RegStatus::Ok;
    std::vector<ExpectedNode> nodes;
};

// A menu of more than one source of entries, as a row built here names them: the
// type's program (found through the extension), the type's own key, and the
// program's handlers. Each key's entries and handlers hang below a node of their
// own, in the order of the key's first source, named by the key; its node path is the
// key's shell key, and its entries' node paths continue from it.
TYPED_TEST(MenuNodeLoad, EachSourceOfEntriesIsAGroupOfItsOwn)
{
    using enum NodeKind;
    // This source has no fixed key. ProgramOf finds it during the load from the parameter, so
    // ".kxsrc" leads to "\kxsrcfile", and ShellKey names the subkey that holds the entries.
    const MenuSource program{SourceKind::Entries, {}, ProgramOf, Schema::ShellKey};
    // The handlers come last in the row but have the same key as the first source. A key's group
    // stands where its first source does, so the handlers are expected inside the program's group
    // and before the group of the type.
    const MenuSource sources[] = {
        program,
        EntriesOf({u"\\SystemFileAssociations\\.kxsrc"}),
        {SourceKind::Handlers, {}, ProgramOf, Schema::HandlersKey},
    };
    // A view built only for this test and handed to the loader directly, so the sources do not
    // depend on the table that Views::Find searches. It borrows the number of FileTypeMenu, which
    // the nodes must then carry.
    const View row{Views::FileTypeMenu, sources, {u"Menu ...."}, u"Menu", MenuKind::Items};
    const FixtureKey extension{SourceExtension, {{u"", Sz(SourceProgram)}}};
    // The node path of a group ends in a separator. An entry adds its own, so "open" becomes
    // "\kxsrcfile\shell\\open", with the same doubled separator as in a menu of one source.
    const String programShell = u"\\kxsrcfile\\shell\\";
    const String typeShell = u"\\SystemFileAssociations\\.kxsrc\\shell\\";
    const String handlers = u"\\kxsrcfile\\shellex\\ContextMenuHandlers";
    const int shell = TreeImages::Shell;
    // A group stands as soon as its key has a shell key, or a shellex key where the row also reads
    // handlers from it, even if nothing lies below. Its owner follows from the hive that holds
    // such a subkey, not from where the program was found: with the extension in the user's
    // classes and the shell key in the machine's, the group is the machine's. If no group stands
    // at all, the status is NotFound.
    const SourcesCase cases[] = {
        {"both sources, in the row's order, each below its group, its keys of the kinds a shell key's are",
         {extension, {SourceProgram + u"\\shell\\open\\command", {}}, {SourceProgram + u"\\shell\\open\\ddeexec", {}},
          {SourceType + u"\\shell\\Edit\\command", {}}, {SourceType + u"\\shell\\Alpha", {}}},
         RegStatus::Ok,
         {{programShell, Source, u"", shell},
          {programShell + u"\\open", Entry, programShell},
          {programShell + u"\\open\\command", Command, programShell + u"\\open", TreeImages::Command},
          {programShell + u"\\open\\ddeexec", Part, programShell + u"\\open", TreeImages::Command},
          {typeShell, Source, u"", shell},
          {typeShell + u"\\Alpha", Entry, typeShell},
          {typeShell + u"\\Edit", Entry, typeShell},
          {typeShell + u"\\Edit\\command", Command, typeShell + u"\\Edit", TreeImages::Command}}},
        {"an empty shell key is a group without entries; whose it is, as for any key",
         {extension, {SourceProgram + u"\\shell", {}}, User(SourceType + u"\\shell\\Mine")},
         RegStatus::Ok,
         {{programShell, Source, u"", shell},
          {typeShell, Source, u"", shell, NodeOwner::User},
          {typeShell + u"\\Mine", Entry, typeShell, TreeImages::EntryOfUser, NodeOwner::User}}},
        {"a program that is not found, or whose shell key is missing, has no group",
         {{SourceType + u"\\shell\\Edit", {}}},
         RegStatus::Ok,
         {{typeShell, Source, u"", shell}, {typeShell + u"\\Edit", Entry, typeShell}}},
        {"the program found in the user's classes",
         {InUserClasses(extension), {SourceProgram + u"\\shell\\open", {}}},
         RegStatus::Ok,
         {{programShell, Source, u"", shell}, {programShell + u"\\open", Entry, programShell}}},
        {"no source holds a shell key", {extension, {SourceProgram, {}}}, RegStatus::NotFound, {}},
        {"a key's handlers are in its group, which its shellex key alone makes stand, in the row's order",
         {extension, {SourceType + u"\\shell\\Edit", {}}, {SourceProgram + u"\\shellex\\ContextMenuHandlers\\Named", {}}},
         RegStatus::Ok,
         {{programShell, Source, u"", shell},
          {handlers, Extensions, programShell, TreeImages::Extensions},
          {handlers + u"\\Named", Handler, handlers, TreeImages::Handler},
          {typeShell, Source, u"", shell},
          {typeShell + u"\\Edit", Entry, typeShell}}},
        {"the user's shellex key alone makes a group of the user's",
         {extension, InUserClasses({SourceProgram + u"\\shellex", {}}), {SourceType + u"\\shell", {}}},
         RegStatus::Ok,
         {{programShell, Source, u"", shell, NodeOwner::User}, {typeShell, Source, u"", shell}}},
    };
    for (const SourcesCase& c : cases) {
        SCOPED_TRACE(c.label);
        this->Wipe();
        WriteFixture(*this->store, c.keys);
        // The extension is passed as the parameter: ProgramOf receives it, and each node must
        // carry it. The fixed source of the type takes no part of its key from it.
        const MenuNodes loaded = LoadMenuNodes(*this->store, ClassesRoots{}, row, SourceExtension);
        EXPECT_EQ(loaded.status, c.status);
        // Compared from 0, since the groups of the sources are themselves the top of this tree.
        ExpectNodes(loaded, 0, c.nodes, row.number, SourceExtension);
    }
}

// With one source of entries the tree is as the view of today shows it: no group.
TYPED_TEST(MenuNodeLoad, OneSourceOfEntriesHasNoGroup)
{
    // Both sources name the same fixed key, so nothing is looked up and the parameter can stay
    // empty. Only one of them gives entries, and that count decides whether Source nodes are made,
    // not the number of sources.
    const MenuSource sources[] = {HandlersOf({u"\\kxsrcfile"}), EntriesOf({u"\\kxsrcfile"})};
    const View row{Views::FileTypeMenu, sources, {u"Menu ...."}, u"Menu", MenuKind::Items};
    WriteFixture(*this->store, {{SourceProgram + u"\\shell\\open", {}},
                                {SourceProgram + u"\\shellex\\ContextMenuHandlers\\Named", {}}});
    const MenuNodes loaded = LoadMenuNodes(*this->store, ClassesRoots{}, row, {});
    EXPECT_EQ(loaded.status, RegStatus::Ok);
    std::vector<String> paths;
    for (const MenuNode& node : loaded.nodes) paths.push_back(node.path);
    // The sources in the row's order: the handlers first here.
    EXPECT_EQ(paths, (std::vector<String>{u"\\kxsrcfile\\shellex\\ContextMenuHandlers",
                                          u"\\kxsrcfile\\shellex\\ContextMenuHandlers\\Named",
                                          u"\\kxsrcfile\\shell\\\\open"}));
    // Ends the test before the index below if a node is missing.
    ASSERT_EQ(loaded.nodes.size(), 3u);
    // The entry stands at the top of the tree; with a second source of entries its parent would be
    // a Source node.
    EXPECT_EQ(loaded.nodes[2].parent, MenuNode::NoParent);
}

}  // namespace

namespace {

TEST(OwnerCaption, SaysWhoseEntryItIsByTheUserNameAlone)
{
    // An account may come with a domain or computer name before a backslash, and the caption shows
    // only what follows it: "BIURO\Łucja" gives "Łucja", while "jan" stays as it is. For the owner
    // Machine the account does not appear in the caption.
    const struct {
        NodeOwner owner;
        String account;
        String caption;
    } cases[] = {
        {NodeOwner::Machine, u"jan", u"Dla: wszystkich użytkowników"},
        {NodeOwner::User, u"jan", u"Dla: użytkownika jan"},
        {NodeOwner::User, u"BIURO\\Łucja", u"Dla: użytkownika Łucja"},
        {NodeOwner::Both, u"PC-1\\jan", u"Dla: wszystkich użytkowników, zmienione dla jan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(StringToUtf8(c.caption));
        EXPECT_EQ(OwnerCaption(c.owner, c.account), c.caption);
    }
}

}  // namespace
