// The start-up benchmark's second floor: the program's main window built with plain
// Win32 calls and nothing else. The same window class, frame, place and icon, the
// same controls in the same order (the layout table's rows: their classes, styles,
// captions, bounds, fonts, tab order, states), the tree's image list and indent, and
// the owner-drawn context menu with its submenu, made before the window shows; then
// the window is shown and the messages are handled. It links the program's own
// resources (manifest, icon, tree images).
//
// The launcher compares the child windows of this window with the program's, so a
// change of the layout that is not made here too shows in its output.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

#include "app/layout/ResourceIds.h"
#include "platform/win32/Handles.h"

namespace {

// The kind of a row picks its window class in ClassOf, its style bits in StyleOf and the extra
// set-up in main's loop. A new kind without cases there becomes a plain static control with no
// style of its own.
enum class Kind { Label, WrappedLabel, Bevel, Button, TreeView, Edit, CheckBox };
// Unscoped on purpose of use: the values index State::fonts directly, and FaceCount, kept last, is
// the size of that array.
enum Face { Window, Bold16, Regular16, Bold12, FaceCount };

// One control of the form. Bounds are in units of 96 dpi and go through Scale when the control is
// made. For a Label with a caption, width and height are only a minimum, since main measures the
// text.
struct Row {
    Kind kind;
    int left, top, width, height;
    const wchar_t* caption;
    Face face;
    int tabOrder;  // -1: not a tab stop
    bool enabled, checked;
};

// The window's controls, in the layout's order, with the captions they have when the
// window shows.
constexpr Row kRows[] = {
    {Kind::Label, 8, 756, 50, 21, L"", Bold16, -1, true, false},
    {Kind::Label, 446, 258, 82, 15, L"Opcje menu ....", Bold12, -1, false, false},
    {Kind::Bevel, 536, 266, 145, 2, L"", Window, -1, true, false},
    {Kind::Label, 450, 216, 50, 21, L"", Bold16, -1, true, false},
    {Kind::WrappedLabel, 448, 32, 233, 30, L"", Window, -1, true, false},
    {Kind::WrappedLabel, 448, 64, 233, 40, L"", Window, -1, true, false},
    {Kind::WrappedLabel, 448, 106, 233, 54, L"", Window, -1, true, false},
    {Kind::WrappedLabel, 448, 162, 233, 46, L"", Window, -1, true, false},
    {Kind::Bevel, 8, 698, 673, 2, L"", Window, -1, true, false},
    {Kind::Button, 8, 711, 75, 25, L"Pokaż", Window, 0, true, false},
    {Kind::TreeView, 8, 8, 425, 569, L"", Bold16, 1, true, false},
    {Kind::Edit, 8, 589, 672, 29, L"", Regular16, 2, true, false},
    {Kind::Edit, 8, 624, 672, 29, L"", Regular16, 3, true, false},
    {Kind::CheckBox, 448, 287, 161, 25, L"Separator przed", Bold16, 4, true, false},
    {Kind::CheckBox, 448, 315, 137, 17, L"Separator po", Bold16, 5, true, false},
    {Kind::CheckBox, 448, 364, 137, 17, L"Pozycja Top", Bold16, 6, true, false},
    {Kind::CheckBox, 448, 387, 145, 17, L"Pozycja Middle", Bold16, 7, true, false},
    {Kind::CheckBox, 448, 410, 145, 17, L"Pozycja Bottom", Bold16, 8, true, false},
    {Kind::CheckBox, 448, 460, 217, 17, L"Menu posiada Sub Menu", Bold16, 9, true, false},
    {Kind::CheckBox, 448, 556, 137, 17, L"Ukryj to menu", Bold16, 10, true, false},
    {Kind::CheckBox, 448, 483, 233, 17, L"Separator Sub Menu przed", Bold16, 11, true, false},
    {Kind::CheckBox, 448, 506, 201, 17, L"Separator Sub Menu po", Bold16, 12, true, false},
    {Kind::CheckBox, 448, 531, 161, 17, L"Wyłącz to menu", Bold16, 13, true, false},
    {Kind::CheckBox, 448, 8, 233, 17, L"Dodaj tylko dla mnie", Bold16, 14, true, false},
    {Kind::Edit, 8, 659, 672, 29, L"", Regular16, 15, true, false},
    {Kind::Button, 437, 711, 75, 25, L"Usuń !", Window, 16, false, false},
    {Kind::CheckBox, 526, 715, 167, 17, L"Zablokuj\\Odblokuj Usuń", Window, 17, true, true},
    {Kind::Button, 121, 711, 75, 25, L"Modyfikuj", Window, 18, true, false},
    {Kind::Button, 210, 711, 75, 25, L"Dodaj", Window, 19, true, false},
    {Kind::Button, 299, 711, 100, 25, L"Zmień nazwę", Window, 20, true, false},
};

// The context menu: its items, and those of its submenu "Pokaż inne menu".
constexpr const wchar_t* kMenu[] = {
    L"Podstawowe informacje", L"Uruchom Regedit", L"-", L"Pokaż menu główne", L"Pokaż menu dla plików",
    L"Pokaż menu dla folderów", nullptr /* the submenu */, L"Szukaj ....", L"-", L"Cofnij ostatnią zmianę",
    L"Pokaż kopie zapasowe", L"-", L"Klasyczne menu Windows 11",
};
// The texts of both menus are string literals, which matters because the items keep pointers to
// them for drawing.
constexpr const wchar_t* kSubmenu[] = {
    L"Menu pulpitu", L"Menu folderów na dysku", L"Menu dysków", L"Menu plików i folderów", L"Menu tła biblioteki",
    L"Menu typu pliku ....",
};

constexpr COLORREF kFormColor = RGB(195, 215, 235);
constexpr COLORREF kLabelColor = RGB(200, 0, 0);
// The client area at 96 dpi. Main scales it and then adds the frame around it.
constexpr int kClientWidth = 689, kClientHeight = 748;

// What FormProc needs between messages. The controls and the window only borrow these GDI objects,
// so they have to live as long as the window does. The menu is not attached to the window, so
// nothing else would destroy it.
struct State {
    UniqueBrush background;
    std::array<UniqueFont, FaceCount> fonts;
    std::vector<HWND> redLabels;  // Label1 and Label3
    UniqueMenu menu;
};
// Global because FormProc receives no pointer to it. The brush is set before the window is
// created, and the rest before the window is shown.
State g_state;

// Converts a length at 96 dpi to the given dpi, rounded to the nearest pixel: 19 at 120 dpi is
// 23.75 and gives 24. At 96 dpi the value stays as it is.
int Scale(int value, int dpi)
{
    return ::MulDiv(value, dpi, 96);
}

// The height is passed negated, which asks for the height of the characters and not of the whole
// cell: 12 at 144 dpi becomes -18. The caller owns the font.
HFONT MakeFont(int height, bool bold, int dpi)
{
    return ::CreateFontW(-Scale(height, dpi), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                         DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_DONTCARE, L"Segoe UI");
}

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // The window class has no background brush, so the client area is filled here. Returning 1
    // tells the system that the erasing is done.
    case WM_ERASEBKGND: {
        RECT client;
        ::GetClientRect(window, &client);
        ::FillRect(reinterpret_cast<HDC>(wParam), &client, g_state.background.Get());
        return 1;
    }
    // The returned brush is the one the control paints its background with, so labels and check
    // boxes blend into the form. It belongs to g_state and is not made per message, as the system
    // does not free it.
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        const auto dc = reinterpret_cast<HDC>(wParam);
        const auto control = reinterpret_cast<HWND>(lParam);
        ::SetBkMode(dc, TRANSPARENT);
        // Labels are told apart by window handle, since the message carries nothing of the table's
        // row. The disabled state is tested before the colour, so a disabled label would be grey
        // even if it were in this list.
        const bool red = std::find(g_state.redLabels.begin(), g_state.redLabels.end(), control) !=
                         g_state.redLabels.end();
        ::SetTextColor(dc, !::IsWindowEnabled(control) ? ::GetSysColor(COLOR_GRAYTEXT)
                           : red                       ? kLabelColor
                                                       : ::GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(g_state.background.Get());
    }
    // The item data is the caption pointer that AddItem stored, and zero for a separator. So a
    // caption gets a height of 25 and a separator 6.
    case WM_MEASUREITEM: {
        auto& measure = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        measure.itemWidth = 220;
        measure.itemHeight = measure.itemData ? 25 : 6;
        return TRUE;
    }
    // A separator has null item data and gets only the background fill. For the others the text
    // comes straight from the pointer stored in the item.
    case WM_DRAWITEM: {
        const auto& draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        RECT rect = draw.rcItem;
        ::FillRect(draw.hDC, &rect, g_state.background.Get());
        if (const auto* text = reinterpret_cast<const wchar_t*>(draw.itemData)) {
            ::DrawTextW(draw.hDC, text, -1, &rect, DT_SINGLELINE | DT_VCENTER);
        }
        return TRUE;
    }
    case WM_SETFOCUS:
        // The first control of the tab order takes the focus, as in a dialog.
        if (HWND first = ::GetNextDlgTabItem(window, nullptr, FALSE)) ::SetFocus(first);
        return 0;
    // The popup is item 0 of the holder menu that MakeMenu builds. The casts to short keep the
    // sign of screen coordinates, which are negative on a monitor left of or above the primary
    // one: a low word of 0xFF9C means -100.
    case WM_CONTEXTMENU:
        ::TrackPopupMenu(::GetSubMenu(g_state.menu.Get(), 0), TPM_RIGHTBUTTON, static_cast<short>(LOWORD(lParam)),
                         static_cast<short>(HIWORD(lParam)), 0, window, nullptr);
        return 0;
    case WM_DESTROY: ::PostQuitMessage(0); return 0;
    default: return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

// An owner-drawn item with its caption as its text; a separator for "-".
void AddItem(HMENU menu, const wchar_t* caption, UINT id, HMENU submenu)
{
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    // MIIM_FTYPE and MIIM_STRING together let an item be owner-drawn and still carry its text. The
    // submenu bit is set only when there is one.
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_DATA | MIIM_STRING | (submenu ? MIIM_SUBMENU : 0);
    // Both characters are checked, so a caption that merely begins with a dash remains an ordinary
    // item.
    const bool separator = caption[0] == L'-' && caption[1] == 0;
    info.fType = MFT_OWNERDRAW | (separator ? MFT_SEPARATOR : 0);
    info.fState = MFS_UNCHECKED;
    info.wID = id;
    info.hSubMenu = submenu;
    // Only the pointer is kept, not a copy, so the caption must outlive the menu. FormProc reads
    // it both to measure and to draw.
    info.dwItemData = separator ? 0 : reinterpret_cast<ULONG_PTR>(caption);
    info.dwTypeData = const_cast<wchar_t*>(caption);
    info.cch = static_cast<UINT>(::lstrlenW(caption));
    ::InsertMenuItemW(menu, ::GetMenuItemCount(menu), TRUE, &info);
}

// Builds a holder menu with the popup as its one item. Destroying a menu destroys its submenus
// too, so once everything is attached the returned holder owns the popup and the inner submenu.
UniqueMenu MakeMenu()
{
    UniqueMenu holder(::CreateMenu());
    HMENU popup = ::CreatePopupMenu();
    // Ids follow the order in which the items are added, separators included. The first six get 1
    // to 6, the submenu's items 7 to 12, and the outer list goes on at 13; the item that opens the
    // submenu has 0.
    UINT id = 1;
    for (const wchar_t* caption : kMenu) {
        // The null entry of kMenu marks where the submenu goes, so moving it in the table moves
        // the submenu.
        if (caption) {
            AddItem(popup, caption, id++, nullptr);
            continue;
        }
        HMENU submenu = ::CreatePopupMenu();
        for (const wchar_t* inner : kSubmenu) AddItem(submenu, inner, id++, nullptr);
        AddItem(popup, L"Pokaż inne menu", 0, submenu);
    }
    ::AppendMenuW(holder.Get(), MF_POPUP, reinterpret_cast<UINT_PTR>(popup), L"");
    return holder;
}

// Labels and bevels fall to the default: they share the static class and differ only in what
// StyleOf returns.
const wchar_t* ClassOf(Kind kind)
{
    switch (kind) {
    case Kind::Button:
    case Kind::CheckBox: return WC_BUTTONW;
    case Kind::TreeView: return WC_TREEVIEWW;
    case Kind::Edit: return WC_EDITW;
    default: return WC_STATICW;
    }
}

// WS_TABSTOP is decided here by kind, while the table's tabOrder only sorts. The two must agree:
// the kinds without the bit are those whose rows have -1.
DWORD StyleOf(Kind kind)
{
    switch (kind) {
    case Kind::Label: return SS_LEFTNOWORDWRAP;
    case Kind::WrappedLabel: return SS_LEFT;
    case Kind::Bevel: return SS_ETCHEDHORZ;
    case Kind::Button: return BS_PUSHBUTTON | WS_TABSTOP;
    // Not the automatic style, so a click does not toggle the box by itself. It keeps the state
    // main gave it.
    case Kind::CheckBox: return BS_CHECKBOX | WS_TABSTOP;
    case Kind::TreeView: return TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | WS_TABSTOP;
    case Kind::Edit: return ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    }
    return 0;
}

// The tree images of the strip nearest to the window's scale, masked.
HIMAGELIST MakeImages(HINSTANCE instance, int dpi)
{
    struct Strip {
        int size, resource;
    };
    constexpr Strip strips[] = {{16, KX_IDB_TREE_IMAGES},
                                {20, KX_IDB_TREE_IMAGES_20},
                                {24, KX_IDB_TREE_IMAGES_24},
                                {32, KX_IDB_TREE_IMAGES_32}};
    // The closest strip wins, and on a tie the smaller one, because the comparison is strict and
    // the strips are in ascending order. At 168 dpi the wanted size is 28: 24 and 32 are both 4
    // away, and 24 stays.
    const int wanted = Scale(16, dpi);
    Strip best = strips[0];
    for (const Strip& strip : strips) {
        if (std::abs(strip.size - wanted) < std::abs(best.size - wanted)) best = strip;
    }
    // Starts with room for 13 images and grows by 4. The number actually added follows from the
    // width of the strip. Adding copies the pixels, so the bitmap may be freed on return; the list
    // itself passes to the caller.
    HIMAGELIST list = ::ImageList_Create(best.size, best.size, ILC_COLOR24 | ILC_MASK, 13, 4);
    UniqueBitmap pixels(static_cast<HBITMAP>(
        ::LoadImageW(instance, MAKEINTRESOURCEW(best.resource), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    ::ImageList_AddMasked(list, pixels.Get(),
                          RGB(KX_TREE_IMAGE_MASK_RED, KX_TREE_IMAGE_MASK_GREEN, KX_TREE_IMAGE_MASK_BLUE));
    return list;
}

}  // namespace

// The order matters: the brush comes before the window, the fonts before the controls that use
// them, and the Z-order only once all controls exist. The menu is built before the window is
// shown.
int main()
{
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES;
    ::InitCommonControlsEx(&controls);

    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = FormProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = L"KontekstorForm";
    if (!::RegisterClassExW(&windowClass)) return 1;

    const int dpi = static_cast<int>(::GetDpiForSystem());
    g_state.background.Reset(::CreateSolidBrush(kFormColor));
    const DWORD style = WS_CLIPCHILDREN | WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    // Starts as the client area at 0,0 and is widened by the frame, which moves left and top below
    // zero. That is why the window's size is taken as a difference of edges.
    RECT outer{0, 0, Scale(kClientWidth, dpi), Scale(kClientHeight, dpi)};
    ::AdjustWindowRectExForDpi(&outer, style, FALSE, 0, static_cast<UINT>(dpi));
    // Centred as the program centres it: by its client size.
    const int left = ::GetSystemMetrics(SM_CXSCREEN) / 2 - Scale(kClientWidth, dpi) / 2;
    // On a screen of 1920 by 1080 at 96 dpi the corner is 960 - 344 = 616 across and 540 - 374 =
    // 166 down. The frame is not counted in.
    const int top = ::GetSystemMetrics(SM_CYSCREEN) / 2 - Scale(kClientHeight, dpi) / 2;
    UniqueHwnd form(::CreateWindowExW(0, L"KontekstorForm", L"Kontekstor", style, left, top,
                                      outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, instance,
                                      nullptr));
    if (!form) return 1;

    // WM_SETICON does not take the icons over, so they stay owned here until the message loop has
    // ended.
    UniqueIcon bigIcon(static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(KX_IDI_MAIN), IMAGE_ICON,
                                                       ::GetSystemMetrics(SM_CXICON),
                                                       ::GetSystemMetrics(SM_CYICON), 0)));
    UniqueIcon smallIcon(static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(KX_IDI_MAIN), IMAGE_ICON,
                                                         ::GetSystemMetrics(SM_CXSMICON),
                                                         ::GetSystemMetrics(SM_CYSMICON), 0)));
    ::SendMessageW(form.Get(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon.Get()));
    ::SendMessageW(form.Get(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon.Get()));

    g_state.fonts[Window].Reset(MakeFont(12, false, dpi));
    g_state.fonts[Bold16].Reset(MakeFont(16, true, dpi));
    g_state.fonts[Regular16].Reset(MakeFont(16, false, dpi));
    g_state.fonts[Bold12].Reset(MakeFont(12, true, dpi));
    ::SendMessageW(form.Get(), WM_SETFONT, reinterpret_cast<WPARAM>(g_state.fonts[Window].Get()), FALSE);

    // Declared outside the loop because a tree view does not own its normal image list, which must
    // last as long as the control.
    UniqueImageList images;
    // Pairs of sort key and control, gathered while the rows are created in table order and used
    // for the Z-order afterwards.
    std::vector<std::pair<int, HWND>> tabOrder;
    int id = 1;
    for (const Row& row : kRows) {
        DWORD childStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | StyleOf(row.kind);
        // Set at creation, so FormProc already finds the control disabled when it first picks a
        // text colour.
        if (!row.enabled) childStyle |= WS_DISABLED;
        const HFONT font = g_state.fonts[row.face].Get();
        SIZE size{Scale(row.width, dpi), Scale(row.height, dpi)};
        if (row.kind == Kind::Label && row.caption[0]) {
            // At least as large as its caption on one line.
            RECT text{};
            // The text has to be measured with the control's own font selected, or the size would
            // be that of another font. The guard is declared after the DC and so puts the old font
            // back before the DC is released.
            const WindowDC screen(nullptr);
            const SelectObjectGuard select(screen.Get(), font);
            ::DrawTextW(screen.Get(), row.caption, -1, &text, DT_CALCRECT | DT_SINGLELINE | DT_NOCLIP);
            // The size only grows: at 96 dpi a text 90 wide would widen a label of 82 to 90, while
            // one of 70 would leave it at 82.
            size.cx = std::max(size.cx, text.right - text.left);
            size.cy = std::max(size.cy, text.bottom - text.top);
        }
        HWND child = ::CreateWindowExW(row.kind == Kind::TreeView ? WS_EX_CLIENTEDGE : 0, ClassOf(row.kind),
                                       row.caption, childStyle, Scale(row.left, dpi), Scale(row.top, dpi), size.cx,
                                       size.cy, form.Get(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)),
                                       instance, nullptr);
        // The system makes an etched line as long as its edges need; it keeps its size.
        if (row.kind == Kind::Bevel) {
            ::SetWindowPos(child, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // Matches the two labels in Bold16. The one in Bold12 is left out and gets the ordinary
        // colours.
        if (row.kind == Kind::Label && row.face == Bold16) g_state.redLabels.push_back(child);
        if (row.kind == Kind::Edit) ::SendMessageW(child, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);
        if (row.checked) ::SendMessageW(child, BM_SETCHECK, BST_CHECKED, 0);
        if (row.kind == Kind::TreeView) {
            images.Reset(MakeImages(instance, dpi));
            ::SendMessageW(child, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images.Get()));
            ::SendMessageW(child, TVM_SETINDENT, static_cast<WPARAM>(Scale(19, dpi)), 0);
        }
        // Controls that are no tab stop get the largest key and sort behind the stops. Their keys
        // are equal, so it takes the stable sort to keep them in table order.
        tabOrder.emplace_back(row.tabOrder < 0 ? INT_MAX : row.tabOrder, child);
    }
    // The tab order is the Z-order: the tab stops by their order, then the others.
    std::stable_sort(tabOrder.begin(), tabOrder.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The first control goes to the top and each later one directly behind its predecessor, so the
    // finished Z-order reads like the sorted list.
    HWND after = HWND_TOP;
    for (const auto& [order, child] : tabOrder) {
        ::SetWindowPos(child, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        after = child;
    }
    g_state.menu = MakeMenu();

    ::ShowWindow(form.Get(), SW_SHOW);
    ::UpdateWindow(form.Get());

    MSG msg;
    // Ends on zero, which is WM_QUIT, and also on -1, which reports an error.
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // Handles Tab and the other dialog keys, which move the focus along the Z-order set above.
        // A message it has processed must not be dispatched a second time.
        if (::IsDialogMessageW(form.Get(), &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    (void)form.Release();  // destroyed with the loop's end
    return 0;
}
