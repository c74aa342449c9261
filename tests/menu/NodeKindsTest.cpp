// The table of the kinds of node, one case per kind: how the tree draws a node of it
// in each state, what the entry view fills of it, what the search finds it by and
// shows, and which operations take it.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/registry/MemoryStore.h"
#include "platform/system/System.h"
#include "menu/EntryFlags.h"
#include "menu/EntryViewRead.h"
#include "menu/MenuSearch.h"
#include "menu/NodeKinds.h"
#include "menu/TreeImages.h"
#include "menu/Views.h"
#include "support/FakeSystem.h"
#include "support/PackageFixture.h"
#include "support/ShellExtensionFixture.h"

namespace {

using namespace TreeImages;

// The registry path of the main menu's entries, used to write the fixture's keys.
const String Menu = u"Directory\\Background\\shell";
// The same place as a node's path: it begins with a backslash and ends with one. The cases append
// another, as in MenuPath + u"\\Open", which gives the double backslash before an entry's name.
const String MenuPath = u"\\Directory\\Background\\shell\\";
constexpr StringView Runner = u"{4B0C0009-0000-4000-8000-00000000C0DE}";

// A key of each kind in the main menu: an entry with its command and a part of what
// it runs, a submenu's shell key, a handler, a block whose class is gone and a
// package whose manifest (NotepadManifestXml) declares a command of the main menu;
// the shell keys of the two sources of the row below; and an item of the New menu.
std::vector<FixtureKey> OneOfEachKind()
{
    using Extensions::ClsidA, Extensions::ClsidGone;
    using Extensions::MachineBlock, Extensions::MachineClass, Extensions::MachineHandler;
    // The package's keys come from the shared fixture and hold what is registered for it; the
    // repository entry adds the folder, and the test itself supplies the manifest through the fake
    // system.
    std::vector<FixtureKey> keys = Packages::MachinePackage(Packages::NotepadName, {Packages::BackgroundClsid});
    keys.push_back(Packages::RepositoryEntry(Packages::NotepadName, Packages::NotepadFolder));
    // Several values are there to be told apart by the cases. The command, the part and the shell
    // key have an Icon, so the entry view has something to show for each. Sub\shell has a default
    // value, "podmenu", which a search result must not show. ClsidGone gets a block but no class
    // key here, which puts it among the blocks left behind, and kxgroupb has a shell key without
    // entries.
    const std::vector<FixtureKey> menu = {
        {Menu + u"\\Open", {{u"", Sz(u"Otwórz")}, {u"Icon", Sz(u"o.ico")}, {u"ExplorerCommandHandler", Sz(Runner)}}},
        {Menu + u"\\Open\\command", {{u"", Sz(u"run.exe")}, {u"Icon", Sz(u"c.ico")}}},
        {Menu + u"\\Open\\ddeexec", {{u"", Sz(u"[otwórz]")}, {u"Icon", Sz(u"d.ico")}}},
        {Menu + u"\\Sub\\shell", {{u"", Sz(u"podmenu")}, {u"Icon", Sz(u"s.ico")}}},
        MachineHandler(u"Pak", {{u"", Sz(ClsidA)}}),
        MachineClass(ClsidA, u"", {{u"", Sz(u"Pakowacz")}}),
        MachineClass(ClsidA, u"InprocServer32", {{u"", Sz(u"shell32.dll")}}),
        MachineBlock(ClsidGone),
        {u"kxgroupa\\shell\\Eins", {{u"", Sz(u"Eins")}}},
        {u"kxgroupb\\shell", {}},
        {u".kxn", {{u"", Sz(u"kxnfile")}}},
        {u"kxnfile", {{u"", Sz(u"Typ KXN")}}},
        {u".kxn\\ShellNew", {{u"NullFile", Sz(u"")}, {u"MenuText", Sz(u"Nowy KXN")}, {u"IconPath", Sz(u"n.ico")}}},
    };
    // Puts the menu's keys in front of the package's, giving one list for WriteFixture.
    keys.insert(keys.begin(), menu.begin(), menu.end());
    return keys;
}

// A menu of two sources of entries, which no view of the table has: each one's entries
// hang below a group of their own.
constexpr MenuSource TwoSources[] = {EntriesOf({u"\\kxgroupa"}), EntriesOf({u"\\kxgroupb"})};
// The rows of the search are looked up by view number and path, so this number has to differ from
// those of the views the index is built from.
constexpr View TwoSourcesRow{42, TwoSources, {u"Menu dwóch kluczy ...."}, u"Menu dwóch kluczy", MenuKind::Items};

// What the entry view fills of a node, as names: the controls and lines that show
// something, the lines that are read only, and the flag boxes that are enabled.
struct ViewSummary {
    // Each holds names separated by single spaces, in the order Summarise visits them, so a case
    // can state its expectation as one literal and a failure prints readable text.
    std::string filled, readOnly, enabled;
    bool operator==(const ViewSummary&) const = default;
};

// Adds the space only between names, so a string has none at its start or end and compares equal
// to a literal such as "Edit1 Edit2".
void Add(std::string& names, const char* name)
{
    if (!names.empty()) names += ' ';
    names += name;
}

// Reduces a view to which controls are filled, not what they hold: the exact texts are not
// compared here, only that a kind shows something there or shows nothing.
ViewSummary Summarise(const EntryView& view)
{
    ViewSummary summary;
    // The order of this table is the order of the names in filled, so the expected strings must
    // list the edits before the labels. The pointers refer into the view passed in and are used
    // only within this call.
    const std::pair<const char*, const String*> shown[] = {
        {"Edit1", &view.controls.text}, {"Edit2", &view.controls.icon}, {"Edit3", &view.name},
        {"Label5", &view.lines[0]},    {"Label6", &view.lines[1]},     {"Label7", &view.lines[2]}};
    for (const auto& [name, text] : shown) {
        if (!text->empty()) Add(summary.filled, name);
    }
    if (view.textReadOnly) Add(summary.readOnly, "Edit1");
    if (view.iconReadOnly) Add(summary.readOnly, "Edit2");
    if (view.nameReadOnly) Add(summary.readOnly, "Edit3");
    const std::span<const EntryFlag> flags = EntryFlags();
    std::size_t enabled = 0;
    // The disabled marks are parallel to the table of flags: the same row number means the same
    // box in both.
    for (std::size_t row = 0; row < flags.size(); ++row) {
        if (view.disabled[row]) continue;
        ++enabled;
        Add(summary.enabled, StringToUtf8(flags[row].box).c_str());
    }
    // Spares the case of an ordinary entry a list of all the boxes; a box added to the table needs
    // no change there. With none enabled the string stays empty.
    if (enabled == flags.size()) summary.enabled = "all";
    return summary;
}

// What one kind is expected to do in each place that reads the table. The cases fill it by
// position, so the order of the fields must match them; a field put in the middle shifts all that
// follow.
struct KindCase {
    NodeKind kind;
    const char* label;
    String path;  // the fixture's node of the kind
    // Drawn in no state, never shown, Shift only, only the user's; spelt in other
    // letters (the kinds whose images only their exact name gets).
    NodeImages plain, off, shiftOnly, ofUser, otherCase;
    ViewSummary view;
    // When this is false the test checks only that the node's name finds nothing, and the two
    // texts below are not looked at.
    bool listed;      // the search lists it
    String shown;     // what a search result shows after the node path
    String foundBy;   // a text besides its name that finds it (none: the name only)
    // Compared as pointers: a case names the very box object the row must refer to. Null means the
    // operation goes ahead.
    const BoxText *modify, *remove, *add, *rename;  // the box that refuses it; null: taken
    // Given for each kind, also where a box refuses the operation, since the row has a value there
    // as well and the test compares it.
    ModifyWrites modifies;
    DeleteRemoves removes;
    bool deleteGuardsNames, holdsEntries, blockValue;
    // Has a default, so only the New menu's item, the last case, needs to give it.
    bool emptiesNewMenuCache = false;
};

// Which operations the row takes its kind to, and how.
void CheckOperations(const NodeKindRow& row, const KindCase& c)
{
    // Addresses are compared here, not texts; the wording of the boxes has a test of its own at
    // the end. No operation is carried out, only the row's fields are checked.
    EXPECT_EQ(row.modify.refused, c.modify);
    EXPECT_EQ(row.remove.refused, c.remove);
    EXPECT_EQ(row.add.refused, c.add);
    EXPECT_EQ(row.rename.refused, c.rename);
    EXPECT_EQ(row.modifies, c.modifies);
    EXPECT_EQ(row.removes, c.removes);
    EXPECT_EQ(row.deleteGuardsNames, c.deleteGuardsNames);
    EXPECT_EQ(row.holdsEntries, c.holdsEntries);
    EXPECT_EQ(row.blockValue, c.blockValue);
    EXPECT_EQ(row.emptiesNewMenuCache, c.emptiesNewMenuCache);
}

// One store holds a node of each kind. For each case the test finds the loaded node by its path,
// then checks in turn its images, its entry view, its row in the search and the operations its
// kind allows.
TEST(NodeKinds, EachKindIsDrawnShownSearchedAndEditedAsItsRowSays)
{
    using Extensions::ClsidGone, Extensions::GroupPath, Extensions::HandlerPath, Extensions::LeftoverGroupPath;
    // The pair is the image of a node at rest and the image when it is selected. An entry switched
    // off, shown with Shift only or added by the user changes just the first.
    const NodeImages entry{TreeImages::Entry, EntrySelected};
    const NodeImages handler{TreeImages::Handler, TreeImages::Handler};
    const NodeImages off{HandlerOff, HandlerOff};
    const NodeImages group{TreeImages::Extensions, TreeImages::Extensions};
    // What a group shows: no control filled, the three edits read only, no box enabled.
    const ViewSummary none{"", "Edit1 Edit2 Edit3", ""};
    // A block's node hangs below the group of the blocks left behind and is named by the class id
    // it blocks.
    const String block = LeftoverGroupPath + u"\\" + ClsidGone;
    // Gives the null pointer a name, so that the columns of the cases read as words.
    const BoxText* const taken = nullptr;
    const BoxText* const extension = &NotForShellExtension;
    const BoxText* const part = &NotForCommandPart;
    const BoxText* const source = &NotForSourceGroup;
    const NodeImages shell{Shell, Shell};
    const BoxText* const packaged = &NotForPackagedCommand;
    const NodeImages app{TreeImages::PackagedCommand, TreeImages::PackagedCommand};
    const NodeImages appOff{PackagedCommandOff, PackagedCommandOff};
    const NodeImages newItem{TreeImages::NewItem, TreeImages::NewItem};
    // In the column for other letters the command and shell keys turn into ordinary entries: spelt
    // COMMAND or SHELL they get the images of an entry. The part is the exception among the keys
    // below an entry and keeps its own. Handlers, blocks, packaged commands and items of the New
    // menu enable CheckBox11 alone, the box that switches them off.
    const KindCase cases[] = {
        {NodeKind::Entry, "an entry", MenuPath + u"\\Open",
         entry, {EntryDisabled, EntrySelected}, {EntryShiftOnly, EntrySelected}, {EntryOfUser, EntrySelected}, entry,
         {"Edit1 Edit2 Edit3 Label5 Label6 Label7", "", "all"}, true, u"Otwórz", u"otwórz",
         taken, taken, taken, taken, ModifyWrites::EntryValues, DeleteRemoves::EntryKeys, true, false, false},
        {NodeKind::Command, "its command key", MenuPath + u"\\Open\\command",
         {Command, Command}, {Command, Command}, {Command, Command}, {Command, Command}, entry,
         {"Edit1 Edit2", "", ""}, true, u"run.exe", u"run.exe",
         taken, taken, taken, taken, ModifyWrites::CommandLine, DeleteRemoves::EntryKeys, true, false, false},
        {NodeKind::Shell, "a submenu's shell key", MenuPath + u"\\Sub\\shell",
         {Shell, Shell}, {Shell, Shell}, {Shell, Shell}, {Shell, Shell}, entry,
         {"Edit1 Edit2", "", ""}, true, u"", u"",
         taken, taken, taken, taken, ModifyWrites::EntryValues, DeleteRemoves::EntryKeys, true, true, false},
        {NodeKind::Part, "a part of what an entry runs", MenuPath + u"\\Open\\ddeexec",
         {Command, Command}, {Command, Command}, {Command, Command}, {Command, Command}, {Command, Command},
         {"Edit1 Edit2 Edit3", "", ""}, false, u"", u"",
         taken, taken, taken, part, ModifyWrites::DefaultValue, DeleteRemoves::WholeKey, true, false, false},
        {NodeKind::Source, "the group of one source's entries", u"\\kxgroupa\\shell\\",
         shell, shell, shell, shell, shell,
         none, true, u"", u"",
         source, source, taken, source, ModifyWrites::EntryValues, DeleteRemoves::WholeKey, false, true, false},
        {NodeKind::Extensions, "the group of the shell extensions", GroupPath,
         group, group, group, group, group,
         none, true, u"", u"",
         extension, extension, extension, extension, ModifyWrites::Block, DeleteRemoves::WholeKey, false, false, false},
        {NodeKind::Handler, "a handler", HandlerPath(u"Pak"),
         handler, off, handler, handler, handler,
         {"Edit1 Edit2 Edit3 Label5 Label6", "Edit1 Edit2 Edit3", "CheckBox11"}, true, u"Pakowacz", u"shell32",
         taken, taken, extension, extension, ModifyWrites::Block, DeleteRemoves::WholeKey, false, false, false},
        {NodeKind::Blocks, "the group of the blocks left behind", LeftoverGroupPath,
         off, off, off, off, off,
         none, true, u"", u"",
         extension, extension, extension, extension, ModifyWrites::Block, DeleteRemoves::WholeKey, false, false, false},
        {NodeKind::Block, "a block left behind", block,
         off, off, off, off, off,
         {"Edit1 Edit3 Label5 Label6", "Edit1 Edit2 Edit3", "CheckBox11"}, true, u"", u"",
         taken, extension, extension, extension, ModifyWrites::Block, DeleteRemoves::WholeKey, false, false, true},
        {NodeKind::PackagedCommands, "the group of the packaged apps' commands", u"\\PackagedCom\\Package",
         app, app, app, app, app,
         none, true, u"", u"",
         packaged, packaged, packaged, packaged, ModifyWrites::PackagedBlock, DeleteRemoves::WholeKey, false, false,
         false},
        {NodeKind::PackagedCommand, "a packaged app's command",
         PackagedClassNodePath(Packages::NotepadName, Packages::BackgroundClsid),
         app, appOff, app, app, app,
         {"Edit1 Edit2 Edit3 Label5 Label6 Label7", "Edit1 Edit2 Edit3", "CheckBox11"}, true, u"Kx.Notatnik",
         u"4b0c0102-0000",
         taken, packaged, packaged, packaged, ModifyWrites::PackagedBlock, DeleteRemoves::WholeKey, false, false, false},
        {NodeKind::NewItem, "an item of the New menu", u"\\.kxn\\ShellNew",
         newItem, {NewItemOff, NewItemOff}, newItem, newItem, newItem,
         {"Edit1 Edit2 Edit3 Label5 Label6", "", "CheckBox11"}, true, u"Nowy KXN", u"nowy kxn",
         taken, taken, taken, &NotForNewItem, ModifyWrites::NewItem, DeleteRemoves::WholeKey, false, false, false, true},
    };
    // A kind added to the table without a case stops the test here, before the loop could pass
    // over it in silence.
    ASSERT_EQ(NodeKindRows().size(), std::size(cases)) << "a case for each kind";

    MemoryStore store;
    FakeSystem system;
    // Must be in place before the menu is loaded: the package's command is declared in this
    // manifest.
    system.xmlFiles[Packages::NotepadManifest] = Packages::NotepadManifestXml();
    WriteFixture(store, OneOfEachKind());
    const PackageReadServices packages{*Services().packages, *Services().resourceTexts};
    // The main menu is loaded with the package services, since the packaged command and its group
    // are among the cases.
    MenuNodes loaded = LoadMenuNodes(store, ClassesRoots{}, Views::MainMenu, {}, {}, BlockedLists{}, &packages);
    const MenuNodes grouped = LoadMenuNodes(store, ClassesRoots{}, TwoSourcesRow, {});
    // The nodes of three views go into one list, so that each case can be looked up by path alone.
    // This works because the paths of the cases do not repeat across these views.
    loaded.nodes.insert(loaded.nodes.end(), grouped.nodes.begin(), grouped.nodes.end());
    const MenuNodes newItems = LoadMenuNodes(store, ClassesRoots{}, Views::NewMenu, {});
    loaded.nodes.insert(loaded.nodes.end(), newItems.nodes.begin(), newItems.nodes.end());
    MenuSearchIndex index = MenuSearchIndex::Build(store, ClassesRoots{}, *Services().resourceTexts,
                                                   *Services().programs, Services().packages);
    // Build does not know the row made up for this test, so its rows are added by hand. Without
    // this the case of the source's group would find no row.
    index.AddView(store, ClassesRoots{}, TwoSourcesRow, {}, *Services().resourceTexts, *Services().programs);
    const EntryViewServices services{*Services().resourceTexts,
                                     {*Services().programs, *Services().knownFolders},
                                     [] { return false; },
                                     *Services().packages};
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.label);
        const NodeKindRow& row = RowOf(c.kind);
        EXPECT_EQ(row.kind, c.kind) << "the row stands at its kind";
        const auto at = std::find_if(loaded.nodes.begin(), loaded.nodes.end(),
                                     [&](const MenuNode& node) { return node.path == c.path; });
        // Stops before the iterator is used: a node missing from the fixture must not be
        // dereferenced.
        ASSERT_NE(at, loaded.nodes.end());
        const MenuNode& node = *at;
        ASSERT_EQ(node.kind, c.kind);
        // Looking up by node and by kind must lead to the same row object, not to equal copies.
        EXPECT_EQ(&RowOf(node), &row);

