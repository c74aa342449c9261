// The native windows of the standard controls: labels, bevels, buttons, check
// boxes, edit boxes and list boxes, and what every child window shares (placement, font,
// mouse and key events).
#include <windows.h>

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/forms/win32/Win32Peers.h"
#include "platform/win32/WideText.h"

namespace NativeForms {

namespace {

// The message's key flags cover Shift, Ctrl and the mouse buttons but not Alt, which is asked of
// the keyboard state instead. GetKeyState sets the high bit while a key is down, which makes its
// result negative.
TShiftState MouseShift(WPARAM keys) noexcept
{
    TShiftState shift;
    if (keys & MK_SHIFT) shift.Include(TShiftFlag::ssShift);
    if (keys & MK_CONTROL) shift.Include(TShiftFlag::ssCtrl);
    if (keys & MK_LBUTTON) shift.Include(TShiftFlag::ssLeft);
    if (keys & MK_RBUTTON) shift.Include(TShiftFlag::ssRight);
    if (keys & MK_MBUTTON) shift.Include(TShiftFlag::ssMiddle);
    if (::GetKeyState(VK_MENU) < 0) shift.Include(TShiftFlag::ssAlt);
    return shift;
}

// Key messages carry no flags for Shift and Ctrl, so all three modifiers come from GetKeyState,
// which answers for the moment of the message being handled, not for the moment of the call.
TShiftState KeyShift() noexcept
{
    TShiftState shift;
    if (::GetKeyState(VK_SHIFT) < 0) shift.Include(TShiftFlag::ssShift);
    if (::GetKeyState(VK_CONTROL) < 0) shift.Include(TShiftFlag::ssCtrl);
    if (::GetKeyState(VK_MENU) < 0) shift.Include(TShiftFlag::ssAlt);
    return shift;
}

// Text drawn straight on the form: the form's colour behind it, the control's
// font colour (grey when disabled).
HBRUSH TransparentOnForm(const FormPeer& form, const TControl& control, HDC dc) noexcept
{
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, control.Enabled() ? ColorRef(control.Font().Color) : ::GetSysColor(COLOR_GRAYTEXT));
    // The brush paints the control's background and stays the form's: it is lent to the system,
    // not handed over.
    return form.BackgroundBrush();
}

// ------------------------------------------------------------------------- labels

class LabelPeer final : public ChildPeer {
public:
    LabelPeer(FormPeer& form, TLabel& label) noexcept : ChildPeer(form, label), label_(label) {}

    void Create() override
    {
        CreateNative(WC_STATICW, label_.WordWrap() ? SS_LEFT : SS_LEFTNOWORDWRAP, 0, label_.Caption());
    }

    void Update(PeerProp what) override
    {
        // The base class goes first, so that the new text or font is in place before the size is
        // worked out from it.
        ChildPeer::Update(what);
        // The base class returns quietly when there is no window, but the steps below would go on
        // to use the handle.
        if (!Hwnd()) return;
        if (what == PeerProp::Caption || what == PeerProp::Font) ApplyBounds();
        if (what == PeerProp::Enabled || what == PeerProp::Font || what == PeerProp::Caption) {
            ::InvalidateRect(Hwnd(), nullptr, TRUE);
        }
    }

