// The type window "Menu typu pliku", headless: its layout, and what the user does
// in it (types, Enter, Esc, the close button) with the type it answers or the box
// it shows.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "app/FileTypeForm.h"
#include "app/layout/FileTypeLayout.h"
#include "app/layout/Layout.h"
#include "platform/system/System.h"
#include "support/FakeSystem.h"
#include "support/ScopedApplication.h"

namespace {

// A bare main window for the type window to open over: just the client size from Layout and a
// fixed position, so that results depending on the owner's geometry can be worked out by hand.
class MainForm : public TForm {
public:
    explicit MainForm(TObject* /*owner*/) : TForm(u"Form5")
    {
        SetClientWidth(Layout::ClientWidth);
        SetClientHeight(Layout::ClientHeight);
        // The last test in this suite adds these two numbers into the Left and Top it expects of
        // the type window, so they have to change together.
        SetPosition(615, 166);
    }
};

class FileTypeFormTest : public ::testing::Test {
protected:
    void SetUp() override { Application->CreateForm(main); }

    // Members are destroyed in reverse order, so declaring the fake before the application keeps
    // it alive until the application and its forms are gone.
    FakeSystem system;
    ScopedApplication application;
    // Filled by SetUp through CreateForm; the fixture never deletes it.
    MainForm* main = nullptr;
};

// Builds the box expected when a text is refused while kinds are allowed. The text goes in exactly
// as typed, so a message that trimmed it or changed its letter case would not match. The
// extension-only window words its box differently, and its test builds that one itself.
RecordedBox Refusal(const String& typed)
{
    return {u"\nTo nie jest typ pliku: \"" + typed +
                u"\"\n\nPodaj rozszerzenie z kropką (np. .txt) albo jeden z rodzajów: text, image, audio, video, "
                u"document, compressed, system.\n",
            u"Nieznany typ pliku !", Win::MbOk | Win::MbIconWarning};
}

TEST_F(FileTypeFormTest, TheWindowIsLaidOutAsItsTableSays)
{
    TFileTypeForm form(nullptr);
    EXPECT_EQ(form.Caption(), u"Menu typu pliku");
    EXPECT_EQ(form.ClientWidth(), 420);
    EXPECT_EQ(form.ClientHeight(), 150);
    EXPECT_EQ(form.Color(), Layout::FormColor);
    EXPECT_EQ(form.BorderStyle(), TBorderStyle::bsDialog);
    EXPECT_EQ(form.Position(), TPosition::poOwnerFormCenter);
    EXPECT_EQ(form.Font(), Layout::WindowFont());

    // One expected control. The numbers are written out here instead of being read from
    // FileTypeLayout, so a change to the table fails the test as well.
    struct Case {
        TControl* control;
        int left, top, width, height;
        // Null skips the caption check, as for Edit1.
        const char16_t* caption;
        int fontHeight;
        // -1 marks the label, which has no place in the Tab order; the other three count from 0.
        int tabOrder;
    };
    // Rows stand in layout order, because the loop pairs them by index with the form's controls
    // and with the table. The right edges agree: 12 + 396 and 333 + 75 are both 408, which leaves
    // 12 of the 420 wide client area.
    const Case cases[] = {
        {form.Label1, 12, 12, 396, 32,
         u"Rozszerzenie z kropką (np. .txt) albo rodzaj pliku: text, image, audio, video, document, compressed, "
         u"system",
         12, -1},
        {form.Edit1, 12, 52, 396, 29, nullptr, 16, 0},
        {form.Button1, 238, 104, 75, 25, u"Pokaż", 12, 1},
        {form.Button2, 333, 104, 75, 25, u"Anuluj", 12, 2},
    };
    // Both sizes are asserted, not just expected, because the loop indexes all three lists with
    // the same i and would read past the end of a shorter one.
    ASSERT_EQ(form.Controls().size(), std::size(cases));
    ASSERT_EQ(FileTypeLayout::Controls().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        ASSERT_NE(c.control, nullptr);
        SCOPED_TRACE(StringToUtf8(c.control->Name()));
        // Compares pointers, so it checks the creation order and also that the form's member holds
        // this very control.
        EXPECT_EQ(form.Controls()[i], c.control) << "layout order";
        EXPECT_EQ(c.control->Name(), FileTypeLayout::Controls()[i].name);
        EXPECT_EQ(c.control->Left(), c.left);
        EXPECT_EQ(c.control->Top(), c.top);
        EXPECT_EQ(c.control->Width(), c.width);
        EXPECT_EQ(c.control->Height(), c.height);
        if (c.caption) {
            // A reference cast throws if the control has no caption, which fails the test instead
            // of reading through a null pointer.
            EXPECT_EQ(dynamic_cast<TCaptionControl&>(*c.control).Caption(), c.caption);
        }
        EXPECT_EQ(c.control->Font().Name, u"Segoe UI");
        EXPECT_EQ(c.control->Font().Height, c.fontHeight);
        EXPECT_TRUE(c.control->Font().Style.Empty());
        EXPECT_EQ(c.control->TabOrder(), c.tabOrder);
        EXPECT_FALSE(c.control->ShowHint()) << "the window has no hints";
        EXPECT_TRUE(c.control->Hint().empty());
    }
    EXPECT_TRUE(form.Label1->WordWrap());
    EXPECT_EQ(form.DefaultButton(), form.Button1);
    EXPECT_EQ(form.CancelButton(), form.Button2);
    EXPECT_FALSE(form.Button2->Default());
    EXPECT_FALSE(form.Button1->Cancel());
}

// What the user types and presses, and what AskFileType answers.
TEST_F(FileTypeFormTest, PokazAcceptsATypeAndAnythingElseShowsTheBoxAndKeepsTheWindowOpen)
{
    // One action of the user: the whole text of the line is replaced, then the key is pressed. The
    // text is set for Esc and the close button too, to show that a valid type left in the line is
    // not answered.
    struct Step {
        String typed;
        std::uint16_t key;  // Enter, Esc; 0: the close button
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        // Without a value when the window was cancelled or closed.
        std::optional<String> answer;
        std::vector<String> refused;  // a box for each, in order
    };
    // Accepted types are answered in small letters: ".TXT" gives ".txt" and "Image" gives "image".
    // U+1F600 is the UTF-16 pair D83D DE00; its first half alone is refused, while the whole pair
    // is a valid extension.
    const Case cases[] = {
        {"an extension in capitals", {{u".TXT", Win::VkReturn}}, u".txt", {}},
        {"a kind", {{u"Image", Win::VkReturn}}, u"image", {}},
        {"a space: refused, then a type",
         {{u"a b", Win::VkReturn}, {u".md", Win::VkReturn}},
         u".md",
         {u"a b"}},
        {"half of a surrogate pair: refused, then the whole pair",
         {{String({u'.', u'\xD83D'}), Win::VkReturn}, {u".\U0001F600", Win::VkReturn}},
         u".\U0001F600",
         {String({u'.', u'\xD83D'})}},
        {"an empty line is refused, then Esc", {{u"", Win::VkReturn}, {u"", Win::VkEscape}}, std::nullopt, {u""}},
        {"Esc over a type", {{u".txt", Win::VkEscape}}, std::nullopt, {}},
        {"the close button over a type", {{u".txt", 0}}, std::nullopt, {}},
        {"two refusals, then the close button",
         {{u"folder", Win::VkReturn}, {u"..txt", Win::VkReturn}, {u"", 0}},
         std::nullopt,
         {u"folder", u"..txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one FakeSystem, so without this the refusals of one case would be
        // counted again in the next.
        system.boxes.clear();
        int steps = 0;
        // The driver has to exist before AskFileType is called, because that call runs the window
        // and returns only when it has closed. It plays the user from inside.
        ScopedModalDriver driver([&](TForm& form) {
            auto& window = dynamic_cast<TFileTypeForm&>(form);
            EXPECT_FALSE(main->Enabled());
            EXPECT_EQ(window.ActiveControl(), window.Edit1);
            for (const Step& step : c.steps) {
                ++steps;
                window.Edit1->SetText(step.typed);
                if (step.key == 0) {
                    window.Close();
                } else {
                    window.DialogKey(step.key);
                }
                // A result means the window has answered, so the remaining steps are skipped and
                // the step count checked below exposes an early close. With mrNone the text was
                // refused and the checks below apply.
                if (window.ModalResult() != mrNone) return;
                // Refused: still open, the text selected, the focus in the line.
                EXPECT_TRUE(window.Modal());
                EXPECT_EQ(window.Edit1->SelStart(), 0);
                // Counted in UTF-16 units: the dot with half a pair is 2 long, and the empty line
                // gives 0.
                EXPECT_EQ(window.Edit1->SelLength(), static_cast<int>(step.typed.size()));
                EXPECT_EQ(window.ActiveControl(), window.Edit1);
            }
        });
        EXPECT_EQ(AskFileType(u""), c.answer);
        EXPECT_EQ(steps, static_cast<int>(c.steps.size())) << "the window closed too early";
        std::vector<RecordedBox> expected;
        for (const String& typed : c.refused) expected.push_back(Refusal(typed));
        // Compares the whole list, so a missing, extra or reordered box fails as well as a wrong
        // text.
        EXPECT_EQ(system.boxes, expected);
        EXPECT_TRUE(main->Enabled());
    }
}

// Asked for a whole file's menu, the window takes only an extension with its dot.
TEST_F(FileTypeFormTest, AskedForAnExtensionItRefusesAKindAndANameWithoutItsDot)
{
    // The first three must each raise a box; ".KXT" is the one that closes the window. "Image"
    // would be accepted by the window that also takes kinds.
    const std::vector<String> typed = {u"txt", u"text", u"Image", u".KXT"};
    std::size_t step = 0;
    String label;
    ScopedModalDriver driver([&](TForm& form) {
        auto& window = dynamic_cast<TFileTypeForm&>(form);
        label = window.Label1->Caption();
        // Stops at the first accepted text, so accepting a kind by mistake would leave step below
        // 4.
        for (; step < typed.size() && window.ModalResult() == mrNone; ++step) {
            window.Edit1->SetText(typed[step]);
            window.DialogKey(Win::VkReturn);
        }
    });
    EXPECT_EQ(AskFileType(u"", FileTypeAsked::ExtensionOnly), u".kxt");
    EXPECT_EQ(step, typed.size());
    // Its label says what it takes and offers none of the kinds.
    EXPECT_EQ(label, u"Rozszerzenie pliku z kropką (np. .txt)");
    for (const StringView kind : {u"text", u"image", u"rodzaj"}) EXPECT_EQ(label.find(kind), String::npos) << StringToUtf8(kind);
    // The type view's window keeps its label.
    ScopedModalDriver typeView([&](TForm& form) {
        label = dynamic_cast<TFileTypeForm&>(form).Label1->Caption();
        // Cancelled although ".kxt" is a valid type, so the answer has no value.
        form.SetModalResult(mrCancel);
    });
    EXPECT_EQ(AskFileType(u".kxt"), std::nullopt);
    EXPECT_EQ(label, FileTypeLayout::Controls()[0].caption);
    EXPECT_NE(label.find(u"text, image"), String::npos);
    std::vector<RecordedBox> expected;
    for (const StringView refused : {StringView(u"txt"), StringView(u"text"), StringView(u"Image")}) {
        expected.push_back({u"\nTo nie jest rozszerzenie pliku: \"" + String(refused) +
                                u"\"\n\nPodaj rozszerzenie z kropką (np. .txt).\n",
                            u"Nieznany typ pliku !", Win::MbOk | Win::MbIconWarning});
    }
    EXPECT_EQ(system.boxes, expected);
}

TEST_F(FileTypeFormTest, TheWindowOpensWithTheLastTypeSelectedCentredOnTheMainWindow)
{
    // Without this flag, a window that never opened would skip every check in the lambda
    // unnoticed.
    bool opened = false;
    ScopedModalDriver driver([&](TForm& form) {
        opened = true;
        auto& window = dynamic_cast<TFileTypeForm&>(form);
        EXPECT_EQ(window.ModalOwner(), main);
        EXPECT_EQ(window.Edit1->Text(), u".ŻÓŁ");
        EXPECT_EQ(window.Edit1->SelStart(), 0);
        EXPECT_EQ(window.Edit1->SelLength(), 4);
        EXPECT_EQ(window.ActiveControl(), window.Edit1);
        // (689 - 420) / 2 is 134, the half dropped, so Left is 749. Top is 166 + 299 = 465.
        EXPECT_EQ(window.Left(), 615 + (689 - 420) / 2);
        EXPECT_EQ(window.Top(), 166 + (748 - 150) / 2);
        window.DialogKey(Win::VkReturn);
    });
    // The capitals come back unchanged: the change to small letters seen with ".TXT" does not
    // touch Ż, Ó and Ł.
    EXPECT_EQ(AskFileType(u".ŻÓŁ"), u".ŻÓŁ");
    EXPECT_TRUE(opened);
}

}  // namespace
