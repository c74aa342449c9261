// The main window at the display's scale, read from the real windows: client size,
// every control's place and size, fonts and tree images are the layout's values
// multiplied by DPI / 96; a window too large for the screen keeps its caption bar
// on the work area; and WM_DPICHANGED lays the window out again.
//
// The suite runs in the ordinary test session (96 DPI) and in sessions of their own
// at 120, 144 and 192 DPI (cmake/wine-suites.cmake.in), which say the scale they set
// in KX_EXPECT_DPI.
// The forms before <windows.h>, whose macros would rename their members.
#include "app/Form5.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/FileTypeForm.h"
#include "app/layout/FileTypeLayout.h"
#include "app/layout/Layout.h"
#include "menu/TreeImages.h"
#include "platform/registry/MemoryStore.h"
#include "support/HintGuard.h"
#include "win32/support/NativeInput.h"

namespace {

using namespace NativeTest;

int SessionDpi()
{
    const char* value = std::getenv("KX_EXPECT_DPI");
    return value && *value ? std::atoi(value) : 96;
}

// The size the tree images are drawn for at each scale.
int TreeImageSizeFor(int dpi)
{
    switch (dpi) {
    case 96: return 16;
    case 120: return 20;
    case 144: return 24;
    case 192: return 32;
    default: return 0;
    }
}

RECT WorkAreaOf(HWND window)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

class NativeScaleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dpi = SessionDpi();
        ASSERT_EQ(static_cast<int>(GetDpiForSystem()), dpi) << "the session's display scale (LogPixels)";
        form = std::make_unique<TForm5>(nullptr);
        ASSERT_TRUE(ShowInForeground(*form, window)) << "the window did not come up";
    }
    void TearDown() override
    {
        if (form) form->DestroyPeers();
        PumpQueued();
    }

    int S(int value) const { return ScaleForDpi(value, dpi); }

    // Every control of the layout, as its window is, against the layout scaled to
    // `at` DPI.
    void ExpectLayoutAt(int at)
    {
        for (const Layout::ControlEntry& entry : Layout::Controls()) {
            SCOPED_TRACE(StringToUtf8(String(entry.name)) + " at " + std::to_string(at) + " DPI");
            TControl* control = form->FindControl(entry.name);
            ASSERT_NE(control, nullptr);
            HWND hwnd = NativeOf(*control);
            ASSERT_NE(hwnd, nullptr);
            const RECT r = BoundsInParent(hwnd);
            EXPECT_EQ(r.left, ScaleForDpi(entry.left, at));
            EXPECT_EQ(r.top, ScaleForDpi(entry.top, at));
            if (dynamic_cast<TLabel*>(control)) {
                // A label grows to its caption on one line, like the form library's.
                EXPECT_GE(r.right - r.left, ScaleForDpi(entry.width, at));
                EXPECT_GE(r.bottom - r.top, ScaleForDpi(entry.height, at));
            } else {
                EXPECT_EQ(r.right - r.left, ScaleForDpi(entry.width, at));
                EXPECT_EQ(r.bottom - r.top, ScaleForDpi(entry.height, at));
            }
            if (dynamic_cast<TBevel*>(control)) continue;  // a line: no text, no font
            LOGFONTW font{};
            auto hfont = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
            ASSERT_NE(hfont, nullptr);
            ASSERT_NE(GetObjectW(hfont, sizeof(font), &font), 0);
            EXPECT_EQ(font.lfHeight, -ScaleForDpi(entry.font.Height, at));
        }
        RECT client{};
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, ScaleForDpi(Layout::ClientWidth, at));
        EXPECT_EQ(client.bottom, ScaleForDpi(form->ClientHeight(), at));
        int cx = 0, cy = 0;
        auto list = reinterpret_cast<HIMAGELIST>(
            SendMessageW(NativeOf(*form->TreeView1), TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
        ASSERT_NE(list, nullptr);
        ImageList_GetIconSize(list, &cx, &cy);
        EXPECT_EQ(cx, TreeImageSizeFor(at));
        EXPECT_EQ(cy, TreeImageSizeFor(at));
        EXPECT_EQ(ImageList_GetImageCount(list), TreeImages::Count);
        EXPECT_EQ(SendMessageW(NativeOf(*form->TreeView1), TVM_GETINDENT, 0, 0), ScaleForDpi(Layout::TreeIndent, at));
        EXPECT_EQ(form->CurrentPPI(), at);
    }

    MemoryStore store;
    ScopedRegistryStore storeScope{store};
    ScopedHintState hints;
    ScopedWin32Forms backend;
    std::unique_ptr<TForm5> form;
    HWND window = nullptr;
    int dpi = 96;
};

