// The form windows, the window class with its one window procedure, and the
// message loop.
#include "platform/forms/win32/Win32Forms.h"

#include <windows.h>

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <utility>

#include "platform/forms/win32/GdiSurface.h"
#include "platform/forms/win32/Win32Peers.h"
#include "platform/system/System.h"
#include "platform/win32/WideText.h"

namespace NativeForms {

namespace {

constexpr wchar_t kFormClassName[] = L"KontekstorForm";
constexpr wchar_t kHintClassName[] = L"KontekstorHint";
ATOM g_formClass = 0;
ATOM g_hintClass = 0;

// The peer of each window of ours, by its handle. Kept in the process rather than
// in the window's user data: under Wine, setting that is a round trip to the
// server, once for every control a form makes.
std::unordered_map<HWND, WindowPeer*>& Peers() noexcept
{
    static std::unordered_map<HWND, WindowPeer*> peers;
    return peers;
}

// The peer a window's messages go to; null for none (yet, or any more).
WindowPeer* PeerOf(HWND hwnd) noexcept
{
    const auto& peers = Peers();
    const auto found = peers.find(hwnd);
    return found == peers.end() ? nullptr : found->second;
}

ATOM RegisterPeerClass(const wchar_t* name, UINT style)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = style;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = ModuleInstance();
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    const ATOM atom = ::RegisterClassExW(&windowClass);
    if (!atom) throw Exception(u"A window class of the forms could not be registered");
    return atom;
}

bool IsFormWindow(HWND hwnd) noexcept
{
    return g_formClass && hwnd && static_cast<ATOM>(::GetClassLongPtrW(hwnd, GCW_ATOM)) == g_formClass;
}

// One message, as the loop handles it: dialog keys (Tab between the controls, ...)
// for the forms, the rest translated and dispatched.
void HandleQueuedMessage(MSG& msg)
{
    HWND root = msg.hwnd ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    if (IsFormWindow(root) && ::IsDialogMessageW(root, &msg)) return;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
}

// The outer size of the form's window: the client size laid out at 96 DPI, scaled
// to `dpi`, with the frame the style gives at `frameDpi` (the scale the system
// draws the window's frame at).
SIZE OuterSize(const TForm& form, DWORD style, DWORD exStyle, int dpi, int frameDpi) noexcept
{
    RECT outer{0, 0, ScaleForDpi(form.ClientWidth(), dpi), ScaleForDpi(form.ClientHeight(), dpi)};
    ::AdjustWindowRectExForDpi(&outer, style, FALSE, exStyle, static_cast<UINT>(frameDpi));
    return SIZE{outer.right - outer.left, outer.bottom - outer.top};
}

// Where a window of `outer` size goes when the form asks for its place: there, or
// where it is too large for the work area of its monitor, at the work area's edge,
// so that its caption bar stays within reach.
TRect PlaceOnWorkArea(const TForm& form, SIZE outer) noexcept
{
    const TRect bounds{form.Left(), form.Top(), form.Left() + outer.cx, form.Top() + outer.cy};
    const RECT wanted{bounds.Left, bounds.Top, bounds.Right, bounds.Bottom};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!::GetMonitorInfoW(::MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST), &monitor)) return bounds;
    const RECT& work = monitor.rcWork;
    return FitOnWorkArea(bounds, TRect{work.left, work.top, work.right, work.bottom});
}

// Which of `wanted` (a new order of the windows of `current`) may stay where they
// are: the longest run of windows, not necessarily next to each other, that
// `current` holds in the wanted order already. Item i answers for wanted[i]; a
// window that `current` lacks moves.
std::vector<bool> InWantedOrder(const std::vector<ChildPeer*>& current, const std::vector<ChildPeer*>& wanted)
{
    // The wanted places of the current windows, in their current order, and the
    // longest increasing run of them (few windows: the quadratic way).
    std::vector<std::size_t> places;
    for (ChildPeer* peer : current) {
        const auto found = std::find(wanted.begin(), wanted.end(), peer);
        if (found != wanted.end()) places.push_back(static_cast<std::size_t>(found - wanted.begin()));
    }
    const std::size_t count = places.size();
    std::vector<std::size_t> length(count, 1), previous(count, count);
    std::size_t best = count;
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (places[j] < places[i] && length[j] + 1 > length[i]) {
                length[i] = length[j] + 1;
                previous[i] = j;
            }
        }
        if (best == count || length[i] > length[best]) best = i;
    }
    std::vector<bool> staying(wanted.size(), false);
    for (std::size_t i = best; i < count; i = previous[i]) staying[places[i]] = true;
    return staying;
}

