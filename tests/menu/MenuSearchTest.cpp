// The search across every menu: the index read from both hives' classes, and the
// searches on it (by name, by the text the menu shows, by command line; letters
// compared as the registry compares names).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/registry/MemoryStore.h"
#include "menu/FileAssociations.h"
#include "menu/MenuSearch.h"
#include "menu/Views.h"
#include "support/FakeSystem.h"
#include "support/ForwardingStore.h"
#include "support/RegistryFixture.h"

namespace {

// Puts a key below Software\Classes of the current user's hive, so a test gives the same relative
// path as for the machine's keys. For example User(u"Folder\\shell\\wspólne") becomes
// Software\Classes\Folder\shell\wspólne in that hive. Without values the key is written bare,
// which is enough for an entry found by its name.
FixtureKey User(StringView path, std::vector<std::pair<String, RegValue>> values = {})
{
    return {u"Software\\Classes\\" + String(path), std::move(values), Hive::CurrentUser};
}

// Counts how often each key is opened, by its path below its hive, folded (upper case).
class OpenCountingStore final : public ForwardingStore {
public:
    using ForwardingStore::ForwardingStore;
    // Forwards the open first and counts afterwards, because the path can only be tied to a handle
    // once the wrapped store has given one out.
    RegStatus OpenKey(Handle parent, StringView path, std::uint32_t access, bool create, Handle& out) override
    {
        const RegStatus status = ForwardingStore::OpenKey(parent, path, access, create, out);
        // A failed open is passed on uncounted: probing for a key that does not exist adds nothing
        // to the counts.
        if (status != RegStatus::Ok) return status;
        // A path starts with one digit for its hive, so the same path in the two hives gets two
        // counters. For any other parent the path recorded at its own opening is extended; at()
        // throws if that handle is not open through this store.
        String full = IsHiveRoot(parent) ? String(1, static_cast<char16_t>(u'0' + static_cast<int>(HiveOfRoot(parent))))
                                         : paths_.at(parent);
        // Folding makes two spellings of a key share one counter, and joining onto the parent's
        // path makes a key reached in several steps equal to one opened in a single step. An empty
        // path opens the parent key again and so counts for the parent.
        if (!path.empty()) full.append(u"\\").append(FoldedForSearch(path));
        ++opens[full];
        // The string is moved away here, so this must stay below the line that uses it as the key
        // of the counter.
        paths_[out] = std::move(full);
        return status;
    }
    // Forgets the path before the handle goes back to the wrapped store. A closed handle used as a
    // parent then fails in OpenKey instead of being counted under an old path. The count itself
    // stays.
    RegStatus CloseKey(Handle key) override
    {
        paths_.erase(key);
        return ForwardingStore::CloseKey(key);
    }
    // Successful opens by path, a running total that closing a key does not lower. Public, because
    // the test walks it after the index is built.
    std::map<String, int> opens;

private:
    // The path of each key open through this store, needed because OpenKey is handed only the
    // parent's handle.
    std::map<Handle, String> paths_;
};

// The class id that ties the handler KxPakowacz to its CLSID key: the handler's default value and
// the class key's name must be the same string, or the display name and the DLL could not be
// reached from the handler.
constexpr StringView Archiver = u"{6B1F0A52-0C1D-4E55-9A3B-2F3C4D5E6F70}";

// googletest makes a new object of this class for each test, so keys that one test adds to the
// store are not there for the next.
class MenuSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The keys that each test starts from; a test may write more on top. Queries expect exact
        // lists of rows, so a new key here whose name, text or command line contains one of the
        // queries changes those results. The fixture writes .TXT and .txt on purpose, two
        // spellings of one key, and Wspólne in both hives with different texts.
        WriteFixture(store, {
            {u"Directory\\Background\\shell\\Notatnik", {{u"", Sz(u"Otwórz w &Notatniku")}}},
            {u"Directory\\Background\\shell\\Notatnik\\command", {{u"", Sz(u"notepad.exe %V")}}},
            User(u"*\\shell\\ŁódźEdit", {{u"MUIVerb", Sz(u"@shell32.dll,-8506")}}),
            User(u"*\\shell\\ŁódźEdit\\command", {{u"", Sz(u"C:\\Tools\\łódź.exe \"%1\"")}}),
            {u"Folder\\shell\\Wspólne", {{u"", Sz(u"Maszyna")}}},
            User(u"Folder\\shell\\wspólne", {{u"", Sz(u"Użytkownik")}}),
            {u"Drive\\shell\\Sub\\shell\\Zgubiony", {{u"MUIVerb", Sz(u"@brak.dll,-1")}}},
            {u"SystemFileAssociations\\.TXT\\shell\\Drukuj", {{u"", Sz(u"Drukuj &&wyślij")}}},
            {u"SystemFileAssociations\\.txt\\shell\\Drukuj\\command", {{u"", Sz(u"print.exe")}}},
            User(u"SystemFileAssociations\\image\\shell\\Obróć"),
            {u"SystemFileAssociations\\.log\\OpenWithList\\notepad.exe", {}},
            {u"txtfile\\shell\\open\\command", {{u"", Sz(u"notepad.exe %1")}}},
            // A handler of the files menu, named by its value, and its class.
            {u"*\\shellex\\ContextMenuHandlers\\KxPakowacz", {{u"", Sz(Archiver)}}},
            {u"CLSID\\" + String(Archiver), {{u"", Sz(u"Pakowacz Łosia")}}},
            {u"CLSID\\" + String(Archiver) + u"\\InprocServer32", {{u"", Sz(u"C:\\Narzędzia\\pakuj64.dll")}}},
        });
    }

    // The found rows as "<view> <parameter> <path>".
    std::vector<String> Found(const MenuSearchIndex& index, StringView query) const
    {
        // Rows are kept in the order Find returns them, and the tests compare whole vectors, so an
        // extra, missing or reordered row fails.
        std::vector<String> found;
        for (const std::size_t row : index.Find(query)) {
            const SearchRow& r = index.Rows()[row];
            // std::to_string gives narrow characters and String holds UTF-16 units; the digits are
            // ASCII, so each can be widened by itself.
            String number;
            for (const char digit : std::to_string(r.view)) number.push_back(static_cast<char16_t>(digit));
            // A view without a parameter leaves two spaces between the number and the path, as in
            // "1  \Directory\...", while a file type's row reads "9 .txt
            // \SystemFileAssociations\...".
            found.push_back(number + u" " + r.parameter + u" " + r.path);
        }
        return found;
    }

    MemoryStore store;
    FakeSystem system;
};

