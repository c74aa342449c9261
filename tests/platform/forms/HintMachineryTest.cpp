// The application's hint machinery, headless, on a clock the test moves: when a hint
// opens, where, for how long, and what closes it.
#include <gtest/gtest.h>

#include "platform/forms/Forms.h"
#include "support/FakeSystem.h"
#include "support/HintGuard.h"

namespace {

// Tests drive the machinery by hand: a mouse call on a control reports the pointer, the clock is
// advanced, and HintTimerDue lets the application act on the new time. No real time passes, so
// limits can be checked to the millisecond.
class HintMachineryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Application->SetHintClock(&clock);
        Application->HintPause = 500;
        Application->HintHidePause = 30000;
        // The application creates the hint window itself, so the class has to be set before the
        // first hint opens for the placement tests to get their fixed size.
        HintWindowClass = HintClassOf<FixedHint>();
        form.SetBounds(100, 50, 600, 400);
        button = form.Own<TButton>(&form, u"Button1");
        button->SetBounds(10, 20, 75, 25);
        button->SetHint(u"Pokaż menu kontekstowe Windows");
        button->SetShowHint(true);
        other = form.Own<TButton>(&form, u"Button2");
        other->SetBounds(100, 20, 75, 25);
        other->SetHint(u"Usuń wybrane menu");
        other->SetShowHint(true);
    }

    // A hint window of a fixed size, so placement is plain to see.
    class FixedHint : public THintWindow {
    public:
        TRect CalcHintRect(int maxWidth, const String&, void*) override
        {
            lastMaxWidth = maxWidth;
            return TRect{0, 0, 300, 40};
        }
        // Static because the application makes the window: a test can read the width last asked
        // for without holding the object.
        static inline int lastMaxWidth = 0;
    };

    // Rests the pointer on `control` at (x, y) of its client area until the hint
    // opens.
    void Rest(TControl& control, int x = 5, int y = 5)
    {
        // The move starts the wait, so it has to come before the clock advances. The clock then
        // goes forward by exactly the pause, the earliest moment at which the hint may open.
        control.MouseMove(TShiftState{}, x, y);
        clock.Advance(Application->HintPause);
        Application->HintTimerDue();
    }
    // Moves the clock to `ms` after now and lets the machinery look.
    void After(int ms)
    {
        clock.Advance(ms);
        Application->HintTimerDue();
    }
    TRect HintRect() const
    {
        THintWindow* w = Application->HintWindow();
        // With no hint open the result is an empty rectangle, which matches none of the expected
        // placements.
        return w ? TRect{w->Left(), w->Top(), w->Left() + w->Width(), w->Top() + w->Height()} : TRect{};
    }

    // Members are destroyed from the bottom up, so the form and its buttons go while the clock and
    // the fake system still exist. The two button pointers refer to controls made through the form
    // and are not deleted here.
    FakeSystem system;
    ScopedHintState hints;
    ManualClock clock;
    TForm form{u"Form1"};
    TButton* button = nullptr;
    TButton* other = nullptr;
};

TEST_F(HintMachineryTest, HintOpensWhenThePointerHasRestedForTheHintPause)
{
    button->MouseMove(TShiftState{}, 5, 5);
    // The limit is tested from both sides: nothing at 499 ms, the hint at 500.
    After(499);
    EXPECT_EQ(Application->HintWindow(), nullptr);
    After(1);
    THintWindow* hint = Application->HintWindow();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->Visible());
    EXPECT_EQ(hint->Caption(), u"Pokaż menu kontekstowe Windows");
    EXPECT_NE(dynamic_cast<FixedHint*>(hint), nullptr) << "the window is of HintWindowClass";
    EXPECT_EQ(FixedHint::lastMaxWidth, system.screenWidth);
}

TEST_F(HintMachineryTest, HintStaysForTheHidePauseAndNotAMomentLonger)
{
    Rest(*button);
    ASSERT_NE(Application->HintWindow(), nullptr);
    // The hide pause counts from the opening, not from the pointer's arrival: Rest has already
    // used 500 ms before these 29,999 begin.
    After(29999);
    EXPECT_NE(Application->HintWindow(), nullptr) << "hidden before 30,000 ms";
    After(1);
    EXPECT_EQ(Application->HintWindow(), nullptr) << "still up at 30,000 ms";
    // Moving on the same control does not bring it back; coming back to it does.
    Rest(*button, 6, 6);
    EXPECT_EQ(Application->HintWindow(), nullptr);
    // Leaving the control is what allows its hint again; the Rest after it then waits a full pause
    // anew.
    button->MouseLeave();
    Rest(*button);
    EXPECT_NE(Application->HintWindow(), nullptr);
}

