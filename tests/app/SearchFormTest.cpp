// The window "Szukaj", headless over each scenario store: its layout, Ctrl+F and the
// context menu's item opening it, a search typed, and "Pokaż" showing the node found
// in its own view.
#include <gtest/gtest.h>

#include <functional>

#include "app/SearchForm.h"
#include "app/layout/Layout.h"
#include "app/layout/SearchLayout.h"
#include "menu/Views.h"
#include "support/MainWindowFixture.h"

namespace {

// Paths as the window shows them, with a leading backslash and two backslashes after shell. The
// keys seeded below are registry paths, where the .txt entry has a single one in that place.
const String Found = u"\\Folder\\shell\\\\Kxszukaj";
const String FoundInType = u"\\SystemFileAssociations\\.txt\\shell\\\\KxDruk\\command";

class SearchFormTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // The base comes first, since Seed and form below depend on what it sets up.
        MainWindowTest::SetUp();
        // The ampersand in "Szukany &tekst" is there on purpose: results show the caption without
        // it, and the search for "SZUKANY T" has to match across it.
        Seed({{FolderRoot + u"\\Kxszukaj", {{u"", Sz(u"Szukany &tekst")}}},
              {FolderRoot + u"\\Kxszukaj\\command", {{u"", Sz(u"kxszukaj.exe")}}},
              {u"SystemFileAssociations\\.txt\\shell\\KxDruk\\command", {{u"", Sz(u"kxdrukuj.exe \"%1\"")}}}});
        // Shows the main menu's view, so each test starts from Views::MainMenu and can tell
        // whether a search moved it elsewhere.
        form->Button1->Click();
    }

    // Presses Ctrl+F in the tree, the search window run by `user`.
    void PressCtrlF(const std::function<void(TSearchForm&)>& user)
    {
        ScopedModalDriver driver([&](TForm& shown) {
            auto* search = dynamic_cast<TSearchForm*>(&shown);
            // Inside the lambda a failed assertion leaves just the lambda: the count stays as it
            // was and the user's part is not run.
            ASSERT_NE(search, nullptr);
            ++opened;
            user(*search);
        });
        // A variable, because KeyDown takes the key by reference and a handler may change it.
        std::uint16_t key = Win::VkF;
        form->TreeView1->KeyDown(key, {TShiftFlag::ssCtrl});
    }

    // How often a search window was shown. Tests compare it after the key press, so a driver that
    // never ran cannot pass unnoticed.
    int opened = 0;
};

TEST_P(SearchFormTest, TheWindowIsLaidOutAsItsTableSays)
{
    // An empty index is enough, as nothing is searched here.
    TSearchForm search(nullptr, MenuSearchIndex{});
    EXPECT_EQ(search.Caption(), u"Szukaj");
    EXPECT_EQ(search.BorderStyle(), TBorderStyle::bsDialog);
    EXPECT_EQ(search.Position(), TPosition::poOwnerFormCenter);
    EXPECT_EQ(search.Color(), Layout::FormColor);
    const std::vector<TControl*> members = {search.Edit1, search.ListBox1, search.Button1, search.Button2};
    // Asserted because the loop below indexes the members and the layout rows together.
    ASSERT_EQ(search.Controls(), members) << "its direct children, in layout order";
    for (std::size_t i = 0; i < members.size(); ++i) {
        const SearchLayout::ControlEntry& row = SearchLayout::Controls()[i];
        SCOPED_TRACE(StringToUtf8(row.name));
        EXPECT_EQ(members[i]->Name(), row.name);
        EXPECT_EQ(members[i]->Left(), row.left);
        EXPECT_EQ(members[i]->Width(), row.width);
        EXPECT_EQ(members[i]->TabOrder(), row.tabOrder);
    }
    EXPECT_EQ(search.Button1->Caption(), u"Pokaż");
    EXPECT_TRUE(search.Button1->Default());
    EXPECT_EQ(search.Button2->Caption(), u"Zamknij");
    EXPECT_TRUE(search.Button2->Cancel());
}

