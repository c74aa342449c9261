// Which versions of the system count as Windows 11 or later.
#include <gtest/gtest.h>

#include <string>

#include "platform/system/System.h"

namespace {

TEST(SystemVersion, Windows11IsTenZeroFromBuild22000On)
{
    struct Case {
        SystemVersion version;
        bool windows11OrLater;
    };
    const Case cases[] = {
        {{0, 0, 0}, false},          // unknown
        {{6, 1, 7601}, false},       // Windows 7
        {{6, 3, 9600}, false},       // Windows 8.1
        {{10, 0, 19045}, false},     // Windows 10 22H2
        {{10, 0, 21999}, false},
        {{10, 0, 22000}, true},      // Windows 11 21H2
        {{10, 0, 26100}, true},      // Windows 11 24H2
        {{11, 0, 100}, true},        // a later system that numbers itself anew
        {{6, 2, 22000}, false},      // a build number alone does not make it 10.0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.version.majorVersion) + "." + std::to_string(c.version.minorVersion) + "." +
                     std::to_string(c.version.buildNumber));
        EXPECT_EQ(IsWindows11OrLater(c.version), c.windows11OrLater);
    }
}

}  // namespace