struct FontKey {
    String name;
    int height;
    TFontStyles style;
    bool operator==(const FontKey&) const = default;
};

}  // namespace

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        // A window of our classes: its peer comes with the creation.
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* peer = static_cast<WindowPeer*>(create->lpCreateParams);
        SetPeerOf(hwnd, peer);
        if (peer) peer->Attach(hwnd);
    }
    WindowPeer* peer = PeerOf(hwnd);
    if (!peer) {
        // No peer: a window of our classes before it has one, or a control whose
        // peer let go while a later subclass kept this procedure in its chain.
        const auto atom = static_cast<ATOM>(::GetClassLongPtrW(hwnd, GCW_ATOM));
        if (atom == g_formClass || atom == g_hintClass) return ::DefWindowProcW(hwnd, message, wParam, lParam);
        const auto classProc = reinterpret_cast<WNDPROC>(::GetClassLongPtrW(hwnd, GCLP_WNDPROC));
        return ::CallWindowProcW(classProc, hwnd, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        // The window's last message: what the window sends while it goes must not
        // reach the peer.
        SetPeerOf(hwnd, nullptr);
        peer->Detach();
        return peer->DefaultMessage(hwnd, message, wParam, lParam);
    }

    // Event handlers run under the application's exception display already; this
    // catches whatever else might escape, so nothing crosses the window procedure.
    LRESULT result = 0;
    bool done = false;
    Application->HandleEvent([&] {
        result = peer->HandleMessage(message, wParam, lParam);
        done = true;
    });
    return done ? result : peer->DefaultMessage(hwnd, message, wParam, lParam);
}

void SetPeerOf(HWND hwnd, WindowPeer* peer) noexcept
{
    if (peer) {
        Peers()[hwnd] = peer;
    } else {
        Peers().erase(hwnd);
    }
}

LRESULT WindowPeer::DefaultMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return next_ ? ::CallWindowProcW(next_, hwnd, message, wParam, lParam)
                 : ::DefWindowProcW(hwnd, message, wParam, lParam);
}

void WindowPeer::Subclass(HWND hwnd) noexcept
{
    // By replacing the window procedure rather than with SetWindowSubclass: that
    // one looks its chain up in a window property on every message, which under
    // Wine is a round trip to the server and made loading a large tree a hundred
    // times slower.
    SetPeerOf(hwnd, this);
    next_ = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc)));
}

void WindowPeer::Unsubclass(HWND hwnd) noexcept
{
    // The window's own procedure comes back, unless someone subclassed it after us
    // (then ours stays in the chain and, without a peer, passes everything on to
    // the class's procedure).
    if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hwnd, GWLP_WNDPROC)) == &WindowProc) {
        ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(next_));
    }
    SetPeerOf(hwnd, nullptr);
}

ATOM FormClass()
{
    if (g_formClass) return g_formClass;
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES;
    ::InitCommonControlsEx(&controls);
    g_formClass = RegisterPeerClass(kFormClassName, 0);
    return g_formClass;
}

ATOM HintClass()
{
    // Saved bits: what a hint covers comes back without a repaint when it closes.
    if (!g_hintClass) g_hintClass = RegisterPeerClass(kHintClassName, CS_SAVEBITS);
    return g_hintClass;
}

LRESULT EraseBackground(HWND window, WPARAM dc, HBRUSH brush) noexcept
{
    RECT client;
    ::GetClientRect(window, &client);
    ::FillRect(reinterpret_cast<HDC>(dc), &client, brush);
    return 1;
}

HINSTANCE ModuleInstance() noexcept
{
    return ::GetModuleHandleW(nullptr);
}