    HBRUSH OnCtlColor(UINT /*message*/, HDC dc) override { return TransparentOnForm(form_, control_, dc); }

protected:
    // A label is as large as its bounds and, like the form library's labels with
    // their automatic size, at least as large as its caption on one line; one that
    // wraps its caption keeps its bounds.
    RECT CreationBounds() const noexcept override
    {
        RECT bounds = ScaledBounds();
        if (label_.WordWrap()) return bounds;
        const SIZE text = CaptionSize();
        bounds.right = bounds.left + std::max(static_cast<int>(bounds.right - bounds.left), static_cast<int>(text.cx));
        bounds.bottom = bounds.top + std::max(static_cast<int>(bounds.bottom - bounds.top), static_cast<int>(text.cy));
        return bounds;
    }

private:
    // Measures the caption on the screen's context, in the label's font or the stock GUI font if
    // it has none yet. DT_CALCRECT makes DrawTextW draw nothing and extend the empty rectangle to
    // the size of the text. An empty caption asks for no room, so the label keeps its bounds.
    SIZE CaptionSize() const noexcept
    {
        if (label_.Caption().empty()) return SIZE{0, 0};
        WindowDC screen(nullptr);
        HGDIOBJ font = Font() ? static_cast<HGDIOBJ>(Font()) : ::GetStockObject(DEFAULT_GUI_FONT);
        SelectObjectGuard select(screen.Get(), font);
        RECT bounds{0, 0, 0, 0};
        ::DrawTextW(screen.Get(), WidePtr(label_.Caption()), static_cast<int>(label_.Caption().size()), &bounds,
                    DT_CALCRECT | DT_SINGLELINE | DT_NOCLIP);
        return SIZE{bounds.right - bounds.left, bounds.bottom - bounds.top};
    }

    TLabel& label_;
};

// ------------------------------------------------------------------------- bevels

class BevelPeer final : public ChildPeer {
public:
    using ChildPeer::ChildPeer;

    void Create() override
    {
        // The system shrinks an etched line to its edges when it is made; it keeps
        // the model's size.
        CreateNative(WC_STATICW, SS_ETCHEDHORZ, 0, String());
        ApplyBounds();
    }
    HBRUSH OnCtlColor(UINT /*message*/, HDC /*dc*/) override { return form_.BackgroundBrush(); }
};

// ------------------------------------------------------------------------ buttons

class ButtonPeer final : public ChildPeer {
public:
    ButtonPeer(FormPeer& form, TButton& button) noexcept : ChildPeer(form, button), button_(button) {}

    void Create() override
    {
        CreateNative(WC_BUTTONW, button_.Default() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, 0, button_.Caption());
    }

    void Update(PeerProp what) override
    {
        if (what == PeerProp::Default) {
            if (!Hwnd()) return;
            // A button that stops being the default loses the heavy border here. Which button
            // shows it now is left to the form, which is asked after a change in either direction.
            if (!button_.Default()) ::SendMessageW(Hwnd(), BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
            form_.ShowDefaultButton();
            return;
        }
        ChildPeer::Update(what);
    }

    void OnCommand(WORD code) override
    {
        if (code == BN_CLICKED) button_.Click();
    }

    // The corners around the button's face.
    HBRUSH OnCtlColor(UINT /*message*/, HDC /*dc*/) override { return form_.BackgroundBrush(); }

protected:
    bool IsTabStop() const noexcept override { return true; }

private:
    TButton& button_;
};

// --------------------------------------------------------------------- check boxes

class CheckBoxPeer final : public ChildPeer {
public:
    CheckBoxPeer(FormPeer& form, TCheckBox& box) noexcept : ChildPeer(form, box), box_(box) {}

    void Create() override
    {
        // Not an automatic check box: the model toggles on a click and sends the
        // new state back, so one click is one toggle. A new box is unchecked.
        CreateNative(WC_BUTTONW, BS_CHECKBOX, 0, box_.Caption());
        if (box_.Checked()) ApplyChecked();
    }

    void Update(PeerProp what) override
    {
        if (what == PeerProp::Checked) {
            ApplyChecked();
            return;
        }
        ChildPeer::Update(what);
    }

    void OnCommand(WORD code) override
    {
        // A mouse click, the space key and BM_CLICK all arrive as BN_CLICKED.
        if (code == BN_CLICKED) box_.Click();
    }

