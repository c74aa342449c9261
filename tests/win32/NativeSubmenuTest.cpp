// A popup menu with a submenu, shown for real: the submenu's items are in a nested
// native menu, owner-drawn by their own handlers, carrying their captions and
// their check marks; a sub-item chosen with the mouse or the keyboard (SendInput,
// while the menu's own loop runs) reaches its handler.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Canvas.h"
#include "platform/forms/Forms.h"
#include "win32/support/NativeInput.h"

namespace {

using namespace NativeTest;

constexpr TColor kTile = RGBColor(233, 236, 243);
constexpr TColor kHighlight = RGBColor(68, 102, 136);

// Runs inside the menu's loop, every 20 ms, until it answers true or the menu
// closes; a generous limit ends the menu otherwise.
std::function<bool()>* g_menuStep = nullptr;
int g_menuTicks = 0;

void CALLBACK MenuTick(HWND, UINT, UINT_PTR, DWORD)
{
    if ((g_menuStep && (*g_menuStep)()) || ++g_menuTicks > 500) {
        g_menuStep = nullptr;
        EndMenu();
    }
}

// The visible menu windows, the top menu first.
std::vector<HWND> MenuWindows()
{
    std::vector<HWND> found;
    EnumWindows(
        [](HWND window, LPARAM list) {
            wchar_t name[16] = {};
            GetClassNameW(window, name, 16);
            if (std::wstring(name) == L"#32768" && IsWindowVisible(window)) {
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    // Enumerated from the top of the Z-order: the submenu, opened last, comes first.
    std::reverse(found.begin(), found.end());
    return found;
}

HMENU MenuOf(HWND menuWindow)
{
    return reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
}

struct NativeItem {
    std::wstring text;
    UINT type = 0;
    UINT state = 0;
    bool hasSubmenu = false;
};

std::vector<NativeItem> ItemsOf(HMENU menu)
{
    std::vector<NativeItem> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[64] = {};
        const int length = GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        items.push_back({std::wstring(text, static_cast<std::size_t>(std::max(length, 0))), info.fType, info.fState,
                         info.hSubMenu != nullptr});
    }
    return items;
}

class NativeSubmenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm>(u"TestForm");
        form->SetCaption(u"Próba menu");
        form->SetClientWidth(500);
        form->SetClientHeight(360);
        form->SetPosition(40, 50);
        info = menu.Add(u"Info1", u"Podstawowe informacje");
        menu.Add(u"N1", u"-");
        other = menu.Add(u"Inne1", u"Pokaż inne menu");
        desktop = other->Add(u"Pulpit1", u"Menu pulpitu");
        drives = other->Add(u"Dyski1", u"Menu dysków");
        type = other->Add(u"Typ1", u"Menu typu pliku ....");
        last = menu.Add(u"Cofnij1", u"Cofnij ostatnią zmianę");
        drives->SetChecked(true);
        for (TMenuItem* item : {info, other, desktop, drives, type, last}) {
            item->OnClick = [this](TObject* sender) {
                chosen.push_back(StringToUtf8(dynamic_cast<TMenuItem&>(*sender).Name()));
            };
            item->OnMeasureItem = [](TObject*, TCanvas* canvas, int& width, int& height) {
                width = canvas->ScaleValue(210);
                height = canvas->ScaleValue(35);
            };
            item->OnDrawItem = [this](TObject* sender, TCanvas* canvas, const TRect& rect, bool selected) {
                const auto& drawnItem = dynamic_cast<TMenuItem&>(*sender);
                drawn.push_back(StringToUtf8(drawnItem.Name()) + (drawnItem.Checked() ? " checked" : ""));
                canvas->Brush.Color = selected ? kHighlight : kTile;
                canvas->FillRect(rect);
            };
        }
        menu.SetOwnerDraw(true);
        form->SetPopupMenu(&menu);
        ASSERT_TRUE(ShowInForeground(*form, window)) << "the window did not come up";
    }

    void TearDown() override
    {
        form->SetPopupMenu(nullptr);
        form->DestroyPeers();
        PumpQueued();
    }

    // Opens the menu over the window and runs `step` inside its loop until it
    // answers true (then the menu is closed) or the menu closes by itself.
    void WhileTheMenuIsOpen(std::function<bool()> step)
    {
        // The pointer away from where the menus open, so that it selects nothing.
        SendMouseMoveTo(ScreenPoint(window, 480, 340));
        g_menuStep = &step;
        g_menuTicks = 0;
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, MenuTick);
        const POINT at = ScreenPoint(window, 40, 40);
        SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), MAKELPARAM(at.x, at.y));
        KillTimer(nullptr, timer);
        g_menuStep = nullptr;
        PumpQueued();
    }

    // The centre of item `index` of the open popup menu `menu` on the screen.
    static POINT ItemCentre(HMENU menu, int index)
    {
        RECT r{};
        GetMenuItemRect(nullptr, menu, static_cast<UINT>(index), &r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    ScopedWin32Forms backend;
    std::unique_ptr<TForm> form;
    TPopupMenu menu{u"PopupMenu1"};
    TMenuItem* info = nullptr;
    TMenuItem* other = nullptr;
    TMenuItem* desktop = nullptr;
    TMenuItem* drives = nullptr;
    TMenuItem* type = nullptr;
    TMenuItem* last = nullptr;
    HWND window = nullptr;
    std::vector<std::string> chosen;
    std::vector<std::string> drawn;
};

TEST_F(NativeSubmenuTest, TheSubmenuOpensWithItsOwnerDrawnItemsTheirCaptionsAndTheCheckMark)
{
    std::vector<NativeItem> top, sub;
    int stage = 0;
    WhileTheMenuIsOpen([&] {
        const std::vector<HWND> menus = MenuWindows();
        if (stage == 0 && menus.size() == 1) {
            top = ItemsOf(MenuOf(menus[0]));
            // A click on the item opens its submenu at once.
            SendClickAt(ItemCentre(MenuOf(menus[0]), 2));
            stage = 1;
        } else if (stage == 1 && menus.size() == 2) {
            sub = ItemsOf(MenuOf(menus[1]));
            // Done once the sub-items are on the screen.
            return std::count(drawn.begin(), drawn.end(), "Typ1") > 0;
        }
        return false;
    });
    ASSERT_EQ(top.size(), 4u) << "the menu never showed";
    ASSERT_EQ(sub.size(), 3u) << "the submenu never showed";
    EXPECT_TRUE(top[2].hasSubmenu);
    for (std::size_t i : {0u, 1u, 3u}) EXPECT_FALSE(top[i].hasSubmenu) << i;
    struct Case {
        const NativeItem* native;
        const TMenuItem* item;
    };
    for (const Case& c : {Case{&top[0], info}, Case{&top[2], other}, Case{&top[3], last}, Case{&sub[0], desktop},
                          Case{&sub[1], drives}, Case{&sub[2], type}}) {
        SCOPED_TRACE(StringToUtf8(c.item->Name()));
        EXPECT_EQ(c.native->text, ToWide(c.item->Caption()));
        EXPECT_TRUE(c.native->type & MFT_OWNERDRAW);
        EXPECT_EQ((c.native->state & MFS_CHECKED) != 0, c.item->Checked());
    }
    EXPECT_TRUE(top[1].type & MFT_SEPARATOR);
    // Every sub-item was drawn by its own handler, the checked one knowing it.
    for (const char* name : {"Pulpit1", "Dyski1 checked", "Typ1"}) {
        EXPECT_GT(std::count(drawn.begin(), drawn.end(), name), 0) << name;
    }
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "Dyski1"), 0);
    EXPECT_TRUE(chosen.empty()) << "opening a submenu chooses nothing";
}