        // The images, in each state the loader reads.
        MenuNode drawn = node;
        // The states start from a plain machine key and are then set one at a time, each cleared
        // before the next. Which image wins when two apply is not covered here.
        drawn.switchedOff = drawn.shiftOnly = false;
        drawn.owner = NodeOwner::Machine;
        EXPECT_EQ(ImagesOf(drawn), c.plain);
        drawn.switchedOff = true;
        EXPECT_EQ(ImagesOf(drawn), c.off);
        drawn.switchedOff = false;
        drawn.shiftOnly = true;
        EXPECT_EQ(ImagesOf(drawn), c.shiftOnly);
        drawn.shiftOnly = false;
        drawn.owner = NodeOwner::User;
        EXPECT_EQ(ImagesOf(drawn), c.ofUser);
        drawn.owner = NodeOwner::Machine;
        // Turns a to z into A to Z by subtracting 32, so "command" becomes "COMMAND"; other units
        // stay as they are. Only the name changes, while path and kind remain, which singles out
        // the effect of the spelling.
        for (char16_t& unit : drawn.name) unit = unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 32) : unit;
        EXPECT_EQ(ImagesOf(drawn), c.otherCase) << "spelt " << StringToUtf8(drawn.name);

        // The entry view.
        const EntryViewRead read = ReadEntryView(store, ClassesRoots{}, BlockedLists{}, node, u"tester", services);
        // A failed read would also leave a view to summarise, so it is checked before the three
        // comparisons.
        EXPECT_FALSE(read.failure);
        EXPECT_EQ(Summarise(read.view).filled, c.view.filled);
        EXPECT_EQ(Summarise(read.view).readOnly, c.view.readOnly);
        EXPECT_EQ(Summarise(read.view).enabled, c.view.enabled);

        // The search: what a result shows, and what else finds the node.
        const auto found = std::find_if(index.Rows().begin(), index.Rows().end(),
                                        [&](const SearchRow& r) { return r.view == node.view && r.path == c.path; });
        // Fails in both directions, for a listed kind without a row and for an unlisted one that
        // has a row. After it, found may be dereferenced whenever the case is listed.
        ASSERT_EQ(found != index.Rows().end(), c.listed);
        if (!c.listed) {
            EXPECT_EQ(index.Find(node.name), std::vector<std::size_t>{}) << "nothing else has its name";
            // The operations are checked before moving on, or a kind the search leaves out would
            // skip them.
            CheckOperations(row, c);
            continue;
        }
        // The separator is three units long, a space, the dash and a space, hence the 3 added
        // below. From "...\Open — Otwórz" this leaves "Otwórz"; a line without a dash counts as
        // showing nothing.
        const std::size_t dash = found->line.find(u" — ");
        EXPECT_EQ(dash == String::npos ? String() : found->line.substr(dash + 3), c.shown);
        // Find returns positions in Rows(), so the iterator is turned into one to be compared with
        // its results.
        const std::size_t rowIndex = static_cast<std::size_t>(found - index.Rows().begin());
        const std::vector<std::size_t> byName = index.Find(node.name);
        // Asks only that this row is among the results, as a name such as "shell" or "command" may
        // belong to several rows.
        EXPECT_NE(std::find(byName.begin(), byName.end(), rowIndex), byName.end()) << "found by its name";
        // An empty text is skipped, since an empty query finds nothing and would fail for a kind
        // known by its name only.
        if (!c.foundBy.empty()) {
            const std::vector<std::size_t> byText = index.Find(c.foundBy);
            EXPECT_NE(std::find(byText.begin(), byText.end(), rowIndex), byText.end()) << StringToUtf8(c.foundBy);
        }

        CheckOperations(row, c);
    }
    // Covers the three loads, the index and the entry view read for each case: all have closed
    // their keys by now.
    EXPECT_EQ(store.OpenHandleCount(), 0u);
}

