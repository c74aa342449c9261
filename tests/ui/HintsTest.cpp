// The program's hints: the box size each control's mouse handler sets, the
// rectangle TMyHintWindow asks for, and what it paints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Form5.h"
#include "platform/forms/RecordingSurface.h"
#include "platform/registry/MemoryStore.h"
#include "support/FakeSystem.h"
#include "support/HintGuard.h"
#include "ui/HintStyle.h"
#include "ui/HintWindow.h"

namespace {

// Members are built in the order they are declared, so the store scope, the fake system and the
// hint guard are in place before the form's constructor runs, and the form is destroyed before
// they are. Keep the form last.
class HintsTest : public ::testing::Test {
protected:
    // Each call asks a fresh window, so the answer depends on the shared HintStyle that the last
    // mouse handler left and on the scale given here. The text is the same for every box, so it
    // cannot be what sets the size.
    TRect AskedRect(int maxWidth = 1920, int dpi = 96)
    {
        TMyHintWindow window;
        window.Canvas().SetPixelsPerInch(dpi);
        return window.CalcHintRect(maxWidth, u"Tekst podpowiedzi", nullptr);
    }

    MemoryStore store;
    ScopedRegistryStore storeScope{store};
    FakeSystem system;
    ScopedHintState hints;
    std::unique_ptr<TForm5> form = std::make_unique<TForm5>(nullptr);
};

// Only what differs between controls is listed; the height of 40 and the vertical offset of 0 are
// shared and checked in the loop.
struct BoxCase {
    const char* control;
    int width;
    int offsetX;
};

// Pixels at 96 DPI. CheckBox10 is the only row with an offset: its box runs from -200 to -200 +
// 600 = 400.
const BoxCase kBoxes[] = {
    {"Edit1", 340, 0},     {"Edit2", 140, 0},     {"Edit3", 200, 0},     {"CheckBox1", 300, 0},
    {"CheckBox2", 280, 0}, {"CheckBox3", 350, 0}, {"CheckBox4", 360, 0}, {"CheckBox5", 340, 0},
    {"CheckBox6", 240, 0}, {"CheckBox7", 210, 0}, {"CheckBox8", 390, 0}, {"CheckBox9", 370, 0},
    {"CheckBox11", 360, 0}, {"CheckBox12", 400, 0},
    {"CheckBox10", 600, -200}, {"Button1", 320, 0}, {"Button2", 200, 0}, {"Button3", 240, 0},
    {"Button4", 140, 0},   {"Button5", 190, 0},
};

TEST_F(HintsTest, EveryHintedControlSetsItsBoxAndLeavingClearsIt)
{
    // The count ties the table to the form: it has 20 rows, each checked for ShowHint below, so a
    // newly hinted control without a row fails here.
    int hinted = 0;
    for (TControl* control : form->Controls()) hinted += control->ShowHint() ? 1 : 0;
    EXPECT_EQ(hinted, 20);
    for (const BoxCase& c : kBoxes) {
        SCOPED_TRACE(c.control);
        TControl* control = form->FindControl(Utf8ToString(c.control));
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->ShowHint());
        control->MouseMove(TShiftState{}, 3, 4);
        EXPECT_EQ(HintStyle.Width, c.width);
        EXPECT_EQ(HintStyle.Height, 40);
        EXPECT_EQ(HintStyle.OffsetX, c.offsetX);
        EXPECT_EQ(HintStyle.OffsetY, 0);
        // The limit has no effect on the box: 50 is narrower than every row and 100000 far wider,
        // yet the rectangle stays the same.
        for (int maxWidth : {50, 1920, 100000}) {
            SCOPED_TRACE(maxWidth);
            EXPECT_EQ(AskedRect(maxWidth), (TRect{c.offsetX, 0, c.offsetX + c.width, 40}));
        }
        // With the width and offset cleared the window asks for an empty rectangle, which also
        // gives the next row a clean start.
        control->MouseLeave();
        EXPECT_EQ(AskedRect(), (TRect{0, 0, 0, 0}));
    }
}

