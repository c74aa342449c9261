// The Win32 system services against the real system (under Wine in the test run).
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <vector>

#include "platform/system/win32/Win32System.h"

namespace {

// A mutex name that no earlier run (and no other test) has used: the handles are
// never closed, so the mutexes live as long as the test process.
String UniqueMutexName(StringView purpose)
{
    static std::mt19937_64 random(std::random_device{}() ^
                                  static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return u"KontekstorTest_" + String(purpose) + u"_" + Utf8ToString(std::to_string(random()));
}

TEST(Win32MutexService, SecondCreationOfANamedMutexReportsThatItExists)
{
    for (const bool initialOwner : {true, false}) {
        SCOPED_TRACE(initialOwner ? "initial owner" : "not owned");
        MutexService& mutex = *Win32SystemServices().mutex;
        const String name = UniqueMutexName(initialOwner ? u"owned" : u"free");
        EXPECT_EQ(mutex.CreateNamedMutex(name, initialOwner), Win::ErrorSuccess);
        EXPECT_EQ(mutex.CreateNamedMutex(name, initialOwner), Win::ErrorAlreadyExists);
        // The first handle was never closed: a third start still finds the mutex.
        EXPECT_EQ(mutex.CreateNamedMutex(name, !initialOwner), Win::ErrorAlreadyExists);
    }
}

TEST(Win32MutexService, NamesAreDistinct)
{
    MutexService& mutex = *Win32SystemServices().mutex;
    const String name = UniqueMutexName(u"one");
    ASSERT_EQ(mutex.CreateNamedMutex(name, true), Win::ErrorSuccess);
    EXPECT_EQ(mutex.CreateNamedMutex(name + u"_other", true), Win::ErrorSuccess);
}

TEST(Win32ShellService, StartingAProgramThatDoesNotExistFails)
{
    const String parameters = u"/s \"a b\"";
    const String directory = u"C:\\";
    struct Case {
        const char* what;
        const String* parameters;
        const String* directory;
    };
    for (const Case& c : {Case{"no parameters, no directory", nullptr, nullptr},
                          Case{"parameters", &parameters, nullptr},
                          Case{"parameters and directory", &parameters, &directory}}) {
        SCOPED_TRACE(c.what);
        const std::intptr_t result = Win32SystemServices().shell->Execute(
            nullptr, u"open", u"kontekstor-no-such-program-3f9c1.exe", c.parameters, c.directory,
            Win::SwShowNormal);
        EXPECT_LE(result, 32);
        EXPECT_GE(result, 0);
    }
}

TEST(Win32ScreenService, PrimaryScreenHasASize)
{
    ScreenService& screen = *Win32SystemServices().screen;
    EXPECT_GT(screen.GetSystemMetrics(Win::SmCxScreen), 0);
    EXPECT_GT(screen.GetSystemMetrics(Win::SmCyScreen), 0);
}

TEST(Win32CommandLine, SplitsLikeWindows)
{
    struct Case {
        String commandLine;
        std::vector<String> items;
    };
    const Case cases[] = {
        {u"kontekstor.exe", {u"kontekstor.exe"}},
        {u"kontekstor.exe i", {u"kontekstor.exe", u"i"}},
        {u"kontekstor.exe \"i\"", {u"kontekstor.exe", u"i"}},
        {u"kontekstor.exe \"a b\" c", {u"kontekstor.exe", u"a b", u"c"}},
        {u"\"C:\\Program Files\\Kontekstor\\kontekstor.exe\" i x",
         {u"C:\\Program Files\\Kontekstor\\kontekstor.exe", u"i", u"x"}},
        {u"kontekstor.exe   i    I  ", {u"kontekstor.exe", u"i", u"I"}},
        {u"kontekstor.exe \"\" i", {u"kontekstor.exe", u"", u"i"}},
        {u"kontekstor.exe \"say \\\"hi\\\"\"", {u"kontekstor.exe", u"say \"hi\""}},
        {u"kontekstor.exe C:\\dir\\ \"zażółć gęślą\"", {u"kontekstor.exe", u"C:\\dir\\", u"zażółć gęślą"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(StringToUtf8(c.commandLine));
        EXPECT_EQ(SplitCommandLine(c.commandLine), c.items);
    }
}

TEST(Win32CommandLine, ArgumentsAreThoseOfTheProcessWithoutTheProgram)
{
    // The C runtime split the same command line for main(); past the program name
    // both splits agree (the test runner is started with plain ASCII arguments).
    const std::vector<std::string> argv = ::testing::internal::GetArgvs();
    ASSERT_FALSE(argv.empty());
    std::vector<String> expected;
    for (std::size_t i = 1; i < argv.size(); ++i) expected.push_back(Utf8ToString(argv[i]));
    EXPECT_EQ(Win32SystemServices().commandLine->Arguments(), expected);
}

}  // namespace
