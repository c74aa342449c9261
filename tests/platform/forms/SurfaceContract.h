#pragma once
// One contract for every drawing surface: where fills, frames and lines put their
// pixels. Instantiated for the recording surface everywhere and for GDI into a DIB
// under Wine, so the host tests' pixels say something about the screen.
//
// A Traits type has: static constexpr const char* Name; a Surface type constructed
// with (width, height) on white paper, with Pixel(x, y) as a TColor.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/forms/Canvas.h"

// A row written as runs: {{2, '.'}, {4, '#'}} is "..####".
inline std::string Runs(std::initializer_list<std::pair<int, char>> runs)
{
    std::string row;
    for (const auto& [count, mark] : runs) row.append(static_cast<std::size_t>(count), mark);
    return row;
}

template <class Traits>
class SurfaceContract : public ::testing::Test {
protected:
    static constexpr int W = 40, H = 20;
    typename Traits::Surface surface{W, H};

    // The pixels of one row as a text: '.' white, '#' the given colour, '?' other.
    std::string Row(int y, TColor ink)
    {
        std::string row;
        for (int x = 0; x < W; ++x) {
            const TColor c = surface.Pixel(x, y);
            row += c == clWhite ? '.' : c == ink ? '#' : '?';
        }
        return row;
    }
};

TYPED_TEST_SUITE_P(SurfaceContract);

TYPED_TEST_P(SurfaceContract, FillRectCoversLeftAndTopEdgesButNotRightAndBottom)
{
    const TColor ink = RGBColor(233, 236, 243);
    this->surface.FillRect(TRect{2, 1, 6, 3}, ink);
    EXPECT_EQ(this->Row(0, ink), Runs({{40, '.'}}));
    EXPECT_EQ(this->Row(1, ink), Runs({{2, '.'}, {4, '#'}, {34, '.'}}));
    EXPECT_EQ(this->Row(2, ink), Runs({{2, '.'}, {4, '#'}, {34, '.'}}));
    EXPECT_EQ(this->Row(3, ink), Runs({{40, '.'}}));
}

TYPED_TEST_P(SurfaceContract, FrameRectIsOnePixelAlongTheInsideOfItsEdges)
{
    const TColor ink = RGBColor(230, 207, 136);
    this->surface.FrameRect(TRect{1, 1, 9, 5}, ink);
    EXPECT_EQ(this->Row(0, ink), Runs({{40, '.'}}));
    EXPECT_EQ(this->Row(1, ink), Runs({{1, '.'}, {8, '#'}, {31, '.'}}));
    EXPECT_EQ(this->Row(2, ink), Runs({{1, '.'}, {1, '#'}, {6, '.'}, {1, '#'}, {31, '.'}}));
    EXPECT_EQ(this->Row(4, ink), Runs({{1, '.'}, {8, '#'}, {31, '.'}}));
    EXPECT_EQ(this->Row(5, ink), Runs({{40, '.'}}));
}

TYPED_TEST_P(SurfaceContract, LinesLeaveOutTheirEndPoint)
{
    const TColor ink = clBlack;
    this->surface.Line(TPoint{10, 2}, TPoint{30, 2}, TPen{ink, 1});
    this->surface.Line(TPoint{5, 4}, TPoint{5, 8}, TPen{ink, 1});
    EXPECT_EQ(this->Row(1, ink), Runs({{40, '.'}}));
    EXPECT_EQ(this->Row(2, ink), Runs({{10, '.'}, {20, '#'}, {10, '.'}}));
    EXPECT_EQ(this->Row(3, ink), Runs({{40, '.'}}));
    for (int y = 4; y < 8; ++y) EXPECT_EQ(this->surface.Pixel(5, y), ink) << y;
    EXPECT_EQ(this->surface.Pixel(5, 8), clWhite);
}

REGISTER_TYPED_TEST_SUITE_P(SurfaceContract, FillRectCoversLeftAndTopEdgesButNotRightAndBottom,
                            FrameRectIsOnePixelAlongTheInsideOfItsEdges, LinesLeaveOutTheirEndPoint);
