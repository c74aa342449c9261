#pragma once
// The controls of the form library stand-in. Each control is a plain object that
// holds its state; headless, that state is all there is. When a native peer is
// attached (on Windows), every change of state is mirrored into the real window, and
// user input comes back through the Peer* entry points and the event methods
// (Click, MouseMove, ...), the same ones tests call headless.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/String.h"
#include "platform/forms/Graphics.h"

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

enum class TShiftFlag : std::uint8_t { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32 };
class TShiftState {
public:
    constexpr TShiftState() = default;
    constexpr TShiftState(std::initializer_list<TShiftFlag> flags)
    {
        for (TShiftFlag f : flags) bits_ |= static_cast<std::uint8_t>(f);
    }
    constexpr bool Contains(TShiftFlag f) const { return (bits_ & static_cast<std::uint8_t>(f)) != 0; }
    constexpr void Include(TShiftFlag f) { bits_ |= static_cast<std::uint8_t>(f); }

private:
    std::uint8_t bits_ = 0;
};

using TNotifyEvent = std::function<void(TObject* sender)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;
using TKeyEvent = std::function<void(TObject* sender, std::uint16_t& key, TShiftState shift)>;
using TCloseQueryEvent = std::function<void(TObject* sender, bool& canClose)>;

// What changed on a control, for its native peer. Selection: an edit's selected
// text; Default: whether a button is its form's default or cancel button;
// ActiveControl: the control a form gives the focus to.
enum class PeerProp {
    Bounds, Caption, Text, Checked, Enabled, Visible, Font, Color, Hint, TabOrder, Selection, Default,
    ActiveControl, ReadOnly, Items, ItemIndex
};

// What a modal form answers when it closes (Win32's dialog ids): set by a button
// with a modal result, or by the form's handlers; mrCancel when it was closed by
// its close button or Esc.
using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;

class TControl;
class TTreeNode;

// What the controls need of the application they run in: the display of an exception
// an event handler throws, and the hint machinery. TApplication is the one host; the
// controls reach it through this, so that they know nothing of forms.
class ControlHost {
public:
    virtual ~ControlHost() = default;
    // Runs an event handler; an exception it throws is shown and swallowed.
    virtual void RunEvent(const std::function<void()>& handler) noexcept = 0;
    // The pointer moved over `control` (at `screen`), or left it.
    virtual void HintMouseMove(TControl& control, TPoint screen) = 0;
    virtual void HintMouseLeave(TControl& control) = 0;
    // A click or a key press closes the hint.
    virtual void CancelHint() = 0;
};
// Sets the host of every control; without one (before the application sets itself)
// a control runs its handlers as they are and shows no hints.
void SetControlHost(ControlHost* host) noexcept;

// The native mirror of one control. The defaults do nothing, so a peer implements
// only what its kind of control has.
class ControlPeer {
public:
    virtual ~ControlPeer() = default;
    virtual void Update(PeerProp what) = 0;
    virtual void* NativeHandle() const = 0;
    // Tree views only.
    virtual void TreeCleared() {}
    virtual void TreeNodeAdded(TTreeNode& /*node*/) {}
    virtual void TreeNodeChanged(TTreeNode& /*node*/) {}
    virtual void TreeUpdateBegun() {}
    virtual void TreeUpdateEnded() {}
    virtual void TreeSelect(TTreeNode* /*node*/) {}
    // Where a point of the control's client area is on the screen; nothing when the
    // peer leaves it to the model.
    virtual std::optional<TPoint> ClientToScreen(TPoint /*client*/) const { return std::nullopt; }
    // Forms only: the whole window's rectangle (frame included) on the screen.
    virtual std::optional<TRect> WindowRect() const { return std::nullopt; }
    // Edits only: the selected text as it is in the window (start, length).
    virtual std::optional<std::pair<int, int>> Selection() const { return std::nullopt; }
    // Hint windows only: the window's shape and its place in the Z order, as the
    // system's SetWindowRgn and SetWindowPos change them.
    virtual bool HasWindowRgn() const { return false; }
    virtual void SetWindowRgn(void* /*region*/, bool /*redraw*/) {}
    virtual bool IsTopAndVisible() const { return true; }
    virtual void SetWindowPos(void* /*insertAfter*/, int /*x*/, int /*y*/, int /*cx*/, int /*cy*/,
                              std::uint32_t /*flags*/) {}
};

