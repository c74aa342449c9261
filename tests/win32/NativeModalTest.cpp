// A second form shown modally with real windows over an owner form: owned by it,
// centred on it, not resizable, the owner disabled while it is open; Enter, Esc,
// Tab, the close button and the mouse as the user gives them (SendInput); the
// focus in the edit line with its text selected; a box of the application over
// the modal window.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Forms.h"
#include "win32/support/BoxAnswerer.h"
#include "win32/support/NativeInput.h"

namespace {

using namespace NativeTest;

TFont Face(int height)
{
    TFont font;
    font.Height = height;
    return font;
}

// Sends WM_CLOSE to the modal window after a generous time, so a test that fails
// to end it fails instead of hanging.
HWND g_guarded = nullptr;
void CALLBACK CloseGuarded(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    if (g_guarded) PostMessageW(g_guarded, WM_CLOSE, 0, 0);
}

class NativeModalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner = std::make_unique<TForm>(u"Owner");
        owner->SetCaption(u"Kontekstor");
        owner->SetBorderStyle(TBorderStyle::bsSingle);
        owner->SetMaximizeBox(false);
        owner->SetClientWidth(600);
        owner->SetClientHeight(400);
        owner->SetPosition(60, 40);
        ownerButton = owner->Own<TButton>(owner.get(), u"Button1");
        ownerButton->SetBounds(8, 8, 75, 25);
        ownerButton->SetCaption(u"Pokaż");
        ownerButton->SetTabOrder(0);
        ASSERT_TRUE(ShowInForeground(*owner, ownerWindow)) << "the owner window did not come up";

