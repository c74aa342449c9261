/*
 * Sizes, places and paints a hint, with or without a native window behind it. CalcHintRect
 * measures on a surface kept for that purpose, ActivateHint takes the resulting rectangle once it
 * is placed, and PaintOn lends the canvas a surface for one Paint. Without a peer, the visible
 * flag alone stands for the window's state.
 */
#include "platform/forms/HintWindow.h"

#include "platform/forms/Forms.h"
#include "platform/forms/RecordingSurface.h"

THintWindowClass HintWindowClass = HintClassOf<THintWindow>();

namespace {
// Space between the edge of a standard hint and its text.
constexpr int kHintMargin = 4;
}  // namespace

THintWindow::THintWindow() : TCaptionControl(nullptr, u"HintWindow"), measure_(std::make_unique<RecordingSurface>())
{
    SetVisible(false);
    SetColor(clInfoBk);
    TFont font;  // the platform's hint font; its peer puts the system's in
    font.Color = clInfoText;
    SetFont(font);
    canvas_.Font = font;
}

THintWindow::~THintWindow()
{
    DetachPeer();
}

TRect THintWindow::CalcHintRect(int maxWidth, const String& hint, void* /*data*/)
{
    // The surface in force is put back after measuring, so a call from within a paint does not cut
    // that paint off from its target.
    DrawSurface* painting = canvas_.Surface();
    canvas_.SetSurface(measure_.get());
    const TSize text = canvas_.TextExtent(hint);
    canvas_.SetSurface(painting);
    const int margin = canvas_.ScaleValue(kHintMargin);
    // The margins count towards maxWidth: with a margin of 4 and maxWidth 200, text 300 wide is
    // cut to 192 and the rectangle is 200 wide; text 50 wide gives 58.
    const int width = text.cx < maxWidth - 2 * margin ? text.cx : maxWidth - 2 * margin;
    return TRect{0, 0, width + 2 * margin, text.cy + 2 * margin};
}

void THintWindow::Paint()
{
    TRect client{0, 0, Width(), Height()};
    canvas_.Brush.Color = Color();
    canvas_.Brush.Style = TBrushStyle::bsSolid;
    canvas_.FillRect(client);
    canvas_.Font.Color = clInfoText;
    canvas_.SetBkMode(TBkMode::Transparent);
    const int margin = canvas_.ScaleValue(kHintMargin);
    const TRect text{margin, margin, client.Right - margin, client.Bottom - margin};
    canvas_.DrawTextIn(Caption(), text, TextFormat::WordBreak | TextFormat::NoPrefix);
}

void THintWindow::ActivateHint(const TRect& rect, const String& hint)
{
    SetCaption(hint);
    SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
    // ReleaseHandle only hides the window, so a peer made here serves later hints too.
    if (!Peer()) {
        if (FormsBackend* backend = CurrentFormsBackend()) backend->CreateHintPeer(*this);
    }
    SetVisible(true);
}

void THintWindow::ReleaseHandle()
{
    SetVisible(false);
}

void THintWindow::SetMeasureSurface(std::unique_ptr<DrawSurface> surface)
{
    // A null surface is ignored, which keeps measure_ set for CalcHintRect.
    if (surface) measure_ = std::move(surface);
}

void THintWindow::PaintOn(DrawSurface& surface)
{
    canvas_.SetSurface(&surface);
    Paint();
    canvas_.SetSurface(nullptr);
}

bool THintWindow::HasWindowRgn() const
{
    return Peer() ? Peer()->HasWindowRgn() : false;
}

void THintWindow::SetWindowRgn(void* region, bool redraw)
{
    if (Peer()) Peer()->SetWindowRgn(region, redraw);
}

bool THintWindow::IsTopAndVisible() const
{
    return Peer() ? Peer()->IsTopAndVisible() : Visible();
}

void THintWindow::SetWindowPos(void* insertAfter, int x, int y, int cx, int cy, std::uint32_t flags)
{
    // Headless, position, size and order are dropped; only the show flag has an effect.
    if (Peer()) {
        Peer()->SetWindowPos(insertAfter, x, y, cx, cy, flags);
    } else if (flags & Win::SwpShowWindow) {
        SetVisible(true);
    }
}