class TControl : public TObject {
public:
    TControl(TControl* parent, String name);
    ~TControl() override;

    const String& Name() const noexcept { return name_; }
    TControl* Parent() const noexcept { return parent_; }

    int Left() const noexcept { return left_; }
    int Top() const noexcept { return top_; }
    int Width() const noexcept { return width_; }
    int Height() const noexcept { return height_; }
    void SetBounds(int left, int top, int width, int height);
    // The peer's news that the window moved (by the user or the system).
    void PeerSetPosition(int left, int top) noexcept
    {
        left_ = left;
        top_ = top;
    }
    // The dots per inch the control is shown at: its form's. Bounds and fonts are
    // given at 96 DPI; the platform shows them multiplied by CurrentPPI() / 96.
    virtual int CurrentPPI() const noexcept { return parent_ ? parent_->CurrentPPI() : kDesignDpi; }
    int ScaleValue(int value) const noexcept { return ScaleForDpi(value, CurrentPPI()); }

    bool Enabled() const noexcept { return enabled_; }
    void SetEnabled(bool enabled);
    bool Visible() const noexcept { return visible_; }
    void SetVisible(bool visible);

    const TFont& Font() const noexcept { return font_; }
    void SetFont(const TFont& font);
    void SetFontColor(TColor color);
    TColor Color() const noexcept { return color_; }
    void SetColor(TColor color);

    const String& Hint() const noexcept { return hint_; }
    void SetHint(String hint);
    bool ShowHint() const noexcept { return showHint_; }
    void SetShowHint(bool show);

    int TabOrder() const noexcept { return tabOrder_; }
    void SetTabOrder(int order);

    // Events, wired by the layout.
    TNotifyEvent OnClick;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnMouseLeave;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;

    // Entry points for user input (native messages, or tests headless). Each runs the
    // handler under the application's exception display.
    virtual void Click();
    void MouseMove(TShiftState shift, int x, int y);
    void MouseLeave();
    // A key pressed while the control has the focus. Its form sees it first when the
    // form previews keys (KeyPreview); a handler that sets `key` to 0 keeps it from
    // the control's own handler and from the native control.
    void KeyDown(std::uint16_t& key, TShiftState shift);
    void KeyUp(std::uint16_t key, TShiftState shift);

    // A point of the control's client area on the screen.
    TPoint ClientToScreen(TPoint client) const;

    // What only a form (a control without a parent) does; other controls do neither.
    // Whether it sees the keys pressed in its controls first (TForm::KeyPreview).
    virtual bool PreviewsKeys() const noexcept { return false; }
    // Takes the modal result of a button of its that was clicked (TForm::SetModalResult).
    virtual void TakeModalResult(TModalResult /*result*/) noexcept {}

    ControlPeer* Peer() const noexcept { return peer_.get(); }
    void AttachPeer(std::unique_ptr<ControlPeer> peer);
    void DetachPeer() noexcept;

protected:
    void Changed(PeerProp what);

private:
    void RunKeyDown(std::uint16_t& key, TShiftState shift);

    TControl* parent_;
    String name_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool enabled_ = true;
    bool visible_ = true;
    TFont font_;
    TColor color_ = clBtnFace;
    String hint_;
    bool showHint_ = false;
    int tabOrder_ = -1;
    std::unique_ptr<ControlPeer> peer_;
};

// A control with a caption (label, button, check box).
class TCaptionControl : public TControl {
public:
    using TControl::TControl;
    const String& Caption() const noexcept { return caption_; }
    void SetCaption(String caption);

private:
    String caption_;
};

class TLabel : public TCaptionControl {
public:
    using TCaptionControl::TCaptionControl;
    // A label that wraps its caption into lines within its bounds; otherwise it
    // shows the caption on one line and grows to hold it. Set before the window is
    // made.
    bool WordWrap() const noexcept { return wordWrap_; }
    void SetWordWrap(bool wrap) noexcept { wordWrap_ = wrap; }

private:
    bool wordWrap_ = false;
};

