// The New menu's items: what the view "Menu Nowy" loads from each registration (every
// value, both places, both hives, the reasons Explorer would not offer one) and what
// an item's view shows; the switch, Modyfikuj, Usuń ! and Dodaj with their undo, a
// fault at every write, and Explorer's cache emptied with each change and its undo;
// the refusals; the search by extension and text.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "menu/MenuSearch.h"
#include "menu/NewMenu.h"
#include "menu/NodeKinds.h"
#include "menu/TreeImages.h"
#include "menu/Views.h"
#include "platform/registry/MemoryStore.h"
#include "support/EditingFixture.h"

namespace {

// The extensions and program ids the tests write, in both hives.
const String TestKeys[] = {u".kxa", u".kxb", u".kxc", u".kxd", u".kxe", u".kxf", u".kxg", u".kxh", u".kxi",
                           u".kxj", u".kxk", u".kxl", u".kxm", u".kxz", u"kxafile", u"kxbfile", u"kxcfile",
                           u"kxdfile", u"kxefile", u"kxffile", u"kxhfile", u"kxifile", u"kxjfile", u"kxkfile",
                           u"kxlfile", u"kxmfile"};
// Only ever shown as text: the case expects it back unaltered in the line that says what the item
// makes.
const String Clsid = u"{4B0C0009-0000-4000-8000-00000000C0DE}";
// The folder in which the view test places wzor.kxb, so that a FileName without a path is found
// there.
const String Templates = u"C:\\Users\\Tester\\AppData\\Roaming\\Microsoft\\Windows\\Templates";

// A key of the machine's classes, its path relative to them.
FixtureKey M(StringView path, std::vector<std::pair<String, RegValue>> values = {})
{
    return {String(path), std::move(values)};
}
// A key of the user's classes. Its path has to be spelled out from the root of the hive, unlike
// the machine's in M.
FixtureKey U(StringView path, std::vector<std::pair<String, RegValue>> values = {})
{
    return {u"Software\\Classes\\" + String(path), std::move(values), Hive::CurrentUser};
}
// A program id's key with its default value.
FixtureKey Type(StringView progId, StringView text = u"")
{
    // An empty text leaves the default value out altogether instead of writing an empty one. The
    // case "no text anywhere" needs a program id that exists and has no text to give.
    return M(progId, text.empty() ? std::vector<std::pair<String, RegValue>>{} : std::vector{std::pair{String(u""), Sz(text)}});
}
// An extension's key naming its program id.
FixtureKey Ext(StringView ext, StringView progId)
{
    // Names the program id without making its key. Leaving out the matching Type gives an
    // extension whose file type is missing, as with kxgfile.
    return M(ext, {{u"", Sz(progId)}});
}
// The cache, as Explorer leaves it.
FixtureKey Cache()
{
    // Two values of different types, so that emptying the cache is seen to take every value and
    // not just Classes.
    return {String(NewMenu::CachePath), {{u"Classes", Sz(u".txt")}, {u"~reserved~", Dword(8)}}, Hive::CurrentUser};
}

// Keeps the bytes as given, so the view's count is the size of the list: {1, 2, 3} is shown as 3.
RegValue Binary(std::vector<std::uint8_t> bytes)
{
    return RegValue{RegType::Binary, std::move(bytes)};
}

class NewMenuTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // The base comes first, because Wipe already works on the store it provides.
        MainWindowTest::SetUp();
        Wipe();
        // The user's classes root exists before each test, so a key added "for me" has a parent to
        // be made under.
        WriteFixture(*store, {{u"Software\\Classes", {}, Hive::CurrentUser}});
    }
    void TearDown() override
    {
        // Wiped while the base's store is still there, so that no test key outlives the test.
        Wipe();
        MainWindowTest::TearDown();
    }
    // Removes only the keys in TestKeys and the cache. A key that a new case writes has to be
    // added to that list, or it stays behind here and goes unseen by State. The program id kxgfile
    // is not listed because no case writes it.
    void Wipe()
    {
        for (const String& key : TestKeys) {
            DeleteTree(*store, MachineClasses(key));
            DeleteTree(*store, CurrentUserClasses(key));
        }
        DeleteTree(*store, KeyRef{Hive::CurrentUser, String(NewMenu::CachePath)});
    }
    // Every key of the test extensions and program ids, in both hives.
    std::string State() const { return StateIn(*store); }
    // The state a list of keys would give. The keys are written to an empty store and dumped by
    // the same function as the real ones, so the two texts can be compared directly and the order
    // of the list does not matter.
    static std::string StateOf(const std::vector<FixtureKey>& keys)
    {
        MemoryStore expected;
        WriteFixture(expected, keys);
        return StateIn(expected);
    }
    static std::string StateIn(RegistryStore& in)
    {
        std::string state;
        // The machine's copy and then the user's, in the order of TestKeys, which makes the text
        // the same for equal registries.
        for (const String& key : TestKeys) state += DumpKey(in, MachineClasses(key)) + DumpKey(in, CurrentUserClasses(key));
        return state;
    }
    // The dump of a cache key that exists and has no values. A key deleted whole is not what the
    // tests expect.
    static std::string EmptyCache()
    {
        MemoryStore expected;
        WriteFixture(expected, {{String(NewMenu::CachePath), {}, Hive::CurrentUser}});
        return DumpKey(expected, KeyRef{Hive::CurrentUser, String(NewMenu::CachePath)});
    }
    std::string CacheState() const { return DumpKey(*store, KeyRef{Hive::CurrentUser, String(NewMenu::CachePath)}); }
    // The view's nodes of the test extensions: node path and image.
    std::vector<std::pair<String, int>> TestNodes() const
    {
        std::vector<std::pair<String, int>> nodes;
        for (const MenuNode& node : form->Nodes) {
            // The store may hold registrations that are not the test's. Only paths starting with
            // `\.kx` count, in the order the form keeps them.
            if (node.path.starts_with(u"\\.kx")) nodes.emplace_back(node.path, ImagesOf(node).image);
        }
        return nodes;
    }
    // The view is opened before the click, which loads the nodes anew from whatever was just
    // seeded. Callers wrap this in ASSERT_NO_FATAL_FAILURE, since a fatal failure in a helper ends
    // only the helper.
    void Show(StringView path)
    {
        form->MenuNowy1->Click();
        ClickNode(path);
    }
};

