// Popup menus whose items hold items, headless: the tree of items, choosing an item
// of a submenu, owner drawing of sub-items, check marks and the menu's OnPopup.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/forms/Canvas.h"
#include "platform/forms/Forms.h"
#include "platform/forms/RecordingSurface.h"
#include "support/FakeSystem.h"

namespace {

// Builds one popup menu with two levels below its third item and checks the tree, the search by
// name, clicks, owner drawing and OnPopup. Add returns each new item, and the fixture keeps those
// pointers without freeing them. The items' handlers log their sender's name in chosen, so a test
// sees exactly which of them ran. A handler that throws shows up as a box in FakeSystem, not as an
// exception in the test.
class SubmenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A menu of two levels below one item, as the context menu's "other menus".
        info = menu.Add(u"Info1", u"Podstawowe informacje");
        menu.Add(u"N1", u"-");
        other = menu.Add(u"Inne1", u"Pokaż inne menu");
        desktop = other->Add(u"Pulpit1", u"Menu pulpitu");
        other->Add(u"N5", u"-");
        types = other->Add(u"Typy1", u"Menu typów");
        text = types->Add(u"Txt1", u"Pliki .txt");
        last = menu.Add(u"Ostatnie1", u"Cofnij ostatnią zmianę");
        // Items that hold a submenu get the handler too, so a click that also ran its parent's
        // handler would show in chosen. The separators get none.
        for (TMenuItem* item : {info, other, desktop, types, text, last}) {
            item->OnClick = [this](TObject* sender) {
                chosen.push_back(StringToUtf8(dynamic_cast<TMenuItem&>(*sender).Name()));
            };
        }
    }

    FakeSystem system;
    TPopupMenu menu{u"PopupMenu1"};
    TMenuItem* info = nullptr;
    TMenuItem* other = nullptr;
    TMenuItem* desktop = nullptr;
    TMenuItem* types = nullptr;
    TMenuItem* text = nullptr;
    TMenuItem* last = nullptr;
    std::vector<std::string> chosen;
};

TEST_F(SubmenuTest, ItemsHoldTheirItemsInOrderAndKnowTheirParent)
{
    ASSERT_EQ(menu.Count(), 4);
    EXPECT_EQ(menu.Item(2), other);
    EXPECT_EQ(menu.Item(3), last);
    ASSERT_EQ(other->Count(), 3);
    EXPECT_EQ(other->Item(0), desktop);
    EXPECT_TRUE(other->Item(1)->IsSeparator());
    EXPECT_EQ(other->Item(2), types);
    ASSERT_EQ(types->Count(), 1);
    EXPECT_EQ(types->Item(0), text);
    EXPECT_EQ(info->Count(), 0);
    // An index one past the last item throws, whereas Find answers null for a name it does not
    // know.
    EXPECT_THROW(other->Item(3), std::out_of_range);

    struct Case {
        const TMenuItem* item;
        const TMenuItem* parent;
    };
    // Items of the first level answer null as their parent, although menu.Items() presents the
    // menu itself as an item that holds them.
    for (const Case& c : {Case{info, nullptr}, Case{other, nullptr}, Case{last, nullptr}, Case{desktop, other},
                          Case{types, other}, Case{text, types}}) {
        SCOPED_TRACE(StringToUtf8(c.item->Name()));
        EXPECT_EQ(c.item->Parent(), c.parent);
    }
    // The menu as one item: the menu's own items.
    EXPECT_EQ(menu.Items().Count(), 4);
    EXPECT_EQ(menu.Items().Item(0), info);
}

TEST_F(SubmenuTest, FindLooksThroughEverySubmenu)
{
    struct Case {
        const char16_t* name;
        const TMenuItem* found;
    };
    // The search goes down both levels to reach Txt1. An unknown name and an empty one give null.
    for (const Case& c : {Case{u"Info1", info}, Case{u"Inne1", other}, Case{u"Pulpit1", desktop},
                          Case{u"Txt1", text}, Case{u"Ostatnie1", last}, Case{u"Brak1", nullptr},
                          Case{u"", nullptr}}) {
        SCOPED_TRACE(StringToUtf8(c.name));
        EXPECT_EQ(menu.Find(c.name), c.found);
    }
    // An item finds only what lies below it.
    EXPECT_EQ(other->Find(u"Txt1"), text);
    EXPECT_EQ(types->Find(u"Pulpit1"), nullptr);
    EXPECT_EQ(other->Find(u"Inne1"), nullptr);
}

TEST_F(SubmenuTest, ChoosingAnItemOfASubmenuRunsItsHandlerAlone)
{
    // Open the menu, go into "Pokaż inne menu", choose "Menu pulpitu"; then two
    // levels down.
    menu.DoPopup();
    menu.Find(u"Pulpit1")->Click();
    EXPECT_EQ(chosen, std::vector<std::string>{"Pulpit1"});
    menu.DoPopup();
    // The same path by position. Separators count, so index 2 is Inne1, index 2 below it is Typy1,
    // and index 0 there is Txt1.
    menu.Item(2)->Item(2)->Item(0)->Click();
    EXPECT_EQ(chosen, (std::vector<std::string>{"Pulpit1", "Txt1"}));
    EXPECT_TRUE(system.boxes.empty());
}

