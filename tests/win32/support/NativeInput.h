#pragma once
// Helpers for tests that show real windows: pumping the message queue, input
// through the system (SendInput), reading windows and screen pixels back.
#include <windows.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/forms/Forms.h"
#include "platform/win32/WideText.h"
#include "win32/support/DesktopClaim.h"

namespace NativeTest {

using namespace std::chrono_literals;

// Handles the queued messages until `condition` holds or `limit` has passed;
// answers the condition. The limit is generous: it only keeps a failing test from
// hanging, and a passing one never waits for it.
bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s);
// Handles the messages queued now, without waiting for more.
void PumpQueued();
// True when `window` is visible, in the foreground and neither it nor any of its
// child windows has anything left to paint.
bool ShownAndPainted(HWND window);
// Shows the form, brings its window to the foreground and waits until it is shown
// and painted; `window` gets its handle.
bool ShowInForeground(TForm& form, HWND& window);

// Mouse and keyboard input as the user gives it, at screen coordinates.
void SendMouseMoveTo(POINT screen);
void SendClickAt(POINT screen);
void SendKey(WORD key);
// `key` pressed while `modifier` (VK_CONTROL, ...) is held down.
void SendKeyWith(WORD modifier, WORD key);
// Types `text` as characters (KEYEVENTF_UNICODE), whatever the keyboard layout.
void SendText(const std::wstring& text);

// The native window of a control (null when it has none).
HWND NativeOf(const TControl& control);
// A window's rectangle in its parent's client coordinates.
RECT BoundsInParent(HWND child);
// A point of a window's client area on the screen.
POINT ScreenPoint(HWND window, int x, int y);
std::wstring TextOf(HWND window);
std::wstring ClassOf(HWND window);

// The colour of one pixel of the screen, copied out with BitBlt.
COLORREF ScreenPixel(POINT screen);
// The pixel once it has the colour `expected` (what is drawn reaches the screen
// later), or what it still shows when PumpUntil gives up.
COLORREF PixelOnceItIs(POINT screen, COLORREF expected);
// The colours of every pixel of a window's client area on the screen, row by row.
std::vector<COLORREF> ClientPixels(HWND window);

// Opens the window's context menu (WM_CONTEXTMENU at a point of its client area) and
// runs `check` on the menu's window, inside the menu's own loop, until it answers true
// (or a generous limit passes); then closes the menu. `keys` wait in the queue for the
// menu to read.
void WhileTheMenuIsOpen(HWND window, std::initializer_list<WPARAM> keys, std::function<bool(HWND)> check);

// One item of a native menu as the system holds it: its text (what screen readers
// read), its type (MFT_...) and its state (MFS_...).
struct NativeMenuItem {
    std::wstring text;
    UINT type = 0;
    UINT state = 0;
};
// The items of `menu`, in order (none for no menu).
std::vector<NativeMenuItem> ItemsOf(HMENU menu);
// The menu a menu window shows; null while it has none.
HMENU MenuOf(HWND menuWindow);

// Installs the Win32 backend for the scope and puts the one before back. Claims
// the desktop meanwhile.
class ScopedWin32Forms {
public:
    ScopedWin32Forms();
    ~ScopedWin32Forms();
    ScopedWin32Forms(const ScopedWin32Forms&) = delete;
    ScopedWin32Forms& operator=(const ScopedWin32Forms&) = delete;

private:
    DesktopClaim claim_;
    FormsBackend* previous_;
};

}  // namespace NativeTest