// ------------------------------------------------------------------ the view

struct ViewCase {
    // One registration and all that the window must show for it: the tree's nodes first, then the
    // labels, fields and boxes once the node is clicked.
    const char* label;
    std::vector<FixtureKey> keys;
    String shown;  // the node clicked
    // Every test node the view must hold, not just the one clicked, so an item too many fails the
    // case as well.
    std::vector<std::pair<String, int>> nodes;
    String name;  // the tree's text of the node clicked
    // In order: the item's text without its `&`, its icon and its extension. `Dokument &A` is
    // expected as `Dokument A`.
    String edit1, edit2, edit3;
    // Always four texts. Lines that do not apply are empty at the end: without an ItemName the
    // line "Widoczne" moves up to Label6.
    std::vector<String> lines;  // Label4 to Label7
    bool off = false;           // "Wyłącz to menu"
};

std::vector<ViewCase> ViewCases()
{
    const int on = TreeImages::NewItem;
    // Drawn for an item that is switched off and also for one Explorer would never offer, whatever
    // the reason.
    const int grey = TreeImages::NewItemOff;
    const String all = u"Dla: wszystkich użytkowników";
    // Some results to trace: the string "x" as Data counts 4 bytes, one UTF-16 unit and its
    // terminator at 2 bytes each. In `.kxl` the user's MenuText wins over the machine's, while
    // NullFile still comes from the machine, so the item makes an empty file. In `.kxh` NullFile
    // is a DWORD, and its mere presence is enough. In `.kxe` a text that cannot be resolved is
    // shown as it is written.
    return {
        {"an empty file, its text in MenuText, its icon from the program id",
         {Ext(u".kxa", u"kxafile"), Type(u"kxafile", u"Typ A"), M(u"kxafile\\DefaultIcon", {{u"", Sz(u"a.dll,1")}}),
          M(u".kxa\\ShellNew", {{u"NullFile", Sz(u"")}, {u"MenuText", Sz(u"Dokument &A")}})},
         u"\\.kxa\\ShellNew", {{u"\\.kxa\\ShellNew", on}}, u".kxa", u"Dokument A", u"a.dll,1", u".kxa",
         {all, u"Tworzy: pusty plik", u"Widoczne: zawsze", u""}},
        {"a template found in the user's Templates, below the program id, its text an indirect FriendlyTypeName",
         {Ext(u".kxb", u"kxbfile"), M(u"kxbfile", {{u"FriendlyTypeName", Sz(u"@shell32.dll,-8506")}, {u"", Sz(u"B")}}),
          M(u".kxb\\kxbfile\\ShellNew", {{u"FileName", Sz(u"wzor.kxb")}, {u"IconPath", Sz(u"b.ico")}})},
         u"\\.kxb\\kxbfile\\ShellNew", {{u"\\.kxb\\kxbfile\\ShellNew", on}}, u".kxb\\kxbfile", u"Otwórz", u"b.ico",
         u".kxb", {all, u"Tworzy: kopię pliku wzor.kxb (istnieje)", u"Widoczne: zawsze", u""}},
        {"a template path outside the folders, missing; the text the program id's; an ItemName",
         {Ext(u".kxc", u"kxcfile"), Type(u"kxcfile", u"Typ C"),
          M(u".kxc\\ShellNew", {{u"FileName", Sz(u"D:\\inne\\c.kxc")}, {u"ItemName", Sz(u"Nowy plik C")}})},
         u"\\.kxc\\ShellNew", {{u"\\.kxc\\ShellNew", on}}, u".kxc", u"Typ C", u"", u".kxc",
         {all, u"Tworzy: kopię pliku D:\\inne\\c.kxc (nie istnieje)", u"Nazwa pliku: Nowy plik C", u"Widoczne: zawsze"}},
        {"data of another type, the user's only",
         {Ext(u".kxd", u"kxdfile"), Type(u"kxdfile", u"Typ D"), U(u".kxd\\ShellNew", {{u"Data", Binary({1, 2, 3})}})},
         u"\\.kxd\\ShellNew", {{u"\\.kxd\\ShellNew", on}}, u".kxd", u"Typ D", u"", u".kxd",
         {u"Dla: użytkownika tester", u"Tworzy: plik z danymi (bajtów: 3)", u"Widoczne: zawsze", u""}},
        {"a command, shown, never run; the item's text unreadable, shown raw",
         {Ext(u".kxe", u"kxefile"), Type(u"kxefile", u"Typ E"),
          M(u".kxe\\ShellNew", {{u"Command", Sz(u"kxe.exe /new \"%1\"")}, {u"MenuText", Sz(u"@brak.dll,-5")}})},
         u"\\.kxe\\ShellNew", {{u"\\.kxe\\ShellNew", on}}, u".kxe", u"@brak.dll,-5", u"", u".kxe",
         {all, u"Uruchamia: kxe.exe /new \"%1\"", u"Widoczne: zawsze", u""}},
        {"an object",
         {Ext(u".kxf", u"kxffile"), Type(u"kxffile", u"Typ F"), M(u".kxf\\ShellNew", {{u"Handler", Sz(Clsid)}})},
         u"\\.kxf\\ShellNew", {{u"\\.kxf\\ShellNew", on}}, u".kxf", u"Typ F", u"", u".kxf",
         {all, u"Tworzy: obiekt " + Clsid, u"Widoczne: zawsze", u""}},
        {"a program id that names no key",
         {Ext(u".kxg", u"kxgfile"), M(u".kxg\\ShellNew", {{u"NullFile", Sz(u"")}, {u"MenuText", Sz(u"G")}})},
         u"\\.kxg\\ShellNew", {{u"\\.kxg\\ShellNew", grey}}, u".kxg", u"G", u"", u".kxg",
         {all, u"Tworzy: pusty plik", u"Widoczne: nigdy (brak typu pliku kxgfile)", u""}},
        {"no text anywhere",
         {Ext(u".kxh", u"kxhfile"), Type(u"kxhfile"), M(u".kxh\\ShellNew", {{u"NullFile", Dword(0)}})},
         u"\\.kxh\\ShellNew", {{u"\\.kxh\\ShellNew", grey}}, u".kxh", u"", u"", u".kxh",
         {all, u"Tworzy: pusty plik", u"Widoczne: nigdy (brak tekstu)", u""}},
        {"nothing it makes",
         {Ext(u".kxi", u"kxifile"), Type(u"kxifile", u"Typ I"), M(u".kxi\\ShellNew", {{u"MenuText", Sz(u"I")}})},
         u"\\.kxi\\ShellNew", {{u"\\.kxi\\ShellNew", grey}}, u".kxi", u"I", u"", u".kxi",
         {all, u"Widoczne: nigdy (brak wartości NullFile, FileName, Data, Command ani Handler)", u"", u""}},
        {"switched off",
         {Ext(u".kxj", u"kxjfile"), Type(u"kxjfile", u"Typ J"), M(u".kxj\\_ShellNew", {{u"NullFile", Sz(u"")}})},
         u"\\.kxj\\_ShellNew", {{u"\\.kxj\\_ShellNew", grey}}, u".kxj", u"Typ J", u"", u".kxj",
         {all, u"Tworzy: pusty plik", u"Widoczne: nigdy (wyłączone)", u""}, true},
        {"both ShellNew and _ShellNew, each a node",
         {Ext(u".kxk", u"kxkfile"), Type(u"kxkfile", u"Typ K"), M(u".kxk\\ShellNew", {{u"NullFile", Sz(u"")}}),
          M(u".kxk\\_ShellNew", {{u"Data", Sz(u"x")}})},
         u"\\.kxk\\_ShellNew", {{u"\\.kxk\\ShellNew", on}, {u"\\.kxk\\_ShellNew", grey}}, u".kxk", u"Typ K", u"",
         u".kxk", {all, u"Tworzy: plik z danymi (bajtów: 4)", u"Widoczne: nigdy (wyłączone)", u""}, true},
        {"both hives: the user's values over the machine's",
         {Ext(u".kxl", u"kxlfile"), Type(u"kxlfile", u"Typ L"),
          M(u".kxl\\ShellNew", {{u"NullFile", Sz(u"")}, {u"MenuText", Sz(u"Maszyna")}}),
          U(u".kxl\\ShellNew", {{u"MenuText", Sz(u"Użytkownik")}})},
         u"\\.kxl\\ShellNew", {{u"\\.kxl\\ShellNew", on}}, u".kxl", u"Użytkownik", u"", u".kxl",
         {u"Dla: wszystkich użytkowników, zmienione dla tester", u"Tworzy: pusty plik", u"Widoczne: zawsze", u""}},
        {"an extension without a program id, and a key under another name, are no items",
         {M(u".kxz\\ShellNew", {{u"NullFile", Sz(u"")}}), M(u".kxm\\ShellNewX", {{u"NullFile", Sz(u"")}}),
          Ext(u".kxa", u"kxafile"), Type(u"kxafile", u"A"), M(u".kxa\\ShellNew", {{u"NullFile", Sz(u"")}})},
         u"\\.kxz\\ShellNew", {{u"\\.kxa\\ShellNew", on}, {u"\\.kxz\\ShellNew", grey}}, u".kxz", u"", u"", u".kxz",
         {all, u"Tworzy: pusty plik", u"Widoczne: nigdy (brak typu pliku)", u""}},
    };
}