class TButton : public TCaptionControl {
public:
    using TCaptionControl::TCaptionControl;
    // The default button takes Enter, the cancel button Esc, in their form (see
    // TForm::DialogKey). The default one shows a bolder frame.
    bool Default() const noexcept { return default_; }
    void SetDefault(bool on);
    bool Cancel() const noexcept { return cancel_; }
    void SetCancel(bool on);
    // Not mrNone: a click sets the form's ModalResult to this, before OnClick
    // (which may set it back to mrNone to keep a modal form open).
    TModalResult ModalResult() const noexcept { return modalResult_; }
    void SetModalResult(TModalResult result) noexcept { modalResult_ = result; }
    void Click() override;

private:
    bool default_ = false;
    bool cancel_ = false;
    TModalResult modalResult_ = mrNone;
};

class TCheckBox : public TCaptionControl {
public:
    using TCaptionControl::TCaptionControl;
    bool Checked() const noexcept { return checked_; }
    void SetChecked(bool checked);
    // A click toggles the check mark, then runs OnClick.
    void Click() override;
    // The user toggled the native box: record it without pushing it back.
    void PeerSetChecked(bool checked) noexcept { checked_ = checked; }

private:
    bool checked_ = false;
};

class TEdit : public TControl {
public:
    using TControl::TControl;
    const String& Text() const noexcept { return text_; }
    // A new text leaves the caret at its start, nothing selected.
    void SetText(String text);
    // The user edited the native box (typed, pasted, cut, undone).
    void PeerSetText(String text);
    // Runs after every change of the text, by the program or by the user; a text
    // set to what it is already is no change.
    TNotifyEvent OnChange;
    // A read-only edit stays enabled: its text can be selected and copied, not typed over.
    bool ReadOnly() const noexcept { return readOnly_; }
    void SetReadOnly(bool readOnly);

    // The selected text: where it starts and how long it is (UTF-16 code units);
    // nothing selected is a length of 0 at the caret. The window's own when the
    // edit has one (the user moves it), clamped to the text.
    int SelStart() const;
    int SelLength() const;
    void SetSelStart(int start);
    void SetSelLength(int length);
    void SelectAll();
    // The selection as set last through the model (start, length), clamped to the
    // text: what the peer puts into the window.
    std::pair<int, int> ModelSelection() const noexcept;

private:
    std::pair<int, int> Selection() const;
    void Change();

    String text_;
    int selStart_ = 0, selLength_ = 0;
    bool readOnly_ = false;
};

// A list of lines of text, one of which may be selected.
class TListBox : public TControl {
public:
    using TControl::TControl;
    const std::vector<String>& Items() const noexcept { return items_; }
    // Replaces every line at once; nothing is selected after.
    void SetItems(std::vector<String> items);
    // The selected line's index; -1: none.
    int ItemIndex() const noexcept { return itemIndex_; }
    void SetItemIndex(int index);
    // The user selected a line in the native list.
    void PeerSetItemIndex(int index) noexcept { itemIndex_ = index; }

    // A double click on a line (after the click has selected it).
    TNotifyEvent OnDblClick;
    void DblClick();

private:
    std::vector<String> items_;
    int itemIndex_ = -1;
};

class TBevel : public TControl {
public:
    using TControl::TControl;
};

// A list of equally sized images (16 x 16 for the tree). The pixels live with the
// layout (resources on Windows), drawn for several sizes; the list records how many
// images there are and where the pixels are.
class TImageList : public TObject {
public:
    // One strip of the images side by side, drawn `size` pixels square.
    struct Strip {
        int size;
        int resource;
    };

    TImageList(int width, int height, int count) : width_(width), height_(height), count_(count) {}
    int Width() const noexcept { return width_; }
    int Height() const noexcept { return height_; }
    int Count() const noexcept { return count_; }
    // The strips, and the colour that stands for transparent in them (none: the
    // list has no pixels of its own).
    const std::vector<Strip>& Strips() const noexcept { return strips_; }
    TColor TransparentColor() const noexcept { return transparentColor_; }
    void AddStrip(int size, int resource) { strips_.push_back({size, resource}); }
    void SetTransparentColor(TColor color) noexcept { transparentColor_ = color; }
    // The strip to show at `dpi`: the one whose size is nearest to the list's
    // width scaled for that DPI (the larger of two as near); null without strips.
    const Strip* StripFor(int dpi) const noexcept;

private:
    int width_, height_, count_;
    std::vector<Strip> strips_;
    TColor transparentColor_ = RGBColor(255, 0, 255);
};
