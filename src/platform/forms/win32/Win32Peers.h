#pragma once
// The native peers behind the forms: one window per form, one child window per
// control, and the hint window. Every one of these windows is served by the one
// window procedure, WindowProc, which hands each message to the window's peer: the
// windows of forms and hints are made in classes of ours that have it, and each
// control's window, made in a class of the system, is subclassed (its window
// procedure replaced by WindowProc, which passes on what the peer leaves to the
// control's own). The form's window receives the notifications of its children
// (WM_COMMAND, WM_NOTIFY, WM_DRAWITEM, WM_MEASUREITEM, WM_CTLCOLOR*) and hands them
// to the child's peer; the child's own messages (mouse, keys, focus) come to the
// child's peer straight. A form shown modally is one more form window: the same
// procedure, the same routing.
//
// The model lays out in pixels at 96 DPI. A form's window shows at the scale of its
// monitor (the program is aware of it per monitor): the form's client size, every
// child's bounds and every font are multiplied by the window's DPI / 96, each value
// rounded on its own, and again when the window moves to a monitor of another
// scale (WM_DPICHANGED). Where the form is on the screen (Left, Top) is in the
// screen's own pixels.
#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/forms/Forms.h"
#include "platform/win32/Handles.h"

namespace NativeForms {

// A private message a tree posts to itself to run its click after the native
// control has finished handling the click (and moved its selection).
inline constexpr UINT kDeferredClick = WM_APP + 0x41;
// A private message a form posts to itself to show its default button again once
// the system is done moving the focus (the dialog keys take the default button's
// frame off every button after the focus has moved).
inline constexpr UINT kShowDefaultButton = WM_APP + 0x42;

HINSTANCE ModuleInstance() noexcept;
// WM_ERASEBKGND of our windows: the client area filled with `brush`.
LRESULT EraseBackground(HWND window, WPARAM dc, HBRUSH brush) noexcept;
COLORREF ColorRef(TColor color) noexcept;

// One font handle per distinct face, height and style, shared by every control
// that uses it; released when the last user lets go.
std::shared_ptr<const UniqueFont> SharedFont(const TFont& font);

class ChildPeer;
class WindowPeer;

// The one window procedure of the forms' windows.
LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Gives the window's messages to `peer` (null: to none), as WindowProc finds it.
void SetPeerOf(HWND hwnd, WindowPeer* peer) noexcept;

// A window of ours, of any kind: WindowProc hands its messages here.
class WindowPeer {
public:
    virtual ~WindowPeer() = default;
    // A message of the window. What the peer does not take it passes on to
    // DefaultMessage, and so does WindowProc when the handling threw.
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // WindowProc gives a window of our classes to its peer at WM_NCCREATE, and
    // takes every window from its peer at WM_NCDESTROY (the system destroys it).
    virtual void Attach(HWND hwnd) noexcept = 0;
    virtual void Detach() noexcept = 0;

    // What the window does with a message by itself: the system's default handling
    // in our classes, the control's own window procedure for a subclassed control.
    LRESULT DefaultMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) const;

protected:
    // Routes the messages of a window made in a class of the system through
    // WindowProc to this peer; the window's own procedure gets what the peer leaves.
    void Subclass(HWND hwnd) noexcept;
    // Gives the window back to its own procedure; no message reaches the peer after.
    void Unsubclass(HWND hwnd) noexcept;

private:
    WNDPROC next_ = nullptr;  // a subclassed window's own procedure
};

// The window class of forms, and the one of hint windows; both have WindowProc.
// Registered when first asked for.
ATOM FormClass();
ATOM HintClass();

class FormPeer final : public ControlPeer, public WindowPeer {
public:
    explicit FormPeer(TForm& form) noexcept : form_(form) {}
    ~FormPeer() override;
    FormPeer(const FormPeer&) = delete;
    FormPeer& operator=(const FormPeer&) = delete;

    // Creates the (hidden) window in the registered class `windowClass`.
    void Create(ATOM windowClass);

    void Update(PeerProp what) override;
    void* NativeHandle() const override { return hwnd_.Get(); }
    std::optional<TRect> WindowRect() const override;

    HWND Hwnd() const noexcept { return hwnd_.Get(); }
    TForm& Form() const noexcept { return form_; }
    // The dots per inch of the window's monitor.
    int Dpi() const noexcept { return dpi_; }
    HBRUSH BackgroundBrush() const noexcept { return background_.Get(); }

    void Register(ChildPeer& child);
    void Unregister(ChildPeer& child) noexcept;
    int NextControlId() noexcept { return nextId_++; }
    // Puts the children into the Z-order (which is the tab order) of their TabOrder.
    void ApplyTabOrder() noexcept;
    // The control the form names as its active one gets the focus (now, when the
    // window is active, else when it gets the focus).
    void ApplyActiveControl() noexcept;
    // In a form with a default button: the button that has the focus shows the
    // default button's frame, or when none has it, the default button does, as
    // Enter would click it (and as DM_GETDEFID answers the dialog keys).
    void ShowDefaultButton() noexcept;
    // The focus moved to one of the form's controls: the same, once the system is
    // done with the move.
    void FocusMoved() noexcept;

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Attach(HWND hwnd) noexcept override;
    void Detach() noexcept override;

private:
    ChildPeer* FindChild(HWND hwnd) const noexcept;
    // The button Enter clicks: the one with the focus, else the default button;
    // null in a form without a default button.
    ChildPeer* ButtonForEnter() const noexcept;
    ChildPeer* FindChildById(UINT id) const noexcept;
    void ApplyBounds() noexcept;
    // The window's outer size: the client size at its scale with its frame.
    SIZE WindowOuterSize() const noexcept;
    // Lays the window and its children out again at `dpi`, the window in `rect`.
    void ApplyDpi(int dpi, const RECT& rect);
    void ApplyBackground();
    void ApplyIcon();
    void ApplyFont();
    void FocusChild() noexcept;
    void ShowPopupMenu(int x, int y);
    // Puts the visible items of `items` into `native`, each with its items as a
    // submenu; `commands` gets the items that can be chosen, command id i + 1 for
    // commands[i].
    void FillMenu(HMENU native, const TMenuItem& items, bool ownerDraw, std::vector<TMenuItem*>& commands);
    // Owner drawing of the popup menu's items; false leaves them to the system.
    bool MeasureMenuItem(MEASUREITEMSTRUCT& measure);
    bool DrawMenuItem(const DRAWITEMSTRUCT& draw);
    DWORD Style() const noexcept;
    DWORD ExStyle() const noexcept;