TEST_P(NewMenuTest, EachRegistrationIsLoadedAndShownAsExplorerSeesIt)
{
    // The only template file said to exist for these cases. `D:\inne\c.kxc` is not added, hence
    // its "nie istnieje".
    system.existingFiles.push_back(Templates + u"\\wzor.kxb");
    for (const ViewCase& c : ViewCases()) {
        SCOPED_TRACE(c.label);
        // The cases share one store and one form, so each starts by removing the keys of the one
        // before.
        Wipe();
        Seed(c.keys);
        ASSERT_NO_FATAL_FAILURE(Show(c.shown));
        EXPECT_EQ(form->CurrentView, Views::NewMenu);
        EXPECT_EQ(form->Label3->Caption(), u"Menu Nowy ....");
        EXPECT_EQ(TestNodes(), c.nodes);
        // The tree shows the place of the item without the key's own name:
        // `\.kxb\kxbfile\ShellNew` appears as `.kxb\kxbfile`. The whole path is in Label1.
        EXPECT_EQ(form->TreeView1->Selected()->Text(), c.name);
        EXPECT_EQ(form->Label1->Caption(), c.shown);
        EXPECT_EQ(form->Edit1->Text(), c.edit1);
        EXPECT_EQ(form->Edit2->Text(), c.edit2);
        EXPECT_EQ(form->Edit3->Text(), c.edit3);
        const std::vector<String> lines{form->Label4->Caption(), form->Label5->Caption(), form->Label6->Caption(),
                                        form->Label7->Caption()};
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(form->CheckBox11->Checked(), c.off);
        // The box that switches the item off stays usable even on an item that is never visible,
        // while two boxes of other kinds of entries are disabled.
        EXPECT_TRUE(form->CheckBox11->Enabled());
        EXPECT_FALSE(form->CheckBox1->Enabled());
        EXPECT_FALSE(form->CheckBox6->Enabled());
    }
}

