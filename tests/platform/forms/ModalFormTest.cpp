// A second form shown modally, headless: a driver stands in for the user while it is
// open (types, presses Enter or Esc, closes it); ShowModal answers what ended it,
// and the owner form is disabled meanwhile.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/Forms.h"
#include "platform/system/System.h"
#include "support/FakeSystem.h"
#include "support/ScopedApplication.h"

namespace {

// Runs a dialog through ShowModal without a window and checks how it ends, what happens to its
// owner and how its edit line keeps a selection. ShowModal returns only when the dialog has ended,
// so a test that opens it first puts a ScopedModalDriver in place, whose callback acts as the
// user. Checks inside the callback see the open state, those after ShowModal the restored one. The
// buttons end the dialog through their ModalResult, and their handlers and OnCloseQuery log to one
// list, clicks.
class OwnerForm : public TForm {
public:
    // The owner argument is ignored, so a test can also build this form with null. The centring
    // checks are worked out from the fixed size and position set here.
    explicit OwnerForm(TObject* /*owner*/) : TForm(u"Form5")
    {
        SetClientWidth(689);
        SetClientHeight(748);
        SetPosition(615, 166);
    }
};

class ModalFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The main form must exist before the dialog is shown: with no owner form named, the
        // dialog is centred on it and disables it.
        Application->CreateForm(main);
        dialog.SetCaption(u"Okno próbne");
        dialog.SetClientWidth(420);
        dialog.SetClientHeight(150);
        dialog.SetBorderStyle(TBorderStyle::bsDialog);
        dialog.SetPosition(TPosition::poOwnerFormCenter);
        edit = dialog.Own<TEdit>(&dialog, u"Edit1");
        edit->SetTabOrder(0);
        ok = dialog.Own<TButton>(&dialog, u"Button1");
        ok->SetCaption(u"Pokaż");
        ok->SetDefault(true);
        ok->SetModalResult(mrOk);
        ok->SetTabOrder(1);
        cancel = dialog.Own<TButton>(&dialog, u"Button2");
        cancel->SetCaption(u"Anuluj");
        cancel->SetCancel(true);
        cancel->SetModalResult(mrCancel);
        cancel->SetTabOrder(2);
        ok->OnClick = [this](TObject*) {
            clicks.push_back("ok");
            // Refuses an empty line: the window stays open with the text selected.
            if (edit->Text().empty()) {
                // The click has already given the form the button's mrOk when this handler runs,
                // so putting mrNone back is what keeps the dialog open.
                dialog.SetModalResult(mrNone);
                edit->SelectAll();
            }
        };
        cancel->OnClick = [this](TObject*) { clicks.push_back("cancel"); };
        dialog.OnCloseQuery = [this](TObject*, bool& canClose) {
            clicks.push_back("close query");
            canClose = allowClose;
        };
        dialog.SetActiveControl(edit);
    }

    FakeSystem system;
    ScopedApplication application;  // its forms go before the fakes
    OwnerForm* main = nullptr;
    // Members are destroyed in reverse order, so the dialog goes first, while the application and
    // the main form still exist.
    TForm dialog{u"Dialog"};
    TEdit* edit = nullptr;
    TButton* ok = nullptr;
    TButton* cancel = nullptr;
    bool allowClose = true;
    std::vector<std::string> clicks;
};

TEST_F(ModalFormTest, WhileOpenTheFormIsModalOverTheMainFormWhichIsDisabled)
{
    // A dialog that nobody ends also answers mrCancel, so without this flag the test could pass
    // with none of the driver's checks run.
    bool ran = false;
    ScopedModalDriver driver([&](TForm& form) {
        ran = true;
        EXPECT_EQ(&form, &dialog);
        EXPECT_TRUE(form.Modal());
        EXPECT_TRUE(form.Visible());
        EXPECT_EQ(form.ModalOwner(), main);
        EXPECT_EQ(Application->ModalForm(), &dialog);
        EXPECT_FALSE(main->Enabled());
        EXPECT_EQ(form.ModalResult(), mrNone);
        // Centred on the main window: (615 + (689 - 420) / 2, 166 + (748 - 150) / 2).
        EXPECT_EQ(form.Left(), 749);
        EXPECT_EQ(form.Top(), 465);
        EXPECT_EQ(form.ActiveControl(), edit);
        form.DialogKey(Win::VkEscape);
    });
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(dialog.Modal());
    EXPECT_FALSE(dialog.Visible());
    EXPECT_EQ(dialog.ModalOwner(), nullptr);
    EXPECT_EQ(Application->ModalForm(), nullptr);
    EXPECT_TRUE(main->Enabled());
    // The main form goes on: the modal form's end is not the application's.
    EXPECT_FALSE(Application->Terminated());
    EXPECT_FALSE(main->Closed());
}