    HBRUSH OnCtlColor(UINT /*message*/, HDC dc) override { return TransparentOnForm(form_, control_, dc); }

protected:
    bool IsTabStop() const noexcept override { return true; }

private:
    // BM_SETCHECK sends no BN_CLICKED back, so showing the model's state cannot set off another
    // toggle.
    void ApplyChecked() noexcept
    {
        if (Hwnd()) ::SendMessageW(Hwnd(), BM_SETCHECK, box_.Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
    }

    TCheckBox& box_;
};

// ---------------------------------------------------------------------- edit boxes

class EditPeer final : public ChildPeer {
public:
    EditPeer(FormPeer& form, TEdit& edit) noexcept : ChildPeer(form, edit), edit_(edit) {}

    void Create() override
    {
        CreateNative(WC_EDITW, ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | (edit_.ReadOnly() ? ES_READONLY : 0), 0,
                     String());
        // As much text as a registry value can hold, before the text goes in. A new
        // edit box is empty, its selection at the start, as the model's is then.
        ::SendMessageW(Hwnd(), EM_SETLIMITTEXT, 0x7FFFFFFE, 0);
        if (!edit_.Text().empty()) {
            ApplyText();
            ApplySelection();
        }
    }

    void Update(PeerProp what) override
    {
        if (what == PeerProp::Text) {
            ApplyText();
            return;
        }
        if (what == PeerProp::Selection) {
            ApplySelection();
            return;
        }
        if (what == PeerProp::ReadOnly) {
            ApplyReadOnly();
            return;
        }
        ChildPeer::Update(what);
    }

    // Gives the start and the length, where EM_GETSEL gives the start and the position after the
    // last selected character: 2 and 5 become {2, 3}. An empty result means there is no window to
    // ask, which is not the same as a selection of length 0 at the caret.
    std::optional<std::pair<int, int>> Selection() const override
    {
        if (!Hwnd()) return std::nullopt;
        DWORD start = 0, end = 0;
        ::SendMessageW(Hwnd(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return std::pair<int, int>{static_cast<int>(start), static_cast<int>(end - start)};
    }

    void OnCommand(WORD code) override
    {
        // The user's typing goes to the model as the whole text of the window. Changes that
        // ApplyText makes are held back by the flag.
        if (code == EN_CHANGE && !settingText_) edit_.PeerSetText(WindowText(Hwnd()));
    }

protected:
    bool IsTabStop() const noexcept override { return true; }

private:
    void ApplyText() noexcept
    {
        if (!Hwnd()) return;
        // The model knows this text already: no echo back through EN_CHANGE.
        settingText_ = true;
        ::SetWindowTextW(Hwnd(), WidePtr(edit_.Text()));
        // EN_CHANGE is sent, not posted, so it has come and gone by the time SetWindowTextW
        // returns and the flag can be lowered.
        settingText_ = false;
    }

    void ApplyReadOnly() noexcept
    {
        if (Hwnd()) ::SendMessageW(Hwnd(), EM_SETREADONLY, edit_.ReadOnly() ? TRUE : FALSE, 0);
    }

    // The model's selection, which it has until the window exists.
    void ApplySelection() noexcept
    {
        if (!Hwnd()) return;
        // The pair is start and length, but EM_SETSEL wants start and end: {2, 3} is sent as 2 and
        // 5.
        const std::pair<int, int> wanted = edit_.ModelSelection();
        ::SendMessageW(Hwnd(), EM_SETSEL, static_cast<WPARAM>(wanted.first),
                       static_cast<LPARAM>(wanted.first + wanted.second));
    }

    TEdit& edit_;
    bool settingText_ = false;
};

// ----------------------------------------------------------------------- list boxes

class ListBoxPeer final : public ChildPeer {
public:
    ListBoxPeer(FormPeer& form, TListBox& list) noexcept : ChildPeer(form, list), list_(list) {}

    void Create() override
    {
        // LBS_NOTIFY is what makes the box report selection changes and double clicks.
        // LBS_NOINTEGRALHEIGHT keeps the model's height instead of cutting it to whole lines.
        // There is no LBS_SORT, so lines stay in the order they are added and a native index is
        // also the model's index.
        CreateNative(WC_LISTBOXW, LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER, 0,
                     String());
        ApplyItems();
    }

    void Update(PeerProp what) override
    {
        if (what == PeerProp::Items) {
            ApplyItems();
            return;
        }
        if (what == PeerProp::ItemIndex) {
            ApplyItemIndex();
            return;
        }
        ChildPeer::Update(what);
    }

    void OnCommand(WORD code) override
    {
        // The user moved the selection (mouse or keys), or double-clicked a line.
        if (code == LBN_SELCHANGE) {
            // LB_GETCURSEL answers LB_ERR (-1) when no line is selected, and that value is passed
            // on as it is.
            list_.PeerSetItemIndex(static_cast<int>(::SendMessageW(Hwnd(), LB_GETCURSEL, 0, 0)));
        } else if (code == LBN_DBLCLK) {
            list_.DblClick();
        }
    }

protected:
    bool IsTabStop() const noexcept override { return true; }

private:
    void ApplyItems()
    {
        HWND list = Hwnd();
        if (!list) return;
        // Drawn once, after every line is in.
        ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
        ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
        // LB_INITSTORAGE takes bytes, so each line counts its characters and a terminator: lines
        // of 3 and 5 characters make 4 + 6 = 10, which is 20 bytes at two bytes per wchar_t.
        // Reserving it up front spares the box repeated growth while a long list is added.
        std::size_t characters = 0;
        for (const String& item : list_.Items()) characters += item.size() + 1;
        ::SendMessageW(list, LB_INITSTORAGE, list_.Items().size(), characters * sizeof(wchar_t));
        // With LBS_HASSTRINGS the box keeps its own copy of each line, so the pointer need only be
        // good for the call.
        for (const String& item : list_.Items()) {
            ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WidePtr(item)));
        }
        // Emptying the box dropped its selection, so the model's is set again once the lines
        // exist.
        ApplyItemIndex();
        ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(list, nullptr, TRUE);
    }

