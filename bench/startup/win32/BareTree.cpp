// The start-up benchmark's first floor: a bare window of the program's size with one
// tree-view child, made with plain Win32 calls, shown, then a message loop. It has
// the program's manifest (common controls 6, the same DPI awareness).
#include <windows.h>

#include <commctrl.h>

#include "platform/win32/Handles.h"

namespace {

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) ::PostQuitMessage(0);
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int main()
{
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_TREEVIEW_CLASSES;
    ::InitCommonControlsEx(&controls);

    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = FrameProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"KontekstorBareTree";
    if (!::RegisterClassExW(&windowClass)) return 1;

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    UniqueHwnd frame(::CreateWindowExW(0, L"KontekstorBareTree", L"Drzewo", style, CW_USEDEFAULT, CW_USEDEFAULT, 705,
                                       787, nullptr, nullptr, instance, nullptr));
    if (!frame) return 1;
    ::CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, L"",
                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT, 8, 8, 425,
                      569, frame.Get(), nullptr, instance, nullptr);
    ::ShowWindow(frame.Get(), SW_SHOW);
    ::UpdateWindow(frame.Get());

    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    (void)frame.Release();  // destroyed with the loop's end
    return 0;
}