TEST_F(SubmenuTest, AFailingHandlerOfASubItemIsShownAndTheProgramGoesOn)
{
    // Replaces the fixture's handler, so Pulpit1 leaves no entry in chosen and the later click on
    // Txt1 stands there alone.
    desktop->OnClick = [](TObject*) { throw Exception(u"Nie można wczytać widoku"); };
    desktop->Click();
    ASSERT_EQ(system.boxes.size(), 1u);
    EXPECT_EQ(system.boxes[0].text, u"Nie można wczytać widoku.");
    text->Click();
    EXPECT_EQ(chosen, std::vector<std::string>{"Txt1"});
}

TEST_F(SubmenuTest, SubItemsAreMeasuredAndDrawnByTheirOwnHandlersWithTheirCheckMark)
{
    std::vector<std::string> calls;
    // Width and height are the handler's answer, passed back by reference. One handler serves
    // several items and tells them apart by the sender.
    auto measure = [&](TObject* sender, TCanvas*, int& width, int& height) {
        calls.push_back("measure " + StringToUtf8(dynamic_cast<TMenuItem&>(*sender).Name()));
        width = 210;
        height = 35;
    };
    auto draw = [&](TObject* sender, TCanvas* canvas, const TRect& rect, bool selected) {
        const auto& item = dynamic_cast<TMenuItem&>(*sender);
        calls.push_back("draw " + StringToUtf8(item.Name()) + (selected ? " selected" : "") +
                        (item.Checked() ? " checked" : ""));
        canvas->FillRect(rect);
    };
    for (TMenuItem* item : {desktop, types, text}) {
        item->OnMeasureItem = measure;
        item->OnDrawItem = draw;
    }
    // The check mark belongs to the item and the handler reads it there, while the selection comes
    // as an argument of each DrawItem call. The rows below therefore set only the selection.
    text->SetChecked(true);

    RecordingSurface surface{220, 100};
    TCanvas canvas(&surface, TFont{});
    struct Case {
        TMenuItem* item;
        bool selected;
        std::string call;
    };
    for (const Case& c : {Case{desktop, false, "draw Pulpit1"}, Case{desktop, true, "draw Pulpit1 selected"},
                          Case{text, false, "draw Txt1 checked"}, Case{text, true, "draw Txt1 selected checked"}}) {
        SCOPED_TRACE(c.call);
        calls.clear();
        // Both start at 0, so 210 and 35 can only have come from the measuring handler.
        int width = 0, height = 0;
        c.item->MeasureItem(canvas, width, height);
        EXPECT_EQ(width, 210);
        EXPECT_EQ(height, 35);
        c.item->DrawItem(canvas, TRect{0, 0, 210, 35}, c.selected);
        // Exactly two entries, measuring before drawing, both from the item that was asked; an
        // extra call to another item's handler would fail here.
        EXPECT_EQ(calls, (std::vector<std::string>{"measure " + StringToUtf8(c.item->Name()), c.call}));
    }
}

TEST_F(SubmenuTest, CheckMarksAndHiddenItemsSetInOnPopupAreWhatTheMenuOpensWith)
{
    EXPECT_FALSE(last->Checked());
    EXPECT_TRUE(last->Visible());
    bool switchOn = false;
    int popups = 0;
    // The handler reads switchOn by reference, so the loop can change it between two openings
    // without setting a new handler.
    menu.OnPopup = [&](TObject* sender) {
        EXPECT_EQ(sender, &menu);
        ++popups;
        last->SetChecked(switchOn);
        info->SetVisible(!switchOn);
    };
    struct Case {
        bool on;
    };
    // On, off and on again: the mark and the visibility must change in both directions, and
    // nothing may stick from the opening before.
    for (const Case& c : {Case{true}, Case{false}, Case{true}}) {
        SCOPED_TRACE(c.on ? "on" : "off");
        switchOn = c.on;
        menu.DoPopup();
        // Read after DoPopup has returned, so the handler's changes are already in the items by
        // then.
        EXPECT_EQ(last->Checked(), c.on);
        EXPECT_EQ(info->Visible(), !c.on);
    }
    EXPECT_EQ(popups, 3);

    // Replaces the counting handler, so this opening would not add to popups.
    menu.OnPopup = [](TObject*) { throw Exception(u"Brak dostępu !"); };
    menu.DoPopup();
    ASSERT_EQ(system.boxes.size(), 1u);
    // The full stop is added even after an exclamation mark.
    EXPECT_EQ(system.boxes[0].text, u"Brak dostępu !.");
}

}  // namespace
