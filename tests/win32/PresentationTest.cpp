// The program's hint window and owner-drawn context menu on real windows under the
// system: their pixels on the screen, their sizes, and when the hint goes. The
// surface contract runs here over GDI into a DIB as well. Pictures of the open
// hint and menu are kept under build/screenshots/ to be looked at.
//
// The suite runs at every display scale the tests have a session for: every size
// and offset below is a pixel at 96 DPI, shown at S(value) on the screen.
// The forms before <windows.h>, whose macros would rename their members.
#include "app/Form5.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/FileTypeForm.h"
#include "app/Form5.h"
#include "ops/ClassicMenu.h"
#include "platform/forms/SurfaceContract.h"
#include "platform/forms/win32/GdiSurface.h"
#include "platform/registry/MemoryStore.h"
#include "ui/HintWindow.h"
#include "support/HintGuard.h"
#include "win32/support/BoxAnswerer.h"
#include "win32/support/NativeInput.h"

namespace {

using namespace NativeTest;

// ------------------------------------------------------------- GDI into a DIB

// A white 32-bit DIB with a GDI surface on it.
class DibSurface final : public DrawSurface {
public:
    DibSurface(int width, int height)
        : width_(width), dc_(CreateCompatibleDC(nullptr)), bitmap_(MakeBitmap(width, height, bits_)),
          select_(dc_.Get(), bitmap_.Get()), surface_(dc_.Get())
    {
        surface_.FillRect(TRect{0, 0, width, height}, clWhite);
    }
    void FillRect(const TRect& r, TColor c) override { surface_.FillRect(r, c); }
    void FrameRect(const TRect& r, TColor c) override { surface_.FrameRect(r, c); }
    void Line(TPoint a, TPoint b, const TPen& p) override { surface_.Line(a, b, p); }
    void TextAt(TPoint o, StringView t, const TextInk& i) override { surface_.TextAt(o, t, i); }
    void DrawTextIn(const TRect& r, StringView t, std::uint32_t f, const TextInk& i) override
    {
        surface_.DrawTextIn(r, t, f, i);
    }
    TSize TextExtent(StringView t, const TFont& f) override { return surface_.TextExtent(t, f); }

    TColor Pixel(int x, int y) const
    {
        GdiFlush();
        const std::uint32_t bgra = bits_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                         static_cast<std::size_t>(x)];
        return RGBColor((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF);
    }

private:
    static HBITMAP MakeBitmap(int width, int height, std::uint32_t*& bits)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* raw = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &raw, nullptr, 0);
        bits = static_cast<std::uint32_t*>(raw);
        return bitmap;
    }

    int width_;
    std::uint32_t* bits_ = nullptr;
    UniqueDC dc_;
    UniqueBitmap bitmap_;
    SelectObjectGuard select_;
    NativeForms::GdiSurface surface_;
};

struct GdiTraits {
    static constexpr const char* Name = "Gdi";
    using Surface = DibSurface;
};
INSTANTIATE_TYPED_TEST_SUITE_P(Gdi, SurfaceContract, GdiTraits);

TEST(GdiSurface, AnAmpersandUnderlinesTheNextLetterAndIsNotDrawn)
{
    TextInk ink{TFont{u"Tahoma", 16, {}, clBlack}, TBkMode::Transparent, clWhite};
    // Ink columns and rows of a text drawn at (2, 2).
    auto inkOf = [&](StringView text) {
        DibSurface surface(120, 40);
        surface.DrawTextIn(TRect{2, 2, 120, 40}, text, TextFormat::LeftTop, ink);
        int right = -1, bottom = -1;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 120; ++x) {
                if (surface.Pixel(x, y) == clWhite) continue;
                right = std::max(right, x);
                bottom = y;
            }
        }
        return std::pair<int, int>{right, bottom};
    };
    const auto plain = inkOf(u"Uruchom");
    const auto marked = inkOf(u"&Uruchom");
    EXPECT_LE(marked.first, plain.first + 1) << "the & stands drawn at the right";
    EXPECT_GT(marked.second, plain.second) << "no underline below the U";
}

// ----------------------------------------------------------------- screen pixels

// A rectangle of the screen, copied out.
struct Shot {
    RECT rect{};
    std::vector<COLORREF> pixels;
    int Width() const { return rect.right - rect.left; }
    int Height() const { return rect.bottom - rect.top; }
    // A pixel by screen coordinates.
    TColor At(int x, int y) const
    {
        const COLORREF c = pixels[static_cast<std::size_t>(y - rect.top) * static_cast<std::size_t>(Width()) +
                                  static_cast<std::size_t>(x - rect.left)];
        return RGBColor(GetRValue(c), GetGValue(c), GetBValue(c));
    }
    bool Contains(int x, int y) const { return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom; }
};