// Builds one index and runs every query of the table on it, so the cases also show that a search
// leaves the index fit for the next one.
TEST_F(MenuSearchTest, ASearchFindsNamesTextsAndCommandLinesInBothHives)
{
    const MenuSearchIndex index = MenuSearchIndex::Build(store, ClassesRoots{}, *Services().resourceTexts, *Services().programs);
    // In a node's path two backslashes stand between the shell key and the entry's name, as in
    // \Directory\Background\shell\\Notatnik. A handler's path, below, has a single one.
    const String main = u"1  \\Directory\\Background\\shell\\\\";
    const String files = u"2  \\*\\shell\\\\";
    const String folder = u"3  \\Folder\\shell\\\\";
    const String drive = u"6  \\Drive\\shell\\\\";
    // The fixture writes this key as .TXT first, yet the row is expected in lower case, both as
    // the parameter and in the path.
    const String txt = u"9 .txt \\SystemFileAssociations\\.txt\\shell\\\\";
    const String image = u"9 image \\SystemFileAssociations\\image\\shell\\\\";
    const String handlers = u"2  \\*\\shellex\\ContextMenuHandlers\\";
    struct Case {
        const char* label;
        String query;
        std::vector<String> found;
    };
    // Only a node's own name and texts count, not the keys above it: "notatnik" does not return
    // Notatnik\command, and "shell" returns just the submenu's shell key. The raw
    // @shell32.dll,-8506 is not searched either, or "shell" would find ŁódźEdit too. Ampersands
    // follow what the menu shows: "w &Notatniku" reads "w Notatniku", so "w&n" misses, while
    // "Drukuj &&wyślij" reads "Drukuj &wyślij", so "drukuj &w" matches.
    const Case cases[] = {
        {"a name", u"notatnik", {main + u"Notatnik"}},
        {"a command line only", u"NOTEPAD", {main + u"Notatnik\\command"}},
        {"Polish letters in any case: name and command line", u"ŁÓDŹ",
         {files + u"ŁódźEdit", files + u"ŁódźEdit\\command"}},
        {"the text shown: indirect texts read, accelerators out", u"otwórz",
         {main + u"Notatnik", files + u"ŁódźEdit"}},
        {"an accelerator's ampersand is not shown", u"w&n", {}},
        {"a doubled one is", u"drukuj &w", {txt + u"Drukuj"}},
        {"the user's text wins", u"użytkownik", {folder + u"wspólne"}},
        {"the machine's text under it is not shown", u"maszyna", {}},
        {"a text that cannot be read", u"nie można odczytać", {drive + u"Sub\\shell\\Zgubiony"}},
        {"the file types' menus, a type of the user's", u"obróć", {image + u"Obróć"}},
        {"the shell keys are found by name", u"shell", {drive + u"Sub\\shell"}},
        {"a program id that no extension names is not searched", u"%1", {files + u"ŁódźEdit\\command"}},
        {"a handler by its key's name", u"kxpakowacz", {handlers + u"KxPakowacz"}},
        {"a handler by its class's display name", u"ŁOSIA", {handlers + u"KxPakowacz"}},
        {"a handler by its DLL", u"pakuj64", {handlers + u"KxPakowacz"}},
        {"not by its CLSID", u"6B1F0A52", {}},
        {"nothing", u"zzz", {}},
        {"an empty query finds nothing", u"", {}},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the trace names
    // the case that failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Found(index, c.query), c.found);
    }
    // The index is still alive here, so this shows that building it closed each key it opened and
    // that it keeps none open for searching.
    EXPECT_EQ(store.OpenHandleCount(), 0u);
}

