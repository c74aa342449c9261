// The Win32 system services against the real system (under Wine in the test run).
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <tuple>
#include <vector>

#include "platform/system/win32/Win32System.h"
#include "platform/win32/Handles.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Wine.h"

// Exported by user32 since Windows NT 4, but the mingw-w64 headers do not declare it.
extern "C" __declspec(dllimport) BOOL WINAPI SetShellWindow(HWND window);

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

// String resources are read from the file loaded as data: the file's code never
// runs, so it is not among the process's modules after, and nothing is left loaded.
TEST(Win32ResourceTexts, AStringIsReadFromTheFileAsData)
{
    ResourceTextService& texts = *Win32SystemServices().resourceTexts;
    const std::optional<String> plain = texts.StringResource(u"shell32.dll", 24);
    ASSERT_TRUE(plain.has_value());
    EXPECT_NE(plain->find(u"Open"), String::npos) << StringToUtf8(*plain);
    EXPECT_EQ(texts.StringResource(u"%SystemRoot%\\system32\\shell32.dll", 24), plain) << "variables expanded";
    EXPECT_EQ(texts.StringResource(u"shell32.dll", 65000), std::nullopt);
    EXPECT_EQ(texts.StringResource(u"kx-no-such-file.dll", 1), std::nullopt);
    EXPECT_EQ(texts.StringResource(u"shell32.dll", 0x10000), std::nullopt);
    // A module of its own that no one has loaded: after the read it is still not loaded.
    ASSERT_EQ(GetModuleHandleW(L"mshtml.dll"), nullptr);
    (void)texts.StringResource(u"mshtml.dll", 1);
    EXPECT_EQ(GetModuleHandleW(L"mshtml.dll"), nullptr);
}

TEST(Win32ResourceTexts, APackagesTextThatDoesNotExistCannotBeRead)
{
    EXPECT_EQ(Win32SystemServices().resourceTexts->PackageText(u"@{KxNoSuchPackage_1.0?ms-resource://x/y}"),
              std::nullopt);
}