Shot TakeShot(RECT rect)
{
    Shot shot;
    shot.rect = rect;
    const int w = shot.Width(), h = shot.Height();
    WindowDC screen(nullptr);
    UniqueDC memory(CreateCompatibleDC(screen.Get()));
    UniqueBitmap bitmap(CreateCompatibleBitmap(screen.Get(), w, h));
    {
        SelectObjectGuard select(memory.Get(), bitmap.Get());
        BitBlt(memory.Get(), 0, 0, w, h, screen.Get(), rect.left, rect.top, SRCCOPY);
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> bgra(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    GetDIBits(memory.Get(), bitmap.Get(), 0, static_cast<UINT>(h), bgra.data(), &info, DIB_RGB_COLORS);
    for (std::uint32_t p : bgra) shot.pixels.push_back(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
    return shot;
}

// Keeps a picture as a 24-bit BMP under build/screenshots/ (scripts turn it into PNG).
void Keep(const Shot& shot, const char* name)
{
    const std::string dir = std::string(KX_SOURCE_DIR) + "/build/screenshots";
    CreateDirectoryA(dir.c_str(), nullptr);
    const std::string path = dir + "/" + name + ".bmp";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    const int w = shot.Width(), h = shot.Height();
    const int stride = (w * 3 + 3) & ~3;
    BITMAPFILEHEADER header{};
    BITMAPINFOHEADER info{};
    header.bfType = 0x4D42;
    header.bfOffBits = sizeof(header) + sizeof(info);
    header.bfSize = header.bfOffBits + static_cast<DWORD>(stride * h);
    info.biSize = sizeof(info);
    info.biWidth = w;
    info.biHeight = h;
    info.biPlanes = 1;
    info.biBitCount = 24;
    std::fwrite(&header, sizeof(header), 1, file);
    std::fwrite(&info, sizeof(info), 1, file);
    std::vector<unsigned char> row(static_cast<std::size_t>(stride));
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const COLORREF c = shot.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                           static_cast<std::size_t>(x)];
            row[static_cast<std::size_t>(x) * 3] = GetBValue(c);
            row[static_cast<std::size_t>(x) * 3 + 1] = GetGValue(c);
            row[static_cast<std::size_t>(x) * 3 + 2] = GetRValue(c);
        }
        std::fwrite(row.data(), 1, row.size(), file);
    }
    std::fclose(file);
}

bool HasColour(const Shot& shot, RECT area, TColor colour)
{
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (shot.Contains(x, y) && shot.At(x, y) == colour) return true;
        }
    }
    return false;
}

// A size laid out at 96 DPI, at the display's scale.
int S(int value)
{
    return ScaleForDpi(value, static_cast<int>(GetDpiForSystem()));
}

// Where a picture is kept: the name, with the scale when it is not 100 percent.
std::string PictureName(const char* name)
{
    const UINT dpi = GetDpiForSystem();
    return dpi == 96 ? std::string(name) : std::string(name) + "-" + std::to_string(dpi * 100 / 96) + "pc";
}

const TColor HintBack = RGBColor(233, 236, 243);
const TColor HintText = RGBColor(68, 102, 136);