COLORREF ColorRef(TColor color) noexcept
{
    if (IsSystemColor(color)) return ::GetSysColor(color & 0xFF);
    return static_cast<COLORREF>(color) & 0x00FFFFFFu;
}

std::shared_ptr<const UniqueFont> SharedFont(const TFont& font)
{
    static std::vector<std::pair<FontKey, std::weak_ptr<const UniqueFont>>> cache;
    const FontKey key{font.Name, font.Height, font.Style};
    for (auto it = cache.begin(); it != cache.end();) {
        std::shared_ptr<const UniqueFont> alive = it->second.lock();
        if (!alive) {
            it = cache.erase(it);
        } else if (it->first == key) {
            return alive;
        } else {
            ++it;
        }
    }
    // The height is the character height: negative asks for it without the
    // internal leading.
    auto created = std::make_shared<const UniqueFont>(::CreateFontW(
        -font.Height, 0, 0, 0, font.Style.Contains(TFontStyle::fsBold) ? FW_BOLD : FW_NORMAL,
        font.Style.Contains(TFontStyle::fsItalic), font.Style.Contains(TFontStyle::fsUnderline),
        font.Style.Contains(TFontStyle::fsStrikeOut), DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
        DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, WidePtr(font.Name)));
    cache.emplace_back(key, created);
    return created;
}

// ------------------------------------------------------------------------ FormPeer

FormPeer::~FormPeer()
{
    if (HWND hwnd = hwnd_.Get()) SetPeerOf(hwnd, nullptr);
    hwnd_.Reset();
}

DWORD FormPeer::Style() const noexcept
{
    DWORD style = WS_CLIPCHILDREN;
    if (form_.BorderStyle() == TBorderStyle::bsDialog) return style | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    if (form_.BorderStyle() == TBorderStyle::bsSingle) {
        style |= WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    } else {
        style |= WS_OVERLAPPEDWINDOW;
    }
    if (form_.MaximizeBox()) {
        style |= WS_MAXIMIZEBOX;
    } else {
        style &= ~static_cast<DWORD>(WS_MAXIMIZEBOX);
    }
    return style;
}

DWORD FormPeer::ExStyle() const noexcept
{
    return form_.BorderStyle() == TBorderStyle::bsDialog ? WS_EX_DLGMODALFRAME : 0;
}

void FormPeer::Create(ATOM windowClass)
{
    ApplyBackground();
    // Made at the system's scale, which is the primary monitor's (a modal form's
    // at its owner's); the window then tells the scale of the monitor it is on,
    // and is laid out for that one.
    TForm* owner = form_.ModalOwner();
    HWND ownerWindow = owner ? static_cast<HWND>(owner->Handle()) : nullptr;
    dpi_ = ownerWindow ? owner->CurrentPPI() : static_cast<int>(::GetDpiForSystem());
    const int madeAt = dpi_;
    // Made where and as large as it will be shown, so that it is not moved again.
    const TRect bounds = PlaceOnWorkArea(form_, OuterSize(form_, Style(), ExStyle(), dpi_, dpi_));
    // WM_NCCREATE attaches the window to this peer.
    HWND hwnd = ::CreateWindowExW(ExStyle(), MAKEINTATOM(windowClass), WidePtr(form_.Caption()), Style(),
                                  bounds.Left, bounds.Top, bounds.Width(), bounds.Height(), ownerWindow, nullptr,
                                  ModuleInstance(), static_cast<WindowPeer*>(this));
    if (!hwnd) throw Exception(u"The window of the form " + form_.Name() + u" could not be created");
    if (const UINT dpi = ::GetDpiForWindow(hwnd)) dpi_ = static_cast<int>(dpi);
    form_.PeerSetCurrentPPI(dpi_);
    RECT placed{};
    ::GetWindowRect(hwnd, &placed);
    if (dpi_ != madeAt || placed.left != bounds.Left || placed.top != bounds.Top || placed.right != bounds.Right ||
        placed.bottom != bounds.Bottom) {
        // On a monitor of another scale than it was made at, laid out for that one;
        // larger than the screen, which the system allows only once the window is
        // there to answer how large it may be (WM_GETMINMAXINFO).
        ApplyBounds();
        ::GetWindowRect(hwnd, &placed);
    }
    // The form knows where its window is (moved onto the work area, say).
    if (placed.left != form_.Left() || placed.top != form_.Top()) form_.PeerSetPosition(placed.left, placed.top);
    ApplyIcon();
    ApplyFont();
}