TEST_P(SearchFormTest, EveryChangeSearchesAndPokazShowsTheNodeInItsView)
{
    // Copied out while the window is open, and compared once PressCtrlF has returned.
    std::vector<std::vector<String>> lists;
    std::vector<int> selected;
    PressCtrlF([&](TSearchForm& search) {
        for (const String typed : {u"KXSZUK", u"", u"brak-takiego-tekstu", u"SZUKANY T", u"kxdrukuj"}) {
            // Setting the text is all that happens between two readings, so the change itself has
            // to run the search.
            search.Edit1->SetText(typed);
            lists.push_back(search.ListBox1->Items());
            selected.push_back(search.ListBox1->ItemIndex());
        }
        // Pressed with "kxdrukuj" still in the line, so the .txt command found last is the node
        // shown.
        search.DialogKey(Win::VkReturn);
    });
    EXPECT_EQ(opened, 1);
    const String folder = u"Menu folderu .... " + Found;
    ASSERT_EQ(lists.size(), 5u);
    // One typed text gives two rows, the entry with its caption and its command key with the
    // command line. "KXSZUK" in capitals finds both, so letter case does not matter.
    EXPECT_EQ(lists[0], (std::vector<String>{folder + u" — Szukany tekst", folder + u"\\command — kxszukaj.exe"}));
    EXPECT_EQ(lists[1], std::vector<String>{});
    // The message is a row of the list but not a result, which is why its selected index below is
    // -1.
    EXPECT_EQ(lists[2], std::vector<String>{u"Nic nie znaleziono."});
    EXPECT_EQ(lists[3], std::vector<String>{folder + u" — Szukany tekst"});
    EXPECT_EQ(lists[4], std::vector<String>{u"Menu typu .txt .... " + FoundInType + u" — kxdrukuj.exe \"%1\""});
    // A search with results selects the first one, so Enter works at once. An empty line and a
    // search without results select nothing.
    EXPECT_EQ(selected, (std::vector<int>{0, -1, -1, 0, 0}));

    // Enter is "Pokaż": the file type's view, the node selected and its entry shown.
    EXPECT_EQ(form->CurrentView, Views::FileTypeMenu);
    EXPECT_EQ(form->CurrentFileType, u".txt");
    EXPECT_EQ(form->Label3->Caption(), u"Menu typu .txt ....");
    ASSERT_NE(form->TreeView1->Selected(), nullptr);
    // KeyPaths runs parallel to the tree: the path of a node stands at the node's absolute index.
    EXPECT_EQ(form->KeyPaths->Items().at(static_cast<std::size_t>(form->TreeView1->Selected()->AbsoluteIndex())),
              FoundInType);
    EXPECT_EQ(form->Label1->Caption(), FoundInType);
    EXPECT_EQ(form->Edit1->Text(), u"kxdrukuj.exe \"%1\"");
}