    TForm& form_;
    UniqueHwnd hwnd_;
    int dpi_ = kDesignDpi;
    UniqueBrush background_;
    UniqueIcon bigIcon_, smallIcon_;
    std::shared_ptr<const UniqueFont> font_;
    HWND lastFocus_ = nullptr;
    TPopupMenu* trackedMenu_ = nullptr;  // while the popup menu is open
    std::vector<ChildPeer*> children_;
    // The children in the Z-order their windows have (the form puts them in it).
    std::vector<ChildPeer*> zOrder_;
    int nextId_ = 100;  // clear of IDOK, IDCANCEL and the other dialog ids
};

class ChildPeer : public ControlPeer, public WindowPeer {
public:
    ChildPeer(FormPeer& form, TControl& control) noexcept : form_(form), control_(control) {}
    ~ChildPeer() override;
    ChildPeer(const ChildPeer&) = delete;
    ChildPeer& operator=(const ChildPeer&) = delete;

    // Creates the native window; called once, right after construction.
    virtual void Create() = 0;

    void Update(PeerProp what) override;
    void* NativeHandle() const override { return hwnd_.Get(); }
    std::optional<TPoint> ClientToScreen(TPoint client) const override;

    HWND Hwnd() const noexcept { return hwnd_.Get(); }
    TControl& Control() const noexcept { return control_; }
    int Id() const noexcept { return id_; }

    // Notifications that the form reflects to the control.
    virtual void OnCommand(WORD /*code*/) {}
    virtual std::optional<LRESULT> OnNotify(const NMHDR& /*header*/) { return std::nullopt; }
    // The brush for the control's background, or null for the system's.
    virtual HBRUSH OnCtlColor(UINT /*message*/, HDC /*dc*/) { return nullptr; }
    virtual bool OnDrawItem(const DRAWITEMSTRUCT& /*draw*/) { return false; }
    virtual bool OnMeasureItem(MEASUREITEMSTRUCT& /*measure*/) { return false; }

    // The form's window changed its scale: font, bounds and whatever else the
    // control sizes again.
    virtual void ApplyDpi();

    // The control's own messages (WindowProc brings them).
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) final;
    void Attach(HWND hwnd) noexcept final { hwnd_.Reset(hwnd); }
    // The form's window is being destroyed with its children.
    void Detach() noexcept final;

protected:
    // Creates the window with the common styles added (child, visible, disabled,
    // tab stop) and hooks it up: subclass, font.
    void CreateNative(const wchar_t* className, DWORD style, DWORD exStyle, const String& text);
    virtual bool IsTabStop() const noexcept { return false; }
    // Places the window at CreationBounds.
    void ApplyBounds() noexcept;
    virtual void ApplyFont();
    // The control's bounds at the window's scale.
    RECT ScaledBounds() const noexcept;
    // The bounds its window is made and placed with (the font is known by then).
    virtual RECT CreationBounds() const noexcept { return ScaledBounds(); }
    // Messages to the control's own window; return a result to stop them there.
    virtual std::optional<LRESULT> OnOwnMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/)
    {
        return std::nullopt;
    }
    // The native window is going away (its parent was destroyed).
    virtual void OnWindowGone() noexcept {}
    HFONT Font() const noexcept { return font_ ? font_->Get() : nullptr; }

    FormPeer& form_;
    TControl& control_;

private:
    UniqueHwnd hwnd_;
    std::shared_ptr<const UniqueFont> font_;
    int id_ = 0;
    bool trackingMouse_ = false;
};

// The peer for a control of any kind the forms have (label, bevel, button, check
// box, edit, list box, tree view), created; null for a kind without a native window.
std::unique_ptr<ChildPeer> MakeChildPeer(FormPeer& form, TControl& control);
std::unique_ptr<ChildPeer> MakeTreePeer(FormPeer& form, TTreeView& tree);

// The native window of a hint: a top-level popup with a thin border that never
// takes the focus and lets the mouse through to what lies under it.
class HintPeer final : public ControlPeer, public WindowPeer {
public:
    explicit HintPeer(THintWindow& hint) noexcept : hint_(hint) {}
    ~HintPeer() override;
    HintPeer(const HintPeer&) = delete;
    HintPeer& operator=(const HintPeer&) = delete;

    void Create();

    void Update(PeerProp what) override;
    void* NativeHandle() const override { return hwnd_.Get(); }
    bool HasWindowRgn() const override;
    void SetWindowRgn(void* region, bool redraw) override;
    bool IsTopAndVisible() const override;
    void SetWindowPos(void* insertAfter, int x, int y, int cx, int cy, std::uint32_t flags) override;

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Attach(HWND hwnd) noexcept override { hwnd_.Reset(hwnd); }
    void Detach() noexcept override { (void)hwnd_.Release(); }

private:
    THintWindow& hint_;
    UniqueHwnd hwnd_;
    UniqueBrush background_;
};

}  // namespace NativeForms