void FormPeer::Attach(HWND hwnd) noexcept
{
    hwnd_.Reset(hwnd);
}

void FormPeer::Detach() noexcept
{
    // The system destroyed the window and its children already.
    (void)hwnd_.Release();
    lastFocus_ = nullptr;
}

void FormPeer::Update(PeerProp what)
{
    HWND hwnd = hwnd_.Get();
    if (!hwnd) return;
    switch (what) {
    case PeerProp::Caption: ::SetWindowTextW(hwnd, WidePtr(form_.Caption())); break;
    case PeerProp::Bounds: ApplyBounds(); break;
    case PeerProp::Visible:
        ::ShowWindow(hwnd, form_.Visible() ? SW_SHOW : SW_HIDE);
        if (form_.Visible()) ::UpdateWindow(hwnd);
        break;
    case PeerProp::Enabled: ::EnableWindow(hwnd, form_.Enabled()); break;
    case PeerProp::Color:
        ApplyBackground();
        ::RedrawWindow(hwnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
        break;
    case PeerProp::Font: ApplyFont(); break;
    case PeerProp::ActiveControl: ApplyActiveControl(); break;
    case PeerProp::Text:
    case PeerProp::Checked:
    case PeerProp::Hint:
    case PeerProp::Selection:
    case PeerProp::ReadOnly:
    case PeerProp::Items:
    case PeerProp::ItemIndex:
    case PeerProp::Default:
    case PeerProp::TabOrder: break;
    }
}

std::optional<TRect> FormPeer::WindowRect() const
{
    RECT rect{};
    if (!hwnd_ || !::GetWindowRect(hwnd_.Get(), &rect)) return std::nullopt;
    return TRect{rect.left, rect.top, rect.right, rect.bottom};
}

void FormPeer::ApplyBounds() noexcept
{
    HWND hwnd = hwnd_.Get();
    const TRect bounds = PlaceOnWorkArea(form_, WindowOuterSize());
    ::SetWindowPos(hwnd, nullptr, bounds.Left, bounds.Top, bounds.Width(), bounds.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE FormPeer::WindowOuterSize() const noexcept
{
    HWND hwnd = hwnd_.Get();
    const auto style = static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    // The system has the window's scale by the time it tells us of a new one;
    // Wine, which has one scale, keeps the frame at it.
    const UINT frameDpi = ::GetDpiForWindow(hwnd);
    return OuterSize(form_, style, exStyle, dpi_, frameDpi ? static_cast<int>(frameDpi) : dpi_);
}

void FormPeer::ApplyDpi(int dpi, const RECT& rect)
{
    dpi_ = dpi;
    form_.PeerSetCurrentPPI(dpi);
    HWND hwnd = hwnd_.Get();
    // The rectangle the system suggests keeps the window where it was relative to
    // the pointer; its size is the client size at the new scale with the frame.
    ::SetWindowPos(hwnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    ApplyFont();
    for (ChildPeer* child : children_) child->ApplyDpi();
    ::RedrawWindow(hwnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
}

void FormPeer::ApplyBackground()
{
    background_.Reset(::CreateSolidBrush(ColorRef(form_.Color())));
}

void FormPeer::ApplyIcon()
{
    const int id = form_.IconResource();
    if (id != 0) {
        auto load = [id](int metricX, int metricY) {
            return static_cast<HICON>(::LoadImageW(ModuleInstance(), MAKEINTRESOURCEW(id), IMAGE_ICON,
                                                   ::GetSystemMetrics(metricX), ::GetSystemMetrics(metricY), 0));
        };
        bigIcon_.Reset(load(SM_CXICON, SM_CYICON));
        smallIcon_.Reset(load(SM_CXSMICON, SM_CYSMICON));
    }
    // The system's icon where the form has none of its own: shared, never destroyed.
    HICON fallback = bigIcon_ && smallIcon_ ? nullptr : ::LoadIconW(nullptr, IDI_APPLICATION);
    ::SendMessageW(hwnd_.Get(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_ ? bigIcon_.Get() : fallback));
    ::SendMessageW(hwnd_.Get(), WM_SETICON, ICON_SMALL,
                   reinterpret_cast<LPARAM>(smallIcon_ ? smallIcon_.Get() : fallback));
}

void FormPeer::ApplyFont()
{
    // The controls have fonts of their own; the form's is for what asks the
    // window for its font (dialog functions).
    font_ = SharedFont(form_.Font().ForDpi(dpi_));
    ::SendMessageW(hwnd_.Get(), WM_SETFONT, reinterpret_cast<WPARAM>(font_->Get()), FALSE);
}

void FormPeer::Register(ChildPeer& child)
{
    children_.push_back(&child);
    // A new child window goes to the bottom of its siblings' Z-order.
    zOrder_.push_back(&child);
}

void FormPeer::Unregister(ChildPeer& child) noexcept
{
    children_.erase(std::remove(children_.begin(), children_.end(), &child), children_.end());
    zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), &child), zOrder_.end());
}

ChildPeer* FormPeer::FindChild(HWND hwnd) const noexcept
{
    if (!hwnd) return nullptr;
    for (ChildPeer* child : children_) {
        if (child->Hwnd() == hwnd) return child;
    }
    return nullptr;
}

ChildPeer* FormPeer::FindChildById(UINT id) const noexcept
{
    for (ChildPeer* child : children_) {
        if (static_cast<UINT>(child->Id()) == id) return child;
    }
    return nullptr;
}

void FormPeer::ApplyTabOrder() noexcept
{
    // The dialog keys walk the children in Z-order, so the Z-order is the tab
    // order: controls with a tab order first, by it, then the others as created.
    std::vector<ChildPeer*> order = children_;
    auto key = [](const ChildPeer* peer) {
        const int tab = peer->Control().TabOrder();
        return tab < 0 ? INT_MAX : tab;
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](const ChildPeer* a, const ChildPeer* b) { return key(a) < key(b); });
    // Only the windows out of place move, each right after the one it is to follow.
    const std::vector<bool> staying = InWantedOrder(zOrder_, order);
    HWND after = HWND_TOP;
    for (std::size_t i = 0; i < order.size(); ++i) {
        HWND window = order[i]->Hwnd();
        if (!window) continue;
        if (!staying[i]) {
            ::SetWindowPos(window, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        }
        after = window;
    }
    zOrder_ = std::move(order);
}

void FormPeer::ApplyActiveControl() noexcept
{
    TControl* control = form_.ActiveControl();
    HWND target = control && control->Peer() ? static_cast<HWND>(control->Peer()->NativeHandle()) : nullptr;
    if (!target || !::IsChild(hwnd_.Get(), target)) return;
    lastFocus_ = target;
    if (::GetActiveWindow() == hwnd_.Get()) ::SetFocus(target);
}

ChildPeer* FormPeer::ButtonForEnter() const noexcept
{
    const TButton* preferred = form_.DefaultButton();
    if (!preferred) return nullptr;
    ChildPeer* focused = FindChild(::GetFocus());
    if (focused && dynamic_cast<const TButton*>(&focused->Control())) return focused;
    for (ChildPeer* child : children_) {
        if (&child->Control() == preferred) return child;
    }
    return nullptr;
}

void FormPeer::ShowDefaultButton() noexcept
{
    const ChildPeer* shown = ButtonForEnter();
    if (!shown) return;
    for (ChildPeer* child : children_) {
        if (!dynamic_cast<const TButton*>(&child->Control())) continue;
        const auto style = static_cast<DWORD>(::GetWindowLongPtrW(child->Hwnd(), GWL_STYLE)) & BS_TYPEMASK;
        const DWORD wanted = child == shown ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        if (style != wanted) ::SendMessageW(child->Hwnd(), BM_SETSTYLE, wanted, TRUE);
    }
}

void FormPeer::FocusMoved() noexcept
{
    ShowDefaultButton();
    if (form_.DefaultButton()) ::PostMessageW(hwnd_.Get(), kShowDefaultButton, 0, 0);
}

void FormPeer::FocusChild() noexcept
{
    HWND hwnd = hwnd_.Get();
    HWND target = nullptr;
    if (lastFocus_ && ::IsChild(hwnd, lastFocus_) && ::IsWindowVisible(lastFocus_) && ::IsWindowEnabled(lastFocus_)) {
        target = lastFocus_;
    } else {
        target = ::GetNextDlgTabItem(hwnd, nullptr, FALSE);
    }
    if (target) ::SetFocus(target);
}

LRESULT FormPeer::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND hwnd = hwnd_.Get();
    switch (message) {
    case WM_ERASEBKGND: return EraseBackground(hwnd, wParam, background_.Get());
    case WM_CLOSE:
        // Close asks OnCloseQuery (and ends the application for the main form); a
        // modal form's ShowModal ends and hides it, keeping the window.
        if (form_.Close() && !form_.Modal()) ::DestroyWindow(hwnd);
        return 0;
    case WM_COMMAND:
        if (lParam != 0) {
            if (ChildPeer* child = FindChild(reinterpret_cast<HWND>(lParam))) child->OnCommand(HIWORD(wParam));
        } else if (HIWORD(wParam) == 0 && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
            // Enter or Esc, as the message loop's dialog keys report them when no
            // button of the form's own took Enter.
            form_.DialogKey(LOWORD(wParam) == IDOK ? Win::VkReturn : Win::VkEscape);
        }
        return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (ChildPeer* child = FindChild(header->hwndFrom)) {
            if (std::optional<LRESULT> result = child->OnNotify(*header)) return *result;
        }
        break;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
        if (ChildPeer* child = FindChild(reinterpret_cast<HWND>(lParam))) {
            if (HBRUSH brush = child->OnCtlColor(message, reinterpret_cast<HDC>(wParam))) {
                return reinterpret_cast<LRESULT>(brush);
            }
        }
        break;
    case WM_MEASUREITEM: {
        auto& measure = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (measure.CtlType == ODT_MENU) {
            if (MeasureMenuItem(measure)) return TRUE;
        } else if (ChildPeer* child = FindChildById(measure.CtlID)) {
            if (child->OnMeasureItem(measure)) return TRUE;
        }
        break;
    }
    case WM_DRAWITEM: {
        const auto& draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (draw.CtlType == ODT_MENU) {
            if (DrawMenuItem(draw)) return TRUE;
        } else if (ChildPeer* child = FindChild(draw.hwndItem)) {
            if (child->OnDrawItem(draw)) return TRUE;
        }
        break;
    }
    case WM_CONTEXTMENU:
        if (form_.PopupMenu()) {
            ShowPopupMenu(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        }
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = ::GetFocus();
            if (focus && ::IsChild(hwnd, focus)) lastFocus_ = focus;
            // A hint closes when its window is no longer the active one.
            Application->HideHint();
        }
        break;
    case WM_SETFOCUS: FocusChild(); return 0;
    case DM_GETDEFID:
        // The dialog keys ask which button Enter clicks (and which keeps the
        // default button's frame when the focus moves).
        if (const ChildPeer* button = ButtonForEnter()) {
            return MAKELRESULT(static_cast<WORD>(button->Id()), DC_HASDEFID);
        }
        break;
    case kShowDefaultButton: ShowDefaultButton(); return 0;
    case WM_WINDOWPOSCHANGED: {
        // Moved by the user or the system: the form knows where it is.
        const auto& pos = *reinterpret_cast<const WINDOWPOS*>(lParam);
        if (!(pos.flags & SWP_NOMOVE) && !::IsIconic(hwnd)) form_.PeerSetPosition(pos.x, pos.y);
        break;
    }
    case WM_GETMINMAXINFO: {
        // The system keeps a window within the screen's size; the form is as large
        // as its client size at this scale makes it, even on a screen too small
        // for it (its caption bar stays on the work area).
        auto& limits = *reinterpret_cast<MINMAXINFO*>(lParam);
        const SIZE outer = WindowOuterSize();
        limits.ptMaxTrackSize.x = std::max(limits.ptMaxTrackSize.x, outer.cx);
        limits.ptMaxTrackSize.y = std::max(limits.ptMaxTrackSize.y, outer.cy);
        return 0;
    }
    case WM_DPICHANGED:
        ApplyDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_SETCURSOR:
        // While the program works the wait pointer stays over the window and its
        // controls (their own WM_SETCURSOR asks the form first).
        if (Screen->Cursor() == crHourGlass) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
            return TRUE;
        }
        break;
    default: break;
    }
    return DefaultMessage(hwnd, message, wParam, lParam);
}