    // LB_SETCURSEL sends no LBN_SELCHANGE, so no guard is needed here like the one for the edit
    // box's text. An index of -1 removes the selection.
    void ApplyItemIndex() noexcept
    {
        if (Hwnd()) ::SendMessageW(Hwnd(), LB_SETCURSEL, static_cast<WPARAM>(list_.ItemIndex()), 0);
    }

    TListBox& list_;
};

}  // namespace

// ---------------------------------------------------------------------- ChildPeer

ChildPeer::~ChildPeer()
{
    // Forget the window first: what it sends while it is destroyed (a tree's
    // deletion notices, ...) must not reach this half-destroyed peer.
    form_.Unregister(*this);
    // With the subclass removed, the messages of the destruction go straight to the control's own
    // window procedure. After Detach there is no handle left and this is skipped.
    if (hwnd_) Unsubclass(hwnd_.Get());
    hwnd_.Reset();
}

void ChildPeer::CreateNative(const wchar_t* className, DWORD style, DWORD exStyle, const String& text)
{
    style |= WS_CHILD | WS_CLIPSIBLINGS;
    if (control_.Visible()) style |= WS_VISIBLE;
    if (!control_.Enabled()) style |= WS_DISABLED;
    if (IsTabStop()) style |= WS_TABSTOP;
    id_ = form_.NextControlId();
    // The font first: a label is as large as its caption in it. The window is made
    // where it stays, and its first paint comes later, with the font in.
    font_ = SharedFont(control_.Font().ForDpi(form_.Dpi()));
    const RECT bounds = CreationBounds();
    HWND hwnd = ::CreateWindowExW(exStyle, className, WidePtr(text), style, bounds.left, bounds.top,
                                  bounds.right - bounds.left, bounds.bottom - bounds.top, form_.Hwnd(),
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)), ModuleInstance(), nullptr);
    if (!hwnd) throw Exception(u"The window of the control " + control_.Name() + u" could not be created");
    hwnd_.Reset(hwnd);
    Subclass(hwnd);
    form_.Register(*this);
    ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
}