// A template's bare name is looked for in the Windows folder's ShellNew folder too.
TEST_P(NewMenuTest, ABareTemplateNameIsFoundInTheWindowsFolder)
{
    // The file exists only here and not in the user's Templates, so "istnieje" can come from this
    // folder alone.
    system.existingFiles.push_back(u"C:\\Windows\\ShellNew\\wzor.kxb");
    Seed({Ext(u".kxb", u"kxbfile"), Type(u"kxbfile", u"B"), M(u".kxb\\ShellNew", {{u"FileName", Sz(u"wzor.kxb")}})});
    ASSERT_NO_FATAL_FAILURE(Show(u"\\.kxb\\ShellNew"));
    EXPECT_EQ(form->Label5->Caption(), u"Tworzy: kopię pliku wzor.kxb (istnieje)");
}

// ---------------------------------------------------------------- the changes

const RecordedBox BothKeys{u"\nTen typ ma już klucz ShellNew i _ShellNew.\n\nNic nie zostało zmienione.\n",
                           u"Informacja ....", 0x40};
const RecordedBox NoFileType{u"\nRozszerzenie .kxz nie ma typu pliku, więc Windows nie pokaże go w menu Nowy.\n\nNic "
                             u"nie zostało zmienione.\n",
                             u"Informacja ....", 0x40};