void FormPeer::ShowPopupMenu(int x, int y)
{
    Application->CancelHint();
    TPopupMenu* menu = form_.PopupMenu();
    menu->DoPopup();
    UniqueMenu native(::CreatePopupMenu());
    if (!native) return;
    std::vector<TMenuItem*> commands;
    FillMenu(native.Get(), menu->Items(), menu->OwnerDraw(), commands);
    if (x == -1 && y == -1) {
        // Opened from the keyboard: at the top left corner of the client area.
        POINT origin{0, 0};
        ::ClientToScreen(hwnd_.Get(), &origin);
        x = origin.x;
        y = origin.y;
    }
    trackedMenu_ = menu;
    const auto chosen = static_cast<std::size_t>(::TrackPopupMenu(
        native.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN, x, y, 0, hwnd_.Get(), nullptr));
    trackedMenu_ = nullptr;
    if (chosen > 0 && chosen <= commands.size()) commands[chosen - 1]->Click();
}

void FormPeer::FillMenu(HMENU native, const TMenuItem& items, bool ownerDraw, std::vector<TMenuItem*>& commands)
{
    UINT position = 0;
    for (int i = 0; i < items.Count(); ++i) {
        TMenuItem* item = items.Item(i);
        if (!item->Visible()) continue;
        // An owner-drawn item is measured and painted by the item (WM_MEASUREITEM,
        // WM_DRAWITEM), which the menu hands back as the item data. The caption
        // goes in as the item's text as well, which the system does not draw but
        // screen readers read (and GetMenuStringW returns); so does the check mark.
        std::wstring text = ToWide(item->Caption());
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_DATA | MIIM_STRING;
        info.fType = (ownerDraw ? MFT_OWNERDRAW : MFT_STRING) | (item->IsSeparator() ? MFT_SEPARATOR : 0);
        info.fState = item->Checked() ? MFS_CHECKED : MFS_UNCHECKED;
        info.dwItemData = reinterpret_cast<ULONG_PTR>(item);
        info.dwTypeData = text.data();
        info.cch = static_cast<UINT>(text.size());
        UniqueMenu submenu;
        if (item->Count() > 0) {
            // The item opens its items; the system draws the arrow that says so.
            submenu.Reset(::CreatePopupMenu());
            if (!submenu) continue;
            FillMenu(submenu.Get(), *item, ownerDraw, commands);
            info.fMask |= MIIM_SUBMENU;
            info.hSubMenu = submenu.Get();
        } else if (!item->IsSeparator()) {
            // Command ids count from 1: TrackPopupMenu answers 0 for "nothing chosen".
            commands.push_back(item);
            info.wID = static_cast<UINT>(commands.size());
        }
        // The menu owns its submenus once they are in it.
        if (::InsertMenuItemW(native, position, TRUE, &info)) {
            ++position;
            (void)submenu.Release();
        }
    }
}

