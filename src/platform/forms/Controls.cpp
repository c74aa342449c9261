/*
 * Holds the state of the controls apart from the native ones. A setter stores its value and then
 * notifies the peer, if one is attached, so a control also works without a peer. Events go through
 * the host when there is one, and clicks and mouse moves also steer its hints. What the user types
 * comes back through PeerSetText, which raises the change event without notifying the peer again.
 */
#include "platform/forms/Controls.h"

#include <algorithm>
#include <cstdlib>

namespace {
ControlHost* g_host = nullptr;

// Runs an event handler under the host's exception display.
void RunEvent(const std::function<void()>& handler)
{
    if (g_host) {
        g_host->RunEvent(handler);
    } else {
        handler();
    }
}
}  // namespace

// The host is not owned, and control destructors still call it: it must outlive the controls or be
// set to null first.
void SetControlHost(ControlHost* host) noexcept { g_host = host; }

TControl::TControl(TControl* parent, String name) : parent_(parent), name_(std::move(name)) {}

TControl::~TControl()
{
    // A hint waiting for this control goes with it.
    if (g_host) g_host->HintMouseLeave(*this);
}

void TControl::Changed(PeerProp what)
{
    // The peer learns which property changed but not its value, so setters store before they call
    // this.
    if (peer_) peer_->Update(what);
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Changed(PeerProp::Bounds);
}

void TControl::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    Changed(PeerProp::Enabled);
}

void TControl::SetVisible(bool visible)
{
    visible_ = visible;
    Changed(PeerProp::Visible);
}

void TControl::SetFont(const TFont& font)
{
    font_ = font;
    Changed(PeerProp::Font);
}

void TControl::SetFontColor(TColor color)
{
    font_.Color = color;
    Changed(PeerProp::Font);
}

void TControl::SetColor(TColor color)
{
    // Only a change repaints (a window may set its colour while it paints).
    if (color == color_) return;
    color_ = color;
    Changed(PeerProp::Color);
}

void TControl::SetHint(String hint)
{
    hint_ = std::move(hint);
    Changed(PeerProp::Hint);
}

void TControl::SetShowHint(bool show)
{
    showHint_ = show;
    Changed(PeerProp::Hint);
}

void TControl::SetTabOrder(int order)
{
    tabOrder_ = order;
    Changed(PeerProp::TabOrder);
}

void TControl::Click()
{
    if (g_host) g_host->CancelHint();
    if (OnClick) RunEvent([this] { OnClick(this); });
}

void TControl::MouseMove(TShiftState shift, int x, int y)
{
    // The handler first: what it sets up for the hint is in place when the hint opens.
    if (OnMouseMove) RunEvent([&] { OnMouseMove(this, shift, x, y); });
    if (g_host) g_host->HintMouseMove(*this, ClientToScreen(TPoint{x, y}));
}

void TControl::MouseLeave()
{
    if (g_host) g_host->HintMouseLeave(*this);
    if (OnMouseLeave) RunEvent([this] { OnMouseLeave(this); });
}

TPoint TControl::ClientToScreen(TPoint client) const
{
    if (peer_) {
        if (std::optional<TPoint> screen = peer_->ClientToScreen(client)) return *screen;
    }
    // Without an answer from a peer, the offsets up the parent chain are added: X 5 in a control
    // at left 10, whose parent is at left 100, gives 115.
    TPoint screen{client.X + left_, client.Y + top_};
    for (const TControl* p = parent_; p; p = p->parent_) {
        screen.X += p->left_;
        screen.Y += p->top_;
    }
    return screen;
}

void TControl::KeyDown(std::uint16_t& key, TShiftState shift)
{
    TControl* top = this;
    while (top->Parent()) top = top->Parent();
    // The topmost control sees the key first if it previews keys. Its handler can set the key to
    // 0, and then this control's own handler does not run. A control without a parent skips this
    // step, so its handler runs once.
    if (top != this && top->PreviewsKeys()) top->RunKeyDown(key, shift);
    if (key != 0) RunKeyDown(key, shift);
}

void TControl::RunKeyDown(std::uint16_t& key, TShiftState shift)
{
    if (OnKeyDown) RunEvent([&] { OnKeyDown(this, key, shift); });
}

void TControl::KeyUp(std::uint16_t key, TShiftState shift)
{
    if (OnKeyUp) RunEvent([&] { OnKeyUp(this, key, shift); });
}

void TControl::AttachPeer(std::unique_ptr<ControlPeer> peer)
{
    // A peer attached earlier is destroyed here. Properties set before are not sent to the new one
    // by this call.
    peer_ = std::move(peer);
}

void TControl::DetachPeer() noexcept
{
    peer_.reset();
}