void ChildPeer::Detach() noexcept
{
    // Called while hwnd_ still holds the handle; afterwards it is given up.
    OnWindowGone();
    (void)hwnd_.Release();
}

void ChildPeer::Update(PeerProp what)
{
    HWND hwnd = hwnd_.Get();
    // Changes made before the window exists need no action: CreateNative and the derived Create
    // read the model as it is then.
    if (!hwnd) return;
    switch (what) {
    // A virtual call, so a label gets its own sizing here.
    case PeerProp::Bounds: ApplyBounds(); break;
    case PeerProp::Caption:
        // Controls without a caption in the model leave their window text alone.
        if (const auto* captioned = dynamic_cast<const TCaptionControl*>(&control_)) {
            ::SetWindowTextW(hwnd, WidePtr(captioned->Caption()));
        }
        break;
    case PeerProp::Enabled: ::EnableWindow(hwnd, control_.Enabled()); break;
    // SW_SHOWNA shows the window without activating it, so a control made visible does not take
    // the activation.
    case PeerProp::Visible: ::ShowWindow(hwnd, control_.Visible() ? SW_SHOWNA : SW_HIDE); break;
    case PeerProp::Font: ApplyFont(); break;
    case PeerProp::Color: ::InvalidateRect(hwnd, nullptr, TRUE); break;
    case PeerProp::TabOrder: form_.ApplyTabOrder(); break;
    // Nothing in common to do for these. Derived peers that show such a property, like the edit
    // box with Text or the list box with Items, handle it before they call this method.
    case PeerProp::Text:
    case PeerProp::Checked:
    case PeerProp::Selection:
    case PeerProp::Default:
    case PeerProp::ActiveControl:
    case PeerProp::ReadOnly:
    case PeerProp::Items:
    case PeerProp::ItemIndex:
    case PeerProp::Hint: break;  // hints are the application's
    }
}

// The point is in the window's own pixels and is not scaled for the DPI. The result is empty when
// there is no window or the system cannot convert the point.
std::optional<TPoint> ChildPeer::ClientToScreen(TPoint client) const
{
    POINT point{client.X, client.Y};
    if (!hwnd_ || !::ClientToScreen(hwnd_.Get(), &point)) return std::nullopt;
    return TPoint{point.x, point.y};
}

RECT ChildPeer::ScaledBounds() const noexcept
{
    // Each edge is scaled on its own, as the form library scales a control's left,
    // top, width and height.
    const int dpi = form_.Dpi();
    const int left = ScaleForDpi(control_.Left(), dpi), top = ScaleForDpi(control_.Top(), dpi);
    // The right edge is the scaled left plus the scaled width, not the scaled sum of both, so
    // controls of equal width in the model are equally wide on the screen wherever they stand.
    return RECT{left, top, left + ScaleForDpi(control_.Width(), dpi), top + ScaleForDpi(control_.Height(), dpi)};
}