// The line is built from the row, not from the text that matched: "pakuj64" is found through the
// DLL, but the line shows the class's display name.
TEST_F(MenuSearchTest, AResultsLineHoldsTheMenusTitleTheNodePathAndWhatItShows)
{
    const MenuSearchIndex index = MenuSearchIndex::Build(store, ClassesRoots{}, *Services().resourceTexts, *Services().programs);
    struct Case {
        String query;
        String line;
    };
    // The dash appears only when there is a text to show. The submenu's shell key has none, so its
    // line ends with the path.
    const Case cases[] = {
        {u"notatnik", u"Menu główne .... \\Directory\\Background\\shell\\\\Notatnik — Otwórz w Notatniku"},
        {u"notepad", u"Menu główne .... \\Directory\\Background\\shell\\\\Notatnik\\command — notepad.exe %V"},
        {u"drukuj &", u"Menu typu .txt .... \\SystemFileAssociations\\.txt\\shell\\\\Drukuj — Drukuj &wyślij"},
        {u"shell", u"Menu dysku .... \\Drive\\shell\\\\Sub\\shell"},
        {u"pakuj64", u"Menu pliku .... \\*\\shellex\\ContextMenuHandlers\\KxPakowacz — Pakowacz Łosia"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(StringToUtf8(c.query));
        const std::vector<std::size_t> found = index.Find(c.query);
        // Must stop the test when it fails, because front() of an empty vector is undefined.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(index.Rows()[found.front()].line, c.line);
    }
}

// A canonical verb without a text is found by the text the system gives it; a part of
// what an entry runs is no entry of the menu, and is not listed.
TEST_F(MenuSearchTest, CanonicalVerbsByTheSystemsTextAndNoPartsOfEntries)
{
    // Added to the keys from SetUp. The key explore gets no default value and no MUIVerb, which is
    // what makes the system's text apply; RunAs gets a MUIVerb to show the opposite.
    WriteFixture(store, {
        {u"Folder\\shell\\explore\\ddeexec", {{u"", Sz(u"[ExploreFolder(%l, %I, %S)]")}}},
        {u"Folder\\shell\\explore\\ddeexec\\application", {{u"", Sz(u"Folders")}}},
        {u"Folder\\shell\\explore\\DropTarget", {{u"CLSID", Sz(Archiver)}}},
        {u"Folder\\shell\\explore\\command", {{u"", Sz(u"explorer.exe /e,%1")}}},
        {u"Folder\\shell\\explore\\command\\Kxpod", {}},
        {u"Drive\\shell\\RunAs", {{u"MUIVerb", Sz(u"Kx jako ktoś")}}},
    });
    const MenuSearchIndex index = MenuSearchIndex::Build(store, ClassesRoots{}, *Services().resourceTexts, *Services().programs);
    const String folder = u"3  \\Folder\\shell\\\\";
    struct Case {
        const char* label;
        String query;
        std::vector<String> found;
    };
    // "administrator" finds nothing because the MUIVerb of RunAs takes the place of the system's
    // text. For the parts, neither the key's name nor its value is found, and the same goes for
    // keys below them, while the command key beside them still gives its row.
    const Case cases[] = {
        {"the system's text", u"eksploruj", {folder + u"explore"}},
        {"its mark", u"tekst systemu", {folder + u"explore"}},
        {"a verb with a text of its own only by that text", u"administrator", {}},
        {"its own text", u"jako ktoś", {u"6  \\Drive\\shell\\\\RunAs"}},
        {"a part by its name", u"ddeexec", {}},
        {"a part by its value", u"ExploreFolder", {}},
        {"a part of a part", u"application", {}},
        {"DropTarget", u"droptarget", {}},
        {"a key below the command key", u"kxpod", {}},
        {"the command line is still found", u"/e,%1", {folder + u"explore\\command"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Found(index, c.query), c.found);
    }
    // Checks the whole line as well, since the table compares only view, parameter and path: the
    // mark in brackets must follow the system's text.
    const std::vector<std::size_t> found = index.Find(u"eksploruj");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(index.Rows()[found.front()].line, u"Menu folderu .... \\Folder\\shell\\\\explore — Eksploruj (tekst systemu)");
}

// The program types that extensions name, by their default value or by the user's
// choice that replaces it, are searched in the whole menu of the first extension (in
// the registry's order) that begins with them; a program type no menu begins with is not.
TEST_F(MenuSearchTest, AProgramTypesEntriesAreFoundInTheWholeMenuOfItsFirstExtension)
{
    // .kxt and .kxu name the same program type, so its entries must be listed once, under .kxt,
    // which comes first. .KXY is written in upper case to show which spelling the row gets.
    WriteFixture(store, {
        {u".kxt", {{u"", Sz(u"kxtfile")}}},
        {u".kxu", {{u"", Sz(u"kxtfile")}}},
        {u"kxtfile\\shell\\Edytuj\\command", {{u"", Sz(u"kxedit.exe \"%1\"")}}},
        {u"kxtfile\\shellex\\ContextMenuHandlers\\KxProgram", {}},
        // The user's choice replaces the extension's program type.
        {u".kxv", {{u"", Sz(u"kxvstary")}}},
        {u"kxvstary\\shell\\KxStary", {}},
        {u"kxvinny\\shell\\KxInny", {}},
        {String(FileExtsPath) + u"\\.kxv\\UserChoice", {{u"ProgId", Sz(u"kxvinny")}}, Hive::CurrentUser},
        // A name of a key the classes lack is no program type; nor is a type no extension names.
        {u".kxw", {{u"", Sz(u"kxbrak")}}},
        {u"kxsam\\shell\\KxSam", {}},
        User(u".KXY", {{u"", Sz(u"kxyfile")}}),
        User(u"kxyfile\\shell\\KxUżytkownika", {}),
        // Without a program type the menu begins with the extension's own key and Unknown.
        {u".kxz\\shell\\KxWłasny", {}},
        {u"Unknown\\shell\\KxNieznany", {}},
    });
    const MenuSearchIndex index = MenuSearchIndex::Build(store, ClassesRoots{}, *Services().resourceTexts, *Services().programs);
    struct Case {
        const char* label;
        String query;
        std::vector<String> found;
    };
    // For Unknown the order matters: .kxw names kxbrak, a key that does not exist, so it counts as
    // having no program type, and it stands before .kxz. Hence KxNieznany is listed under .kxw
    // although .kxz has no program type either. Each type's rows appear for one extension only, so
    // a second row for .kxu would fail the first three cases.
    const Case cases[] = {
        {"an entry, in its first extension's menu", u"edytuj", {u"10 .kxt \\kxtfile\\shell\\\\Edytuj"}},
        {"its command line", u"kxedit", {u"10 .kxt \\kxtfile\\shell\\\\Edytuj\\command"}},
        {"a handler", u"kxprogram", {u"10 .kxt \\kxtfile\\shellex\\ContextMenuHandlers\\KxProgram"}},
        {"the user's choice", u"kxinny", {u"10 .kxv \\kxvinny\\shell\\\\KxInny"}},
        {"the program type it replaced", u"kxstary", {}},
        {"a program type of the user's classes, its extension as the type window keeps it", u"użytkownika",
         {u"10 .kxy \\kxyfile\\shell\\\\KxUżytkownika"}},
        {"a program type no extension names", u"kxsam", {}},
        {"an extension's own key, without a program type", u"kxwłasny", {u"10 .kxz \\.kxz\\shell\\\\KxWłasny"}},
        {"Unknown, in the first extension without a program type", u"kxnieznany",
         {u"10 .kxw \\Unknown\\shell\\\\KxNieznany"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Found(index, c.query), c.found);
    }
    const std::vector<std::size_t> found = index.Find(u"edytuj");
    ASSERT_EQ(found.size(), 1u);
    // rfind with position 0 can match only at the very start, so this compares the beginning of
    // the line and leaves open what follows the entry's name.
    EXPECT_EQ(index.Rows()[found.front()].line.rfind(u"Całe menu pliku .kxt .... \\kxtfile\\shell\\\\Edytuj", 0), 0u)
        << StringToUtf8(index.Rows()[found.front()].line);
    EXPECT_EQ(store.OpenHandleCount(), 0u);
}

// Runs the build through the counting store and checks two things: the rows hold what was read,
// and reading it took one open for each node's key.
TEST_F(MenuSearchTest, TheIndexOpensEachNodesKeyOnceAsItsViewLoads)
{
    WriteFixture(store, {
        {u".kxt", {{u"", Sz(u"kxtfile")}}},
        {u"kxtfile\\shell\\Edytuj", {{u"MUIVerb", Sz(u"Edytuj plik")}}},
        {u"kxtfile\\shell\\Edytuj\\command", {{u"", Sz(u"kxedit.exe \"%1\"")}}},
    });
    // Wrapped only after the fixture has been written straight to the store, so the counts hold
    // the opens of the build and nothing else.
    OpenCountingStore counting(store);
    const MenuSearchIndex index =
        MenuSearchIndex::Build(counting, ClassesRoots{}, *Services().resourceTexts, *Services().programs);
    // What the loader read of each key is what the rows hold: found by the entry's
    // text, its command line and the handler's class.
    EXPECT_EQ(Found(index, u"edytuj plik"), std::vector<String>{u"10 .kxt \\kxtfile\\shell\\\\Edytuj"});
    EXPECT_EQ(Found(index, u"kxedit"), std::vector<String>{u"10 .kxt \\kxtfile\\shell\\\\Edytuj\\command"});
    // The query keeps "%v" so that it matches the main menu's "notepad.exe %V" alone and not the
    // "notepad.exe %1" of txtfile.
    EXPECT_EQ(Found(index, u"notepad.exe %v").size(), 1u);
    EXPECT_EQ(Found(index, u"pakuj64").size(), 1u);
    // Each key of an entry, a command or a handler is one view's node: opened once.
    int nodeKeys = 0;
    for (const auto& [path, opened] : counting.opens) {
        const bool node = (path.find(u"\\SHELL\\") != String::npos && !path.ends_with(u"\\SHELL")) ||
                          path.find(u"\\CONTEXTMENUHANDLERS\\") != String::npos;
        if (!node) continue;
        ++nodeKeys;
        EXPECT_EQ(opened, 1) << StringToUtf8(path);
    }
    // Without a lower bound the loop would also pass if its filter matched no path at all.
    EXPECT_GE(nodeKeys, 12);
    EXPECT_EQ(store.OpenHandleCount(), 0u);
}

}  // namespace