TEST(Win32AnsiCodePage, DecodesTheSystemsCodePageKeepingNulls)
{
    AnsiCodePageService& ansi = *Win32SystemServices().ansiCodePage;
    EXPECT_EQ(ansi.DecodeAnsi({}), u"");
    const std::vector<std::uint8_t> ascii = {'R', 'E', 'G', 0, '4', '\r', '\n'};
    EXPECT_EQ(ansi.DecodeAnsi(ascii), String(u"REG\0" u"4\r\n", 7));
    // The euro sign and "é" have the same bytes in Windows-1250 and Windows-1252, the
    // code pages of a Polish and of a Western system.
    const UINT codePage = ::GetACP();
    if (codePage != 1250 && codePage != 1252) GTEST_SKIP() << "ANSI code page " << codePage;
    const std::vector<std::uint8_t> letters = {0x80, 'x', 0xE9, 0};
    EXPECT_EQ(ansi.DecodeAnsi(letters), String(u"€xé\0", 4));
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

TEST(Win32CommandLine, NamesOnlyTheProgramWhereWindowsFindsNoArgument)
{
    // The program asks the system to split its command line only when something
    // follows the program name; the two must agree on when that is.
    const String cases[] = {
        u"",
        u"kontekstor.exe",
        u"kontekstor.exe   \t ",
        u"kontekstor.exe i",
        u"kontekstor.exe \"\"",
        u"\"C:\\Program Files\\Kontekstor\\kontekstor.exe\"",
        u"\"C:\\Program Files\\Kontekstor\\kontekstor.exe\"  ",
        u"\"C:\\Program Files\\Kontekstor\\kontekstor.exe\"i",
        u"\"C:\\Program Files\\Kontekstor\\kontekstor.exe\" i",
        u"\"C:\\Program Files\\Kontekstor\\kontekstor.exe",
        u"\"C:\\Program Files\\Kontekstor\\kontekstor.exe   i",
        u"kontekstor.exe\ti",
        u"C:\\a\"b c\"\\kontekstor.exe",
        u"\"\"",
        u"\"\" i",
    };
    for (const String& commandLine : cases) {
        SCOPED_TRACE(StringToUtf8(commandLine));
        EXPECT_EQ(NamesOnlyTheProgram(commandLine), SplitCommandLine(commandLine).size() <= 1);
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

TEST(Win32VersionService, TheRealVersionIsNoOlderThanTheOneTheProgramIsTold)
{
    const SystemVersion real = Win32SystemServices().version->RealVersion();
    std::printf("real version: %u.%u.%u\n", real.majorVersion, real.minorVersion, real.buildNumber);
    // Compatibility settings can only make a program see an older system.
    OSVERSIONINFOW told{};
    told.dwOSVersionInfoSize = sizeof(told);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    ASSERT_TRUE(GetVersionExW(&told));
#pragma GCC diagnostic pop
    EXPECT_GE(std::tuple(real.majorVersion, real.minorVersion, real.buildNumber),
              std::tuple(told.dwMajorVersion, told.dwMinorVersion, told.dwBuildNumber));
    EXPECT_GE(real.majorVersion, 6u);
    if (RunningUnderWine()) {
        // Wine 8 knows no Windows 11.
        EXPECT_LT(real.buildNumber, Windows11FirstBuild);
        EXPECT_FALSE(IsWindows11OrLater(real));
    }
}

// A window of this process made the desktop's shell window, for as long as it
// lives (the system forgets a shell window when it is destroyed). Wine runs no shell
// of its own; where a shell runs, none is made.
class ScopedShellWindow {
public:
    ScopedShellWindow()
    {
        if (GetShellWindow()) return;
        window_.Reset(CreateWindowExW(0, L"STATIC", L"Kontekstor test shell", WS_POPUP, 0, 0, 10, 10, nullptr,
                                      nullptr, GetModuleHandleW(nullptr), nullptr));
        if (window_ && !SetShellWindow(window_.Get())) window_.Reset();
    }
    HWND Get() const noexcept { return window_.Get(); }

private:
    UniqueHwnd window_;
};

TEST(NativeShellOwner, WithoutAShellThereIsNoOwner)
{
    if (GetShellWindow()) GTEST_SKIP() << "a desktop shell runs here";
    EXPECT_EQ(Win32SystemServices().shellOwner->DesktopShellOwner(), (ShellOwner{ShellOwnerKind::NoShell, u""}));
}

TEST(NativeShellOwner, TheShellsAccountIsTheUsersOwn)
{
    // The system's own shell where one runs, else a window of this process.
    const ScopedShellWindow ours;
    ASSERT_NE(GetShellWindow(), nullptr);
    const ShellOwner owner = Win32SystemServices().shellOwner->DesktopShellOwner();
    std::printf("shell window %p: owner kind %d, account %s\n", static_cast<void*>(GetShellWindow()),
                static_cast<int>(owner.kind), StringToUtf8(owner.sid).c_str());
    // The tests run under one account, which owns the shell too, and whose own
    // hive is loaded under its SID.
    ASSERT_EQ(owner.kind, ShellOwnerKind::ThisAccount);
    EXPECT_EQ(owner.sid.rfind(u"S-1-5-", 0), 0u) << StringToUtf8(owner.sid);
    UniqueHkey hive;
    EXPECT_EQ(RegOpenKeyExW(HKEY_USERS, WidePtr(owner.sid), 0, KEY_READ, hive.Put()), ERROR_SUCCESS)
        << "no hive is loaded under " << StringToUtf8(owner.sid);
}

// The program's own account is named as the shell's owner is: the name its SID
// looks up to. It names the user when no shell's owner can be.
TEST(NativeShellOwner, TheProgramsOwnAccountHasTheNameOfItsSid)
{
    const ScopedShellWindow ours;
    ShellOwnerService& service = *Win32SystemServices().shellOwner;
    const ShellOwner owner = service.DesktopShellOwner();
    ASSERT_EQ(owner.kind, ShellOwnerKind::ThisAccount);
    const String own = service.OwnAccountName();
    EXPECT_FALSE(own.empty());
    EXPECT_EQ(own, service.AccountNameOf(owner.sid));
}

// True when `path` names an existing file, asked of the system directly.
bool IsFile(const String& path)
{
    const DWORD attributes = GetFileAttributesW(WidePtr(path));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

TEST(Win32KnownFolders, TheWindowsAndSystemFoldersHoldTheSystemsPrograms)
{
    KnownFolderService& folders = *Win32SystemServices().knownFolders;
    const String windows = folders.WindowsFolder();
    const String system = folders.SystemFolder();
    ASSERT_FALSE(windows.empty());
    ASSERT_FALSE(system.empty());
    EXPECT_NE(windows.back(), u'\\');
    EXPECT_NE(system.back(), u'\\');
    EXPECT_TRUE(IsFile(windows + u"\\regedit.exe")) << StringToUtf8(windows);
    EXPECT_TRUE(IsFile(system + u"\\kernel32.dll")) << StringToUtf8(system);
    EXPECT_EQ(_wcsicmp(ToWide(system).c_str(), (ToWide(windows) + L"\\system32").c_str()), 0)
        << StringToUtf8(system);
}

TEST(Win32ProgramSearch, FilesExistAndFoldersAreNoFiles)
{
    ProgramSearchService& programs = *Win32SystemServices().programs;
    const String system = Win32SystemServices().knownFolders->SystemFolder();
    struct Case {
        const char* what;
        String path;
        bool exists;
    };
    const Case cases[] = {
        {"a file", system + u"\\kernel32.dll", true},
        {"in other letter case", system + u"\\KERNEL32.DLL", true},
        {"a folder", system, false},
        {"missing", system + u"\\kontekstor-no-such-file-3f9c1.exe", false},
        {"empty", u"", false},
        {"longer than any path", String(40000, u'a'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(programs.FileExists(c.path), c.exists);
    }
}

TEST(Win32ProgramSearch, PathFoldersAreThoseOfThisProcess)
{
    wchar_t saved[32767] = {};
    const DWORD savedLength = GetEnvironmentVariableW(L"PATH", saved, 32767);
    ASSERT_GT(savedLength, 0u);
    ASSERT_TRUE(SetEnvironmentVariableW(L"PATH", L"C:\\windows\\system32;;\"C:\\Program Files\\Kx Tools\";D:\\bin\\"));
    const std::vector<String> folders = Win32SystemServices().programs->PathFolders();
    SetEnvironmentVariableW(L"PATH", saved);
    EXPECT_EQ(folders, (std::vector<String>{u"C:\\windows\\system32", u"C:\\Program Files\\Kx Tools", u"D:\\bin\\"}));
}

TEST(Win32ProgramSearch, EnvironmentVariablesExpandAsTheSystemExpandsThem)
{
    ASSERT_TRUE(SetEnvironmentVariableW(L"KX_TEST_FOLDER", L"C:\\Kx Folder"));
    struct Case {
        String text;
        String expanded;
    };
    const Case cases[] = {
        {u"%kx_test_folder%\\a.exe \"%1\"", u"C:\\Kx Folder\\a.exe \"%1\""},
        {u"%KX_NO_SUCH_VARIABLE%\\a.exe %KX_TEST_FOLDER%", u"%KX_NO_SUCH_VARIABLE%\\a.exe C:\\Kx Folder"},
        {u"50% off", u"50% off"},
        // "%1\" %" is taken for a name: the variable after it stays.
        {u"\"%1\" %KX_TEST_FOLDER%", u"\"%1\" %KX_TEST_FOLDER%"},
        {u"%%", u"%%"},
        {u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(StringToUtf8(c.text));
        EXPECT_EQ(Win32SystemServices().programs->ExpandVariables(c.text), c.expanded);
    }
    SetEnvironmentVariableW(L"KX_TEST_FOLDER", nullptr);
}

// An App Paths registration of this test's own, in one hive, removed when it ends.
class AppPathKey {
public:
    AppPathKey(HKEY root, const std::wstring& name, DWORD type, const std::wstring& value)
        : root_(root), path_(L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\" + name)
    {
        HKEY key = nullptr;
        if (RegCreateKeyExW(root_, path_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
            return;
        }
        created_ = RegSetValueExW(key, nullptr, 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                                  static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
        RegCloseKey(key);
    }
    ~AppPathKey()
    {
        RegDeleteTreeW(root_, path_.c_str());
        RegDeleteKeyW(root_, path_.c_str());
    }
    AppPathKey(const AppPathKey&) = delete;
    AppPathKey& operator=(const AppPathKey&) = delete;
    bool Created() const noexcept { return created_; }

private:
    HKEY root_;
    std::wstring path_;
    bool created_ = false;
};

TEST(Win32ProgramSearch, AppPathsOfTheUserComeBeforeThoseOfTheMachine)
{
    ProgramSearchService& programs = *Win32SystemServices().programs;
    const std::wstring both = L"kx-test-both-3f9c1.exe";
    const std::wstring machine = L"kx-test-machine-3f9c1.exe";
    const std::wstring expanding = L"kx-test-expand-3f9c1.exe";
    ASSERT_TRUE(SetEnvironmentVariableW(L"KX_TEST_FOLDER", L"C:\\Kx Folder"));
    const AppPathKey userBoth(HKEY_CURRENT_USER, both, REG_SZ, L"C:\\User\\both.exe");
    const AppPathKey machineBoth(HKEY_LOCAL_MACHINE, both, REG_SZ, L"C:\\Machine\\both.exe");
    const AppPathKey machineOnly(HKEY_LOCAL_MACHINE, machine, REG_SZ, L"\"C:\\Machine Folder\\m.exe\"");
    const AppPathKey userExpanding(HKEY_CURRENT_USER, expanding, REG_EXPAND_SZ, L"%KX_TEST_FOLDER%\\e.exe");
    ASSERT_TRUE(userBoth.Created() && machineBoth.Created() && machineOnly.Created() && userExpanding.Created());

    EXPECT_EQ(programs.RegisteredAppPath(FromWide(both.c_str())), u"C:\\User\\both.exe");
    EXPECT_EQ(programs.RegisteredAppPath(u"KX-TEST-BOTH-3F9C1.EXE"), u"C:\\User\\both.exe");
    EXPECT_EQ(programs.RegisteredAppPath(FromWide(machine.c_str())), u"\"C:\\Machine Folder\\m.exe\"");
    EXPECT_EQ(programs.RegisteredAppPath(FromWide(expanding.c_str())), u"C:\\Kx Folder\\e.exe");
    EXPECT_EQ(programs.RegisteredAppPath(u"kx-test-nobody-3f9c1.exe"), u"");
    SetEnvironmentVariableW(L"KX_TEST_FOLDER", nullptr);
}

// Wine's Restart Manager only pretends: every call answers ERROR_SUCCESS and no
// process is stopped. A shell that is not stopped is not started a second time: the
// restart waits its full time for the process to end and says it failed. On Windows
// these would restart the user's shell (or stop this test), so they run under Wine
// only.
TEST(NativeShellRestart, UnderWineWithoutAShellNoRestartIsMadeReady)
{
    if (!RunningUnderWine()) GTEST_SKIP() << "a desktop shell runs here";
    ASSERT_EQ(GetShellWindow(), nullptr) << "Wine runs no shell of its own";
    EXPECT_EQ(Win32SystemServices().shellRestart->PrepareRestart(), nullptr);
}

TEST(NativeShellRestart, UnderWineAShellThatIsNotStoppedIsNotStartedAgain)
{
    if (!RunningUnderWine()) GTEST_SKIP() << "it would stop this process";
    const ScopedShellWindow ours;
    ASSERT_NE(ours.Get(), nullptr);
    // This process is the shell: its token is this account's own, and can be had.
    const std::unique_ptr<PreparedShellRestart> restart = Win32SystemServices().shellRestart->PrepareRestart();
    ASSERT_NE(restart, nullptr);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(restart->Run(), ShellRestartResult::Failed);
    std::printf("the restart gave up after %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now() - start)
                                           .count()));
    // Nothing was stopped: the shell window is still this process's.
    EXPECT_EQ(GetShellWindow(), ours.Get());
}

}  // namespace