TEST_F(HintMachineryTest, WhatClosesAnOpenHint)
{
    struct Case {
        const char* name;
        std::function<void()> act;
        // Tells a hint that is closed for good from one that gives way to another. Only the move
        // to the second button starts a new wait, so only that case names a text here.
        String later;  // the hint open a hint pause later ("" none)
    };
    const Case cases[] = {
        {"the pointer leaves the control", [&] { button->MouseLeave(); }, u""},
        {"a click", [&] { button->Click(); }, u""},
        {"a message box", [&] { Application->MessageDialog(u"Tekst", u"Uwaga ....", 0); }, u""},
        {"the window is deactivated (or a key is pressed)", [&] { Application->CancelHint(); }, u""},
        {"the pointer moves to another control", [&] { other->MouseMove(TShiftState{}, 1, 1); }, other->Hint()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both controls are left first because the case before may have closed the hint with the
        // pointer still on its button, where resting again would not reopen it.
        button->MouseLeave();
        other->MouseLeave();
        Rest(*button);
        ASSERT_NE(Application->HintWindow(), nullptr);
        c.act();
        EXPECT_EQ(Application->HintWindow(), nullptr);
        After(Application->HintPause);
        THintWindow* later = Application->HintWindow();
        // No window counts as an empty caption, so one comparison covers both outcomes.
        EXPECT_EQ(later ? later->Caption() : String(), c.later);
    }
}

TEST_F(HintMachineryTest, ControlsThatShowNoHint)
{
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"disabled", [&] { button->SetEnabled(false); }},
        {"hints off", [&] { button->SetShowHint(false); }},
        {"no hint text", [&] { button->SetHint(u""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts back whatever the previous case took away, so that each case lacks exactly one of
        // the three things a hint needs: an enabled control, hints switched on and a text.
        button->SetEnabled(true);
        button->SetShowHint(true);
        button->SetHint(u"Usuń wybrane menu");
        button->MouseLeave();
        c.make();
        Rest(*button);
        EXPECT_EQ(Application->HintWindow(), nullptr);
    }
}

TEST_F(HintMachineryTest, HintOpensAtThePointerAndStaysOnTheScreen)
{
    // The screen size is fixed here because the expected rectangles depend on it.
    system.screenWidth = 1280;
    system.screenHeight = 1024;
    struct Case {
        const char* name;
        int formLeft, formTop;
        TRect expected;  // the pointer is at (form + 10 + 5, form + 20 + 5)
    };
    // The hint is 300 by 40. With the form at 1100 the pointer is at x 1115 and the hint would end
    // at 1415, so it moves left to 980. With the form's top at 990 the pointer is at y 1015 and
    // the hint would end at 1055, so it goes above and ends at the pointer, 975 to 1015, rather
    // than being pushed up only as far as the screen's edge.
    const Case cases[] = {
        {"room below and right", 100, 50, TRect{115, 75, 415, 115}},
        {"at the right edge: moved in", 1100, 50, TRect{980, 75, 1280, 115}},
        {"at the bottom: above the pointer", 100, 990, TRect{115, 975, 415, 1015}},
        {"beyond the left edge: moved in", -200, 50, TRect{0, 75, 300, 115}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        button->MouseLeave();
        form.SetBounds(c.formLeft, c.formTop, 600, 400);
        Rest(*button);
        EXPECT_EQ(HintRect(), c.expected);
    }
}

TEST_F(HintMachineryTest, AControlGoingAwayTakesItsWaitingHintWithIt)
{
    // Held by the test instead of being made through form.Own, so that it can be destroyed while
    // the form lives and its hint is still waiting.
    auto doomed = std::make_unique<TButton>(&form, u"Button3");
    doomed->SetHint(u"x");
    doomed->SetShowHint(true);
    doomed->MouseMove(TShiftState{}, 1, 1);
    doomed.reset();
    After(Application->HintPause);  // under the sanitizer, a read of the gone control fails here
    EXPECT_EQ(Application->HintWindow(), nullptr);
}

}  // namespace
