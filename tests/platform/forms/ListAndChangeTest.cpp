// An edit line's change event and the list box, headless: what the program and the
// native peer (standing in for the user) change, and what each tells.
#include <gtest/gtest.h>

#include <vector>

#include "platform/forms/Forms.h"
#include "support/FakeSystem.h"

namespace {

// Checks which changes of an edit line and a list box are reported, and what state they leave
// behind. Each test drives one control, owned by a local form, through steps that build on each
// other: whether a text counts as a change depends on the one set before it.
TEST(EditChange, EveryChangeOfTheTextIsToldOnce)
{
    FakeSystem system;
    TForm form(u"Form1");
    TEdit* edit = form.Own<TEdit>(&form, u"Edit1");
    std::vector<String> told;
    // Logs the text as it stands during the event, so told also shows that the new text is in
    // place before the handler runs.
    edit->OnChange = [&](TObject* sender) { told.push_back(sender == edit ? edit->Text() : u"?"); };
    struct Step {
        const char* label;
        bool byPeer;
        String text;
    };
    const Step steps[] = {
        {"set by the program", false, u"ab"},       {"the same text again", false, u"ab"},
        {"typed", true, u"abc"},                    {"the window echoes the same", true, u"abc"},
        {"pasted over at once", true, u"xyz"},      {"emptied by the program", false, u""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.label);
        if (s.byPeer) {
            edit->PeerSetText(s.text);
        } else {
            edit->SetText(s.text);
        }
        EXPECT_EQ(edit->Text(), s.text);
    }
    // Six steps give four events: the second ab and the second abc equal the text already there
    // and stay silent, whether program or peer sets them.
    EXPECT_EQ(told, (std::vector<String>{u"ab", u"abc", u"xyz", u""}));
}

TEST(ListBox, NewLinesSelectNothingAndAnIndexOutsideThemIsNone)
{
    FakeSystem system;
    TForm form(u"Form1");
    TListBox* list = form.Own<TListBox>(&form, u"ListBox1");
    int doubleClicks = 0;
    list->OnDblClick = [&](TObject*) { ++doubleClicks; };
    EXPECT_EQ(list->ItemIndex(), -1);
    list->SetItems({u"jeden", u"dwa"});
    struct Case {
        int set, now;
    };
    for (const Case& c : {Case{1, 1}, Case{2, -1}, Case{0, 0}, Case{-5, -1}}) {
        SCOPED_TRACE(c.set);
        list->SetItemIndex(c.set);
        EXPECT_EQ(list->ItemIndex(), c.now);
    }
    // Selects a line first, because the last case left -1 and the check after SetItems would
    // otherwise prove nothing.
    list->SetItemIndex(1);
    list->SetItems({u"trzy"});
    EXPECT_EQ(list->Items(), std::vector<String>{u"trzy"});
    EXPECT_EQ(list->ItemIndex(), -1);
    // The event fires with no line selected, so a handler must check ItemIndex itself.
    list->DblClick();
    EXPECT_EQ(doubleClicks, 1);
}

}  // namespace
