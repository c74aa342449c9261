// The native window of a hint.
#include <windows.h>

#include "platform/forms/win32/GdiSurface.h"
#include "platform/forms/win32/Win32Peers.h"
#include "platform/win32/WideText.h"

namespace NativeForms {

HintPeer::~HintPeer()
{
    if (HWND hwnd = hwnd_.Get()) SetPeerOf(hwnd, nullptr);
    hwnd_.Reset();
}

void HintPeer::Create()
{
    background_.Reset(::CreateSolidBrush(ColorRef(hint_.Color())));
    // Owned by the main form, so it stays above it and goes with it.
    TForm* main = Application->MainForm();
    HWND owner = main ? static_cast<HWND>(main->Handle()) : nullptr;
    HWND hwnd = ::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, MAKEINTATOM(HintClass()),
                                  WidePtr(hint_.Caption()), WS_POPUP | WS_BORDER, hint_.Left(), hint_.Top(),
                                  hint_.Width(), hint_.Height(), owner, nullptr, ModuleInstance(),
                                  static_cast<WindowPeer*>(this));
    if (!hwnd) throw Exception(u"The hint window could not be created");
    // Text is measured in the system's hint font, which the canvas starts with.
    hint_.Canvas().Font = SystemHintFont(hint_.Canvas().PixelsPerInch());
    hint_.SetMeasureSurface(std::make_unique<ScreenSurface>());
}

void HintPeer::Update(PeerProp what)
{
    HWND hwnd = hwnd_.Get();
    if (!hwnd) return;
    switch (what) {
    case PeerProp::Bounds:
        // The outer size is the hint's; the border lies inside it.
        ::SetWindowPos(hwnd, nullptr, hint_.Left(), hint_.Top(), hint_.Width(), hint_.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
        break;
    case PeerProp::Caption: ::SetWindowTextW(hwnd, WidePtr(hint_.Caption())); ::InvalidateRect(hwnd, nullptr, TRUE); break;
    case PeerProp::Visible:
        if (hint_.Visible()) {
            ::SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            ::UpdateWindow(hwnd);
        } else {
            ::ShowWindow(hwnd, SW_HIDE);
        }
        break;
    case PeerProp::Color:
        // Only a change of colour comes here: the window paints again in it.
        background_.Reset(::CreateSolidBrush(ColorRef(hint_.Color())));
        ::InvalidateRect(hwnd, nullptr, TRUE);
        break;
    default: break;
    }
}

bool HintPeer::HasWindowRgn() const
{
    UniqueRegion probe(::CreateRectRgn(0, 0, 0, 0));
    return probe && ::GetWindowRgn(hwnd_.Get(), probe.Get()) != ERROR;
}

void HintPeer::SetWindowRgn(void* region, bool redraw)
{
    ::SetWindowRgn(hwnd_.Get(), static_cast<HRGN>(region), redraw ? TRUE : FALSE);
}

bool HintPeer::IsTopAndVisible() const
{
    HWND hwnd = hwnd_.Get();
    return ::IsWindowVisible(hwnd) && ::GetWindow(hwnd, GW_HWNDPREV) == nullptr;
}

void HintPeer::SetWindowPos(void* insertAfter, int x, int y, int cx, int cy, std::uint32_t flags)
{
    // A hint never takes the activation from the window under it.
    ::SetWindowPos(hwnd_.Get(), insertAfter ? static_cast<HWND>(insertAfter) : HWND_TOP, x, y, cx, cy,
                   flags | SWP_NOACTIVATE);
}

LRESULT HintPeer::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND hwnd = hwnd_.Get();
    switch (message) {
    case WM_ERASEBKGND: return EraseBackground(hwnd, wParam, background_.Get());
    case WM_PAINT: {
        PaintDC paint(hwnd);
        GdiSurface surface(paint.Get());
        hint_.PaintOn(surface);
        return 0;
    }
    // The mouse goes through to the control under the hint.
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    default: break;
    }
    return DefaultMessage(hwnd, message, wParam, lParam);
}

}  // namespace NativeForms