TEST_F(NativeScaleTest, ClientSizeControlsFontsAndImagesAreTheLayoutScaled)
{
    std::printf("display at %d DPI: client %d x %d\n", dpi, S(Layout::ClientWidth), S(Layout::ClientHeight));
    ExpectLayoutAt(dpi);
}

TEST_F(NativeScaleTest, TheControlsAreStackedInTheirTabOrderThenTheOthersAsLaidOut)
{
    // The dialog keys walk the children in Z-order: the controls with a tab order
    // come first, by it, then the others in the layout's order.
    std::vector<const Layout::ControlEntry*> wanted;
    for (const Layout::ControlEntry& entry : Layout::Controls()) wanted.push_back(&entry);
    std::stable_sort(wanted.begin(), wanted.end(), [](const auto* a, const auto* b) {
        const auto key = [](const Layout::ControlEntry* entry) { return entry->tabOrder < 0 ? 1000 : entry->tabOrder; };
        return key(a) < key(b);
    });
    std::vector<std::string> expected, stacked;
    for (const Layout::ControlEntry* entry : wanted) {
        const TControl* control = form->FindControl(entry->name);
        ASSERT_NE(control, nullptr);
        expected.push_back(StringToUtf8(String(entry->name)));
    }
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        for (const Layout::ControlEntry& entry : Layout::Controls()) {
            if (NativeOf(*form->FindControl(entry.name)) == child) stacked.push_back(StringToUtf8(String(entry.name)));
        }
    }
    EXPECT_EQ(stacked, expected);
}

TEST_F(NativeScaleTest, TheTallWindowOfTheISwitchScalesToo)
{
    RECT before{};
    GetWindowRect(window, &before);
    form->SetClientHeight(Layout::TallClientHeight);
    PumpQueued();
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.bottom, S(Layout::TallClientHeight));
    EXPECT_EQ(client.right, S(Layout::ClientWidth));
    RECT after{};
    GetWindowRect(window, &after);
    const RECT work = WorkAreaOf(window);
    if (after.bottom - after.top <= work.bottom - work.top) {
        EXPECT_EQ(after.top, before.top) << "it grows downwards";
    } else {
        EXPECT_EQ(after.top, work.top);
    }
    const RECT label = BoundsInParent(NativeOf(*form->Label1));
    EXPECT_LE(label.bottom, client.bottom) << "Label1 shows";
}

TEST_F(NativeScaleTest, TheWindowIsCentredWhereItFitsAndItsCaptionBarIsOnTheWorkArea)
{
    RECT r{};
    GetWindowRect(window, &r);
    const RECT work = WorkAreaOf(window);
    const int width = r.right - r.left, height = r.bottom - r.top;
    std::printf("window %d x %d at (%ld, %ld); work area (%ld, %ld)-(%ld, %ld)\n", width, height, r.left, r.top,
                work.left, work.top, work.right, work.bottom);
    // Each axis: centred on the screen as the client size says where the window
    // fits, at the work area's edge where it does not.
    if (width <= work.right - work.left) {
        EXPECT_EQ(r.left, GetSystemMetrics(SM_CXSCREEN) / 2 - S(Layout::ClientWidth) / 2);
    } else {
        EXPECT_EQ(r.left, work.left);
    }
    if (height <= work.bottom - work.top) {
        EXPECT_EQ(r.top, GetSystemMetrics(SM_CYSCREEN) / 2 - S(Layout::ClientHeight) / 2);
    } else {
        EXPECT_EQ(r.top, work.top);
    }
    // The caption bar, between the window's top and its client area, can be taken
    // with the mouse.
    const POINT clientOrigin = ScreenPoint(window, 0, 0);
    EXPECT_GE(r.top, work.top);
    EXPECT_LE(clientOrigin.y, work.bottom);
    EXPECT_GE(r.left, work.left);
    EXPECT_LT(r.left + GetSystemMetricsForDpi(SM_CXSIZE, static_cast<UINT>(dpi)), work.right);
    EXPECT_EQ(form->Left(), r.left) << "the form knows where its window is";
    EXPECT_EQ(form->Top(), r.top);
}