TEST_F(HintsTest, HintStyleHoldsTheProgramsLookAfterAMove)
{
    // The look is read after a move because the control's handler is what fills HintStyle.
    form->Edit2->MouseMove(TShiftState{}, 1, 1);
    EXPECT_EQ(HintStyle.TextStyle, TFontStyles{TFontStyle::fsBold});
    // Colours hold blue in the high byte and red in the low one: 0x886644 is red 68, green 102,
    // blue 136, the rgb(68,102,136) the paint test expects.
    EXPECT_EQ(HintStyle.TextColor, 0x886644);
    EXPECT_EQ(HintStyle.BackColor, 0xF3ECE9);
    EXPECT_EQ(HintStyle.TextX, 20);
    EXPECT_EQ(HintStyle.TextY, 10);
    EXPECT_EQ(HintStyle.TextSize, 12);
    // Leaving keeps the look and clears only the size and offset.
    form->Edit2->MouseLeave();
    EXPECT_EQ(HintStyle.BackColor, 0xF3ECE9);
    EXPECT_EQ(HintStyle.TextSize, 12);
    EXPECT_EQ(HintStyle.Width, 0);
}

TEST_F(HintsTest, LeavingCheckBox10ClearsItsOffsetForTheNextControl)
{
    form->CheckBox10->MouseMove(TShiftState{}, 1, 1);
    // The offset moves both edges, so the right one is -200 + 600 = 400 and the width stays 600.
    EXPECT_EQ(AskedRect(), (TRect{-200, 0, 400, 40}));
    form->CheckBox10->MouseLeave();
    form->Button3->MouseMove(TShiftState{}, 1, 1);
    // An offset left over from CheckBox10 would give -200 to 40 here instead of 0 to 240.
    EXPECT_EQ(AskedRect(), (TRect{0, 0, 240, 40}));
}