TEST_F(NativeSubmenuTest, ASubItemChosenWithTheMouseOrTheKeysRunsItsHandlerAlone)
{
    struct Case {
        const char* name;
        bool keys;
        int index;
        std::vector<std::string> chosen;
    };
    for (const Case& c : {Case{"mouse, second sub-item", false, 1, {"Dyski1"}},
                          Case{"mouse, last sub-item", false, 2, {"Typ1"}},
                          Case{"keys, first sub-item", true, 0, {"Pulpit1"}},
                          Case{"keys, last sub-item", true, 2, {"Typ1"}}}) {
        SCOPED_TRACE(c.name);
        chosen.clear();
        int stage = 0;
        WhileTheMenuIsOpen([&] {
            const std::vector<HWND> menus = MenuWindows();
            if (stage == 0 && menus.size() == 1) {
                if (c.keys) {
                    // Down to the first item, past the separator, Right into the
                    // submenu (on its first item).
                    for (WORD key : {VK_DOWN, VK_DOWN, VK_RIGHT}) SendKey(key);
                } else {
                    SendClickAt(ItemCentre(MenuOf(menus[0]), 2));
                }
                stage = 1;
            } else if (stage == 1 && menus.size() == 2) {
                if (c.keys) {
                    for (int i = 0; i < c.index; ++i) SendKey(VK_DOWN);
                    SendKey(VK_RETURN);
                } else {
                    SendClickAt(ItemCentre(MenuOf(menus[1]), c.index));
                }
                stage = 2;
            }
            // Then the menu closes with the choice.
            return false;
        });
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(stage, 2);
    }
}

}  // namespace