// The main window, shown at the screen's top left corner, over an in-memory registry.
class PresentationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HintWindowClass = HintClassOf<TMyHintWindowCounted>();
        form = std::make_unique<TForm5>(nullptr);
        // The constructor installed the program's class; count what it opens.
        HintWindowClass = HintClassOf<TMyHintWindowCounted>();
        form->SetPosition(0, 0);
        // The pointer starts off the window.
        SendMouseMoveTo(POINT{1200, 1000});
        ASSERT_TRUE(PumpUntil([] {
            POINT p{};
            return GetCursorPos(&p) && p.x == 1200 && p.y == 1000;
        }));
        form->Show();
        window = static_cast<HWND>(form->Handle());
        ASSERT_NE(window, nullptr);
        SetForegroundWindow(window);
        ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == window && IsWindowVisible(window); }));
        // At 200 percent the window covers the whole screen: the pointer waits on
        // the bare form instead.
        RECT r{};
        GetWindowRect(window, &r);
        if (PtInRect(&r, POINT{1200, 1000})) SendMouseMoveTo(BareForm());
    }
    // A place on the form with no control under it.
    POINT BareForm() const { return ScreenPoint(window, S(600), S(100)); }
    void TearDown() override
    {
        SendMouseMoveTo(POINT{1200, 1000});
        Application->CancelHint();
        form->DestroyPeers();
    }

    // The program's hint window, counting how many open.
    class TMyHintWindowCounted : public TMyHintWindow {
    public:
        TMyHintWindowCounted() { ++opened; }
        static inline int opened = 0;
    };

    POINT CentreOf(const TControl* control) const
    {
        RECT r{};
        HWND hwnd = NativeOf(*control);
        GetClientRect(hwnd, &r);
        return ScreenPoint(hwnd, r.right / 2, r.bottom / 2);
    }
    HWND HintHwnd() const
    {
        THintWindow* hint = Application->HintWindow();
        return hint ? static_cast<HWND>(hint->Handle()) : nullptr;
    }
    // Rests the pointer on the control until its hint is on the screen, painted.
    ::testing::AssertionResult RestUntilHint(const TControl* control, POINT& pointer)
    {
        pointer = CentreOf(control);
        SendMouseMoveTo(pointer);
        int polls = 0;
        const bool shown = PumpUntil([&] {
            // The window's activation may settle after the first move and close
            // what it started; a user's pointer moves on, so does this one.
            if (++polls % 100 == 0 && !Application->HintWindow()) {
                pointer.x += polls % 200 == 0 ? 1 : -1;
                SendMouseMoveTo(pointer);
            }
            HWND hint = HintHwnd();
            if (!hint || !IsWindowVisible(hint)) return false;
            RECT r{};
            GetWindowRect(hint, &r);
            return ScreenPixel(POINT{r.left + 5, r.top + 5}) == RGB(233, 236, 243);
        });
        if (shown) return ::testing::AssertionSuccess();
        POINT now{};
        GetCursorPos(&now);
        return ::testing::AssertionFailure() << "no hint painted; window " << HintHwnd() << ", pointer at " << now.x
                                             << "," << now.y << " for " << pointer.x << "," << pointer.y;
    }

    MemoryStore store;
    ScopedRegistryStore storeScope{store};
    ScopedHintState hints;
    ScopedWin32Forms backend;
    std::unique_ptr<TForm5> form;
    HWND window = nullptr;
};