// The pointer crossing from one control straight to its neighbour: the system may
// report the old control's leave before or after the first move on the new one.
// Either way the new control's box is what the hint asks for, and the new control's
// own leave clears it.
TEST_F(HintsTest, TheNextControlKeepsItsBoxWhateverOrderTheLeaveComesIn)
{
    // The expected rectangle is the box of the control moved to; the flag says on which side of
    // its first move the old control's leave falls.
    struct Case {
        const char* name;
        TControl* from;
        TControl* to;
        bool leaveAfterMove;
        TRect expected;
    };
    const Case cases[] = {
        {"leave after move", form->CheckBox3, form->CheckBox4, true, {0, 0, 360, 40}},
        {"leave before move", form->CheckBox3, form->CheckBox4, false, {0, 0, 360, 40}},
        {"leave after move, from the box with an offset", form->CheckBox10, form->Button5, true, {0, 0, 190, 40}},
        {"leave before move, from the box with an offset", form->CheckBox10, form->Button5, false, {0, 0, 190, 40}},
        {"leave after move, to the box with an offset", form->Button5, form->CheckBox10, true, {-200, 0, 400, 40}},
        {"leave after move, edit to edit", form->Edit1, form->Edit2, true, {0, 0, 140, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.from->MouseMove(TShiftState{}, 2, 2);
        // Exactly one of the two conditional leaves runs, so the old control leaves once in either
        // order. When it comes late, HintStyle already holds the new control's box and must not be
        // cleared.
        if (!c.leaveAfterMove) c.from->MouseLeave();
        c.to->MouseMove(TShiftState{}, 2, 2);
        if (c.leaveAfterMove) c.from->MouseLeave();
        EXPECT_EQ(AskedRect(), c.expected);
        // More moves on the new control keep it; its own leave clears it.
        c.to->MouseMove(TShiftState{}, 5, 5);
        EXPECT_EQ(AskedRect(), c.expected);
        // The cases share one form and one HintStyle, so this leave also resets them for the next
        // case.
        c.to->MouseLeave();
        EXPECT_EQ(AskedRect(), (TRect{0, 0, 0, 0}));
    }
}

// The hint machinery opens the new control's hint when the leave comes late.
TEST_F(HintsTest, ALateLeaveDoesNotCostTheNextControlItsHint)
{
    ManualClock clock;
    Application->SetHintClock(&clock);
    form->CheckBox3->MouseMove(TShiftState{}, 1, 1);
    form->CheckBox4->MouseMove(TShiftState{}, 1, 1);
    form->CheckBox3->MouseLeave();
    // Time moves only by hand: the clock is advanced by exactly the pause and the timer's handler
    // is called directly, so the test does not wait.
    clock.Advance(Application->HintPause);
    Application->HintTimerDue();
    THintWindow* window = Application->HintWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Caption(), u"Pozycja po środku menu kontekstowego");
    // The width tells the two controls apart: CheckBox3's box is 350 wide, CheckBox4's 360.
    EXPECT_EQ(window->Width(), 360);
    EXPECT_EQ(window->Height(), 40);
}

// The box's size and offset are pixels at 100 percent; at another scale each is
// multiplied on its own.
TEST_F(HintsTest, TheBoxAndItsOffsetScaleWithTheDisplay)
{
    struct ScaleCase {
        int dpi;
        TRect checkBox10, button3;
    };
    // At 120 DPI the factor is 1.25: the offset becomes -250 and the width 750, so the right edge
    // is 500, and the height 40 becomes 50.
    for (const ScaleCase& c : {ScaleCase{96, {-200, 0, 400, 40}, {0, 0, 240, 40}},
                               ScaleCase{120, {-250, 0, 500, 50}, {0, 0, 300, 50}},
                               ScaleCase{144, {-300, 0, 600, 60}, {0, 0, 360, 60}},
                               ScaleCase{192, {-400, 0, 800, 80}, {0, 0, 480, 80}}}) {
        SCOPED_TRACE(c.dpi);
        form->CheckBox10->MouseMove(TShiftState{}, 1, 1);
        // The scale reaches only the window's canvas; the form's own is not changed, so the
        // scaling seen here is done when the rectangle is calculated.
        EXPECT_EQ(AskedRect(1920, c.dpi), c.checkBox10);
        form->CheckBox10->MouseLeave();
        form->Button3->MouseMove(TShiftState{}, 1, 1);
        EXPECT_EQ(AskedRect(1920, c.dpi), c.button3);
    }
}

TEST_F(HintsTest, TheHintTakesTheScaleOfItsControlsWindow)
{
    ManualClock clock;
    Application->SetHintClock(&clock);
    // The form is told of its new scale, and the button and then the hint window must follow: 240
    // x 1.5 = 360 and 40 x 1.5 = 60.
    form->PeerSetCurrentPPI(144);
    EXPECT_EQ(form->Button3->CurrentPPI(), 144);
    form->Button3->MouseMove(TShiftState{}, 1, 1);
    clock.Advance(Application->HintPause);
    Application->HintTimerDue();
    THintWindow* window = Application->HintWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Canvas().PixelsPerInch(), 144);
    EXPECT_EQ(window->Width(), 360);
    EXPECT_EQ(window->Height(), 60);
}

TEST_F(HintsTest, TheConstructorInstallsTheProgramsHintWindow)
{
    // The fixture has already built the form, so the class asked for here is the one its
    // constructor left.
    auto window = HintWindowClass.Create();
    EXPECT_NE(dynamic_cast<TMyHintWindow*>(window.get()), nullptr);
    EXPECT_EQ(Application->HintHidePause, 30000);
}

