// Every row of the view table, shown as the user shows it (its item of the context
// menu, or the type window for a file type's view): the title, the entries below its
// root and no other, and Add below that root; against the in-memory registry and,
// under Windows, the real one.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/FileTypeForm.h"
#include "app/layout/Layout.h"
#include "platform/system/System.h"
#include "menu/Views.h"
#include "support/MainWindowFixture.h"

namespace {

// A view's root as fixtures name keys: without the separators around it.
String KeyOf(const String& root)
{
    return root.substr(1, root.size() - 2);
}

class ViewTableTest : public MainWindowTest {
protected:
    // Shows the view `number` as the user does; a file type's view through the type
    // window, with `typed` typed into it and Enter.
    void Show(std::int32_t number, StringView typed)
    {
        if (number == Views::FileTypeMenu || number == Views::WholeFileMenu) {
            ScopedModalDriver driver([&](TForm& window) {
                auto& types = dynamic_cast<TFileTypeForm&>(window);
                types.Edit1->SetText(String(typed));
                types.DialogKey(Win::VkReturn);
            });
            (number == Views::FileTypeMenu ? form->Menutypupliku1 : form->Caemenupliku1)->Click();
            return;
        }
        for (const Layout::MenuItemEntry& row : Layout::PopupItems()) {
            if (row.view == number) {
                (form.get()->*row.member)->Click();
                return;
            }
        }
        FAIL() << "no item shows view " << number;
    }
};

// The type view 9 is shown for in these tests, as typed and as kept.
constexpr StringView Typed = u".TXT";
constexpr StringView Type = u".txt";

TEST_P(ViewTableTest, EachViewShowsItsTitleAndTheEntriesBelowItsRootOnly)
{
    // A whole menu gathers the keys of the others (WholeMenuTest.cpp shows it); the New
    // menu's items are no entries (NewMenuTest.cpp).
    std::vector<FixtureKey> everywhere;
    for (const View& view : Views::All()) {
        if (view.array || view.Reads(SourceKind::NewItems)) continue;
        const String key = KeyOf(view.Root(Type).value()) + u"\\Entry" + String(1, char16_t(u'0' + view.number));
        everywhere.push_back({key + u"\\command", {{u"", Sz(u"notepad.exe")}}});
    }
    Seed(everywhere);
    for (const View& view : Views::All()) {
        if (view.array || view.Reads(SourceKind::NewItems)) continue;
        SCOPED_TRACE(view.number);
        const std::size_t beeps = system.beeps.size();
        ASSERT_NO_FATAL_FAILURE(Show(view.number, Typed));
        const String root = view.Root(Type).value();
        const String entry = root + u"\\Entry" + String(1, char16_t(u'0' + view.number));
        EXPECT_EQ(form->CurrentView, view.number);
        EXPECT_EQ(form->Label3->Caption(), view.title.Of(Type));
        EXPECT_EQ(Paths(), (std::vector<String>{entry, entry + u"\\command"}));
        EXPECT_EQ(system.beeps.size(), beeps + 1);
    }
    EXPECT_EQ(form->CurrentFileType, Type);
    EXPECT_TRUE(system.boxes.empty());
}

TEST_P(ViewTableTest, AMissingRootShowsAnEmptyTreeAndAddMakesTheKeysOnTheWay)
{
    for (const View& view : Views::All()) {
        if (view.Reads(SourceKind::NewItems)) continue;  // the New menu's items: NewMenuTest
        SCOPED_TRACE(view.number);
        ASSERT_NO_FATAL_FAILURE(Show(view.number, u".kxnew"));
        // A whole menu shows the other keys of its array that the registry holds.
        const std::vector<String> before = Paths();
        if (!view.array) {
            EXPECT_EQ(form->TreeView1->Items().GetCount(), 0);
        }
        EXPECT_EQ(form->Label3->Caption(), view.title.Of(u".kxnew"));
        const String key = KeyOf(view.Root(u".kxnew").value());
        ASSERT_FALSE(KeyPresent(*store, key));

        form->Edit3->SetText(u"Nowe");
        form->Button4->Click();
        EXPECT_EQ(DumpKey(*store, key), DumpFixture(key, {{key + u"\\Nowe\\command", {}}}));
        // A whole menu shows the entry in the new group of the key it went into, among the others.
        const String root = view.Root(u".kxnew").value();
        std::vector<String> shown = {root + u"\\Nowe", root + u"\\Nowe\\command"};
        if (view.array) {
            std::vector<String> now = Paths();
            const auto group = std::find(now.begin(), now.end(), root);
            ASSERT_NE(group, now.end());
            ASSERT_GE(now.end() - group, 3);
            EXPECT_EQ(std::vector<String>(group + 1, group + 3), shown);
            now.erase(group, group + 3);
            EXPECT_EQ(now, before) << "the other groups stay as they were";
        } else {
            EXPECT_EQ(Paths(), shown);
        }
        DeleteTree(*store, key);
    }
    EXPECT_TRUE(KeyPresent(*store, u"SystemFileAssociations")) << "the type's key goes, the hive's stays";
    EXPECT_TRUE(system.boxes.empty());
}

// After an edit the view shown is reloaded, whichever it is, for its own type.
TEST_P(ViewTableTest, AnEditReloadsTheViewShownForItsType)
{
    const String root = u"\\SystemFileAssociations\\image\\shell\\";
    Seed({{u"SystemFileAssociations\\image\\shell\\Pokaz\\command", {{u"", Sz(u"viewer.exe \"%1\"")}}},
          {u"SystemFileAssociations\\.txt\\shell\\Inny\\command", {{u"", Sz(u"notepad.exe \"%1\"")}}}});
    ASSERT_NO_FATAL_FAILURE(Show(Views::FileTypeMenu, u"Image"));
    EXPECT_EQ(form->CurrentFileType, u"image");
    EXPECT_EQ(form->Label3->Caption(), u"Menu typu image ....");
    form->Pokamenudlaplikw1->Click();  // another view between: the type is kept
    ASSERT_NO_FATAL_FAILURE(Show(Views::FileTypeMenu, u"image"));
    form->Edit3->SetText(u"Drugie");
    form->Button4->Click();
    EXPECT_EQ(form->CurrentView, Views::FileTypeMenu);
    EXPECT_EQ(Paths(), (std::vector<String>{root + u"\\Drugie", root + u"\\Drugie\\command", root + u"\\Pokaz",
                                            root + u"\\Pokaz\\command"}));
}

// "Anuluj", Esc and the close button leave the view shown as it was.
TEST_P(ViewTableTest, ACancelledTypeWindowChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(Show(Views::FileTypeMenu, u".txt"));
    form->Pokamenudlaplikw1->Click();
    const std::size_t beeps = system.beeps.size();
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how);
        bool opened = false;
        ScopedModalDriver driver([&](TForm& window) {
            auto& types = dynamic_cast<TFileTypeForm&>(window);
            opened = true;
            EXPECT_EQ(types.Edit1->Text(), u".txt") << "the window starts with the last type";
            types.Edit1->SetText(u"image");
            if (how == 0) types.Button2->Click();
            if (how == 1) types.DialogKey(Win::VkEscape);
            if (how == 2) types.Close();
        });
        form->Menutypupliku1->Click();
        EXPECT_TRUE(opened);
        EXPECT_EQ(form->CurrentView, 2);
        EXPECT_EQ(form->Label3->Caption(), u"Menu pliku ....");
        EXPECT_EQ(form->CurrentFileType, u".txt");
        EXPECT_EQ(system.beeps.size(), beeps);
    }
}

INSTANTIATE_FOR_STORES(ViewTableTest);

}  // namespace
