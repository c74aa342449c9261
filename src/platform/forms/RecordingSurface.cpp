/*
 * Records each drawing call as a line of text and keeps a pixel buffer beside it. Fills, frames
 * and lines reach both; text reaches only the record. The Describe functions give the calls their
 * fixed wording, and Plot does the clipping, so the record holds the coordinates as they were
 * passed, even those outside the buffer.
 */
#include "platform/forms/RecordingSurface.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

namespace {

// Pieces appended in order (a chain of + on temporaries upsets GCC 12's -Wrestrict).
std::string Join(std::initializer_list<std::string_view> parts)
{
    std::string text;
    for (std::string_view part : parts) text.append(part);
    return text;
}

std::string Num(int value)
{
    return std::to_string(value);
}

std::string Point(TPoint p)
{
    return Join({"(", Num(p.X), ",", Num(p.Y), ")"});
}

}  // namespace

// Negative sizes become 0 before the buffer is sized, since a negative int cast to size_t would
// ask for a huge one.
RecordingSurface::RecordingSurface(int width, int height, TColor paper)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), paper_(paper),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), paper)
{
}

std::string DescribeColor(TColor color)
{
    // Only the table index is written, not a resolved colour: clBtnFace gives "system(15)".
    if (IsSystemColor(color)) return Join({"system(", Num(color & 0xFF), ")"});
    return Join({"rgb(", Num(RedOf(color)), ",", Num(GreenOf(color)), ",", Num(BlueOf(color)), ")"});
}

std::string DescribeRect(const TRect& rect)
{
    return Join({Point(TPoint{rect.Left, rect.Top}), "-", Point(TPoint{rect.Right, rect.Bottom})});
}

std::string DescribeInk(const TextInk& ink)
{
    std::string styles;
    if (ink.font.Style.Contains(TFontStyle::fsBold)) styles += " bold";
    if (ink.font.Style.Contains(TFontStyle::fsItalic)) styles += " italic";
    if (ink.font.Style.Contains(TFontStyle::fsUnderline)) styles += " underline";
    if (ink.font.Style.Contains(TFontStyle::fsStrikeOut)) styles += " strikeout";
    if (styles.empty()) styles = " regular";
    // The height is written in points: a default TFont, 12 pixels at 96 per inch, in transparent
    // mode gives: font "Segoe UI" 9pt regular system(8) transparent.
    const std::string text = Join({"font \"", StringToUtf8(ink.font.Name), "\" ", Num(ink.font.Size()), "pt", styles,
                                   " ", DescribeColor(ink.font.Color)});
    if (ink.mode == TBkMode::Transparent) return Join({text, " transparent"});
    return Join({text, " on ", DescribeColor(ink.background)});
}

TColor RecordingSurface::Pixel(int x, int y) const noexcept
{
    // Outside the buffer the paper colour is returned, as if the blank sheet went on.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return paper_;
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void RecordingSurface::Plot(int x, int y, TColor color) noexcept
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = color;
}

void RecordingSurface::FillRect(const TRect& rect, TColor color)
{
    calls_.push_back(Join({"FillRect ", DescribeRect(rect), " ", DescribeColor(color)}));
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        for (int x = rect.Left; x < rect.Right; ++x) Plot(x, y, color);
    }
}

void RecordingSurface::FrameRect(const TRect& rect, TColor color)
{
    calls_.push_back(Join({"FrameRect ", DescribeRect(rect), " ", DescribeColor(color)}));
    // An empty rectangle is recorded but draws nothing; without this return, the loop over the
    // other axis could still plot pixels.
    if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) return;
    for (int x = rect.Left; x < rect.Right; ++x) {
        Plot(x, rect.Top, color);
        // Right and Bottom lie just outside the rectangle, so the last row and column are one
        // less.
        Plot(x, rect.Bottom - 1, color);
    }
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        Plot(rect.Left, y, color);
        Plot(rect.Right - 1, y, color);
    }
}

void RecordingSurface::Line(TPoint from, TPoint to, const TPen& pen)
{
    calls_.push_back(
        Join({"Line ", Point(from), "-", Point(to), " ", DescribeColor(pen.Color), " width ", Num(pen.Width)}));
    // Bresenham, one pixel wide, the end point left out.
    const int dx = std::abs(to.X - from.X), sx = from.X < to.X ? 1 : -1;
    const int dy = -std::abs(to.Y - from.Y), sy = from.Y < to.Y ? 1 : -1;
    // The error term decides which axis steps, and both tests use the same doubled value. From
    // (0,0) to (3,1), dx is 3, dy is -1 and the error starts at 2: the loop plots (0,0), (1,0) and
    // (2,1), then stops on reaching (3,1). Equal end points plot nothing. The pen's width is only
    // recorded.
    int error = dx + dy;
    int x = from.X, y = from.Y;
    while (x != to.X || y != to.Y) {
        Plot(x, y, pen.Color);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void RecordingSurface::TextAt(TPoint origin, StringView text, const TextInk& ink)
{
    calls_.push_back(Join({"TextAt ", Point(origin), " \"", StringToUtf8(text), "\" ", DescribeInk(ink)}));
}

void RecordingSurface::DrawTextIn(const TRect& rect, StringView text, std::uint32_t format, const TextInk& ink)
{
    calls_.push_back(Join({"DrawText ", DescribeRect(rect), " \"", StringToUtf8(text), "\" format ",
                           std::to_string(format), " ", DescribeInk(ink)}));
}

TSize RecordingSurface::TextExtent(StringView text, const TFont& font)
{
    // Each UTF-16 unit counts as half the font height: 5 units at height 12 give 30 by 12.
    // Multiplying before halving keeps odd heights from losing half a pixel per unit. The text is
    // taken as a single line.
    return TSize{static_cast<int>(text.size()) * font.Height / 2, font.Height};
}
