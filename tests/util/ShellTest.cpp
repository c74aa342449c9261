/*
 * Runs the shell helpers against a fake system that records each request, so no program starts and
 * no sound plays. The helpers get their interfaces from Services(), so each test builds its
 * FakeSystem first.
 */
#include <gtest/gtest.h>

#include "support/FakeSystem.h"
#include "util/Shell.h"

namespace {

TEST(ShellOpenTest, OpensThroughTheShellWithTheOpenVerbAndNormalShow)
{
    FakeSystem system;
    system.shellResult = 2;  // the shell's "file not found"
    int owner = 0;
    const String parameters = u"/s";

    // The shell's code comes back unchanged, and a null parameters pointer is recorded as no
    // value, not as an empty string.
    EXPECT_EQ(ShellOpen(*Services().shell, &owner, u"regedit.exe", nullptr), 2);
    ShellOpen(*Services().shell, nullptr, u"notepad.exe", &parameters);

    ASSERT_EQ(system.shellStarts.size(), 2u);
    const RecordedShellStart& first = system.shellStarts[0];
    EXPECT_EQ(first.owner, &owner);
    EXPECT_EQ(first.verb, u"open");
    EXPECT_EQ(first.file, u"regedit.exe");
    EXPECT_FALSE(first.parameters.has_value());
    EXPECT_FALSE(first.directory.has_value());
    EXPECT_EQ(first.show, 1);
    EXPECT_EQ(system.shellStarts[1].parameters, std::optional<String>(u"/s"));
    EXPECT_TRUE(system.boxes.empty());
}

TEST(PlayInfoBeepTest, PlaysTheInformationSound)
{
    FakeSystem system;
    PlayInfoBeep(*Services().beep);
    EXPECT_EQ(system.beeps, std::vector<std::uint32_t>{0x40});
}

}  // namespace