const RecordedBox NotRenamed{u"\nNazwy pozycji menu Nowy nie można zmienić.\n\nNic nie zostało zmienione.\n",
                             u"Informacja ....", 0x40};

RecordedBox UndoQuestion(StringView what)
{
    // The middle line names the change, so each case can check that the undo offers the change
    // just made and no other.
    return {u"\nNa pewno chcesz cofnąć ostatnią zmianę ?\n\n" + String(what) + u"\n", u"Potwierdź cofnięcie", 0x34};
}

// One change made through the window: the keys before and after, what is clicked or typed, the
// button that carries it out, and what is asked on the way and at the undo.
struct OpCase {
    const char* label;
    std::vector<FixtureKey> before;
    String shown;  // the node clicked; empty: none (the view only)
    std::function<void(TForm5&)> act;
    // A pointer to a member and not to a button, because the table is built apart from any form
    // and the fault test replaces the form between runs.
    TButton* TForm5::*button;
    // All the test keys afterwards, not only the altered ones: whatever is missing here must be
    // gone, and whatever is not listed must not have appeared.
    std::vector<FixtureKey> after;
    std::vector<RecordedBox> boxes;  // each answered Yes
    String undone;                   // what the undo question names
};

const FixtureKey TypeA = Type(u"kxafile", u"Typ A");
const FixtureKey ExtA = Ext(u".kxa", u"kxafile");
// An item with an odd value of its own, kept whatever is written beside it.
const std::vector<std::pair<String, RegValue>> ValuesA{
    {u"NullFile", Sz(u"")}, {u"ItemName", Sz(u"Nowy A")}, {u"Config", Dword(7)}, {u"MenuText", ExpandSz(u"A %x%")}};

// Toggles the box, so it switches off an item that is on and switches on one that is off,
// depending on the node clicked before.
void Check(TForm5& f)
{
    f.CheckBox11->Click();
}
void Unlock(TForm5& f)
{
    // Clicks only when the box is checked. A second click would check it again, and the deletion
    // needs it unchecked.
    if (f.CheckBox10->Checked()) f.CheckBox10->Click();
}

