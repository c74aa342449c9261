// The canvas over the recording surface: what reaches the surface, with which
// font, colours and background mode.
#include <gtest/gtest.h>

#include "platform/forms/Canvas.h"
#include "platform/forms/RecordingSurface.h"
#include "platform/forms/SurfaceContract.h"

namespace {

// Ties the shared SurfaceContract tests to RecordingSurface, so the surface the tests below rely
// on is held to that contract as well.
struct RecordingTraits {
    static constexpr const char* Name = "Recording";
    using Surface = RecordingSurface;
};
INSTANTIATE_TYPED_TEST_SUITE_P(Recording, SurfaceContract, RecordingTraits);

// The font most tests here draw with. Its 9 points make a height of 12 pixels at 96 pixels per
// inch, and its name, size and colour appear word for word in the recorded calls, so a change here
// breaks those expected strings.
TFont Face()
{
    TFont font;
    font.Name = u"Segoe UI";
    font.SetSize(9);
    font.Color = RGBColor(1, 2, 3);
    return font;
}

TEST(Canvas, FontSizeInPointsIsTheCharacterHeightAt96PixelsPerInch)
{
    struct Case {
        int points, pixels;
    };
    // The height is points * 96 / 72, rounded to the nearest pixel: 8 points give 10.67, so 11,
    // and 10 give 13.33, so 13. Reading the size back has to round too, as 13 pixels are 9.75
    // points and must come out as 10.
    for (const Case c : {Case{12, 16}, Case{9, 12}, Case{8, 11}, Case{10, 13}}) {
        SCOPED_TRACE(c.points);
        TFont font;
        font.SetSize(c.points);
        EXPECT_EQ(font.Height, c.pixels);
        EXPECT_EQ(font.Size(), c.points);
    }
}

// Points convert with the canvas's own DPI, once: 8 points are 13 pixels at 120
// DPI, where converting at 96 first (11 pixels) and scaling that would give 14.
TEST(Canvas, FontSizeInPointsConvertsWithTheCanvasScaleOnce)
{
    struct Case {
        int dpi, points, pixels;
    };
    // The 8-point rows are the ones that catch a double conversion: going by way of 11 pixels at
    // 96 would give 14, 17 and 22 in place of 13, 16 and 21. The other rows come out in whole
    // pixels either way.
    for (const Case c : {Case{120, 8, 13}, Case{144, 8, 16}, Case{192, 8, 21}, Case{120, 12, 20}, Case{144, 9, 18},
                         Case{192, 12, 32}}) {
        SCOPED_TRACE(std::to_string(c.points) + "pt at " + std::to_string(c.dpi));
        TCanvas canvas(nullptr, TFont(), c.dpi);
        canvas.Font.SetSize(c.points);
        EXPECT_EQ(canvas.Font.Height, c.pixels);
        EXPECT_EQ(canvas.Font.Size(), c.points);
    }
}

TEST(Canvas, AFontGivenAt96IsScaledToTheCanvas)
{
    TFont font = Face();  // 12 pixels at 96
    EXPECT_EQ(TCanvas(nullptr, font, 144).Font.Height, 18);
    // Here the scale changes after the font is set, so the canvas must rescale the font it already
    // holds: 12 * 120 / 96 = 15. A half pixel rounds up.
    TCanvas canvas(nullptr, font);
    canvas.SetPixelsPerInch(120);
    EXPECT_EQ(canvas.Font.Height, 15);
    EXPECT_EQ(canvas.Font.PixelsPerInch, 120);
    EXPECT_EQ(canvas.ScaleValue(210), 263);  // 262.5
}

TEST(Canvas, TextCellsAreFilledWithTheBrushUnlessItIsClear)
{
    RecordingSurface surface;
    TCanvas canvas(&surface, Face());
    canvas.Brush.Color = RGBColor(9, 9, 9);
    canvas.TextAt(1, 2, u"a");
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.TextAt(3, 4, u"b");
    EXPECT_EQ(surface.Calls(), (std::vector<std::string>{
                                   "TextAt (1,2) \"a\" font \"Segoe UI\" 9pt regular rgb(1,2,3) on rgb(9,9,9)",
                                   "TextAt (3,4) \"b\" font \"Segoe UI\" 9pt regular rgb(1,2,3) transparent",
                               }));
}

TEST(Canvas, BackgroundModeHoldsUntilTheNextBrushIsUsed)
{
    RecordingSurface surface;
    TCanvas canvas(&surface, Face());
    canvas.Brush.Color = RGBColor(9, 9, 9);
    canvas.FillRect(TRect{0, 0, 2, 2});
    // Setting the mode records no call of its own; it shows only in the text drawn after it. The
    // six recorded calls are therefore fills and texts in turn, with the texts at 1, 3 and 5.
    canvas.SetBkMode(TBkMode::Transparent);
    canvas.DrawTextIn(u"x", TRect{0, 0, 5, 5}, TextFormat::LeftTop);
    canvas.FillRect(TRect{0, 0, 2, 2});  // the same brush: the mode stays
    canvas.DrawTextIn(u"y", TRect{0, 0, 5, 5}, TextFormat::LeftTop);
    canvas.Brush.Color = RGBColor(7, 7, 7);
    canvas.FillRect(TRect{0, 0, 2, 2});  // another brush: opaque again
    canvas.DrawTextIn(u"z", TRect{0, 0, 5, 5}, TextFormat::LeftTop);
    const auto& calls = surface.Calls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_NE(calls[1].find("\"x\" format 0 font \"Segoe UI\" 9pt regular rgb(1,2,3) transparent"), std::string::npos)
        << calls[1];
    EXPECT_NE(calls[3].find("transparent"), std::string::npos) << calls[3];
    EXPECT_NE(calls[5].find("on rgb(7,7,7)"), std::string::npos) << calls[5];
}

TEST(Canvas, LineToDrawsFromThePenPositionAndMovesIt)
{
    RecordingSurface surface;
    TCanvas canvas(&surface);
    canvas.Pen.Color = RGBColor(0, 0, 255);
    canvas.MoveTo(1, 1);
    canvas.LineTo(4, 1);
    // This line has no MoveTo before it, so it starts at (4,1) only if the first LineTo moved the
    // pen there. MoveTo itself reaches the surface as no call.
    canvas.LineTo(4, 3);
    EXPECT_EQ(canvas.PenPos(), (TPoint{4, 3}));
    EXPECT_EQ(surface.Calls(), (std::vector<std::string>{"Line (1,1)-(4,1) rgb(0,0,255) width 1",
                                                         "Line (4,1)-(4,3) rgb(0,0,255) width 1"}));
}

TEST(Canvas, WithoutASurfaceNothingIsDrawnAndTheSettingsStay)
{
    TCanvas canvas;
    canvas.Brush.Color = RGBColor(1, 1, 1);
    canvas.FillRect(TRect{0, 0, 3, 3});
    canvas.TextAt(0, 0, u"x");
    // Text cannot be measured without a surface, so its extent is zero, not an error.
    EXPECT_EQ(canvas.TextExtent(u"x"), TSize{});
    EXPECT_EQ(canvas.Brush.Color, RGBColor(1, 1, 1));
}

}  // namespace
