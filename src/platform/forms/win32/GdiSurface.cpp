/*
 * Carries out drawing calls as GDI calls on a device context that the caller provides. Fills,
 * frames and lines make a brush or pen for the one call, while text goes through ApplyInk, whose
 * font and colours stay selected until the next text call or until the saved context is restored.
 * The menu and hint fonts are built from the system's metrics for the given DPI.
 */
#include "platform/forms/win32/GdiSurface.h"

#include <cstdlib>

#include "platform/forms/win32/Win32Peers.h"
#include "platform/win32/WideText.h"

namespace NativeForms {

namespace {

RECT ToRect(const TRect& r) noexcept
{
    return RECT{r.Left, r.Top, r.Right, r.Bottom};
}

TFont FromLogFont(const LOGFONTW& log, int dpi)
{
    TFont font;
    font.Name = FromWide(log.lfFaceName);
    // LOGFONT gives a character height as a negative number, so -12 becomes 12 here.
    font.Height = std::abs(log.lfHeight);
    font.PixelsPerInch = dpi;
    // Weights below FW_BOLD (700) come out as regular, a semibold 600 among them.
    if (log.lfWeight >= FW_BOLD) font.Style = {TFontStyle::fsBold};
    font.Color = clWindowText;
    return font;
}

NONCLIENTMETRICSW Metrics(int dpi) noexcept
{
    NONCLIENTMETRICSW metrics{};
    // The system reads cbSize to learn which layout it is to fill, so it is set before the call.
    metrics.cbSize = sizeof(metrics);
    ::SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, static_cast<UINT>(dpi));
    return metrics;
}

}  // namespace

TFont SystemMenuFont(int dpi)
{
    return FromLogFont(Metrics(dpi).lfMenuFont, dpi);
}

TFont SystemHintFont(int dpi)
{
    TFont font = FromLogFont(Metrics(dpi).lfStatusFont, dpi);
    font.Color = clInfoText;
    return font;
}

GdiSurface::GdiSurface(HDC dc) noexcept : dc_(dc), saved_(dc) {}

void GdiSurface::ApplyInk(const TextInk& ink)
{
    font_ = SharedFont(ink.font);
    ::SelectObject(dc_, font_->Get());
    ::SetTextColor(dc_, ColorRef(ink.font.Color));
    ::SetBkColor(dc_, ColorRef(ink.background));
    ::SetBkMode(dc_, ink.mode == TBkMode::Transparent ? TRANSPARENT : OPAQUE);
}

void GdiSurface::FillRect(const TRect& rect, TColor color)
{
    UniqueBrush brush(::CreateSolidBrush(ColorRef(color)));
    // GDI leaves out the right and bottom edges: (0,0)-(210,35) fills 210 by 35 pixels.
    const RECT r = ToRect(rect);
    ::FillRect(dc_, &r, brush.Get());
}

void GdiSurface::FrameRect(const TRect& rect, TColor color)
{
    UniqueBrush brush(::CreateSolidBrush(ColorRef(color)));
    const RECT r = ToRect(rect);
    ::FrameRect(dc_, &r, brush.Get());
}

void GdiSurface::Line(TPoint from, TPoint to, const TPen& pen)
{
    UniquePen gdiPen(::CreatePen(PS_SOLID, pen.Width, ColorRef(pen.Color)));
    // Declared after the pen, so the old pen is back in the context before this one is deleted.
    // LineTo leaves out the end point.
    SelectObjectGuard select(dc_, gdiPen.Get());
    ::MoveToEx(dc_, from.X, from.Y, nullptr);
    ::LineTo(dc_, to.X, to.Y);
}

void GdiSurface::TextAt(TPoint origin, StringView text, const TextInk& ink)
{
    ApplyInk(ink);
    const std::wstring wide = ToWide(text);
    ::SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    ::ExtTextOutW(dc_, origin.X, origin.Y, 0, nullptr, wide.c_str(), static_cast<UINT>(wide.size()), nullptr);
}

void GdiSurface::DrawTextIn(const TRect& rect, StringView text, std::uint32_t format, const TextInk& ink)
{
    ApplyInk(ink);
    std::wstring wide = ToWide(text);
    RECT r = ToRect(rect);
    ::DrawTextW(dc_, wide.data(), static_cast<int>(wide.size()), &r, format);
}

TSize GdiSurface::TextExtent(StringView text, const TFont& font)
{
    std::shared_ptr<const UniqueFont> gdiFont = SharedFont(font);
    // Measuring puts the earlier font back, so it does not disturb what ApplyInk selected.
    SelectObjectGuard select(dc_, gdiFont->Get());
    const std::wstring wide = ToWide(text);
    SIZE size{};
    ::GetTextExtentPoint32W(dc_, wide.c_str(), static_cast<int>(wide.size()), &size);
    return TSize{size.cx, size.cy};
}

}  // namespace NativeForms