// What the user does while the window is open, and what ShowModal answers.
TEST_F(ModalFormTest, EnterEscAndTheCloseButtonEndTheFormWithTheirResult)
{
    struct Case {
        const char* name;
        std::function<void()> user;
        bool allowClose;
        TModalResult result;
        std::vector<std::string> clicks;
    };
    // Each row's clicks is the full log in order. "close query" stands only in the rows that call
    // Close: a result from a button or from SetModalResult ends the form without asking.
    const std::vector<Case> cases = {
        {"Enter in the edit line clicks the default button",
         [this] {
             edit->SetText(u".txt");
             EXPECT_TRUE(dialog.DialogKey(Win::VkReturn));
         },
         true, mrOk, {"ok"}},
        {"Esc clicks the cancel button",
         [this] {
             edit->SetText(u".txt");
             EXPECT_TRUE(dialog.DialogKey(Win::VkEscape));
         },
         true, mrCancel, {"cancel"}},
        {"Enter on the focused cancel button clicks it",
         [this] {
             edit->SetText(u".txt");
             dialog.SetActiveControl(cancel);
             EXPECT_TRUE(dialog.DialogKey(Win::VkReturn));
         },
         true, mrCancel, {"cancel"}},
        {"the close button cancels, asking OnCloseQuery",
         [this] { EXPECT_TRUE(dialog.Close()); }, true, mrCancel, {"close query"}},
        {"a refused close keeps the form open; Esc then ends it",
         [this] {
             // allowClose is false in this row, so Close answers false and the result stays
             // mrNone. Esc goes through the cancel button, which does not ask OnCloseQuery, and so
             // still ends the form.
             EXPECT_FALSE(dialog.Close());
             EXPECT_EQ(dialog.ModalResult(), mrNone);
             EXPECT_TRUE(dialog.Modal());
             EXPECT_TRUE(dialog.DialogKey(Win::VkEscape));
         },
         false, mrCancel, {"close query", "cancel"}},
        {"a refused entry keeps the form open with the text selected",
         [this] {
             edit->SetText(u"");
             // DialogKey answers true although the entry is refused: the key did reach the button,
             // and only its handler took the result back. The second Enter finds a text and ends
             // the form, hence two entries of ok.
             EXPECT_TRUE(dialog.DialogKey(Win::VkReturn));
             EXPECT_EQ(dialog.ModalResult(), mrNone);
             edit->SetText(u"Image");
             EXPECT_TRUE(dialog.DialogKey(Win::VkReturn));
         },
         true, mrOk, {"ok", "ok"}},
        {"a disabled default button takes no Enter",
         [this] {
             edit->SetText(u".txt");
             ok->SetEnabled(false);
             // The key is reported as not handled and no click is logged. After the button is
             // enabled again the same key works, so ok stands in the log once.
             EXPECT_FALSE(dialog.DialogKey(Win::VkReturn));
             EXPECT_EQ(dialog.ModalResult(), mrNone);
             ok->SetEnabled(true);
             EXPECT_TRUE(dialog.DialogKey(Win::VkReturn));
         },
         true, mrOk, {"ok"}},
        {"a result set by a handler ends the form", [this] { dialog.SetModalResult(7); }, true, 7,
         {}},
        {"a form the user leaves open ends as closed, without a question", [] {}, true, mrCancel,
         {}},
    };
    // All rows share one dialog, so log, permission, text and focus are put back before each. The
    // focus matters because the third row leaves it on the cancel button, where Enter clicks
    // cancel instead of the default button.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks.clear();
        allowClose = c.allowClose;
        edit->SetText(u"");
        dialog.SetActiveControl(edit);
        // The driver lives until the end of the loop body, so it is gone before the row it
        // captures by reference changes.
        ScopedModalDriver driver([&](TForm&) { c.user(); });
        EXPECT_EQ(dialog.ShowModal(), c.result);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_FALSE(dialog.Modal());
        EXPECT_TRUE(main->Enabled());
        ok->SetEnabled(true);
    }
}