        dialog = std::make_unique<TForm>(u"Dialog");
        dialog->SetCaption(u"Menu typu pliku");
        dialog->SetBorderStyle(TBorderStyle::bsDialog);
        dialog->SetPosition(TPosition::poOwnerFormCenter);
        dialog->SetOwnerForm(owner.get());
        dialog->SetClientWidth(420);
        dialog->SetClientHeight(150);
        dialog->SetColor(RGBColor(195, 215, 235));
        label = dialog->Own<TLabel>(dialog.get(), u"Label1");
        label->SetBounds(12, 12, 396, 32);
        label->SetWordWrap(true);
        label->SetCaption(u"Rozszerzenie z kropką (np. .txt) albo rodzaj pliku: text, image, audio, video, "
                          u"document, compressed, system");
        edit = dialog->Own<TEdit>(dialog.get(), u"Edit1");
        edit->SetBounds(12, 52, 396, 29);
        edit->SetFont(Face(16));
        edit->SetTabOrder(0);
        ok = dialog->Own<TButton>(dialog.get(), u"Button1");
        ok->SetBounds(238, 104, 75, 25);
        ok->SetCaption(u"Pokaż");
        ok->SetDefault(true);
        ok->SetModalResult(mrOk);
        ok->SetTabOrder(1);
        cancel = dialog->Own<TButton>(dialog.get(), u"Button2");
        cancel->SetBounds(333, 104, 75, 25);
        cancel->SetCaption(u"Anuluj");
        cancel->SetCancel(true);
        cancel->SetModalResult(mrCancel);
        cancel->SetTabOrder(2);
        ok->OnClick = [this](TObject*) {
            clicks.push_back("ok");
            // A line with a space is refused: a box, and the window stays open with
            // the text selected.
            if (edit->Text().find(u' ') != String::npos) {
                Application->MessageDialog(u"\nTo nie jest typ pliku\n", u"Nieznany typ pliku !", MB_OK | MB_ICONWARNING);
                dialog->SetModalResult(mrNone);
                edit->SelectAll();
            }
        };
        cancel->OnClick = [this](TObject*) { clicks.push_back("cancel"); };
    }

    void TearDown() override
    {
        g_guarded = nullptr;
        if (dialog) dialog->DestroyPeers();
        if (owner) owner->DestroyPeers();
        PumpQueued();
    }

    // Shows the dialog modally, with the edit line holding `text` all selected and
    // the focus; `user` acts while it is open.
    TModalResult ShowModal(const String& text, std::function<void()> user)
    {
        edit->SetText(text);
        edit->SelectAll();
        dialog->SetActiveControl(edit);
        UINT_PTR guard = 0;
        ScopedModalDriver driver([&](TForm&) {
            dialogWindow = static_cast<HWND>(dialog->Handle());
            g_guarded = dialogWindow;
            guard = SetTimer(nullptr, 0, 20000, CloseGuarded);
            user();
        });
        const TModalResult result = dialog->ShowModal();
        if (guard) KillTimer(nullptr, guard);
        g_guarded = nullptr;
        return result;
    }

    // Waits until the modal window is up, in front, painted, with the focus in
    // the edit line.
    bool Opened()
    {
        return PumpUntil([&] { return ShownAndPainted(dialogWindow) && GetFocus() == NativeOf(*edit); });
    }
    bool Ended()
    {
        return PumpUntil([&] { return dialog->ModalResult() != mrNone; });
    }
    static UINT ButtonType(const TControl& button)
    {
        return static_cast<UINT>(GetWindowLongPtrW(NativeOf(button), GWL_STYLE)) & BS_TYPEMASK;
    }
    static POINT Centre(HWND hwnd)
    {
        RECT r{};
        GetClientRect(hwnd, &r);
        return ScreenPoint(hwnd, r.right / 2, r.bottom / 2);
    }
    // The middle of the close button in the caption, as the window answers a hit
    // test; (-1, -1) when no point of the caption is it.
    static POINT CloseButtonOf(HWND window)
    {
        RECT r{};
        GetWindowRect(window, &r);
        const int y = (r.top + ScreenPoint(window, 0, 0).y) / 2;
        int right = -1, left = -1;
        for (int x = r.right - 1; x >= r.left; --x) {
            const bool close = SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE;
            if (close && right < 0) right = x;
            if (close) left = x;
            if (!close && right >= 0) break;
        }
        return right < 0 ? POINT{-1, -1} : POINT{(left + right) / 2, y};
    }

    ScopedWin32Forms backend;
    std::unique_ptr<TForm> owner;
    TButton* ownerButton = nullptr;
    HWND ownerWindow = nullptr;
    std::unique_ptr<TForm> dialog;
    TLabel* label = nullptr;
    TEdit* edit = nullptr;
    TButton* ok = nullptr;
    TButton* cancel = nullptr;
    HWND dialogWindow = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(NativeModalTest, TheWindowIsOwnedCentredFixedFocusedAndItsOwnerDisabledWhileItIsOpen)
{
    const TModalResult result = ShowModal(u".txt", [&] {
        ASSERT_TRUE(Opened()) << "the modal window did not come up with the focus in its edit line";
        EXPECT_EQ(GetWindow(dialogWindow, GW_OWNER), ownerWindow);
        EXPECT_FALSE(IsWindowEnabled(ownerWindow));
        EXPECT_TRUE(IsWindowEnabled(dialogWindow));
        EXPECT_EQ(TextOf(dialogWindow), L"Menu typu pliku");

        RECT client{};
        GetClientRect(dialogWindow, &client);
        EXPECT_EQ(client.right, 420);
        EXPECT_EQ(client.bottom, 150);
        RECT mine{}, theirs{};
        GetWindowRect(dialogWindow, &mine);
        GetWindowRect(ownerWindow, &theirs);
        EXPECT_LE(std::abs((mine.left + mine.right) - (theirs.left + theirs.right)), 1);
        EXPECT_LE(std::abs((mine.top + mine.bottom) - (theirs.top + theirs.bottom)), 1);
        EXPECT_EQ(dialog->Left(), mine.left) << "the form knows where its window is";

        const auto style = static_cast<DWORD>(GetWindowLongPtrW(dialogWindow, GWL_STYLE));
        const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(dialogWindow, GWL_EXSTYLE));
        EXPECT_TRUE(style & WS_CAPTION);
        EXPECT_TRUE(style & WS_SYSMENU);
        EXPECT_FALSE(style & WS_THICKFRAME) << "resizable";
        EXPECT_FALSE(style & WS_MAXIMIZEBOX);
        EXPECT_FALSE(style & WS_MINIMIZEBOX);
        EXPECT_TRUE(exStyle & WS_EX_DLGMODALFRAME);

        // The edit line has the focus with its whole text selected.
        DWORD start = 0, end = 0;
        SendMessageW(NativeOf(*edit), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, 4u);
        EXPECT_EQ(edit->SelStart(), 0);
        EXPECT_EQ(edit->SelLength(), 4);
        // "Pokaż" shows the default button's frame; the tab order is the edit line,
        // "Pokaż", "Anuluj".
        EXPECT_EQ(ButtonType(*ok), static_cast<UINT>(BS_DEFPUSHBUTTON));
        EXPECT_EQ(ButtonType(*cancel), static_cast<UINT>(BS_PUSHBUTTON));
        std::vector<HWND> order;
        for (HWND h = GetNextDlgTabItem(dialogWindow, nullptr, FALSE); h && order.size() < 5;
             h = GetNextDlgTabItem(dialogWindow, h, FALSE)) {
            if (!order.empty() && h == order.front()) break;
            order.push_back(h);
        }
        EXPECT_EQ(order, (std::vector<HWND>{NativeOf(*edit), NativeOf(*ok), NativeOf(*cancel)}));
        // The label wraps its caption within its bounds.
        const RECT labelBounds = BoundsInParent(NativeOf(*label));
        EXPECT_EQ(labelBounds.right - labelBounds.left, 396);
        EXPECT_EQ(labelBounds.bottom - labelBounds.top, 32);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(NativeOf(*label), GWL_STYLE)) & SS_TYPEMASK,
                  static_cast<DWORD>(SS_LEFT));

        SendKey(VK_ESCAPE);
        EXPECT_TRUE(Ended());
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(clicks, std::vector<std::string>{"cancel"});
    EXPECT_TRUE(IsWindowEnabled(ownerWindow));
    EXPECT_FALSE(IsWindowVisible(dialogWindow));
    EXPECT_TRUE(IsWindow(dialogWindow)) << "the window is kept for the next time";
    EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == ownerWindow; })) << "the owner is active again";

    // Shown again: the same window, open once more until Enter.
    const TModalResult again = ShowModal(u".ini", [&] {
        ASSERT_TRUE(Opened());
        EXPECT_EQ(static_cast<HWND>(dialog->Handle()), dialogWindow);
        EXPECT_FALSE(IsWindowEnabled(ownerWindow));
        SendKey(VK_RETURN);
        EXPECT_TRUE(Ended());
    });
    EXPECT_EQ(again, mrOk);
    EXPECT_TRUE(IsWindowEnabled(ownerWindow));
}

