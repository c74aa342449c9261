#pragma once
// A drawing surface that keeps what is drawn on it: every call as a line of text
// ("FillRect (0,0)-(210,35) rgb(233,236,243)"), and the pixels of fills, frames and
// lines in a grid of its size. Text is recorded, not rasterised. For tests, and for
// measuring where there is no screen.
#include <string>
#include <vector>

#include "platform/forms/Canvas.h"

class RecordingSurface final : public DrawSurface {
public:
    // A surface of width x height pixels, every one `paper` at first.
    explicit RecordingSurface(int width = 0, int height = 0, TColor paper = clWhite);

    void FillRect(const TRect& rect, TColor color) override;
    void FrameRect(const TRect& rect, TColor color) override;
    void Line(TPoint from, TPoint to, const TPen& pen) override;
    void TextAt(TPoint origin, StringView text, const TextInk& ink) override;
    void DrawTextIn(const TRect& rect, StringView text, std::uint32_t format, const TextInk& ink) override;
    // A fixed-pitch estimate: half the character height per code unit.
    TSize TextExtent(StringView text, const TFont& font) override;

    const std::vector<std::string>& Calls() const noexcept { return calls_; }
    void ClearCalls() noexcept { calls_.clear(); }
    int Width() const noexcept { return width_; }
    int Height() const noexcept { return height_; }
    // The colour of a pixel; paper outside the grid.
    TColor Pixel(int x, int y) const noexcept;

private:
    void Plot(int x, int y, TColor color) noexcept;

    int width_, height_;
    TColor paper_;
    std::vector<TColor> pixels_;
    std::vector<std::string> calls_;
};

// How the recorded lines name things.
std::string DescribeColor(TColor color);
std::string DescribeRect(const TRect& rect);
std::string DescribeInk(const TextInk& ink);