TEST_F(ModalFormTest, AFormWithoutDefaultOrCancelButtonLeavesEnterAndEscAlone)
{
    ok->SetDefault(false);
    cancel->SetCancel(false);
    EXPECT_EQ(dialog.DefaultButton(), nullptr);
    EXPECT_EQ(dialog.CancelButton(), nullptr);
    ScopedModalDriver driver([&](TForm& form) {
        EXPECT_FALSE(form.DialogKey(Win::VkReturn));
        // Focus alone is not enough here: with no default button on the form, Enter on the focused
        // button is left alone, while in the table above it clicked the focused cancel button.
        form.SetActiveControl(ok);
        EXPECT_FALSE(form.DialogKey(Win::VkReturn));
        EXPECT_FALSE(form.DialogKey(Win::VkEscape));
        EXPECT_EQ(form.ModalResult(), mrNone);
        // The edit needs a text, or the handler of ok would set the result back to mrNone. A
        // direct click still ends the form with mrOk, as the button's ModalResult does not depend
        // on its being the default.
        edit->SetText(u".txt");
        ok->Click();
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_EQ(clicks, std::vector<std::string>{"ok"});
    // The main window, which has neither, does nothing on Enter either.
    EXPECT_FALSE(main->DialogKey(Win::VkReturn));
    EXPECT_FALSE(main->DialogKey(Win::VkEscape));
}

TEST_F(ModalFormTest, AnOwnerThatWasDisabledStaysDisabledAndAnotherOwnerCanBeNamed)
{
    struct Case {
        const char* name;
        bool mainEnabled;
        bool otherOwner;
    };
    OwnerForm other(nullptr);
    other.SetPosition(0, 0);
    for (const Case& c : {Case{"disabled main form", false, false}, Case{"enabled main form", true, false},
                          Case{"another owner", true, true}}) {
        SCOPED_TRACE(c.name);
        main->SetEnabled(c.mainEnabled);
        // Null names no owner, and the dialog falls back to the main form.
        dialog.SetOwnerForm(c.otherOwner ? &other : nullptr);
        TForm* owner = c.otherOwner ? static_cast<TForm*>(&other) : main;
        ScopedModalDriver driver([&](TForm& form) {
            EXPECT_EQ(form.ModalOwner(), owner);
            EXPECT_FALSE(owner->Enabled());
            // The dialog starts 134 pixels right of its owner's left edge: at 749 over the main
            // form, at 134 over the other form, which stands at 0.
            EXPECT_EQ(form.Left(), owner->Left() + (689 - 420) / 2);
            form.Close();
        });
        EXPECT_EQ(dialog.ShowModal(), mrCancel);
        // ShowModal puts back the state it found and does not simply enable the owner. A main form
        // disabled beforehand stays disabled; the other form was enabled before and is so again.
        EXPECT_EQ(owner->Enabled(), c.otherOwner || c.mainEnabled);
        EXPECT_EQ(main->Enabled(), c.mainEnabled);
    }
}

TEST_F(ModalFormTest, AFormShownModallyTwiceAtOnceIsRefusedAndTheFirstGoesOn)
{
    ScopedModalDriver driver([&](TForm& form) {
        // The nested call throws and leaves the outer one untouched: the dialog is still modal,
        // its owner still disabled, and Esc then ends the first ShowModal as usual.
        EXPECT_THROW(form.ShowModal(), Exception);
        EXPECT_TRUE(form.Modal());
        EXPECT_FALSE(main->Enabled());
        form.DialogKey(Win::VkEscape);
    });
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_TRUE(main->Enabled());
}

TEST_F(ModalFormTest, TheApplicationsBoxesBelongToTheModalFormWhileItIsOpen)
{
    // Headless a form has no window, so the box's owner is null either way; what
    // the application asks for is the modal form (Application->ModalForm()), and a
    // box shown from the driver is recorded like any other.
    ScopedModalDriver driver([&](TForm& form) {
        EXPECT_EQ(Application->ModalForm(), &form);
        Application->MessageDialog(u"\nTo nie jest typ pliku\n", u"Nieznany typ pliku !", 0x30);
        form.DialogKey(Win::VkEscape);
    });
    dialog.ShowModal();
    ASSERT_EQ(system.boxes.size(), 1u);
    EXPECT_EQ(system.boxes[0].caption, u"Nieznany typ pliku !");
    EXPECT_EQ(Application->ModalForm(), nullptr);
}

// ---------------------------------------------------------------- the edit's selection

TEST_F(ModalFormTest, AnEditSelectsAllOrPartOfItsTextAndANewTextSelectsNothing)
{
    struct Case {
        const char* name;
        std::function<void(TEdit& e)> act;
        int start, length;
    };
    // The rows run in order on the same edit and build on each other. With the four characters of
    // .txt and the caret at 2, a length of 10 is cut to 2; a caret of 9 becomes 4 and one of -3
    // becomes 0. Moving the caret also drops the selected length.
    const std::vector<Case> cases = {
        {"a new text", [](TEdit& e) { e.SetText(u".txt"); }, 0, 0},
        {"select all", [](TEdit& e) { e.SelectAll(); }, 0, 4},
        {"the caret moved", [](TEdit& e) { e.SetSelStart(2); }, 2, 0},
        {"a length from the caret", [](TEdit& e) { e.SetSelLength(1); }, 2, 1},
        {"a length beyond the end", [](TEdit& e) { e.SetSelLength(10); }, 2, 2},
        {"the caret beyond the end", [](TEdit& e) { e.SetSelStart(9); }, 4, 0},
        {"a negative caret", [](TEdit& e) { e.SetSelStart(-3); }, 0, 0},
        {"select all again", [](TEdit& e) { e.SelectAll(); }, 0, 4},
        {"a shorter text", [](TEdit& e) { e.SetText(u".c"); }, 0, 0},
        {"nothing to select", [](TEdit& e) { e.SetText(u""); e.SelectAll(); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act(*edit);
        EXPECT_EQ(edit->SelStart(), c.start);
        EXPECT_EQ(edit->SelLength(), c.length);
    }
}

}  // namespace
