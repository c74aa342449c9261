// The help text and the registry editor command of the window's context menu (the
// view commands are covered with the key tree).
#include <gtest/gtest.h>

#include <set>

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

// "Pokaż kopie zapasowe" opens the backups' folder by its full path, made first
// when it is missing; neither a folder that cannot be made nor a shell that fails is
// reported.
TEST_F(PopupCommandsTest, ShowBackupsOpensTheBackupFolderMadeFirst)
{
    struct Case {
        const char* name;
        bool refuseFolders;
        std::intptr_t shellResult;
    };
    for (const Case& c : {Case{"folder made, shell opens it", false, 42}, Case{"folder refused", true, 2},
                          Case{"shell fails", false, 2}}) {
        SCOPED_TRACE(c.name);
        system.folders.clear();
        system.shellStarts.clear();
        system.refuseFolders = c.refuseFolders;
        system.shellResult = c.shellResult;
        form.Pokakopiezapasowe1->Click();
        const String folder = u"C:\\Users\\Tester\\AppData\\Local\\Kontekstor\\Kopie";
        EXPECT_EQ(system.folders, c.refuseFolders ? std::set<String>{} : std::set<String>{folder});
        ASSERT_EQ(system.shellStarts.size(), 1u);
        EXPECT_EQ(system.shellStarts[0].verb, u"open");
        EXPECT_EQ(system.shellStarts[0].file, folder);
        EXPECT_FALSE(system.shellStarts[0].parameters.has_value());
        EXPECT_FALSE(system.shellStarts[0].directory.has_value());
        EXPECT_EQ(system.shellStarts[0].show, 1);
        EXPECT_EQ(system.shellStarts[0].owner, form.Handle());
    }
    EXPECT_TRUE(system.boxes.empty());
    EXPECT_TRUE(system.files.empty()) << "no file is written";
    EXPECT_TRUE(system.beeps.empty());
}

const RecordedBox NothingToUndo{u"\nNie ma zmian do cofnięcia.\n", u"Informacja ....", 0x40};

TEST_F(PopupCommandsTest, UndoWithNothingDoneSaysThereIsNothingToUndo)
{
    form.Cofnijostatnizmian1->Click();
    EXPECT_EQ(system.boxes, std::vector<RecordedBox>{NothingToUndo});
    EXPECT_TRUE(system.beeps.empty()) << "no reload";
    EXPECT_EQ(form.CurrentView, 0);
}

// Ctrl+Z reaches the window first wherever the focus is; it undoes except in the
// three edit lines, where it stays the line's own undo, and only Ctrl+Z does.
TEST_F(PopupCommandsTest, CtrlZUndoesWhereverTheFocusIsButInTheEditLines)
{
    const TShiftState ctrl{TShiftFlag::ssCtrl};
    struct Case {
        const char* name;
        TControl* focus;  // null: no control has had the focus yet, the window has it
        std::uint16_t key;
        TShiftState shift;
        bool undoes;
    };
    const Case cases[] = {
        {"tree", form.TreeView1, Win::VkZ, ctrl, true},
        {"button", form.Button3, Win::VkZ, ctrl, true},
        {"check box", form.CheckBox10, Win::VkZ, ctrl, true},
        {"the window itself", nullptr, Win::VkZ, ctrl, true},
        {"Edit1", form.Edit1, Win::VkZ, ctrl, false},
        {"Edit2", form.Edit2, Win::VkZ, ctrl, false},
        {"Edit3", form.Edit3, Win::VkZ, ctrl, false},
        {"Z alone", form.TreeView1, Win::VkZ, {}, false},
        {"Ctrl+Shift+Z", form.TreeView1, Win::VkZ, {TShiftFlag::ssCtrl, TShiftFlag::ssShift}, false},
        {"Ctrl+Alt+Z, which is AltGr+Z", form.TreeView1, Win::VkZ, {TShiftFlag::ssCtrl, TShiftFlag::ssAlt}, false},
        {"Ctrl+Y", form.TreeView1, 0x59, ctrl, false},
        {"Ctrl alone", form.TreeView1, 0x11, ctrl, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        system.boxes.clear();
        form.PeerSetActiveControl(c.focus);
        // The control's own handler sees only what the window let through.
        TControl& target = c.focus ? *c.focus : form;
        bool reachedControl = false;
        if (c.focus) target.OnKeyDown = [&](TObject*, std::uint16_t&, TShiftState) { reachedControl = true; };
        std::uint16_t key = c.key;
        target.KeyDown(key, c.shift);
        EXPECT_EQ(system.boxes, c.undoes ? std::vector<RecordedBox>{NothingToUndo} : std::vector<RecordedBox>{});
        EXPECT_EQ(key, c.undoes ? 0 : c.key);
        if (c.focus) {
            EXPECT_EQ(reachedControl, !c.undoes);
            target.OnKeyDown = nullptr;
        }
    }
}

}  // namespace