// The boxes that refuse an operation, word for word.
TEST(NodeKinds, TheBoxesThatRefuseSayNothingChanged)
{
    // The boxes are held by reference, so the test looks at the same objects that the rows of the
    // table point to.
    const struct {
        const BoxText& box;
        StringView message;
    } boxes[] = {
        {NotForShellExtension, u"\nTej operacji nie można wykonać na rozszerzeniu powłoki.\n\nNic nie zostało zmienione.\n"},
        {NotForCommandPart, u"\nTej operacji nie można wykonać na części polecenia.\n\nNic nie zostało zmienione.\n"},
        {NotForSourceGroup,
         u"\nTej operacji nie można wykonać na grupie wpisów jednego klucza.\n\nNic nie zostało zmienione.\n"},
        {NotForPackagedCommand, u"\nTej operacji nie można wykonać na poleceniu aplikacji.\n\nAplikację usuwa się w "
                                u"ustawieniach Windows.\n\nNic nie zostało zmienione.\n"},
        {NotForNewItem, u"\nNazwy pozycji menu Nowy nie można zmienić.\n\nNic nie zostało zmienione.\n"},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(StringToUtf8(b.message));
        EXPECT_EQ(b.box.caption, u"Informacja ....");
        EXPECT_EQ(b.box.message, b.message);
        // Equality, not a test of one bit: a box with further flags, such as another set of
        // buttons, would fail.
        EXPECT_EQ(b.box.flags, Win::MbIconInformation);
    }
}

}  // namespace
