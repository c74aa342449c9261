// Real message boxes answered by the test helper: the box shows, the hook reads it
// and presses the button asked for, and the box's caller gets that button.
// System.h before <windows.h>: its Win:: names are macros there.
#include "platform/system/System.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "win32/support/BoxAnswerer.h"
#include "win32/support/NativeInput.h"

namespace {

struct BoxCase {
    const char* name;
    UINT flags;
    int press;     // the button the helper is told to press
    int expected;  // what the box answers
};

class RealMessageBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(RealMessageBoxTest, AnswersWithTheChosenButtonAndRecordsTheBox)
{
    const BoxCase& c = GetParam();
    const String text = u"\r\nNa pewno chcesz zamknąć program ?\r\n";
    const String caption = u"Potwierdź zamknięcie programu";

    BoxAnswerer answerer({c.press});
    const int answer = MessageBoxW(nullptr, ToWide(text).c_str(), ToWide(caption).c_str(), c.flags);

    EXPECT_EQ(answer, c.expected);
    ASSERT_EQ(answerer.Boxes().size(), 1u);
    EXPECT_EQ(answerer.Boxes()[0].caption, caption);
    // The box may trim the line breaks around the text; the words are all there.
    EXPECT_NE(answerer.Boxes()[0].text.find(u"Na pewno chcesz zamknąć program ?"), String::npos)
        << StringToUtf8(answerer.Boxes()[0].text);
    EXPECT_EQ(answerer.Boxes()[0].button, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Buttons, RealMessageBoxTest,
                         ::testing::Values(BoxCase{"YesOfYesNo", MB_YESNO | MB_ICONINFORMATION, IDYES, IDYES},
                                           BoxCase{"NoOfYesNo", MB_YESNO | MB_ICONINFORMATION, IDNO, IDNO},
                                           BoxCase{"OkOfOk", MB_OK | MB_ICONERROR, IDOK, IDOK},
                                           // A button the box lacks: dismissed with what it has.
                                           BoxCase{"MissingButton", MB_YESNO, IDOK, IDNO}),
                         [](const ::testing::TestParamInfo<BoxCase>& param) { return param.param.name; });

TEST(RealMessageBox, SeveralBoxesAreAnsweredInTheOrderOfTheScript)
{
    BoxAnswerer answerer({IDNO, IDYES});
    EXPECT_EQ(MessageBoxW(nullptr, L"pierwsze", L"Jeden", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBoxW(nullptr, L"drugie", L"Dwa", MB_YESNO), IDYES);
    // The script is used up: the box is dismissed rather than left open.
    EXPECT_EQ(MessageBoxW(nullptr, L"trzecie", L"Trzy", MB_OK), IDOK);
    ASSERT_EQ(answerer.Boxes().size(), 3u);
    EXPECT_EQ(answerer.Boxes()[0].caption, u"Jeden");
    EXPECT_EQ(answerer.Boxes()[0].text, u"pierwsze");
    EXPECT_EQ(answerer.Boxes()[1].caption, u"Dwa");
    EXPECT_EQ(answerer.Boxes()[2].text, u"trzecie");
}

TEST(RealMessageBox, TheProgramsMessageBoxServiceShowsARealBox)
{
    BoxAnswerer answerer({IDNO});
    const int answer = Services().messageBox->Show(nullptr, u"\r\nUsunąć klucz ?\r\n", u"Uwaga ....",
                                                   MB_YESNO | MB_ICONWARNING);
    EXPECT_EQ(answer, IDNO);
    ASSERT_EQ(answerer.Boxes().size(), 1u);
    EXPECT_EQ(answerer.Boxes()[0].caption, u"Uwaga ....");
    EXPECT_NE(answerer.Boxes()[0].text.find(u"Usunąć klucz ?"), String::npos);
}

}  // namespace
