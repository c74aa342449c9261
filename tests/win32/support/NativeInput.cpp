/*
 * Drives real windows from a test and reads back what they show. Input goes through SendInput, so
 * windows of this thread see it only once messages are pumped; PumpUntil is the loop behind the
 * waits for a painted form or an expected pixel. Pixels are copied from the screen into a memory
 * bitmap before they are read. For menus, a timer runs the test's check while the menu's own loop
 * holds the thread.
 */
#include "win32/support/NativeInput.h"

#include <algorithm>

#include "platform/forms/win32/Win32Forms.h"
#include "platform/win32/Handles.h"

namespace NativeTest {

// The condition is tested after each pump and before the clock, so it is tested once even with a
// limit of zero.
bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        ProcessPendingMessages();
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        // Wakes for the next message, or soon to look again: the condition may wait
        // on another process or the X server, which sends this thread nothing.
        MsgWaitForMultipleObjectsEx(0, nullptr, 5, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

void PumpQueued()
{
    ProcessPendingMessages();
}

namespace {

// EnumChildWindows passes in descendants at every depth. Hidden ones do not count, and the first
// unpainted one ends the enumeration.
BOOL CALLBACK FindUnpainted(HWND child, LPARAM found)
{
    if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(found) = true;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

bool ShownAndPainted(HWND window)
{
    if (!IsWindowVisible(window) || GetForegroundWindow() != window) return false;
    if (GetUpdateRect(window, nullptr, FALSE)) return false;
    bool unpainted = false;
    EnumChildWindows(window, FindUnpainted, reinterpret_cast<LPARAM>(&unpainted));
    return !unpainted;
}

bool ShowInForeground(TForm& form, HWND& window)
{
    form.Show();
    window = static_cast<HWND>(form.Handle());
    if (!window) return false;
    // The system may refuse this. The result is not needed here, as ShownAndPainted compares the
    // foreground window itself, and a lasting refusal ends in false at the limit.
    SetForegroundWindow(window);
    return PumpUntil([&] { return ShownAndPainted(window); });
}

namespace {

// Absolute mouse coordinates run from 0 to 65536 across the primary screen; the
// system maps them back by dx * width / 65536, rounding down, so round up here.
LONG Normalised(LONG value, int extent)
{
    // On a screen 1920 wide, x = 100 gives 3414, which maps back to 100; rounding down would give
    // 3413, which maps back to 99. The product is taken in 64 bits, since 32 would overflow from
    // 32768 on.
    return static_cast<LONG>((static_cast<long long>(value) * 65536 + extent - 1) / extent);
}

INPUT MouseInput(POINT screen, DWORD flags)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = Normalised(screen.x, GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = Normalised(screen.y, GetSystemMetrics(SM_CYSCREEN));
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
    return input;
}

}  // namespace

void SendMouseMoveTo(POINT screen)
{
    INPUT input = MouseInput(screen, MOUSEEVENTF_MOVE);
    SendInput(1, &input, sizeof(INPUT));
}

void SendClickAt(POINT screen)
{
    // One SendInput call keeps the three events together, so no other input gets between the move
    // and the click.
    INPUT inputs[3] = {MouseInput(screen, MOUSEEVENTF_MOVE), MouseInput(screen, MOUSEEVENTF_LEFTDOWN),
                       MouseInput(screen, MOUSEEVENTF_LEFTUP)};
    SendInput(3, inputs, sizeof(INPUT));
}

namespace {

INPUT KeyInput(WORD key, DWORD flags)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = flags;
    return input;
}

}  // namespace

void SendKey(WORD key)
{
    INPUT inputs[2] = {KeyInput(key, 0), KeyInput(key, KEYEVENTF_KEYUP)};
    SendInput(2, inputs, sizeof(INPUT));
}

void SendKeyWith(WORD modifier, WORD key)
{
    // The modifier goes down first and up last, so it is held for both events of the key and is
    // not left pressed.
    INPUT inputs[4] = {KeyInput(modifier, 0), KeyInput(key, 0), KeyInput(key, KEYEVENTF_KEYUP),
                       KeyInput(modifier, KEYEVENTF_KEYUP)};
    SendInput(4, inputs, sizeof(INPUT));
}

void SendText(const std::wstring& text)
{
    std::vector<INPUT> inputs;
    // Each UTF-16 unit is sent by itself with wVk left at 0, as KEYEVENTF_UNICODE demands. A
    // character made of a surrogate pair therefore takes four events.
    for (const wchar_t unit : text) {
        INPUT down{};
        down.type = INPUT_KEYBOARD;
        down.ki.wScan = unit;
        down.ki.dwFlags = KEYEVENTF_UNICODE;
        INPUT up = down;
        up.ki.dwFlags |= KEYEVENTF_KEYUP;
        inputs.push_back(down);
        inputs.push_back(up);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

HWND NativeOf(const TControl& control)
{
    return static_cast<HWND>(control.Peer() ? control.Peer()->NativeHandle() : nullptr);
}

RECT BoundsInParent(HWND child)
{
    RECT r{};
    GetWindowRect(child, &r);
    // A RECT is laid out as two POINTs, so both corners are mapped in one call. Without a parent,
    // the target is null and the rectangle stays in screen coordinates.
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

POINT ScreenPoint(HWND window, int x, int y)
{
    POINT p{x, y};
    ClientToScreen(window, &p);
    return p;
}

std::wstring TextOf(HWND window)
{
    return ToWide(WindowText(window));
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

COLORREF ScreenPixel(POINT screen)
{
    WindowDC screenDc(nullptr);
    UniqueDC memory(CreateCompatibleDC(screenDc.Get()));
    // Made compatible with the screen, not the memory DC: a new memory DC holds a monochrome
    // bitmap, and the colours would be lost.
    UniqueBitmap bitmap(CreateCompatibleBitmap(screenDc.Get(), 1, 1));
    SelectObjectGuard select(memory.Get(), bitmap.Get());
    BitBlt(memory.Get(), 0, 0, 1, 1, screenDc.Get(), screen.x, screen.y, SRCCOPY);
    return GetPixel(memory.Get(), 0, 0);
}

COLORREF PixelOnceItIs(POINT screen, COLORREF expected)
{
    COLORREF seen = CLR_INVALID;
    // The assignment inside the test keeps the last colour read, so the caller gets it even when
    // the wait gives up.
    PumpUntil([&] { return (seen = ScreenPixel(screen)) == expected; });
    return seen;
}

std::vector<COLORREF> ClientPixels(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    const POINT origin = ScreenPoint(window, 0, 0);
    WindowDC screenDc(nullptr);
    UniqueDC memory(CreateCompatibleDC(screenDc.Get()));
    UniqueBitmap bitmap(CreateCompatibleBitmap(screenDc.Get(), client.right, client.bottom));
    SelectObjectGuard select(memory.Get(), bitmap.Get());
    BitBlt(memory.Get(), 0, 0, client.right, client.bottom, screenDc.Get(), origin.x, origin.y, SRCCOPY);
    std::vector<COLORREF> pixels;
    pixels.reserve(static_cast<std::size_t>(client.right) * static_cast<std::size_t>(client.bottom));
    // Pixel (x, y) lands at index y * width + x: in a client area 200 wide, (5, 2) is at 405.
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x) pixels.push_back(GetPixel(memory.Get(), x, y));
    }
    return pixels;
}

ScopedWin32Forms::ScopedWin32Forms() : previous_(CurrentFormsBackend())
{
    // Comes after the initializer has saved the current backend, which the destructor puts back.
    UseWin32Forms();
}

ScopedWin32Forms::~ScopedWin32Forms()
{
    SetFormsBackend(previous_);
}

namespace {
// A timer procedure gets no user data, so the check reaches it through this pointer, which is set
// only while WhileTheMenuIsOpen runs.
std::function<bool(HWND)>* g_menuCheck = nullptr;
}  // namespace

void WhileTheMenuIsOpen(HWND window, std::initializer_list<WPARAM> keys, std::function<bool(HWND)> check)
{
    // Posted before the menu opens, because the WM_CONTEXTMENU call below returns only after the
    // menu's loop has ended.
    for (WPARAM key : keys) {
        PostMessageW(window, WM_KEYDOWN, key, 0);
        // Bits 30 and 31 are set, as in a real key-up message.
        PostMessageW(window, WM_KEYUP, key, 0xC0000000);
    }
    g_menuCheck = &check;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) {
        static int ticks = 0;
        HWND menu = FindWindowW(L"#32768", nullptr);
        // The tick is counted only when the check has not succeeded. The 251st such tick closes
        // the menu, after about 5 seconds at 20 ms each; the count is static and so is reset for
        // the next menu.
        if ((menu && IsWindowVisible(menu) && (*g_menuCheck)(menu)) || ++ticks > 250) {
            ticks = 0;
            EndMenu();
        }
    });
    const POINT at = ScreenPoint(window, 100, 100);
    SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), MAKELPARAM(at.x, at.y));
    // The timer goes before the pointer is cleared, because each tick may call through it.
    KillTimer(nullptr, timer);
    g_menuCheck = nullptr;
}

std::vector<NativeMenuItem> ItemsOf(HMENU menu)
{
    std::vector<NativeMenuItem> items;
    if (!menu) return items;
    // An invalid menu gives a count of -1, so the loop does not run and the list stays empty.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[64] = {};
        const int length = GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_STATE;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        // Text is cut at 63 characters, the buffer less its terminator; an item without text, such
        // as a separator, gets an empty string.
        items.push_back({std::wstring(text, static_cast<std::size_t>(std::max(length, 0))), info.fType, info.fState});
    }
    return items;
}

HMENU MenuOf(HWND menuWindow)
{
    return reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
}

}  // namespace NativeTest