std::vector<OpCase> OpCases()
{
    const String machine = u"HKEY_LOCAL_MACHINE\\Software\\Classes\\";
    // Config is a value in this key and also the name of the subkey below. A rename or a removal
    // has to carry both.
    const FixtureKey item = M(u".kxa\\ShellNew", ValuesA);
    const FixtureKey inner = M(u".kxa\\ShellNew\\Config", {{u"NoExtension", Sz(u"")}});
    auto written = ValuesA;
    // Index 3 is MenuText in ValuesA, so the order of that list matters here. The text is typed
    // plainly, yet the value stays REG_EXPAND_SZ.
    written[3].second = ExpandSz(u"Inny tekst");
    // IconPath is not among the values at first, so the change has to create it.
    written.push_back({u"IconPath", Sz(u"a.ico")});
    // A switch is named in the undo question by its extension alone, the other changes by the full
    // path of the key. In the case with both hives the user's copy has other values than the
    // machine's, and each must keep its own.
    return {
        {"switched off: the key renamed with its values and subkeys",
         {ExtA, TypeA, item, inner}, u"\\.kxa\\ShellNew", Check, &TForm5::Button3,
         {ExtA, TypeA, M(u".kxa\\_ShellNew", ValuesA), M(u".kxa\\_ShellNew\\Config", {{u"NoExtension", Sz(u"")}})},
         {Boxes::ConfirmModify}, u"Wyłączenie pozycji menu Nowy: .kxa"},
        {"switched on again, in both hives",
         {ExtA, TypeA, M(u".kxa\\_ShellNew", ValuesA), U(u".kxa\\_ShellNew", {{u"MenuText", Sz(u"U")}})},
         u"\\.kxa\\_ShellNew", Check, &TForm5::Button3,
         {ExtA, TypeA, item, U(u".kxa\\ShellNew", {{u"MenuText", Sz(u"U")}})}, {Boxes::ConfirmModify},
         u"Włączenie pozycji menu Nowy: .kxa"},
        {"the text into MenuText (its type kept), the icon into IconPath, nothing else touched",
         {ExtA, TypeA, item}, u"\\.kxa\\ShellNew",
         [](TForm5& f) {
             f.Edit1->SetText(u"Inny tekst");
             f.Edit2->SetText(u"a.ico");
         },
         &TForm5::Button3, {ExtA, TypeA, M(u".kxa\\ShellNew", written)}, {Boxes::ConfirmModify},
         u"Modyfikacja: " + machine + u".kxa\\ShellNew"},
        {"removed with its values and subkeys",
         {ExtA, TypeA, item, inner}, u"\\.kxa\\ShellNew", Unlock, &TForm5::Button2, {ExtA, TypeA},
         {Boxes::ConfirmDelete}, u"Usunięcie: " + machine + u".kxa\\ShellNew"},
        {"added to an extension with a program id: an empty file",
         {Ext(u".kxm", u"kxmfile"), Type(u"kxmfile", u"Typ M")}, u"",
         [](TForm5& f) { f.Edit3->SetText(u".kxm"); }, &TForm5::Button4,
         {Ext(u".kxm", u"kxmfile"), Type(u"kxmfile", u"Typ M"), M(u".kxm\\ShellNew", {{u"NullFile", Sz(u"")}})}, {},
         u"Dodanie: " + machine + u".kxm\\ShellNew"},
        {"added for me only, the extension typed without its dot",
         {Ext(u".kxm", u"kxmfile"), Type(u"kxmfile", u"Typ M")}, u"",
         [](TForm5& f) {
             f.Edit3->SetText(u"kxm");
             // Checks "for me", so the key is expected in the user's hive and the machine's
             // classes stay as they were.
             f.CheckBox12->Click();
         },
         &TForm5::Button4,
         {Ext(u".kxm", u"kxmfile"), Type(u"kxmfile", u"Typ M"), U(u".kxm\\ShellNew", {{u"NullFile", Sz(u"")}})}, {},
         u"Dodanie: HKEY_CURRENT_USER\\Software\\Classes\\.kxm\\ShellNew"},
    };
}

class NewMenuOps : public NewMenuTest {
protected:
    // Goes the user's way: view, node, input, button. The order matters, since clicking the node
    // fills the controls and would overwrite what was entered before.
    void Act(const OpCase& c)
    {
        form->MenuNowy1->Click();
        if (!c.shown.empty()) ClickNode(c.shown);
        c.act(*form);
        system.answers = {Win::IdYes};
        // Cleared just before the button is clicked, so only the boxes this click brings up are
        // compared.
        system.boxes.clear();
        (form.get()->*c.button)->Click();
    }
};