TEST_P(SearchFormTest, AProgramTypesEntryIsShownInTheWholeMenuOfItsExtension)
{
    // The entry lives only in the program type that the extension names.
    Seed({{u".kxt", {{u"", Sz(u"kxtfile")}}},
          {u"kxtfile\\shell\\KxEdytujSzukane", {{u"", Sz(u"Kxszukane w programie")}}},
          {u"kxtfile\\shell\\KxEdytujSzukane\\command", {{u"", Sz(u"kxedytor.exe \"%1\"")}}}});
    std::vector<String> list;
    PressCtrlF([&](TSearchForm& search) {
        search.Edit1->SetText(u"KXSZUKANE W PROGRAMIE");
        list = search.ListBox1->Items();
        search.DialogKey(Win::VkReturn);
    });
    ASSERT_EQ(list.size(), 1u);
    const String title = u"Całe menu pliku .kxt .... ";
    // Compares just the title at the start of the row; the key's name is looked for separately
    // below.
    EXPECT_EQ(list[0].substr(0, title.size()), title);
    EXPECT_NE(list[0].find(u"kxtfile"), String::npos) << "the result names the program type's key";

    // "Pokaż": the extension's whole menu, the entry selected below its program type's group.
    EXPECT_EQ(form->CurrentView, Views::WholeFileMenu);
    EXPECT_EQ(form->CurrentFileType, u".kxt");
    EXPECT_EQ(form->Label3->Caption(), u"Całe menu pliku .kxt ....");
    const TTreeNode* selected = form->TreeView1->Selected();
    // Has to stop here, because the next line reads the node's index.
    ASSERT_NE(selected, nullptr);
    const String path = form->KeyPaths->Items().at(static_cast<std::size_t>(selected->AbsoluteIndex()));
    EXPECT_EQ(form->Label1->Caption(), path);
    // 15 is the length of "\kxtfile\shell\": 1 + 7 + 1 + 5 + 1.
    EXPECT_EQ(path.substr(0, 15), u"\\kxtfile\\shell\\");
    EXPECT_EQ(selected->Text(), u"KxEdytujSzukane");
    ASSERT_NE(selected->Parent(), nullptr);
    EXPECT_EQ(selected->Parent()->Text(), u"kxtfile") << "below its key's group";
    EXPECT_EQ(form->Edit1->Text(), u"Kxszukane w programie");
}

TEST_P(SearchFormTest, TheMenuItemOpensItAndADoubleClickShows)
{
    form->Szukaj1->Click();  // no driver: closed at once, nothing changes
    EXPECT_EQ(form->CurrentView, Views::MainMenu);

    ScopedModalDriver driver([&](TForm& shown) {
        auto& search = dynamic_cast<TSearchForm&>(shown);
        search.Edit1->SetText(u"kxszukaj");
        // Row 0 is the entry and row 1 its command key. Choosing row 1 shows that the double click
        // takes the selected row and not just the first.
        search.ListBox1->SetItemIndex(1);
        search.ListBox1->DblClick();
    });
    form->Szukaj1->Click();
    EXPECT_EQ(form->CurrentView, 3);
    EXPECT_EQ(form->Label1->Caption(), Found + u"\\command");
    EXPECT_EQ(form->Edit1->Text(), u"kxszukaj.exe");
}

TEST_P(SearchFormTest, ZamknijAndAnEmptyResultChangeNothing)
{
    PressCtrlF([](TSearchForm& search) {
        search.Edit1->SetText(u"brak-takiego-tekstu");
        // ModalResult stays mrNone after this click, so it is Button2 below that ends the window.
        search.Button1->Click();  // nothing to show: the window stays
        EXPECT_EQ(search.ModalResult(), mrNone);
        search.Button2->Click();
    });
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(form->CurrentView, Views::MainMenu);
    EXPECT_EQ(form->Label1->Caption(), u"");
}

TEST_P(SearchFormTest, CtrlFInAnEditLineIsTheLinesOwn)
{
    for (TEdit* line : {form->Edit1, form->Edit2, form->Edit3}) {
        SCOPED_TRACE(StringToUtf8(line->Name()));
        form->PeerSetActiveControl(line);
        // Any window opened by the key press would be counted here, so zero at the end means that
        // none appeared.
        ScopedModalDriver driver([&](TForm&) { ++opened; });
        std::uint16_t key = Win::VkF;
        line->KeyDown(key, {TShiftFlag::ssCtrl});
        // The key is unchanged, so it is still there for the edit line to use.
        EXPECT_EQ(key, Win::VkF);
    }
    EXPECT_EQ(opened, 0);
}

// Tests written with TEST_P do not run until their suite is instantiated; this runs them for the
// scenario stores.
INSTANTIATE_FOR_STORES(SearchFormTest);

}  // namespace
