// Sizes laid out at 96 DPI, on displays at other scales.
#include <gtest/gtest.h>

#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Graphics.h"

namespace {

struct ScaleCase {
    int value, dpi, expected;
};

class ScaleForDpiTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleForDpiTest, RoundsEachValueToTheNearestPixel)
{
    EXPECT_EQ(ScaleForDpi(GetParam().value, GetParam().dpi), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, ScaleForDpiTest,
                         ::testing::Values(ScaleCase{689, 96, 689},     // 100 percent: as laid out
                                           ScaleCase{689, 120, 861},    // 861.25
                                           ScaleCase{17, 120, 21},      // 21.25
                                           ScaleCase{25, 120, 31},      // 31.25
                                           ScaleCase{2, 120, 3},        // 2.5: halves go up
                                           ScaleCase{689, 144, 1034},   // 1033.5
                                           ScaleCase{15, 144, 23},      // 22.5
                                           ScaleCase{748, 192, 1496},   // 200 percent
                                           ScaleCase{-3, 144, -5},      // -4.5: away from zero
                                           ScaleCase{0, 192, 0}),
                         [](const auto& param) {
                             const ScaleCase& c = param.param;
                             return (c.value < 0 ? "minus" + std::to_string(-c.value) : std::to_string(c.value)) +
                                    "_at_" + std::to_string(c.dpi);
                         });

TEST(ImageStripTest, EachScaleTakesTheStripNearestToItsSize)
{
    TImageList images(16, 16, 7);
    EXPECT_EQ(images.StripFor(96), nullptr) << "a list without pixels";
    images.AddStrip(16, 101);
    images.AddStrip(20, 102);
    images.AddStrip(24, 103);
    images.AddStrip(32, 104);
    const struct {
        int dpi, resource;
    } cases[] = {{96, 101}, {120, 102}, {144, 103}, {168, 104} /* 28: as near to 24 as to 32, the larger wins */,
                 {192, 104}, {288, 104}, {72, 101}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        ASSERT_NE(images.StripFor(c.dpi), nullptr);
        EXPECT_EQ(images.StripFor(c.dpi)->resource, c.resource);
    }
}

struct FitCase {
    const char* name;
    TRect window, expected;
};

class FitOnWorkAreaTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitOnWorkAreaTest, AnAxisThatDoesNotFitStartsAtTheWorkAreasEdge)
{
    // 1280 x 1024 with a task bar of 40 pixels along the bottom.
    const TRect workArea{0, 0, 1280, 984};
    EXPECT_EQ(FitOnWorkArea(GetParam().window, workArea), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, FitOnWorkAreaTest,
    ::testing::Values(
        // 100 percent: 689 x 748 client, centred, fits and stays (even partly off
        // the work area: the centring is the screen's).
        FitCase{"fits", {296, 138, 1001, 925}, {296, 138, 1001, 925}},
        FitCase{"fitsButHangsOver", {296, 200, 1001, 987}, {296, 200, 1001, 987}},
        // 200 percent: 1378 x 1496 client, centred at 640 - 689 and 512 - 748.
        FitCase{"tooLargeBothWays", {-49, -236, 1345, 1299}, {0, 0, 1394, 1535}},
        // 150 percent: the height does not fit, the width does.
        FitCase{"tooTall", {123, -49, 1173, 1112}, {123, 0, 1173, 1161}},
        FitCase{"tooWide", {-100, 10, 1400, 500}, {0, 10, 1500, 500}},
        FitCase{"exactlyAsLarge", {5, 7, 1285, 991}, {5, 7, 1285, 991}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(WorkAreaOffsetTest, AWorkAreaAwayFromTheOriginIsRespected)
{
    // A second monitor to the right, with the task bar along its top.
    EXPECT_EQ(FitOnWorkArea(TRect{1500, 100, 2000, 1400}, TRect{1280, 30, 2560, 1024}),
              (TRect{1500, 30, 2000, 1330}));
}

TEST(ControlScaleTest, AControlIsShownAtItsFormsScale)
{
    TForm form(u"Form1");
    TControl child(&form, u"Child");
    TControl grandchild(&child, u"Grandchild");
    TControl orphan(nullptr, u"Orphan");
    EXPECT_EQ(grandchild.CurrentPPI(), 96);
    form.PeerSetCurrentPPI(144);
    EXPECT_EQ(child.CurrentPPI(), 144);
    EXPECT_EQ(grandchild.CurrentPPI(), 144);
    EXPECT_EQ(grandchild.ScaleValue(15), 23);
    EXPECT_EQ(orphan.CurrentPPI(), 96);
}

}  // namespace
