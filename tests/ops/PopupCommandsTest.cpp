// The help text and the registry editor command of the window's context menu (the
// view commands are covered with the key tree).
#include <gtest/gtest.h>

#include "app/Form5.h"
#include "ops/HelpText.h"
#include "platform/registry/MemoryStore.h"
#include "support/FakeSystem.h"
#include "support/ScopedApplication.h"

namespace {

class PopupCommandsTest : public ::testing::Test {
protected:
    MemoryStore store;
    ScopedRegistryStore storeScope{store};
    FakeSystem system;
    ScopedApplication application;  // the form's constructor sets the hint pause
    TForm5 form{nullptr};
};

std::vector<String> SplitLines(const String& text)
{
    std::vector<String> lines(1);
    for (char16_t c : text) {
        if (c == u'\n') {
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

TEST_F(PopupCommandsTest, HelpShowsTheEighteenLinesInAnInformationBox)
{
    form.InfooDodajmenu1->Click();
    ASSERT_EQ(system.boxes.size(), 1u);
    EXPECT_EQ(system.boxes[0].caption, u"Podstawowe informacje o programie ....");
    EXPECT_EQ(system.boxes[0].flags, 0x40u);  // information icon, OK only
    EXPECT_EQ(system.boxes[0].text, HelpText);

    const std::vector<String> lines = SplitLines(HelpText);
    ASSERT_EQ(lines.size(), 18u);
    for (std::size_t empty : {2u, 4u, 6u, 8u, 14u, 16u}) EXPECT_EQ(lines[empty], u"") << empty + 1;
    EXPECT_EQ(lines[0], u"Program służy do dodania własnych pozycji do menu kontekstowego Windows (rozwijanego np. na "
                        u"pulpicie).");
    EXPECT_EQ(lines[3], u"W przypadku dodania nowego menu do submenu, należy wybrać katalog \"SHELL\" odpowiedniego "
                        u"submenu.");
    // Line 10 holds a backslash followed by the letter n, not a line break.
    EXPECT_NE(lines[9].find(u"\"ścieżka\\nazwa_programu.exe,0\"."), String::npos);
    EXPECT_EQ(lines[11], u"W kluczu \"shell\" nic nie należy modyfikować !");
    EXPECT_EQ(lines[12], u"Pozycje określają położenie dodanego menu w menu glównym.");
    EXPECT_EQ(lines[17], u"Ukrycie menu nie powoduje jego usunięcia, tylko przestaje być widoczne w menu.");
    EXPECT_NE(HelpText.back(), u'\n');
    // Nothing else happens.
    EXPECT_TRUE(system.beeps.empty());
    EXPECT_EQ(form.CurrentView, 0);
}

TEST_F(PopupCommandsTest, RegeditStartsThroughTheShellAndFailureIsSilent)
{
    system.shellResult = 2;  // the shell could not find it
    form.UruchomRegedit1->Click();
    ASSERT_EQ(system.shellStarts.size(), 1u);
    EXPECT_EQ(system.shellStarts[0].verb, u"open");
    EXPECT_EQ(system.shellStarts[0].file, u"C:\\Windows\\regedit.exe");
    EXPECT_FALSE(system.shellStarts[0].parameters.has_value());
    EXPECT_FALSE(system.shellStarts[0].directory.has_value());
    EXPECT_EQ(system.shellStarts[0].show, 1);
    EXPECT_EQ(system.shellStarts[0].owner, form.Handle());
    EXPECT_TRUE(system.boxes.empty());
    EXPECT_TRUE(system.beeps.empty());
}

TEST_F(PopupCommandsTest, RegeditIsTheOneInTheWindowsFolder)
{
    // Never the bare name, which the shell would look for beside the program first.
    struct Case {
        const char* what;
        String windowsFolder;
        std::vector<String> started;
    };
    const Case cases[] = {
        {"the usual folder", u"C:\\Windows", {u"C:\\Windows\\regedit.exe"}},
        {"another drive and name", u"D:\\WINNT", {u"D:\\WINNT\\regedit.exe"}},
        {"no Windows folder: nothing is started", u"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        system.shellStarts.clear();
        system.windowsFolder = c.windowsFolder;
        form.UruchomRegedit1->Click();
        std::vector<String> started;
        for (const RecordedShellStart& start : system.shellStarts) started.push_back(start.file);
        EXPECT_EQ(started, c.started);
        EXPECT_TRUE(system.boxes.empty());
    }
}

}  // namespace