bool FormPeer::MeasureMenuItem(MEASUREITEMSTRUCT& measure)
{
    auto* item = reinterpret_cast<TMenuItem*>(measure.itemData);
    if (!trackedMenu_ || !item) return false;
    ScreenSurface screen;
    TCanvas canvas(&screen, SystemMenuFont(dpi_), dpi_);
    int width = static_cast<int>(measure.itemWidth), height = static_cast<int>(measure.itemHeight);
    item->MeasureItem(canvas, width, height);
    measure.itemWidth = static_cast<UINT>(width > 0 ? width : 0);
    measure.itemHeight = static_cast<UINT>(height > 0 ? height : 0);
    return true;
}

bool FormPeer::DrawMenuItem(const DRAWITEMSTRUCT& draw)
{
    auto* item = reinterpret_cast<TMenuItem*>(draw.itemData);
    if (!trackedMenu_ || !item) return false;
    GdiSurface surface(draw.hDC);
    TCanvas canvas(&surface, SystemMenuFont(dpi_), dpi_);
    const TRect rect{draw.rcItem.left, draw.rcItem.top, draw.rcItem.right, draw.rcItem.bottom};
    item->DrawItem(canvas, rect, (draw.itemState & ODS_SELECTED) != 0);
    return true;
}

}  // namespace NativeForms