// What the user does in the open window, and what ShowModal answers. In the cases
// that leave the window at once, the modal loop itself takes the input.
TEST_F(NativeModalTest, EnterEscTabTheMouseAndTheCloseButtonEndTheWindowWithTheirResult)
{
    struct Case {
        const char* name;
        std::function<void()> user;
        bool waitInUser;  // false: the modal loop handles the input
        TModalResult result;
        std::vector<std::string> clicks;
        const char16_t* text;
    };
    const std::vector<Case> cases = {
        {"text typed over the selection, then Enter",
         [&] {
             SendText(L".ini");
             ASSERT_TRUE(PumpUntil([&] { return edit->Text() == u".ini"; })) << StringToUtf8(edit->Text());
             SendKey(VK_RETURN);
         },
         true, mrOk, {"ok"}, u".ini"},
        {"Enter, left to the modal loop", [&] { SendKey(VK_RETURN); }, false, mrOk, {"ok"}, u".txt"},
        {"Esc, left to the modal loop", [&] { SendKey(VK_ESCAPE); }, false, mrCancel, {"cancel"}, u".txt"},
        {"Tab to Anuluj, which then takes Enter",
         [&] {
             SendKey(VK_TAB);
             ASSERT_TRUE(PumpUntil([&] { return GetFocus() == NativeOf(*ok); }));
             EXPECT_EQ(ButtonType(*ok), static_cast<UINT>(BS_DEFPUSHBUTTON));
             SendKey(VK_TAB);
             ASSERT_TRUE(PumpUntil([&] { return GetFocus() == NativeOf(*cancel); }));
             EXPECT_EQ(ButtonType(*cancel), static_cast<UINT>(BS_DEFPUSHBUTTON));
             EXPECT_EQ(ButtonType(*ok), static_cast<UINT>(BS_PUSHBUTTON));
             EXPECT_EQ(dialog->ActiveControl(), cancel);
             SendKey(VK_RETURN);
         },
         true, mrCancel, {"cancel"}, u".txt"},
        {"a click on Pokaż", [&] { SendClickAt(Centre(NativeOf(*ok))); }, true, mrOk, {"ok"}, u".txt"},
        {"a click on Anuluj", [&] { SendClickAt(Centre(NativeOf(*cancel))); }, true, mrCancel, {"cancel"}, u".txt"},
        {"the close button",
         [&] {
             const POINT close = CloseButtonOf(dialogWindow);
             ASSERT_GE(close.x, 0) << "no close button in the caption";
             SendClickAt(close);
         },
         true, mrCancel, {}, u".txt"},
        {"Alt+F4", [&] { SendKeyWith(VK_MENU, VK_F4); }, false, mrCancel, {}, u".txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks.clear();
        const TModalResult result = ShowModal(u".txt", [&] {
            ASSERT_TRUE(Opened());
            c.user();
            if (c.waitInUser) {
                EXPECT_TRUE(Ended());
            }
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(edit->Text(), c.text);
        EXPECT_TRUE(IsWindowEnabled(ownerWindow));
        EXPECT_FALSE(IsWindowVisible(dialogWindow));
        ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == ownerWindow; })) << "the owner is not active";
    }
}

