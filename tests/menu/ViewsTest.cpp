// The view table: every view the window shows, the sources each one reads, and what
// a number that is no view gives.
#include <gtest/gtest.h>

#include <set>
#include <span>

#include "platform/registry/MemoryStore.h"
#include "platform/registry/RegKey.h"
#include "menu/FileAssociations.h"
#include "menu/MenuNode.h"
#include "menu/Schema.h"
#include "menu/Views.h"
#include "support/RegistryFixture.h"

namespace {

// A row as plain literals. The root and title are the finished texts, while a View makes them from
// the type, so the expected side does not depend on the code under test.
struct Row {
    std::int32_t number;
    String root, title, itemCaption;
    MenuKind menu;
};

// The rows of the table from `first` on are `expected`, their texts made for `type`.
void ExpectRows(std::span<const Row> expected, std::size_t first, StringView type)
{
    ASSERT_GE(Views::All().size(), first + expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Row& e = expected[i];
        SCOPED_TRACE(e.number);
        const View& view = Views::All()[first + i];
        EXPECT_EQ(view.number, e.number);
        EXPECT_EQ(view.Root(type), e.root);
        // The same path below the classes of every hive.
        for (const KeyRef& classes : {KeyRef{Hive::LocalMachine, u"Software\\Classes"}, KeyRef{Hive::Users, u"S-1-5-21-1_Classes"}}) {
            EXPECT_EQ(view.RootIn(classes, type), classes.Child(e.root).Folded());
        }
        EXPECT_EQ(view.title.Of(type), e.title);
        EXPECT_EQ(view.itemCaption, e.itemCaption);
        EXPECT_EQ(view.menu, e.menu);
        EXPECT_EQ(Views::Find(e.number), &view);
        EXPECT_EQ(Views::MenuOf(e.number), e.menu);
    }
}

TEST(Views, TheThreeViewsAreTheFirstRows)
{
    const Row expected[] = {
        {1, u"\\Directory\\Background\\shell\\", u"Menu główne ....", u"Pokaż menu główne", MenuKind::Background},
        {2, u"\\*\\shell\\", u"Menu pliku ....", u"Pokaż menu dla plików", MenuKind::Items},
        {3, u"\\Folder\\shell\\", u"Menu folderu ....", u"Pokaż menu dla folderów", MenuKind::Items},
    };
    // These three roots and titles are fixed texts, so an empty type will do.
    ExpectRows(expected, 0, {});
    EXPECT_EQ(Views::MainMenu, 1);
}

TEST(Views, TheOtherMenusFollowInTheirOrder)
{
    const Row expected[] = {
        {4, u"\\DesktopBackground\\Shell\\", u"Menu pulpitu ....", u"Menu pulpitu", MenuKind::Background},
        {5, u"\\Directory\\shell\\", u"Menu folderu na dysku ....", u"Menu folderów na dysku", MenuKind::Items},
        {6, u"\\Drive\\shell\\", u"Menu dysku ....", u"Menu dysków", MenuKind::Drive},
        {7, u"\\AllFilesystemObjects\\shell\\", u"Menu pliku i folderu ....", u"Menu plików i folderów",
         MenuKind::Items},
        {8, u"\\LibraryFolder\\background\\shell\\", u"Menu tła biblioteki ....", u"Menu tła biblioteki",
         MenuKind::Background},
        {9, u"\\SystemFileAssociations\\.txt\\shell\\", u"Menu typu .txt ....", u"Menu typu pliku ....",
         MenuKind::Items},
        // The whole menus: a new entry goes into the key that stays whatever program
        // opens the file, into the folders' on disk and into the desktop's.
        {10, u"\\SystemFileAssociations\\.txt\\shell\\", u"Całe menu pliku .txt ....", u"Całe menu pliku ....",
         MenuKind::Items},
        {11, u"\\Directory\\shell\\", u"Całe menu folderu ....", u"Całe menu folderu", MenuKind::Items},
        {12, u"\\DesktopBackground\\shell\\", u"Całe menu pulpitu ....", u"Całe menu pulpitu", MenuKind::Background},
    };
    ASSERT_EQ(Views::All().size(), 3 + std::size(expected) + 1);
    ExpectRows(expected, 3, u".txt");
    EXPECT_EQ(Views::FileTypeMenu, 9);
    EXPECT_EQ(Views::WholeFileMenu, 10);
    EXPECT_EQ(Views::WholeFolderMenu, 11);
    EXPECT_EQ(Views::WholeDesktopMenu, 12);

    // The New menu's items are below every extension: one source of its own, no root.
    EXPECT_EQ(Views::NewMenu, 13);
    const View& newMenu = Views::All().back();
    EXPECT_EQ(Views::Find(Views::NewMenu), &newMenu);
    EXPECT_EQ(newMenu.title.Of(u".txt"), u"Menu Nowy ....");
    EXPECT_EQ(newMenu.itemCaption, u"Menu Nowy");
    EXPECT_EQ(newMenu.menu, MenuKind::Background);
    ASSERT_EQ(newMenu.sources.size(), 1u);
    EXPECT_EQ(newMenu.sources[0].kind, SourceKind::NewItems);
    EXPECT_EQ(newMenu.sources[0].KeyPath(u".txt"), u"") << "the classes' own key";
    EXPECT_EQ(newMenu.Root(u".txt"), std::nullopt);
    for (const View& view : Views::All()) {
        SCOPED_TRACE(view.number);
        EXPECT_EQ(view.Reads(SourceKind::NewItems), view.number == Views::NewMenu);
        // A whole menu's keys are those of its array, none a source of its row.
        EXPECT_EQ(view.Reads(SourceKind::Entries), view.number != Views::NewMenu && view.array == nullptr);
    }
}

// A whole menu reads the keys of its association array, found as it loads; the title
// of a file's cuts the extension as the type's view cuts the type.
TEST(Views, AWholeMenuReadsItsAssociationArray)
{
    MemoryStore store;
    WriteFixture(store, {{u".kxv", {{u"", Sz(u"kxvfile")}}}, {u"kxvfile", {}}});
    // Its keys, then the types of the packaged apps' commands that follow them (its
    // only sources).
    const auto keys = [&](std::int32_t number, StringView parameter) {
        const View& view = *Views::Find(number);
        std::vector<String> names;
        for (const AssociationKey& key : view.array(store, ClassesRoots{}, parameter)) names.push_back(key.key);
        for (const MenuSource& source : view.sources) {
            EXPECT_EQ(source.kind, SourceKind::PackagedCommands);
            names.push_back(u"apps " + source.KeyPath(store, ClassesRoots{}, parameter).value_or(u"?"));
        }
        return names;
    };
    EXPECT_EQ(keys(Views::WholeFileMenu, u".kxv"),
              (std::vector<String>{u"kxvfile", u"SystemFileAssociations\\.kxv", u"*", u"AllFilesystemObjects",
                                   u"apps .kxv", u"apps *"}));
    EXPECT_EQ(keys(Views::WholeFolderMenu, {}),
              (std::vector<String>{u"Directory", u"Folder", u"AllFilesystemObjects", u"apps Directory"}));
    EXPECT_EQ(keys(Views::WholeDesktopMenu, {}),
              (std::vector<String>{u"DesktopBackground", u"Directory\\Background", u"apps Directory\\Background"}));
    EXPECT_EQ(Views::Find(Views::WholeFileMenu)->title.Of(u".abcdefghijkl"), u"Całe menu pliku .abcdefghijk… ....");
    for (const View& view : Views::All()) {
        SCOPED_TRACE(view.number);
        EXPECT_EQ(view.TakesParameter(), view.number == Views::FileTypeMenu || view.number == Views::WholeFileMenu);
        EXPECT_EQ(view.array != nullptr, view.number >= Views::WholeFileMenu && view.number <= Views::WholeDesktopMenu);
    }
}

// The file type's view: its root holds the whole type, its title at most twelve
// characters of it, a character beyond the BMP (a surrogate pair) counting as one and
// never cut in half.
TEST(Views, AFileTypesViewIsMadeFromTheType)
{
    const View& view = *Views::Find(Views::FileTypeMenu);
    // `before`, then `n` faces, each one character of two UTF-16 code units.
    const auto faces = [](StringView before, std::size_t n) {
        String text(before);
        for (std::size_t i = 0; i < n; ++i) text += u"\U0001F600";
        return text;
    };
    const struct {
        const char* label;
        String type;
        String title;
    } cases[] = {
        {"a kind", u"image", u"Menu typu image ...."},
        {"twelve letters", u".abcdefghijk", u"Menu typu .abcdefghijk ...."},
        {"thirteen letters", u".abcdefghijkl", u"Menu typu .abcdefghijk… ...."},
        {"Polish letters", u".żółćgęśląjaźń", u"Menu typu .żółćgęśląja… ...."},
        {"seven characters in thirteen units", faces(u".", 6), faces(u"Menu typu .", 6) + u" ...."},
        {"twelve characters in 23 units", faces(u".", 11), faces(u"Menu typu .", 11) + u" ...."},
        {"thirteen characters in 25 units", faces(u".", 12), faces(u"Menu typu .", 11) + u"… ...."},
        {"a pair as the twelfth character", faces(u".abcdefghij", 1), faces(u"Menu typu .abcdefghij", 1) + u" ...."},
        {"a pair as the thirteenth character", faces(u".abcdefghijk", 1), u"Menu typu .abcdefghijk… ...."},
        {"a pair across units 12 and 13", faces(u".abcdefghij", 2), faces(u"Menu typu .abcdefghij", 1) + u"… ...."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(view.Root(c.type).value(), u"\\SystemFileAssociations\\" + c.type + u"\\shell\\");
        EXPECT_EQ(view.title.Of(c.type), c.title);
    }
}

TEST(Views, EveryRowHasItsOwnNumberAndARootBetweenSeparators)
{
    std::set<std::int32_t> numbers;
    for (const View& view : Views::All()) {
        SCOPED_TRACE(view.number);
        EXPECT_TRUE(numbers.insert(view.number).second) << "a number is one view";
        EXPECT_NE(view.number, Views::None);
        if (view.Reads(SourceKind::NewItems)) continue;  // the New menu: no root
        const String root = view.Root(u".txt").value();
        ASSERT_GE(root.size(), 2u);
        EXPECT_EQ(root.front(), u'\\');
        EXPECT_EQ(root.back(), u'\\');
        EXPECT_FALSE(view.title.Of(u".txt").empty());
    }
}

TEST(Views, ANumberNotInTheTableIsNoView)
{
    // An unknown number is an ordinary answer, a null row and an empty menu, so callers have to
    // test for it before using either.
    for (const std::int32_t number : {Views::None, -1, 1000}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(Views::Find(number), nullptr);
        EXPECT_EQ(Views::MenuOf(number), std::nullopt);
    }
}

// Each view reads one key, as Explorer reads it: the entries of its shell key (the
// view's root), then the handlers beside them; only the main menu's handlers are
// followed by the blocks whose extension is gone. The menus that packaged apps'
// commands reach end with those declared for their type.
TEST(Views, EachViewReadsTheEntriesOfItsKeyThenItsHandlers)
{
    const struct {
        std::int32_t number;
        String key;
        std::optional<String> packagedType;
    } cases[] = {
        {1, u"\\Directory\\Background", u"Directory\\Background"}, {2, u"\\*", u"*"}, {3, u"\\Folder", {}},
        {4, u"\\DesktopBackground", {}}, {5, u"\\Directory", u"Directory"}, {6, u"\\Drive", {}},
        {7, u"\\AllFilesystemObjects", {}}, {8, u"\\LibraryFolder\\background", {}},
        {9, u"\\SystemFileAssociations\\.txt", u".txt"},
    };
    // The three whole menus after them read an association array; the New menu's
    // items are read below every extension.
    ASSERT_EQ(Views::All().size(), std::size(cases) + 3 + 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const View& view = *Views::Find(c.number);
        ASSERT_EQ(view.sources.size(), c.packagedType ? 3u : 2u);
        const MenuSource& entries = view.sources[0];
        const MenuSource& handlers = view.sources[1];
        EXPECT_EQ(entries.kind, SourceKind::Entries);
        EXPECT_EQ(handlers.kind, SourceKind::Handlers);
        MemoryStore store;
        for (const MenuSource* source : {&entries, &handlers}) {
            EXPECT_EQ(source->found, nullptr) << "no view of today reads the registry to find its key";
            EXPECT_EQ(source->KeyPath(u".txt"), c.key);
            EXPECT_EQ(source->KeyPath(store, ClassesRoots{}, u".txt"), c.key);
        }
        EXPECT_EQ(entries.ReadPath(c.key), view.Root(u".txt"));
        EXPECT_EQ(handlers.ReadPath(c.key), c.key + u"\\shellex\\ContextMenuHandlers");
        EXPECT_FALSE(entries.leftoverBlocks);
        EXPECT_EQ(handlers.leftoverBlocks, c.number == Views::MainMenu);
        if (!c.packagedType) continue;
        const MenuSource& packaged = view.sources[2];
        EXPECT_EQ(packaged.kind, SourceKind::PackagedCommands);
        EXPECT_EQ(packaged.found, nullptr);
        EXPECT_EQ(packaged.KeyPath(u".txt"), c.packagedType) << "its key is the type the manifests name";
        EXPECT_EQ(packaged.KeyPath(store, ClassesRoots{}, u".txt"), c.packagedType);
        EXPECT_FALSE(packaged.leftoverBlocks);
    }
}

// A file type's program, as Explorer finds it: the default value of the extension's
// key in the machine's classes.
std::optional<String> ProgramOf(RegistryStore& store, const ClassesRoots& classes, StringView extension)
{
    RegKey key;
    RegValue value;
    if (RegKey::Open(store, classes.machine.Child(extension), RegAccess::QueryValue, key) != RegStatus::Ok ||
        key.Read(u"", value) != RegStatus::Ok || !value.AsText()) {
        return std::nullopt;
    }
    return Schema::ChildPath(u"", *value.AsText());
}

// A source's key is found by reading the registry, or made without it; a view's root
// is the shell key of its first source of entries, when that needs no registry.
TEST(Views, ASourcesKeyFoundByReadingTheRegistry)
{
    MemoryStore store;
    WriteFixture(store, {{u".kxsrc", {{u"", Sz(u"kxsrcfile")}}}});
    const ClassesRoots classes;
    const MenuSource found{SourceKind::Entries, {}, ProgramOf, u"shell"};
    EXPECT_EQ(found.KeyPath(store, classes, u".kxsrc"), u"\\kxsrcfile");
    EXPECT_EQ(found.KeyPath(store, classes, u".kxnone"), std::nullopt) << "a type without a program";
    EXPECT_EQ(found.KeyPath(u".kxsrc"), std::nullopt) << "without the registry it is not known";
    EXPECT_EQ(found.ReadPath(u"\\kxsrcfile"), u"\\kxsrcfile\\shell\\");

    const MenuSource made = EntriesOf({{}, [](StringView type) { return u"\\Types\\" + String(type); }}, u"Shell");
    const MenuSource handlers = HandlersOf({u"\\Fixed"});
    const MenuSource foundOnes[] = {found};
    const MenuSource handlersThenMade[] = {handlers, made, found};
    const MenuSource foundThenMade[] = {found, made};
    const MenuSource handlersOnly[] = {handlers};
    const struct {
        const char* label;
        std::span<const MenuSource> sources;
        std::optional<String> root;
    } cases[] = {
        {"the first source of entries, after handlers", handlersThenMade, u"\\Types\\.kxsrc\\Shell\\"},
        {"a first source found as the view loads", foundThenMade, std::nullopt},
        {"only a found source", foundOnes, std::nullopt},
        {"no source of entries", handlersOnly, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const View view{42, c.sources, {u"Menu ...."}, u"Menu", MenuKind::Items};
        EXPECT_EQ(view.Root(u".kxsrc"), c.root);
        const KeyRef classesKey{Hive::LocalMachine, u"Software\\Classes"};
        EXPECT_EQ(view.RootIn(classesKey, u".kxsrc"),
                  c.root ? std::optional<KeyRef>(classesKey.Child(*c.root).Folded()) : std::nullopt);
    }
}

TEST(Views, ATextMadeFromTheParameter)
{
    // With no function given, the text is returned as it stands and the parameter is ignored.
    const ViewText fixed{u"\\Fixed\\shell\\"};
    EXPECT_EQ(fixed.Of(u".txt"), u"\\Fixed\\shell\\");
    // With a function given, the text is made anew on each call, so one object serves both types
    // below.
    const ViewText made{{}, [](StringView type) { return u"\\Types\\" + String(type) + u"\\shell\\"; }};
    EXPECT_EQ(made.Of(u".txt"), u"\\Types\\.txt\\shell\\");
    EXPECT_EQ(made.Of(u"image"), u"\\Types\\image\\shell\\");
}

}  // namespace