// --------------------------------------------------------------------- Win32Backend

void Win32Backend::CreatePeers(TForm& form)
{
    using namespace NativeForms;
    const ATOM windowClass = FormClass();
    auto peer = std::make_unique<FormPeer>(form);
    FormPeer& formPeer = *peer;
    formPeer.Create(windowClass);
    form.AttachPeer(std::move(peer));
    for (TControl* control : form.Controls()) {
        if (std::unique_ptr<ChildPeer> child = MakeChildPeer(formPeer, *control)) control->AttachPeer(std::move(child));
    }
    formPeer.ApplyTabOrder();
    formPeer.ApplyActiveControl();
    formPeer.ShowDefaultButton();
}

void Win32Backend::CreateHintPeer(THintWindow& window)
{
    auto peer = std::make_unique<NativeForms::HintPeer>(window);
    NativeForms::HintPeer& hintPeer = *peer;
    window.AttachPeer(std::move(peer));
    hintPeer.Create();
}

namespace {
UINT_PTR g_hintTimer = 0;

void CALLBACK HintTimerProc(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(nullptr, id);
    if (id == g_hintTimer) g_hintTimer = 0;
    Application->HintTimerDue();
}
}  // namespace

void Win32Backend::ScheduleHintTimer(int delayMs)
{
    if (g_hintTimer) {
        ::KillTimer(nullptr, g_hintTimer);
        g_hintTimer = 0;
    }
    if (delayMs >= 0) g_hintTimer = ::SetTimer(nullptr, 0, static_cast<UINT>(delayMs > 0 ? delayMs : 1), HintTimerProc);
}