TEST_F(NativeModalTest, ARefusedEntryShowsTheBoxOverTheModalWindowWhichStaysOpenWithTheTextSelected)
{
    BoxAnswerer answerer({IDOK});
    const TModalResult result = ShowModal(u".txt", [&] {
        ASSERT_TRUE(Opened());
        SendText(L"a b");
        ASSERT_TRUE(PumpUntil([&] { return edit->Text() == u"a b"; }));
        SendKey(VK_RETURN);
        // Answered, closed, and the focus back in the edit line.
        ASSERT_TRUE(PumpUntil([&] {
            return answerer.Boxes().size() == 1 && GetForegroundWindow() == dialogWindow &&
                   GetFocus() == NativeOf(*edit);
        })) << "the box did not come and go";
        EXPECT_EQ(answerer.Boxes()[0].caption, u"Nieznany typ pliku !");
        EXPECT_EQ(answerer.Boxes()[0].owner, dialogWindow);
        EXPECT_TRUE(dialog->Modal());
        EXPECT_EQ(dialog->ModalResult(), mrNone);
        EXPECT_TRUE(IsWindowVisible(dialogWindow));
        EXPECT_TRUE(IsWindowEnabled(dialogWindow));
        EXPECT_FALSE(IsWindowEnabled(ownerWindow)) << "the box gave the owner back its input";
        DWORD start = 0, end = 0;
        SendMessageW(NativeOf(*edit), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, 3u);
        // Typed again over the selection: accepted.
        SendText(L".md");
        ASSERT_TRUE(PumpUntil([&] { return edit->Text() == u".md"; })) << StringToUtf8(edit->Text());
        SendKey(VK_RETURN);
        EXPECT_TRUE(Ended());
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(clicks, (std::vector<std::string>{"ok", "ok"}));
    EXPECT_EQ(answerer.Boxes().size(), 1u);
    EXPECT_TRUE(IsWindowEnabled(ownerWindow));
}

}  // namespace
