// Keys pressed on a control, headless: the form sees them first when it previews
// keys, and a form handler that takes the key keeps it from the control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/Forms.h"
#include "support/FakeSystem.h"

namespace {

// Checks the route of a key from a control's KeyDown through the form's OnKeyDown to the control's
// own handler. Both handlers write to one log, seen, so its order shows who got the key first. The
// key travels by reference, so a form handler that zeroes it stops it there. Each test sets
// KeyPreview itself before it presses a key.
class KeyPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        edit = form.Own<TEdit>(&form, u"Edit1");
        form.OnKeyDown = [this](TObject* sender, std::uint16_t& key, TShiftState) {
            seen.push_back(sender == &form ? "form" : "other");
            // Zero marks a key as taken. With taken at 0x5A a pressed 0x5A becomes 0 and the edit
            // logs nothing; 0x41 passes and the edit logs it in decimal, as 65.
            if (key == taken) key = 0;
        };
        edit->OnKeyDown = [this](TObject* sender, std::uint16_t& key, TShiftState) {
            seen.push_back(sender == edit ? "edit " + std::to_string(key) : "other");
        };
    }

    FakeSystem system;
    TForm form{u"Form1"};
    TEdit* edit = nullptr;
    std::uint16_t taken = 0;  // the key the form's handler takes
    std::vector<std::string> seen;
};

TEST_F(KeyPreviewTest, TheFormSeesTheKeyFirstOnlyWhenItPreviewsKeys)
{
    struct Case {
        const char* name;
        bool preview;
        std::uint16_t key, taken;
        std::vector<std::string> seen;
        std::uint16_t left;  // the key after the handlers
    };
    const Case cases[] = {
        {"preview, key let through", true, 0x41, 0x5A, {"form", "edit 65"}, 0x41},
        {"preview, key taken", true, 0x5A, 0x5A, {"form"}, 0},
        {"no preview", false, 0x5A, 0x5A, {"edit 90"}, 0x5A},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        form.SetKeyPreview(c.preview);
        // The row without preview has taken equal to the key too, so a key left at 0x5A shows that
        // the form's handler did not run.
        taken = c.taken;
        std::uint16_t key = c.key;
        edit->KeyDown(key, TShiftState{});
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(key, c.left);
    }
}

TEST_F(KeyPreviewTest, AKeyOnTheFormItselfReachesItsHandlerOnce)
{
    form.SetKeyPreview(true);
    std::uint16_t key = 0x41;
    form.KeyDown(key, TShiftState{});
    EXPECT_EQ(seen, std::vector<std::string>{"form"});
}

TEST_F(KeyPreviewTest, AHandlerThatThrowsIsShownAndTheKeyGoesOn)
{
    form.SetKeyPreview(true);
    // Replaces the logging handler, so only the edit can still write to seen.
    form.OnKeyDown = [](TObject*, std::uint16_t&, TShiftState) { throw Exception(u"Błąd"); };
    std::uint16_t key = 0x41;
    edit->KeyDown(key, TShiftState{});
    ASSERT_EQ(system.boxes.size(), 1u);
    EXPECT_EQ(system.boxes[0].text, u"Błąd.");
    EXPECT_EQ(seen, std::vector<std::string>{"edit 65"});
}

}  // namespace