void Win32Backend::ShowCursor(TCursor cursor)
{
    if (cursor == crHourGlass) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
        return;
    }
    // The window of ours under the mouse sets its own pointer again, as after a move.
    POINT at{};
    HWND under = ::GetCursorPos(&at) ? ::WindowFromPoint(at) : nullptr;
    if (under && ::GetWindowThreadProcessId(under, nullptr) == ::GetCurrentThreadId()) {
        const LRESULT hit = ::SendMessageW(under, WM_NCHITTEST, 0,
                                           MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
        ::SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under),
                       MAKELPARAM(static_cast<WORD>(hit), WM_MOUSEMOVE));
    } else {
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    }
}

void Win32Backend::RunMessageLoop(TApplication& app)
{
    MSG msg;
    while (!app.Terminated()) {
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) break;  // WM_QUIT, or no queue to read
        NativeForms::HandleQueuedMessage(msg);
    }
}

void Win32Backend::RunModalLoop(TApplication& app, TForm& form)
{
    MSG msg;
    while (form.Modal() && form.ModalResult() == mrNone && !app.Terminated()) {
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == -1) break;
        if (got == 0) {
            // A quit request ends the main loop too: put it back for that one.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        NativeForms::HandleQueuedMessage(msg);
    }
}

void Win32Backend::QuitMessageLoop()
{
    ::PostQuitMessage(0);
}

void UseWin32Forms()
{
    static Win32Backend backend;
    SetFormsBackend(&backend);
}

void ProcessPendingMessages()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        NativeForms::HandleQueuedMessage(msg);
    }
}