void ChildPeer::ApplyBounds() noexcept
{
    const RECT bounds = CreationBounds();
    ::SetWindowPos(hwnd_.Get(), nullptr, bounds.left, bounds.top, bounds.right - bounds.left,
                   bounds.bottom - bounds.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void ChildPeer::ApplyDpi()
{
    // The font first: a label's size depends on its caption in that font.
    ApplyFont();
    ApplyBounds();
}

void ChildPeer::ApplyFont()
{
    // WM_SETFONT does not pass on ownership: the window merely uses the handle, and font_ holds a
    // share in the font for that time.
    font_ = SharedFont(control_.Font().ForDpi(form_.Dpi()));
    ::SendMessageW(hwnd_.Get(), WM_SETFONT, reinterpret_cast<WPARAM>(Font()), TRUE);
    ::InvalidateRect(hwnd_.Get(), nullptr, TRUE);
}

// Tells the model about input first and then, in most cases, lets the native control do its usual
// work. Two paths end early: a key that a handler has consumed, and a message that OnOwnMessage
// has answered. WM_SETFOCUS calls the default handling itself, because it has work to do on both
// sides of it.
LRESULT ChildPeer::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND hwnd = hwnd_.Get();
    switch (message) {
    case WM_MOUSEMOVE:
        // The system sends one WM_MOUSELEAVE per request and then stops tracking, so the request
        // is made again on the first move after the mouse returns. If it fails, the flag stays
        // false and the next move tries again.
        if (!trackingMouse_) {
            TRACKMOUSEEVENT track{};
            track.cbSize = sizeof(track);
            track.dwFlags = TME_LEAVE;
            track.hwndTrack = hwnd;
            trackingMouse_ = ::TrackMouseEvent(&track) != FALSE;
        }
        // The macros keep the sign, which matters while the mouse is captured: a low word of
        // 0xFFFB is x = -5, a point left of the window.
        control_.MouseMove(MouseShift(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        break;
    case WM_MOUSELEAVE:
        trackingMouse_ = false;
        control_.MouseLeave();
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_SYSKEYDOWN: Application->CancelHint(); break;
    case WM_KEYDOWN: {
        Application->CancelHint();
        // What the message loop takes as a dialog key (Tab, Enter, ...) never comes
        // here; any other key comes to the control that has the focus, and its
        // form sees it first.
        auto key = static_cast<std::uint16_t>(wParam);
        control_.KeyDown(key, KeyShift());
        // A handler consumes the key by setting it to 0, and the native control then does not get
        // this message.
        if (key == 0) return 0;
        break;
    }
    case WM_KEYUP: control_.KeyUp(static_cast<std::uint16_t>(wParam), KeyShift()); break;
    case WM_SETFOCUS: {
        // The model learns of its active control before the native control handles the focus, so
        // notices sent during that handling already find it up to date. The form's FocusMoved
        // follows when the control has finished, and the result is kept across it.
        form_.Form().PeerSetActiveControl(&control_);
        const LRESULT result = DefaultMessage(hwnd, message, wParam, lParam);
        form_.FocusMoved();
        return result;
    }
    default:
        // Derived peers are offered just the messages without a case above. A value is the final
        // answer; an empty result leaves the message to the default handling.
        if (std::optional<LRESULT> result = OnOwnMessage(message, wParam, lParam)) return *result;
        break;
    }
    return DefaultMessage(hwnd, message, wParam, lParam);
}

// Picks the peer by the control's dynamic type and creates its window. A control of no listed type
// gives null, which the caller must expect.
std::unique_ptr<ChildPeer> MakeChildPeer(FormPeer& form, TControl& control)
{
    std::unique_ptr<ChildPeer> peer;
    // The first cast that fits wins, so a type derived from another one in this chain has to be
    // tested before its base.
    if (auto* tree = dynamic_cast<TTreeView*>(&control)) {
        peer = MakeTreePeer(form, *tree);
    } else if (auto* box = dynamic_cast<TCheckBox*>(&control)) {
        peer = std::make_unique<CheckBoxPeer>(form, *box);
    } else if (auto* button = dynamic_cast<TButton*>(&control)) {
        peer = std::make_unique<ButtonPeer>(form, *button);
    } else if (auto* label = dynamic_cast<TLabel*>(&control)) {
        peer = std::make_unique<LabelPeer>(form, *label);
    } else if (auto* edit = dynamic_cast<TEdit*>(&control)) {
        peer = std::make_unique<EditPeer>(form, *edit);
    } else if (auto* list = dynamic_cast<TListBox*>(&control)) {
        peer = std::make_unique<ListBoxPeer>(form, *list);
    } else if (dynamic_cast<TBevel*>(&control)) {
        peer = std::make_unique<BevelPeer>(form, control);
    }
    // Create is a separate step because it relies on virtual calls such as IsTabStop and
    // ApplyBounds, which reach the derived peer only once it is fully constructed. If it throws,
    // the unique_ptr destroys the peer.
    if (peer) peer->Create();
    return peer;
}

}  // namespace NativeForms