TEST_P(NewMenuOps, EachChangeIsWholeEmptiesTheCacheAndIsUndone)
{
    for (const OpCase& c : OpCases()) {
        SCOPED_TRACE(c.label);
        Wipe();
        Seed(c.before);
        // Seeded apart from the case's keys, because State leaves the cache out and it is compared
        // by itself.
        Seed({Cache()});
        const std::string before = State();
        // Makes sure the store holds exactly what the case describes. Otherwise a leftover key
        // could make the later comparisons, the undo's included, fail or pass for the wrong
        // reason.
        ASSERT_EQ(before, StateOf(c.before));
        const int announced = system.associationAnnouncements;
        ASSERT_NO_FATAL_FAILURE(Act(c));
        EXPECT_EQ(State(), StateOf(c.after));
        EXPECT_EQ(system.boxes, c.boxes);
        EXPECT_EQ(CacheState(), EmptyCache())
            << "the cache's values are gone, its key stays";
        // Only that the count has grown is required, not by how much.
        EXPECT_GT(system.associationAnnouncements, announced) << "the shell is told";
        // Fatal, because the undo below needs a change to take back.
        ASSERT_FALSE(form->Changes.Empty());

        // Explorer fills its cache again; the undo empties it once more.
        Seed({Cache()});
        // The boxes of the change itself are dropped, so that the comparison below sees the undo's
        // question alone.
        system.boxes.clear();
        system.answers = {Win::IdYes};
        form->UndoLastChange();
        EXPECT_EQ(system.boxes, std::vector<RecordedBox>{UndoQuestion(c.undone)});
        EXPECT_EQ(State(), before);
        EXPECT_EQ(CacheState(), EmptyCache());
        // The undo takes the change off the list, which also lets the next case start with nothing
        // to undo on the same form.
        EXPECT_TRUE(form->Changes.Empty());
    }
}

// A fault at any write of a change, the cache's included, leaves every key of the
// classes as it was, and nothing to undo.
TEST_P(NewMenuOps, AFaultAtAnyWriteLeavesEverything)
{
    // This check is also what makes the cast below valid: only under this name is the store known
    // to be a MemoryStore.
    if (GetParam().name != "Memory") GTEST_SKIP() << "faults are injected by the registry in memory";
    auto& memory = static_cast<MemoryStore&>(*store);
    for (const OpCase& c : OpCases()) {
        SCOPED_TRACE(c.label);
        std::string before;
        // Puts the keys, the cache and the form back to the start, so no attempt sees what an
        // earlier one left. The state to compare with is taken last, once everything is seeded.
        const auto prepare = [&] {
            Wipe();
            Seed(c.before);
            Seed({Cache()});
            form = std::make_unique<TForm5>(nullptr);  // a journal of its own
            before = State();
        };
        ForEachFault(memory, prepare, [&] { Act(c); }, [&] {
            EXPECT_EQ(State(), before);
            EXPECT_TRUE(form->Changes.Empty());
            // Only the last box is compared, because a modification or a removal asks its question
            // first.
            EXPECT_EQ(system.boxes.back(), Boxes::AccessDenied);
        });
    }
}

// The refusals: a switch when both names exist, an extension without a program id,
// and a rename. Nothing is written.
TEST_P(NewMenuOps, TheRefusalsChangeNothing)
{
    // One set of keys serves all four refusals. ShellNew is the machine's and _ShellNew the
    // user's, so switching either one meets the other name in the other hive. The key `.kxz`
    // exists but names no program id.
    Seed({ExtA, TypeA, M(u".kxa\\ShellNew", {{u"NullFile", Sz(u"")}}), U(u".kxa\\_ShellNew", {{u"Data", Sz(u"")}}),
          M(u".kxz"), Cache()});
    // The cache is part of the state here: a refusal must not empty it, as a change would.
    const std::string before = State() + CacheState();
    const struct {
        const char* label;
        // Only the node, the input and the button are used from this. Its keys and boxes stay
        // empty, and the boxes expected stand beside it.
        OpCase c;
        std::vector<RecordedBox> boxes;
    } cases[] = {
        {"switch off beside a _ShellNew of the user's", {"", {}, u"\\.kxa\\ShellNew", Check, &TForm5::Button3, {}, {}, {}},
         {Boxes::ConfirmModify, BothKeys}},
        {"switch on beside a ShellNew of the machine's", {"", {}, u"\\.kxa\\_ShellNew", Check, &TForm5::Button3, {}, {}, {}},
         {Boxes::ConfirmModify, BothKeys}},
        {"add to an extension without a program id",
         {"", {}, u"", [](TForm5& f) { f.Edit3->SetText(u".kxz"); }, &TForm5::Button4, {}, {}, {}}, {NoFileType}},
        {"rename", {"", {}, u"\\.kxa\\ShellNew", [](TForm5& f) { f.Edit3->SetText(u".kxq"); }, &TForm5::Button5, {}, {}, {}},
         {NotRenamed}},
    };
    // The keys are not seeded again between the cases. Each must leave them untouched, and each is
    // compared with the same first state.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_NO_FATAL_FAILURE(Act(c.c));
        EXPECT_EQ(system.boxes, c.boxes);
        EXPECT_EQ(State() + CacheState(), before);
        EXPECT_TRUE(form->Changes.Empty());
    }
}