TEST_F(PresentationTest, HintBoxesHaveTheirSizePlaceBackgroundAndText)
{
    struct Case {
        const char* name;
        const TControl* control;
        int width, offsetX;
    };
    const int arrow = GetSystemMetrics(SM_CYCURSOR) * 2 / 3;
    for (const Case& c : {Case{"CheckBox10", form->CheckBox10, 600, -200}, Case{"Edit1", form->Edit1, 340, 0},
                          Case{"CheckBox11", form->CheckBox11, 360, 0}}) {
        SCOPED_TRACE(c.name);
        POINT pointer{};
        ASSERT_TRUE(RestUntilHint(c.control, pointer));
        RECT r{};
        GetWindowRect(HintHwnd(), &r);
        EXPECT_EQ(r.right - r.left, S(c.width));
        EXPECT_EQ(r.bottom - r.top, S(40));
        // At the pointer, moved in from the screen's edge where it would stick out.
        const int left = pointer.x + S(c.offsetX);
        EXPECT_EQ(r.left, std::max(0L, std::min<long>(left, GetSystemMetrics(SM_CXSCREEN) - S(c.width))));
        // Below the pointer's arrow, or above the pointer where there is no room
        // below it.
        const bool roomBelow = pointer.y + arrow + S(40) <= GetSystemMetrics(SM_CYSCREEN);
        EXPECT_EQ(r.top, roomBelow ? pointer.y + arrow : pointer.y - S(40));
        EXPECT_TRUE(GetWindowLongPtrW(HintHwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
        EXPECT_EQ(GetForegroundWindow(), window) << "the hint took the activation";

        const Shot shot = TakeShot(r);
        std::string picture = std::string("hint-") + c.name;
        std::transform(picture.begin(), picture.end(), picture.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        Keep(shot, PictureName(picture.c_str()).c_str());
        // A one-pixel border inside the outer size, then the flat background; the
        // text in its colour from (20, 10) of the client area, on one line.
        EXPECT_NE(shot.At(r.left, r.top), HintBack) << "no border";
        EXPECT_EQ(shot.At(r.left + 1, r.top + 1), HintBack) << "a border thicker than one pixel";
        EXPECT_EQ(shot.At(r.left + 3, r.top + 3), HintBack);
        EXPECT_EQ(shot.At(r.right - 3, r.bottom - 3), HintBack);
        EXPECT_EQ(shot.At(r.left + S(10), r.top + S(20)), HintBack) << "something left of the text";
        EXPECT_TRUE(HasColour(shot, RECT{r.left + S(20), r.top + S(10), r.right, r.top + S(32)}, HintText));
        EXPECT_FALSE(HasColour(shot, RECT{r.left, r.top, r.left + S(20), r.bottom}, HintText));
        EXPECT_FALSE(HasColour(shot, RECT{r.left, r.top + S(34), r.right, r.bottom}, HintText)) << "a second line";

        SendMouseMoveTo(BareForm());
        ASSERT_TRUE(PumpUntil([&] { return HintHwnd() == nullptr; }));
    }
}

TEST_F(PresentationTest, HintStaysUpTenSecondsAndGoesWhenThePointerLeaves)
{
    POINT pointer{};
    ASSERT_TRUE(RestUntilHint(form->Edit2, pointer));
    HWND hint = HintHwnd();
    EXPECT_FALSE(PumpUntil([&] { return HintHwnd() != hint || !IsWindowVisible(hint); }, 10s))
        << "the hint closed within 10 seconds";
    SendMouseMoveTo(BareForm());
    EXPECT_TRUE(PumpUntil([&] { return HintHwnd() == nullptr; }));
}

TEST_F(PresentationTest, AMessageBoxClosesTheHintAndNoneOpensBehindIt)
{
    POINT pointer{};
    ASSERT_TRUE(RestUntilHint(form->Edit3, pointer));
    const int opened = TMyHintWindowCounted::opened;
    BoxAnswerer answerer({IDOK});
    Application->MessageDialog(u"\r\nTekst\r\n", u"Informacja ....", MB_OK);
    ASSERT_EQ(answerer.Boxes().size(), 1u);
    EXPECT_EQ(HintHwnd(), nullptr);
    EXPECT_EQ(TMyHintWindowCounted::opened, opened);
}

TEST_F(PresentationTest, TheLockedDeleteButtonShowsNoHint)
{
    ASSERT_FALSE(form->Button2->Enabled());
    const int opened = TMyHintWindowCounted::opened;
    SendMouseMoveTo(CentreOf(form->Button2));
    EXPECT_FALSE(PumpUntil([&] { return HintHwnd() != nullptr; }, 1500ms));
    // The barrier: the next button's hint does open.
    POINT pointer{};
    ASSERT_TRUE(RestUntilHint(form->Button3, pointer));
    EXPECT_EQ(TMyHintWindowCounted::opened, opened + 1);
    THintWindow* hint = Application->HintWindow();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->Caption(), u"Modyfikuj wybrane menu");
}

// One step of the pointer from one control straight to its neighbour, across the
// few pixels between them: the new control's hint opens, whatever order the system
// reports the old control's leave and the first move on the new one in.
TEST_F(PresentationTest, AHintOpensAfterOneStepFromANeighbour)
{
    struct Case {
        const char* name;
        const TControl* from;
        const TControl* to;
        int width;
        const char16_t* hint;
    };
    for (const Case& c : {Case{"CheckBox3 to CheckBox4", form->CheckBox3, form->CheckBox4, 360,
                               u"Pozycja po środku menu kontekstowego"},
                          Case{"CheckBox4 to CheckBox3", form->CheckBox4, form->CheckBox3, 350,
                               u"Pozycja na górze menu kontekstowego"},
                          Case{"Edit1 to Edit2", form->Edit1, form->Edit2, 140, u"Ikona menu"}}) {
        SCOPED_TRACE(c.name);
        POINT pointer{};
        ASSERT_TRUE(RestUntilHint(c.from, pointer));
        // One move, and no other: a second move on the new control would set its box
        // again and hide a late leave.
        SendMouseMoveTo(CentreOf(c.to));
        const bool shown = PumpUntil([&] {
            THintWindow* hint = Application->HintWindow();
            return hint && hint->Caption() == c.hint && IsWindowVisible(HintHwnd());
        });
        ASSERT_TRUE(shown) << "the hint of the control the pointer came to did not open";
        RECT r{};
        GetWindowRect(HintHwnd(), &r);
        EXPECT_EQ(r.right - r.left, S(c.width));
        EXPECT_EQ(r.bottom - r.top, S(40));
        SendMouseMoveTo(BareForm());
        ASSERT_TRUE(PumpUntil([&] { return HintHwnd() == nullptr; }));
    }
}

// ------------------------------------------------------------------------ the menu

// The items a menu shows, in order: those it did not leave out when it opened. `menu`
// is a TPopupMenu or a TMenuItem's submenu.
template <class Menu>
std::vector<const TMenuItem*> ShownItems(const Menu& menu)
{
    std::vector<const TMenuItem*> shown;
    for (int i = 0; i < menu.Count(); ++i) {
        if (menu.Item(i)->Visible()) shown.push_back(menu.Item(i));
    }
    return shown;
}

// Each native item carries the caption of the item of `menu` shown at its place, is
// owner-drawn, and is checked as that item is.
template <class Menu>
void ExpectCaptionsAsText(const std::vector<NativeMenuItem>& items, const Menu& menu)
{
    const std::vector<const TMenuItem*> shown = ShownItems(menu);
    ASSERT_EQ(items.size(), shown.size()) << "the menu never showed";
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TMenuItem& item = *shown[i];
        SCOPED_TRACE(StringToUtf8(item.Name()));
        EXPECT_EQ(items[i].text, ToWide(item.Caption()));
        EXPECT_TRUE(items[i].type & MFT_OWNERDRAW);
        EXPECT_EQ((items[i].type & MFT_SEPARATOR) != 0, item.IsSeparator());
        EXPECT_EQ((items[i].state & MFS_CHECKED) != 0, item.Checked());
    }
}

// A screen reader reads the items of the open menu by their text: every owner-drawn
// item carries its caption, and stays owner-drawn; a check mark is the item's state.
TEST_F(PresentationTest, EveryMenuItemCarriesItsCaptionAsItsText)
{
    std::vector<NativeMenuItem> items;
    WhileTheMenuIsOpen(window, {}, [&](HWND menuWindow) {
        HMENU menu = MenuOf(menuWindow);
        if (!menu) return false;
        items = ItemsOf(menu);
        return true;
    });
    ExpectCaptionsAsText(items, *form->PopupMenu1);
}

// The highlighted tile of a menu on the screen: the rectangle its frame encloses
// (frame included); left is -1 when there is no frame.
RECT HighlightedTile(const Shot& shot)
{
    const TColor frame = RGBColor(230, 207, 136);
    int left = -1, top = -1, right = -1, bottom = -1;
    for (int y = shot.rect.top; y < shot.rect.bottom; ++y) {
        for (int x = shot.rect.left; x < shot.rect.right; ++x) {
            if (shot.At(x, y) != frame) continue;
            if (left < 0 || x < left) left = x;
            if (top < 0) top = y;
            right = std::max(right, x + 1);
            bottom = y + 1;
        }
    }
    return RECT{left, top, right, bottom};
}

TEST_F(PresentationTest, OpenMenuShowsItsTilesFrameSeparatorAndColours)
{
    // Down highlights the first item; the check runs inside the menu's own loop
    // until the highlighted tile is on the screen, then closes the menu.
    Shot shot;
    WhileTheMenuIsOpen(window, {VK_DOWN}, [&](HWND menu) {
        RECT r{};
        GetWindowRect(menu, &r);
        shot = TakeShot(r);
        return HasColour(shot, r, RGBColor(230, 207, 136)) && HasColour(shot, r, RGBColor(68, 102, 136));
    });
    ASSERT_FALSE(shot.pixels.empty()) << "the menu never showed";
    Keep(shot, PictureName("menu").c_str());

    // The highlighted first tile: its frame gives its rectangle.
    const RECT tile = HighlightedTile(shot);
    const int left = tile.left, top = tile.top, right = tile.right, bottom = tile.bottom;
    ASSERT_GE(left, 0) << "no frame";
    const int width = right - left;
    std::printf("menu item tile on screen: %d x %d (asked for %d x %d)\n", width, bottom - top, S(210), S(35));
    // The system may add to the width; the height is the tile's.
    EXPECT_GE(width, S(210));
    EXPECT_EQ(bottom - top, S(35));
    // A one-pixel frame around the highlight's background.
    EXPECT_EQ(shot.At(left + 1, top + 1), RGBColor(250, 251, 235));
    EXPECT_TRUE(HasColour(shot, RECT{left + S(25) + 1, top + S(6) + 1, right, bottom}, RGBColor(50, 50, 50)));
    EXPECT_FALSE(HasColour(shot, RECT{left + 1, top + 1, left + S(25) + 1, bottom - 1}, RGBColor(50, 50, 50)));
    // Below the highlighted tile, every other item in its order down to the last:
    // plain tiles, and separators of 5 pixels with the black line 2 down, 10 short
    // of either side, one pixel thick at every scale.
    const auto expectPlainTile = [&](int y) {
        const int end = y + S(35);
        EXPECT_EQ(shot.At(left, y), HintBack);
        EXPECT_EQ(shot.At(right - 1, end - 1), HintBack);
        EXPECT_TRUE(HasColour(shot, RECT{left + S(25), y + S(6), right, end}, HintText));
        EXPECT_FALSE(HasColour(shot, RECT{left, y, left + S(25), end}, HintText));
        return end;
    };
    const auto expectSeparator = [&](int y) {
        const int line = y + S(2);
        EXPECT_EQ(shot.At(left + S(10), line), clBlack);
        EXPECT_EQ(shot.At(right - S(10) - 1, line), clBlack);
        EXPECT_EQ(shot.At(left + S(10) - 1, line), HintBack);
        EXPECT_EQ(shot.At(right - S(10), line), HintBack);
        EXPECT_EQ(shot.At(left + 50, line - 1), HintBack);
        EXPECT_EQ(shot.At(left + 50, line + 1), HintBack);
        EXPECT_NE(shot.At(left + 50, y + S(5) - 1), clBlack);
        return y + S(5);
    };
    int y = bottom;
    const std::vector<const TMenuItem*> shown = ShownItems(*form->PopupMenu1);
    for (std::size_t i = 1; i < shown.size(); ++i) {
        const TMenuItem& item = *shown[i];
        SCOPED_TRACE(StringToUtf8(item.Name()));
        ASSERT_LE(y + (item.IsSeparator() ? S(5) : S(35)), shot.rect.bottom) << "the menu ends before the item";
        y = item.IsSeparator() ? expectSeparator(y) : expectPlainTile(y);
    }
    std::printf("menu on screen: %ld x %ld; its items end %d pixels above its bottom\n", shot.rect.right - shot.rect.left,
                shot.rect.bottom - shot.rect.top, static_cast<int>(shot.rect.bottom - y));
    // The last tile ends the menu: what follows it is the menu's border.
    ASSERT_LT(y, shot.rect.bottom);
    EXPECT_NE(shot.At(left + 50, y), HintBack) << "more below the last item";
}

// The menus open on the screen, the submenu last: Down to "Pokaż inne menu" (past
// the separator) and Right open it.
std::vector<HWND> OpenMenuWindows()
{
    std::vector<HWND> found;
    EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            wchar_t name[16] = {};
            GetClassNameW(hwnd, name, 16);
            if (std::wstring(name) == L"#32768" && IsWindowVisible(hwnd)) {
                reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}
const std::initializer_list<WPARAM> ToOtherMenus = {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT};

// The items of "Pokaż inne menu" carry their captions too, owner-drawn.
TEST_F(PresentationTest, EverySubmenuItemCarriesItsCaptionAsItsText)
{
    std::vector<NativeMenuItem> items;
    WhileTheMenuIsOpen(window, ToOtherMenus, [&](HWND) {
        for (HWND menuWindow : OpenMenuWindows()) {
            HMENU menu = MenuOf(menuWindow);
            if (!menu || GetMenuItemCount(menu) != form->Pokainnemenu1->Count()) continue;
            items = ItemsOf(menu);
            return true;
        }
        return false;
    });
    ExpectCaptionsAsText(items, *form->Pokainnemenu1);
}

// The submenu "Pokaż inne menu" opened with the keys: its first tile highlighted
// (the keys open it on its first item), the other five plain tiles below it, nothing
// after the last; the item that opened it stays highlighted in the menu. The system
// draws the submenu's arrow over that item's tile.
TEST_F(PresentationTest, OpenSubmenuShowsItsSixTilesBesideTheMenu)
{
    const TColor frame = RGBColor(230, 207, 136);
    Shot shot;
    RECT menuRect{}, subRect{};
    WhileTheMenuIsOpen(window, ToOtherMenus, [&](HWND) {
        const std::vector<HWND> menus = OpenMenuWindows();
        if (menus.size() != 2) return false;
        HWND sub = GetMenuItemCount(MenuOf(menus[0])) == form->Pokainnemenu1->Count() ? menus[0] : menus[1];
        HWND top = sub == menus[0] ? menus[1] : menus[0];
        GetWindowRect(top, &menuRect);
        GetWindowRect(sub, &subRect);
        RECT both{};
        UnionRect(&both, &menuRect, &subRect);
        shot = TakeShot(both);
        return HasColour(shot, subRect, frame) && HasColour(shot, menuRect, frame) &&
               HasColour(shot, subRect, HintText);
    });
    ASSERT_FALSE(shot.pixels.empty()) << "the submenu never showed";
    Keep(shot, PictureName("submenu").c_str());
    EXPECT_GE(subRect.left, menuRect.right - S(10)) << "the submenu opens beside the menu";

    // The highlighted first tile of the submenu, found by its frame.
    int left = -1, top = -1, right = -1, bottom = -1;
    for (int y = subRect.top; y < subRect.bottom; ++y) {
        for (int x = subRect.left; x < subRect.right; ++x) {
            if (shot.At(x, y) != frame) continue;
            if (left < 0 || x < left) left = x;
            if (top < 0) top = y;
            right = std::max(right, x + 1);
            bottom = y + 1;
        }
    }
    ASSERT_GE(left, 0) << "no highlighted tile in the submenu";
    std::printf("submenu tile on screen: %d x %d (asked for %d x %d)\n", right - left, bottom - top, S(210), S(35));
    EXPECT_GE(right - left, S(210));
    EXPECT_EQ(bottom - top, S(35));
    EXPECT_EQ(shot.At(left + 1, top + 1), RGBColor(250, 251, 235));
    EXPECT_TRUE(HasColour(shot, RECT{left + S(25) + 1, top + S(6) + 1, right, bottom}, RGBColor(50, 50, 50)));
    int y = bottom;
    for (int i = 1; i < form->Pokainnemenu1->Count(); ++i) {
        SCOPED_TRACE(StringToUtf8(form->Pokainnemenu1->Item(i)->Name()));
        ASSERT_LE(y + S(35), subRect.bottom) << "the submenu ends before the item";
        const int end = y + S(35);
        EXPECT_EQ(shot.At(left, y), HintBack);
        EXPECT_EQ(shot.At(right - 1, end - 1), HintBack);
        EXPECT_TRUE(HasColour(shot, RECT{left + S(25), y + S(6), right, end}, HintText));
        EXPECT_FALSE(HasColour(shot, RECT{left, y, left + S(25), end}, HintText));
        y = end;
    }
    ASSERT_LT(y, subRect.bottom);
    EXPECT_NE(shot.At(left + 50, y), HintBack) << "more below the last item";

    // In the menu, the one highlighted tile is that of "Pokaż inne menu": the sixth
    // tile after the separator of 5 pixels.
    int frameTop = -1;
    for (int yy = menuRect.top; yy < menuRect.bottom && frameTop < 0; ++yy) {
        for (int x = menuRect.left; x < menuRect.right; ++x) {
            if (shot.At(x, yy) == frame) {
                frameTop = yy;
                break;
            }
        }
    }
    ASSERT_GE(frameTop, 0) << "the item of the submenu is not highlighted";
    // The first tile's top: the first row of the tiles' colour, well inside the menu.
    const int inside = menuRect.left + (left - subRect.left) + 50;
    int firstTop = menuRect.top;
    while (firstTop < menuRect.bottom && shot.At(inside, firstTop) != HintBack) ++firstTop;
    EXPECT_EQ(frameTop - firstTop, S(35) * 5 + S(5));
}

// ------------------------------------------------------------------ the type window

// The type window over the main window: the main window's colour behind its
// controls, the label's text wrapped onto two lines, the edit line white; a
// picture of it is kept.
TEST_F(PresentationTest, TheTypeWindowHasTheMainWindowsColourAndItsLabelOnTwoLines)
{
    TFileTypeForm dialog(nullptr);
    dialog.SetOwnerForm(form.get());
    dialog.StartWith(u".txt");
    Shot shot;
    HWND modal = nullptr;
    ScopedModalDriver driver([&](TForm&) {
        modal = static_cast<HWND>(dialog.Handle());
        ASSERT_TRUE(PumpUntil([&] { return ShownAndPainted(modal); })) << "the type window did not come up";
        RECT r{};
        GetWindowRect(modal, &r);
        const POINT bare = ScreenPoint(modal, S(100), S(92));  // between the edit line and the buttons
        ASSERT_EQ(PixelOnceItIs(bare, RGB(195, 215, 235)), RGB(195, 215, 235));
        shot = TakeShot(r);
        SendKey(VK_ESCAPE);
        EXPECT_TRUE(PumpUntil([&] { return dialog.ModalResult() != mrNone; }));
    });
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    ASSERT_FALSE(shot.pixels.empty());
    Keep(shot, PictureName("type-window").c_str());

    // The label's ink lies in two bands of rows, one per line.
    const POINT origin = ScreenPoint(modal, 0, 0);
    auto inkInRow = [&](int y) {
        for (int x = origin.x + S(12); x < origin.x + S(408); ++x) {
            if (shot.At(x, y) != RGBColor(195, 215, 235)) return true;
        }
        return false;
    };
    int bands = 0;
    bool inBand = false;
    for (int y = origin.y + S(12); y < origin.y + S(44); ++y) {
        const bool ink = inkInRow(y);
        if (ink && !inBand) ++bands;
        inBand = ink;
    }
    EXPECT_EQ(bands, 2) << "the label's caption in two lines";
    // Inside the edit line, right of its text: the window colour of edits.
    const TColor editInside = shot.At(origin.x + S(400), origin.y + S(66));
    EXPECT_EQ(editInside, static_cast<TColor>(GetSysColor(COLOR_WINDOW)));
    dialog.DestroyPeers();
}

// ------------------------------------------------------------ on Windows 11

// The system as Windows 11 says it is, its desktop shell the user's own.
class Windows11 final : public VersionService, public ShellOwnerService {
public:
    SystemVersion RealVersion() override { return {10, 0, 22631}; }
    ShellOwner DesktopShellOwner() override { return {ShellOwnerKind::ThisAccount, u"S-1-5-21-1-2-3-1001"}; }
};

class PresentationOnWindows11Test : public PresentationTest {
protected:
    Windows11 windows11;
    // Installed before SetUp makes the window, which takes its services then.
    ScopedServices services{[this] {
        SystemServices replaced;
        replaced.version = &windows11;
        replaced.shellOwner = &windows11;
        return replaced;
    }()};
};

// The classic menu's item, its switch on: a tick in the caption's colour in the tile's
// left 20 pixels, the caption where every item has it, and the check mark told to the
// system.
TEST_F(PresentationOnWindows11Test, TheClassicMenuItemShowsItsTickLeftOfItsCaption)
{
    const ScopedKey classes(store, DesktopUserClasses(windows11.DesktopShellOwner()), RegAccess::Read, true);
    ASSERT_TRUE(classes.Status() == RegStatus::Ok);
    ASSERT_TRUE(SwitchClassicMenu(store, windows11.DesktopShellOwner(), true).status == RegStatus::Ok);
    const TColor litText = RGBColor(50, 50, 50);
    // Up highlights the last item: the classic menu's.
    Shot lit;
    std::vector<NativeMenuItem> items;
    WhileTheMenuIsOpen(window, {VK_UP}, [&](HWND menu) {
        RECT r{};
        GetWindowRect(menu, &r);
        lit = TakeShot(r);
        items = ItemsOf(MenuOf(menu));
        return HasColour(lit, r, RGBColor(230, 207, 136)) && HasColour(lit, r, litText);
    });
    ASSERT_FALSE(lit.pixels.empty()) << "the menu never showed";
    Keep(lit, PictureName("menu-windows11").c_str());
    ASSERT_EQ(items.size(), static_cast<std::size_t>(form->PopupMenu1->Count()));
    EXPECT_EQ(items.back().text, L"Klasyczne menu Windows 11");
    EXPECT_TRUE(items.back().state & MFS_CHECKED);
    EXPECT_TRUE(items[items.size() - 2].type & MFT_SEPARATOR);
    for (std::size_t i = 0; i + 1 < items.size(); ++i) EXPECT_FALSE(items[i].state & MFS_CHECKED) << i;

    const RECT tile = HighlightedTile(lit);
    ASSERT_GE(tile.left, 0) << "no frame";
    EXPECT_EQ(tile.bottom - tile.top, S(35));
    // Inside the frame: the tick left of 20, nothing up to the caption, the caption
    // one pixel right and down of its place, as every highlighted caption.
    const int top = tile.top + 1, bottom = tile.bottom - 1;
    EXPECT_TRUE(HasColour(lit, RECT{tile.left + 1, top, tile.left + S(20), bottom}, litText)) << "no tick";
    EXPECT_FALSE(HasColour(lit, RECT{tile.left + S(20), top, tile.left + S(25) + 1, bottom}, litText));
    EXPECT_TRUE(HasColour(lit, RECT{tile.left + S(25) + 1, top, tile.right - 1, bottom}, litText)) << "no caption";
    // The whole caption: its tile is wide enough.
    EXPECT_FALSE(HasColour(lit, RECT{tile.right - S(8), top, tile.right - 1, bottom}, litText))
        << "the caption runs into the tile's edge";

    // Not highlighted: Down highlights the first item, whose frame gives the tiles'
    // left side; the classic menu's tile is the last, below every other shown item.
    Shot plain;
    WhileTheMenuIsOpen(window, {VK_DOWN}, [&](HWND menu) {
        RECT r{};
        GetWindowRect(menu, &r);
        plain = TakeShot(r);
        return HasColour(plain, r, RGBColor(230, 207, 136)) && HasColour(plain, r, HintText);
    });
    ASSERT_FALSE(plain.pixels.empty()) << "the menu never showed";
    const RECT first = HighlightedTile(plain);
    ASSERT_GE(first.left, 0) << "no frame";
    int y = first.top;
    const std::vector<const TMenuItem*> shown = ShownItems(*form->PopupMenu1);
    ASSERT_EQ(shown.back(), form->KlasycznemenuWindows111);
    for (std::size_t i = 0; i + 1 < shown.size(); ++i) y += shown[i]->IsSeparator() ? S(5) : S(35);
    ASSERT_LE(y + S(35), plain.rect.bottom);
    EXPECT_TRUE(HasColour(plain, RECT{first.left, y, first.left + S(20), y + S(35)}, HintText)) << "no tick";
    EXPECT_FALSE(HasColour(plain, RECT{first.left + S(20), y, first.left + S(25), y + S(35)}, HintText));
    EXPECT_TRUE(HasColour(plain, RECT{first.left + S(25), y + S(6), first.right, y + S(35)}, HintText))
        << "no caption";
    // The tile before it, an item unchecked, has nothing left of its caption.
    EXPECT_FALSE(HasColour(plain, RECT{first.left, y - S(40), first.left + S(25), y - S(5)}, HintText));
}

}  // namespace
