#include "platform/forms/Controls.h"

#include "platform/forms/Forms.h"

TControl::TControl(TControl* parent, String name) : parent_(parent), name_(std::move(name)) {}

void TControl::Changed(PeerProp what)
{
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
    if (OnClick) Application->HandleEvent([this] { OnClick(this); });
}

void TControl::MouseMove(TShiftState shift, int x, int y)
{
    if (OnMouseMove) Application->HandleEvent([&] { OnMouseMove(this, shift, x, y); });
}

void TControl::MouseLeave()
{
    if (OnMouseLeave) Application->HandleEvent([this] { OnMouseLeave(this); });
}

void TControl::KeyUp(std::uint16_t key, TShiftState shift)
{
    if (OnKeyUp) Application->HandleEvent([&] { OnKeyUp(this, key, shift); });
}

void TControl::AttachPeer(std::unique_ptr<ControlPeer> peer)
{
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
    SetChecked(!checked_);
    TControl::Click();
}

void TEdit::SetText(String text)
{
    text_ = std::move(text);
    Changed(PeerProp::Text);
}