// Once switched off the item is drawn grey and its box checked.
TEST_P(NewMenuOps, ASwitchedOffItemIsDrawnGrey)
{
    Seed({ExtA, TypeA, M(u".kxa\\ShellNew", {{u"NullFile", Sz(u"")}})});
    ASSERT_NO_FATAL_FAILURE(Act({"", {}, u"\\.kxa\\ShellNew", Check, &TForm5::Button3, {}, {}, {}}));
    // A single node is expected: the item under its old name has to be gone from the view after
    // the reload.
    EXPECT_EQ(TestNodes(), (std::vector<std::pair<String, int>>{{u"\\.kxa\\_ShellNew", TreeImages::NewItemOff}}));
    // The path ends in the key's name, so after the switch the item has to be looked for under
    // _ShellNew.
    ASSERT_NO_FATAL_FAILURE(ClickNode(u"\\.kxa\\_ShellNew"));
    EXPECT_TRUE(form->CheckBox11->Checked());
}

// ---------------------------------------------------------------- the search

TEST_P(NewMenuTest, TheSearchFindsAnItemByItsExtensionAndItsText)
{
    // The text is an indirect string, so a search for "otwórz" can match only if the index holds
    // the resolved text and not the raw `@shell32.dll,-8506`.
    Seed({Ext(u".kxa", u"kxafile"), Type(u"kxafile", u"Typ A"),
          M(u".kxa\\ShellNew", {{u"NullFile", Sz(u"")}, {u"MenuText", Sz(u"@shell32.dll,-8506")}})});
    const MenuSearchIndex index = MenuSearchIndex::Build(*store, form->Classes, *Services().resourceTexts, *Services().programs);
    // Both queries differ in case from what is stored, `.KXA` from `.kxa` and "otwórz" from
    // "Otwórz", so the search has to ignore case, for the Polish letter as well.
    for (const StringView query : {u".KXA", u"otwórz"}) {
        SCOPED_TRACE(StringToUtf8(query));
        // The real classes' program types hold entries of that text too, in the whole
        // menus of their files: the New menu's rows are the item alone.
        std::vector<std::size_t> found = index.Find(query);
        // Drops the rows of the whole file menus and, on the way, fails if a row comes from any
        // view but these two.
        std::erase_if(found, [&](std::size_t at) {
            const std::int32_t view = index.Rows()[at].view;
            EXPECT_TRUE(view == Views::NewMenu || view == Views::WholeFileMenu) << "found in view " << view;
            return view != Views::NewMenu;
        });
        // Fatal, since the next line takes the first row and needs one to be there.
        ASSERT_EQ(found.size(), 1u);
        const SearchRow& row = index.Rows()[found.front()];
        EXPECT_EQ(row.path, u"\\.kxa\\ShellNew");
        // The row is made of the view's caption, the node's path and the resolved text.
        EXPECT_EQ(row.line, u"Menu Nowy .... \\.kxa\\ShellNew — Otwórz");
    }
}

// Each fixture needs its own line, because googletest ties parameters to a test suite and
// NewMenuOps does not take them over from its base. The tests then run once for each store.
INSTANTIATE_FOR_STORES(NewMenuTest);
INSTANTIATE_FOR_STORES(NewMenuOps);

}  // namespace