// Wine keeps one scale for all monitors and sends no WM_DPICHANGED of its own: the
// message is sent here as the system would send it for a move to another monitor.
TEST_F(NativeScaleTest, ADpiChangeTakesTheSuggestedRectangleAndLaysTheWindowOutAgain)
{
    const int other = dpi == 144 ? 192 : 144;
    for (const int to : {other, dpi}) {
        SCOPED_TRACE("to " + std::to_string(to) + " DPI");
        // The system suggests the client size at the new scale with the frame at
        // the new scale. Wine keeps drawing the frame at the window's own scale, so
        // the frame is taken at that one: the client area then comes out exact.
        RECT outer{0, 0, ScaleForDpi(Layout::ClientWidth, to), ScaleForDpi(Layout::ClientHeight, to)};
        AdjustWindowRectExForDpi(&outer, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                                 static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)), GetDpiForWindow(window));
        const RECT suggested{15, 25, 15 + outer.right - outer.left, 25 + outer.bottom - outer.top};
        SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
        PumpQueued();
        RECT r{};
        GetWindowRect(window, &r);
        EXPECT_EQ(r.left, suggested.left);
        EXPECT_EQ(r.top, suggested.top);
        EXPECT_EQ(r.right, suggested.right);
        EXPECT_EQ(r.bottom, suggested.bottom);
        EXPECT_EQ(form->Left(), suggested.left);
        EXPECT_EQ(form->Top(), suggested.top);
        ASSERT_NO_FATAL_FAILURE(ExpectLayoutAt(to));
        EXPECT_TRUE(PumpUntil([&] { return ShownAndPainted(window); })) << "not painted again";
    }
}

// The type window, shown modally over the main window, at the main window's scale:
// its client size, every control's place and size and every font are its layout
// scaled, and it is centred on the main window.
TEST_F(NativeScaleTest, TheTypeWindowIsItsLayoutScaledCentredOnTheMainWindow)
{
    TFileTypeForm dialog(nullptr);
    dialog.SetOwnerForm(form.get());
    dialog.StartWith(u".txt");
    bool checked = false;
    ScopedModalDriver driver([&](TForm&) {
        HWND modal = static_cast<HWND>(dialog.Handle());
        ASSERT_TRUE(PumpUntil([&] { return ShownAndPainted(modal) && GetFocus() == NativeOf(*dialog.Edit1); }))
            << "the type window did not come up";
        RECT client{};
        GetClientRect(modal, &client);
        std::printf("type window at %d DPI: client %ld x %ld\n", dpi, client.right, client.bottom);
        EXPECT_EQ(client.right, S(FileTypeLayout::ClientWidth));
        EXPECT_EQ(client.bottom, S(FileTypeLayout::ClientHeight));
        EXPECT_EQ(dialog.CurrentPPI(), dpi);
        for (const FileTypeLayout::ControlEntry& entry : FileTypeLayout::Controls()) {
            SCOPED_TRACE(StringToUtf8(String(entry.name)));
            TControl* control = dialog.FindControl(entry.name);
            ASSERT_NE(control, nullptr);
            const RECT r = BoundsInParent(NativeOf(*control));
            EXPECT_EQ(r.left, S(entry.left));
            EXPECT_EQ(r.top, S(entry.top));
            EXPECT_EQ(r.right - r.left, S(entry.width));
            EXPECT_EQ(r.bottom - r.top, S(entry.height));
            LOGFONTW font{};
            auto hfont = reinterpret_cast<HFONT>(SendMessageW(NativeOf(*control), WM_GETFONT, 0, 0));
            ASSERT_NE(hfont, nullptr);
            ASSERT_NE(GetObjectW(hfont, sizeof(font), &font), 0);
            EXPECT_EQ(font.lfHeight, -S(entry.font.Height));
            EXPECT_STREQ(font.lfFaceName, L"Segoe UI");
        }
        RECT mine{}, theirs{};
        GetWindowRect(modal, &mine);
        GetWindowRect(window, &theirs);
        EXPECT_LE(std::abs((mine.left + mine.right) - (theirs.left + theirs.right)), 1);
        EXPECT_LE(std::abs((mine.top + mine.bottom) - (theirs.top + theirs.bottom)), 1);
        EXPECT_FALSE(IsWindowEnabled(window));
        checked = true;
        SendKey(VK_RETURN);
        EXPECT_TRUE(PumpUntil([&] { return dialog.ModalResult() != mrNone; }));
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_TRUE(checked);
    EXPECT_EQ(dialog.FileType, u".txt");
    EXPECT_TRUE(IsWindowEnabled(window));
    dialog.DestroyPeers();
}

}  // namespace
