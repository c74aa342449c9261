// The host's stand-in for the ANSI code page: Windows-1252, as a Western system has it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/system/System.h"

TEST(HostAnsiCodePage, DecodesWindows1252KeepingNulls)
{
    AnsiCodePageService& ansi = *PlatformServices().ansiCodePage;
    const std::vector<std::uint8_t> bytes = {'a', 0, 0x80, 0x81, 0x8A, 0x9F, 0xA0, 0xE9, 0xFF};
    EXPECT_EQ(ansi.DecodeAnsi(bytes), String(u"a\0€\u0081ŠŸ\u00A0éÿ", 9));
    EXPECT_EQ(ansi.DecodeAnsi({}), u"");
}