// Records what Paint asks of the native window.
class RecordingHintPeer final : public ControlPeer {
public:
    void Update(PeerProp what) override
    {
        // Other property updates are dropped, so the log holds only the calls the paint test
        // compares.
        if (what == PeerProp::Color) calls.push_back("color");
    }
    void* NativeHandle() const override { return nullptr; }
    bool HasWindowRgn() const override { return hasRegion; }
    void SetWindowRgn(void* region, bool redraw) override
    {
        calls.push_back(std::string("SetWindowRgn ") + (region ? "region" : "null") + (redraw ? " redraw" : ""));
    }
    bool IsTopAndVisible() const override { return onTop; }
    void SetWindowPos(void* after, int x, int y, int cx, int cy, std::uint32_t flags) override
    {
        // A null "after" is logged as "top", as the system's HWND_TOP is a null handle.
        calls.push_back("SetWindowPos " + std::string(after ? "other" : "top") + " " + std::to_string(x) + "," +
                        std::to_string(y) + "," + std::to_string(cx) + "," + std::to_string(cy) + " flags " +
                        std::to_string(flags));
    }
    bool hasRegion = false;
    bool onTop = true;
    std::vector<std::string> calls;
};

TEST_F(HintsTest, PaintDrawsTheTextOnOneLineFromTheStyle)
{
    // Paint takes its text place, font and colours from HintStyle, so a control's handler has to
    // run first.
    form->Edit1->MouseMove(TShiftState{}, 1, 1);
    TMyHintWindow window;
    window.ActivateHint(TRect{0, 0, 340, 40}, form->Edit1->Hint());
    RecordingSurface surface(340, 40);
    window.PaintOn(surface);
    EXPECT_EQ(window.Color(), 0xF3ECE9);
    EXPECT_EQ(surface.Calls(), (std::vector<std::string>{
                                   "TextAt (20,10) \"Aplikacja uruchamiana lub inna akcja\" font \"Segoe UI\" 12pt bold "
                                   "rgb(68,102,136) transparent",
                               }));
}

TEST_F(HintsTest, AtAnotherScaleTheTextOriginAndTheFontScale)
{
    form->Edit1->MouseMove(TShiftState{}, 1, 1);
    TMyHintWindow window;
    window.Canvas().SetPixelsPerInch(120);
    // The rectangle is Edit1's box at 1.25: 340 becomes 425 and 40 becomes 50. The scale is set on
    // the canvas before the hint is activated.
    window.ActivateHint(TRect{0, 0, 425, 50}, form->Edit1->Hint());
    RecordingSurface surface(425, 50);
    window.PaintOn(surface);
    ASSERT_EQ(surface.Calls().size(), 1u);
    // The first 14 characters are just the call's name and its point; the half in 12.5 rounds up
    // to 13.
    EXPECT_EQ(surface.Calls()[0].substr(0, 14), "TextAt (25,13)");  // 20 x 1.25, 10 x 1.25 = 12.5
    EXPECT_EQ(window.Canvas().Font.Height, 20);                      // 12 points at 120 DPI
}

TEST_F(HintsTest, PaintMakesARectangleOnTopOnlyWhenItIsNotOneAlready)
{
    struct Case {
        const char* name;
        bool hasRegion, onTop;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"already plain and on top", false, true, {}},
        {"shaped", true, true, {"SetWindowRgn null redraw"}},
        {"covered or hidden", false, false, {"SetWindowPos top 0,0,0,0 flags 67"}},
        {"both", true, false, {"SetWindowRgn null redraw", "SetWindowPos top 0,0,0,0 flags 67"}},
    };
    form->Edit3->MouseMove(TShiftState{}, 1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMyHintWindow window;
        auto peer = std::make_unique<RecordingHintPeer>();
        // The window takes ownership of the peer, so this reference is the way to its log and is
        // good only while the window lives.
        RecordingHintPeer& recorder = *peer;
        window.AttachPeer(std::move(peer));
        recorder.hasRegion = c.hasRegion;
        recorder.onTop = c.onTop;
        // With the colour already set, painting has no change to report, and clearing the log
        // drops the calls made while setting up. What remains comes from PaintOn alone.
        window.SetColor(HintStyle.BackColor);  // painted once already
        recorder.calls.clear();
        RecordingSurface surface;
        window.PaintOn(surface);
        EXPECT_EQ(recorder.calls, c.expected);
    }
}

}  // namespace
