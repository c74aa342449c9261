// The two box helpers and the reserved-name guard.
#include <gtest/gtest.h>

#include "ops/MessageBoxes.h"
#include "support/FakeSystem.h"

namespace {

// Checks the box helpers against a fake system that records each box and plays back an answer,
// then runs the reserved-name guard over a table of paths. Only answer 6 confirms, so a box that
// could not be shown counts as No. The flags passed in are joined with the Yes/No buttons: 0x30
// becomes 0x34.
TEST(ConfirmYesNoTest, OnlyYesConfirms)
{
    const struct {
        const char* what;
        int answer;
        bool confirmed;
    } cases[] = {
        {"IDYES", 6, true}, {"IDNO", 7, false}, {"box not shown (0)", 0, false},
        {"IDOK", 1, false}, {"IDCANCEL", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSystem system;
        system.answers = {c.answer};
        EXPECT_EQ(ConfirmYesNo(u"Tytuł", u"\nPytanie ?\n", 0x30), c.confirmed);
        EXPECT_EQ(system.boxes, (std::vector<RecordedBox>{{u"\nPytanie ?\n", u"Tytuł", 0x34}}));
    }
}

TEST(ShowMessageBoxTest, ShowsAnOkBoxAndIgnoresTheAnswer)
{
    FakeSystem system;
    // An answer of 0 means the box was not shown; the helper returns nothing, so this passes
    // unnoticed.
    system.answers = {0};
    ShowMessageBox(u"Informacja ....", u"\nTekst\n", 0x40);
    EXPECT_EQ(system.boxes, (std::vector<RecordedBox>{{u"\nTekst\n", u"Informacja ....", 0x40}}));
}

// Only the part after the last backslash counts, compared whole and without regard to case: "cmd"
// is reserved, "cmd2" and "my cmd" are not. Modify lets "command" through, because its command
// line can be edited, while Delete and Rename refuse it.
TEST(ReservedNameTest, ListsPerOperation)
{
    const struct {
        const char* path;
        bool modify, deleteOrRename;
    } cases[] = {
        {"\\Directory\\Background\\shell\\\\shell", true, true},
        {"\\*\\shell\\\\Sub\\Shell", true, true},
        {"\\Folder\\shell\\\\E\\command", false, true},
        {"\\Folder\\shell\\\\E\\COMMAND", false, true},
        {"\\Directory\\Background\\shell\\\\cmd", true, true},
        {"\\Directory\\Background\\shell\\\\Cmd", true, true},
        {"\\Directory\\Background\\shell\\\\PowerShell", true, true},
        {"\\Directory\\Background\\shell\\\\cmd\\command", false, true},
        {"\\Directory\\Background\\shell\\\\cmd2", false, false},
        {"\\Directory\\Background\\shell\\\\cmd.exe", false, false},
        {"\\Directory\\Background\\shell\\\\my cmd", false, false},
        {"\\Directory\\Background\\shell\\\\shells", false, false},
        {"a/cmd", false, false},  // "/" is part of the key name
        {"\\Directory\\Background\\shell\\\\x/shell", false, false},
        {"\\Directory\\Background\\shell\\\\a/b\\cmd", true, true},
        {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const String path = Utf8ToString(c.path);
        EXPECT_EQ(IsReservedName(path, GuardedOperation::Modify), c.modify);
        EXPECT_EQ(IsReservedName(path, GuardedOperation::Delete), c.deleteOrRename);
        EXPECT_EQ(IsReservedName(path, GuardedOperation::Rename), c.deleteOrRename);
    }
}

}  // namespace