void TCaptionControl::SetCaption(String caption)
{
    caption_ = std::move(caption);
    Changed(PeerProp::Caption);
}

void TCheckBox::SetChecked(bool checked)
{
    checked_ = checked;
    Changed(PeerProp::Checked);
}

void TCheckBox::Click()
{
    // Toggled before the event, so an OnClick handler reads the new state. SetChecked alone raises
    // no click.
    SetChecked(!checked_);
    TControl::Click();
}

void TButton::SetDefault(bool on)
{
    default_ = on;
    Changed(PeerProp::Default);
}

void TButton::SetCancel(bool on)
{
    cancel_ = on;
    Changed(PeerProp::Default);
}

void TButton::Click()
{
    // The result reaches the topmost control before OnClick runs; a button with mrNone passes
    // nothing on.
    if (modalResult_ != mrNone) {
        TControl* top = this;
        while (top->Parent()) top = top->Parent();
        top->TakeModalResult(modalResult_);
    }
    TCaptionControl::Click();
}

void TEdit::SetText(String text)
{
    // Compared before the move below empties the argument. The peer is updated and the selection
    // reset even for equal text, but OnChange runs only for a real change.
    const bool changed = text != text_;
    text_ = std::move(text);
    selStart_ = 0;
    selLength_ = 0;
    Changed(PeerProp::Text);
    if (changed) Change();
}

void TEdit::PeerSetText(String text)
{
    // Text the control already holds, such as an echo of SetText, raises no second OnChange.
    if (text == text_) return;
    text_ = std::move(text);
    Change();
}

void TEdit::Change()
{
    if (OnChange) RunEvent([this] { OnChange(this); });
}

void TListBox::SetItems(std::vector<String> items)
{
    items_ = std::move(items);
    // The old index could mean another item in the new list, or none.
    itemIndex_ = -1;
    Changed(PeerProp::Items);
}

void TListBox::SetItemIndex(int index)
{
    // An index outside the list selects nothing: with three items, 2 is kept and 3 becomes -1.
    itemIndex_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1;
    Changed(PeerProp::ItemIndex);
}

void TListBox::DblClick()
{
    if (OnDblClick) RunEvent([this] { OnDblClick(this); });
}

void TEdit::SetReadOnly(bool readOnly)
{
    if (readOnly_ == readOnly) return;
    readOnly_ = readOnly;
    Changed(PeerProp::ReadOnly);
}

namespace {
std::pair<int, int> ClampSelection(std::pair<int, int> selection, const String& text) noexcept
{
    const int size = static_cast<int>(text.size());
    // Start is clamped first, then the length to what remains: {3, 10} in a text of five units
    // becomes {3, 2}.
    const int start = std::clamp(selection.first, 0, size);
    return {start, std::clamp(selection.second, 0, size - start)};
}
}  // namespace

std::pair<int, int> TEdit::ModelSelection() const noexcept
{
    return ClampSelection({selStart_, selLength_}, text_);
}

std::pair<int, int> TEdit::Selection() const
{
    if (Peer()) {
        // The peer's selection wins over the stored one, which does not follow the user's caret.
        // Both are clamped, as the text may have become shorter.
        if (std::optional<std::pair<int, int>> shown = Peer()->Selection()) return ClampSelection(*shown, text_);
    }
    return ModelSelection();
}

int TEdit::SelStart() const
{
    return Selection().first;
}

int TEdit::SelLength() const
{
    return Selection().second;
}

void TEdit::SetSelStart(int start)
{
    // As the caret moves there, nothing stays selected.
    selStart_ = start;
    selLength_ = 0;
    Changed(PeerProp::Selection);
}

void TEdit::SetSelLength(int length)
{
    // The start is taken from the current selection, since the stored one may be older than the
    // user's last caret move.
    const std::pair<int, int> now = Selection();
    selStart_ = now.first;
    selLength_ = length;
    Changed(PeerProp::Selection);
}

void TEdit::SelectAll()
{
    selStart_ = 0;
    selLength_ = static_cast<int>(text_.size());
    Changed(PeerProp::Selection);
}

const TImageList::Strip* TImageList::StripFor(int dpi) const noexcept
{
    const int wanted = ScaleForDpi(width_, dpi);
    const Strip* best = nullptr;
    for (const Strip& strip : strips_) {
        if (!best) {
            best = &strip;
            continue;
        }
        const int distance = std::abs(strip.size - wanted);
        const int bestDistance = std::abs(best->size - wanted);
        // The nearest size wins, and a tie goes to the larger strip: for a wanted 24, strips of 16
        // and 32 are both 8 away and 32 is taken. With no strips the result is null.
        if (distance < bestDistance || (distance == bestDistance && strip.size > best->size)) best = &strip;
    }
    return best;
}
