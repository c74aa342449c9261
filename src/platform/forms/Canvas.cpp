/*
 * Keeps font, brush and pen as plain state and hands them to the surface with each drawing call.
 * Fills, frames and TextAt first realize the brush, which settles the background mode, while
 * DrawTextIn takes the mode as it stands. Without a surface the state still changes, but nothing
 * is drawn.
 */
#include "platform/forms/Canvas.h"

TCanvas::TCanvas(DrawSurface* surface, TFont font, int pixelsPerInch)
    : Font(font.ForDpi(pixelsPerInch)), surface_(surface), pixelsPerInch_(pixelsPerInch)
{
}

void TCanvas::SetPixelsPerInch(int pixelsPerInch)
{
    pixelsPerInch_ = pixelsPerInch;
    Font = Font.ForDpi(pixelsPerInch);
}

void TCanvas::RealizeBrush() noexcept
{
    // An unchanged brush leaves bkMode_ alone, so a mode given to SetBkMode lasts until a
    // different brush is realized. brushRealized_ lets the first call through even for a default
    // brush.
    if (brushRealized_ && realizedBrush_ == Brush) return;
    realizedBrush_ = Brush;
    brushRealized_ = true;
    bkMode_ = Brush.Style == TBrushStyle::bsClear ? TBkMode::Transparent : TBkMode::Opaque;
}

TextInk TCanvas::Ink() const
{
    return TextInk{Font, bkMode_, Brush.Color};
}

void TCanvas::FillRect(const TRect& rect)
{
    RealizeBrush();
    if (surface_ && Brush.Style != TBrushStyle::bsClear) surface_->FillRect(rect, Brush.Color);
}

void TCanvas::FrameRect(const TRect& rect)
{
    RealizeBrush();
    if (surface_ && Brush.Style != TBrushStyle::bsClear) surface_->FrameRect(rect, Brush.Color);
}

void TCanvas::MoveTo(int x, int y) noexcept
{
    penPos_ = TPoint{x, y};
}

void TCanvas::LineTo(int x, int y)
{
    const TPoint to{x, y};
    if (surface_) surface_->Line(penPos_, to, Pen);
    penPos_ = to;
}

void TCanvas::TextAt(int x, int y, StringView text)
{
    RealizeBrush();
    if (surface_) surface_->TextAt(TPoint{x, y}, text, Ink());
}

TSize TCanvas::TextExtent(StringView text)
{
    return surface_ ? surface_->TextExtent(text, Font) : TSize{};
}

void TCanvas::DrawTextIn(StringView text, const TRect& rect, std::uint32_t format)
{
    if (surface_) surface_->DrawTextIn(rect, text, format, Ink());
}
