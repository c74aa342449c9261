// The program as a user starts it: a real process under Windows (Wine), its window,
// the single-instance rule and the close confirmation answered in the real box.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <source_location>
#include <string>

#include "app/layout/Layout.h"
#include "platform/win32/Handles.h"
#include "platform/win32/WideText.h"
#include "support/CallerTrace.h"
#include "win32/support/DesktopClaim.h"
#include "win32/support/KeySecurity.h"
#include "win32/support/NativeInput.h"

namespace {

using namespace std::chrono_literals;

// Turns the Unix path in KX_EXE into one Windows can start: /opt/kx/app.exe becomes
// Z:\opt\kx\app.exe. An unset variable gives an empty string, which SetUp takes as the sign to
// skip the test.
std::wstring ExePath()
{
    const char* exe = std::getenv("KX_EXE");
    if (!exe) return {};
    std::string unixPath(exe);
    // Wine maps the Unix root to drive Z:.
    std::wstring path = L"Z:";
    for (char c : unixPath) path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    return path;
}

using NativeTest::PumpUntil;

// Carries the search both ways through the single LPARAM of EnumWindows: pid, className and title
// are the criteria, found is the result and stays null when nothing matches.
struct FindData {
    DWORD pid;
    std::wstring className;  // empty: any class
    std::wstring title;
    HWND found = nullptr;
};

// Returning TRUE goes on to the next top-level window, FALSE ends the enumeration, so the first
// match wins.
BOOL CALLBACK FindTopLevel(HWND hwnd, LPARAM param)
{
    auto* data = reinterpret_cast<FindData*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    // A window that exists but is not shown yet does not count, so waiting for a window also means
    // waiting until it is visible.
    if (pid != data->pid || !IsWindowVisible(hwnd)) return TRUE;
    wchar_t text[256] = {};
    GetWindowTextW(hwnd, text, 256);
    wchar_t cls[256] = {};
    GetClassNameW(hwnd, cls, 256);
    if (data->title == text && (data->className.empty() || data->className == cls)) {
        data->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// EnumWindows calls back before it returns, so the local data outlives its use. The answer is read
// from found, because EnumWindows itself also returns FALSE when the callback stops it on a match.
HWND FindWindowOf(DWORD pid, const std::wstring& title, const std::wstring& className = L"")
{
    FindData data{pid, className, title};
    EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&data));
    return data.found;
}

class Program {
public:
    // A failed start does not throw: process_ stays empty and pid_ stays 0, and Started() tells
    // the test.
    explicit Program(const std::wstring& arguments = L"")
    {
        // The quotes keep a path with spaces in one piece, since Windows takes the program from
        // the first token when no application name is given. CreateProcessW may write into the
        // command line, so it needs this modifiable string.
        std::wstring commandLine = L"\"" + ExePath() + L"\"";
        if (!arguments.empty()) commandLine += L" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                           &info)) {
            process_.Reset(info.hProcess);
            // Closing the thread handle does not touch the running thread; only the process handle
            // is needed for waiting and for the exit code.
            CloseHandle(info.hThread);
            pid_ = info.dwProcessId;
        }
    }
    // A program the test left running is ended, and gone (with its single-instance
    // mutex) before the next test starts one.
    ~Program()
    {
        if (process_ && Running()) {
            TerminateProcess(process_.Get(), 1);
            // TerminateProcess returns before the process is really gone; this wait covers the
            // gap.
            WaitExit(30s);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Started() const { return static_cast<bool>(process_); }
    // A wait of zero only polls: a process handle is signalled once the process has ended, so a
    // timeout means it still runs.
    bool Running() const { return WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT; }
    bool WaitExit(std::chrono::milliseconds limit) const
    {
        return WaitForSingleObject(process_.Get(), static_cast<DWORD>(limit.count())) == WAIT_OBJECT_0;
    }
    // Meaningful only after WaitExit returned true; a process still running reports STILL_ACTIVE
    // (259).
    DWORD ExitCode() const
    {
        DWORD code = 0;
        GetExitCodeProcess(process_.Get(), &code);
        return code;
    }
    HWND WaitWindow(std::chrono::milliseconds limit = 30s) const
    {
        HWND found = nullptr;
        // The lambda stores the handle and tests it in one step, so found holds the last search
        // result, null if the limit ran out.
        PumpUntil([&] { return (found = FindWindowOf(pid_, L"Kontekstor")) != nullptr; }, limit);
        return found;
    }
    // Asks the window to close; answers the close confirmation box, once it shows.
    HWND Close(HWND window) const
    {
        // Posted, not sent: SendMessage would return only after the program had handled the
        // message, and the box has to be answered in between.
        PostMessageW(window, WM_CLOSE, 0, 0);
        HWND box = nullptr;
        // #32770 is the system's window class for dialogs, message boxes included, so another
        // window with this title is not taken for the box.
        PumpUntil([&] { return (box = FindWindowOf(pid_, L"Potwierdź zamknięcie programu", L"#32770")) != nullptr; },
                  20s);
        return box;
    }
    // Presses `button` in the box and waits until the box is gone; returns its text.
    std::wstring Answer(HWND box, int button, std::source_location where = std::source_location::current()) const
    {
        const CallerTrace trace(where);
        wchar_t text[512] = {};
        // 0xFFFF is the control id of a message box's text. It must be read before the click, as
        // the box is destroyed afterwards.
        GetDlgItemTextW(box, 0xFFFF, text, 512);
        EXPECT_NE(GetDlgItem(box, IDYES), nullptr);
        EXPECT_NE(GetDlgItem(box, IDNO), nullptr);
        EXPECT_EQ(GetDlgItem(box, IDCANCEL), nullptr);
        // Built like the notification a real click sends: the button id in the low word,
        // BN_CLICKED (0) in the high word and the button's handle in lParam. For IDNO the wParam
        // is therefore 7.
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
        EXPECT_TRUE(PumpUntil([&] { return !IsWindow(box); }, 20s)) << "the box stays";
        return text;
    }
    // Closes the window and answers the box; returns the box's text.
    std::wstring CloseAnswering(HWND window, int button,
                                std::source_location where = std::source_location::current()) const
    {
        HWND box = Close(window);
        // Passes where on, as the default argument would name this line instead of the test's.
        // Without a box the marker text is returned, so a comparison with the expected question
        // fails readably.
        return box ? Answer(box, button, where) : L"<no box>";
    }
    DWORD Pid() const { return pid_; }

private:
    // Declared first, so it is constructed before the constructor body starts the process and
    // destroyed last, after the destructor has ended the process and process_ has closed its
    // handle.
    DesktopClaim claim_;
    UniqueKernelObject process_;
    DWORD pid_ = 0;
};

class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (ExePath().empty()) GTEST_SKIP() << "KX_EXE names no program to start";
    }
};

TEST_F(ProcessTest, SecondStartEndsSilentlyAndTheFirstRunsOn)
{
    Program first;
    ASSERT_TRUE(first.Started());
    // The second start must wait for this window, so that the first instance is known to be up.
    HWND window = first.WaitWindow();
    ASSERT_NE(window, nullptr);

    Program second;
    ASSERT_TRUE(second.Started());
    ASSERT_TRUE(second.WaitExit(20s));
    EXPECT_EQ(second.ExitCode(), 0u);
    EXPECT_EQ(FindWindowOf(second.Pid(), L"Potwierdź zamknięcie programu"), nullptr);
    EXPECT_TRUE(first.Running());
    EXPECT_TRUE(IsWindow(window));

    // No keeps the window: closing it again asks again, so the program has handled
    // the No and runs on. Yes then ends the program with exit code 0.
    EXPECT_EQ(first.CloseAnswering(window, IDNO), L"Na pewno chcesz zamknąć program ?");
    // Close and Answer are called separately here to check, while the box is open, that the
    // program and its window are still there.
    HWND box = first.Close(window);
    ASSERT_NE(box, nullptr) << "no box for the second close";
    EXPECT_TRUE(first.Running());
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(first.Answer(box, IDYES), L"Na pewno chcesz zamknąć program ?");
    ASSERT_TRUE(first.WaitExit(20s));
    EXPECT_EQ(first.ExitCode(), 0u);

    // With the first instance gone the mutex is gone too: a new start runs.
    Program again;
    HWND againWindow = again.WaitWindow();
    ASSERT_NE(againWindow, nullptr);
    again.CloseAnswering(againWindow, IDYES);
    EXPECT_TRUE(again.WaitExit(20s));
}

// One command line and the client height it must give. The label becomes part of the test name,
// where only letters, digits and underscores are allowed, hence dash_i for -i.
struct ArgumentCase {
    const wchar_t* arguments;
    int clientHeight;
    const char* label;
};

// Deriving from ProcessTest brings in its SetUp, so these cases are skipped too without KX_EXE.
class ProcessSwitchTest : public ProcessTest, public ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(ProcessSwitchTest, ClientSizeFollowsTheFirstArgument)
{
    Program program(GetParam().arguments);
    HWND window = program.WaitWindow();
    ASSERT_NE(window, nullptr);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right - client.left, 689);
    EXPECT_EQ(client.bottom - client.top, GetParam().clientHeight);
    // Centred for the normal height by client size: the window's top-left corner.
    RECT outer{};
    GetWindowRect(window, &outer);
    // Integer division makes the offsets 344 and 374: on a 1024 x 768 screen the corner is at 512
    // - 344 = 168 and 384 - 374 = 10. The taller 787 window is expected at the same corner, so it
    // reaches 39 pixels further down.
    EXPECT_EQ(outer.left, GetSystemMetrics(SM_CXSCREEN) / 2 - 689 / 2);
    EXPECT_EQ(outer.top, GetSystemMetrics(SM_CYSCREEN) / 2 - 748 / 2);
    program.CloseAnswering(window, IDYES);
    EXPECT_TRUE(program.WaitExit(20s));
}

// Only a first argument of exactly lower-case i gives 787. Other case, a prefix, a doubled letter
// or i in second place all keep 748.
INSTANTIATE_TEST_SUITE_P(Arguments, ProcessSwitchTest,
                         ::testing::Values(ArgumentCase{L"", 748, "none"}, ArgumentCase{L"i", 787, "i"},
                                           ArgumentCase{L"I", 748, "capital_I"}, ArgumentCase{L"-i", 748, "dash_i"},
                                           ArgumentCase{L"/i", 748, "slash_i"}, ArgumentCase{L"ii", 748, "ii"},
                                           ArgumentCase{L"x i", 748, "i_second"}),
                         [](const auto& param) { return std::string(param.param.label); });

struct ChildData {
    std::vector<HWND> children;
};

BOOL CALLBACK CollectChild(HWND hwnd, LPARAM param)
{
    reinterpret_cast<ChildData*>(param)->children.push_back(hwnd);
    return TRUE;
}

TEST_F(ProcessTest, WindowShowsEveryControlOfTheLayoutAndItsColour)
{
    Program program(L"i");
    HWND window = program.WaitWindow();
    ASSERT_NE(window, nullptr);

    // The frame offers a system menu and a minimize box, but can be neither maximized nor resized
    // by its border.
    LONG style = GetWindowLongW(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);

    ChildData data;
    EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&data));
    for (const Layout::ControlEntry& entry : Layout::Controls()) {
        SCOPED_TRACE(StringToUtf8(entry.name));
        HWND match = nullptr;
        for (HWND child : data.children) {
            // EnumChildWindows also delivers children of children; layout positions are compared
            // for direct children only.
            if (GetParent(child) != window) continue;
            RECT r{};
            GetWindowRect(child, &r);
            // Converts the rectangle from screen to client coordinates, the ones the layout uses.
            // A RECT is passed as two points, its top-left and bottom-right corners.
            MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&r), 2);
            // Labels size themselves to their caption, never below the layout's size.
            const bool sized = entry.member.kind == Layout::Kind::Label
                                   ? r.right - r.left >= entry.width && r.bottom - r.top >= entry.height
                                   : r.right - r.left == entry.width && r.bottom - r.top == entry.height;
            if (r.left == entry.left && r.top == entry.top && sized) {
                match = child;
                break;
            }
        }
        // Ends the test at the first control missing; the destructor of program then stops the
        // process.
        ASSERT_NE(match, nullptr) << "no child window at the layout's place and size";
        wchar_t cls[64] = {};
        GetClassNameW(match, cls, 64);
        const std::wstring className = cls;
        // The window class shows which kind of control was really created. Labels and bevels are
        // both Static, buttons and check boxes both Button.
        switch (entry.member.kind) {
        case Layout::Kind::Label:
        case Layout::Kind::Bevel: EXPECT_EQ(_wcsicmp(cls, L"Static"), 0) << className; break;
        case Layout::Kind::Button:
        case Layout::Kind::CheckBox: EXPECT_EQ(_wcsicmp(cls, L"Button"), 0) << className; break;
        case Layout::Kind::Edit: EXPECT_EQ(_wcsicmp(cls, L"Edit"), 0) << className; break;
        case Layout::Kind::TreeView: EXPECT_EQ(className, L"SysTreeView32"); break;
        }
        wchar_t text[256] = {};
        GetWindowTextW(match, text, 256);
        const bool emptiedByConstructor = entry.name == u"Label1" || entry.name == u"Label3";
        // Buttons, check boxes and the remaining labels must show their layout caption. Edits,
        // bevels and the two emptied labels must be blank, and the tree view's text is not
        // checked.
        if (entry.member.kind == Layout::Kind::Button || entry.member.kind == Layout::Kind::CheckBox ||
            (entry.member.kind == Layout::Kind::Label && !emptiedByConstructor)) {
            EXPECT_EQ(std::wstring(text), ToWide(entry.caption));
        } else if (entry.member.kind != Layout::Kind::TreeView) {
            EXPECT_EQ(std::wstring(text), L"");
        }
        // IsWindowEnabled returns a BOOL, where any nonzero value means yes, so it is reduced to a
        // bool before the comparison.
        EXPECT_EQ(IsWindowEnabled(match) != FALSE, entry.enabled);
        if (entry.member.kind == Layout::Kind::CheckBox) {
            EXPECT_EQ(SendMessageW(match, BM_GETCHECK, 0, 0) == BST_CHECKED, entry.checked);
        }
    }

    // The client background, read off the screen in an empty spot right of the
    // tree once the window is painted there.
    const COLORREF pixel = NativeTest::PixelOnceItIs(NativeTest::ScreenPoint(window, 600, 150), RGB(195, 215, 235));
    // Comparing the channels one by one lets a failure show which of them is off.
    EXPECT_EQ(GetRValue(pixel), 195);
    EXPECT_EQ(GetGValue(pixel), 215);
    EXPECT_EQ(GetBValue(pixel), 235);

    program.CloseAnswering(window, IDYES);
    EXPECT_TRUE(program.WaitExit(20s));
    EXPECT_EQ(program.ExitCode(), 0u);
}

// A .reg file of the test's own in the temporary folder, as the program is handed it.
class RegFileOnDisk {
public:
    RegFileOnDisk(const wchar_t* name, const std::string& body)
    {
        wchar_t folder[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, folder);
        path_ = std::wstring(folder) + name;
        const std::string text = "Windows Registry Editor Version 5.00\r\n\r\n" + body;
        HANDLE file = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        const UniqueKernelObject owned(file == INVALID_HANDLE_VALUE ? nullptr : file);
        DWORD written = 0;
        if (owned) WriteFile(owned.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }
    ~RegFileOnDisk() { DeleteFileW(path_.c_str()); }
    RegFileOnDisk(const RegFileOnDisk&) = delete;
    RegFileOnDisk& operator=(const RegFileOnDisk&) = delete;
    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
};

bool KeyThere(HKEY root, const wchar_t* path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

// `kontekstor.exe /importuj <file>` run as an administrator's tool runs it: while the
// window is open in another process, with no window of its own, ending with its code.
// Its keys are a file type's menu, which no suite that rewrites the view roots touches.
TEST_F(ProcessTest, ImportFromTheCommandLineEndsWithItsExitCode)
{
    const wchar_t* entry = L"Software\\Classes\\SystemFileAssociations\\.kxtest\\shell\\KxImportTest";
    const wchar_t* denied = L"SystemFileAssociations\\.kxtest\\shell\\KxImportDenied";
    RegDeleteTreeW(HKEY_CURRENT_USER, entry);
    Program window;
    ASSERT_NE(window.WaitWindow(), nullptr);

    const auto Run = [](const std::wstring& arguments) -> DWORD {
        Program program(arguments);
        EXPECT_TRUE(program.Started());
        if (!program.WaitExit(60s)) return 0xFFFFFFFF;
        return program.ExitCode();
    };
    const RegFileOnDisk good(L"kx-import-good.reg",
                             "[HKEY_CURRENT_USER\\Software\\Classes\\SystemFileAssociations\\.kxtest\\shell\\KxImportTest\\command]\r\n"
                             "@=\"notepad.exe \\\"%1\\\"\"\r\n");
    EXPECT_EQ(Run(L"/importuj \"" + good.Path() + L"\""), 0u);
    EXPECT_TRUE(KeyThere(HKEY_CURRENT_USER, L"Software\\Classes\\SystemFileAssociations\\.kxtest\\shell\\KxImportTest\\command"));
    EXPECT_EQ(Run(L"/importuj \"" + good.Path() + L"\""), 0u) << "nothing left to change";

    const RegFileOnDisk run(L"kx-import-run.reg",
                            "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run]\r\n"
                            "\"KxImportTest\"=\"zly.exe\"\r\n");
    EXPECT_EQ(Run(L"/importuj \"" + run.Path() + L"\""), 1u);
    HKEY runKey = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", 0, KEY_READ,
                      &runKey) == ERROR_SUCCESS) {
        EXPECT_NE(RegQueryValueExW(runKey, L"KxImportTest", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
        RegCloseKey(runKey);
    }
    const RegFileOnDisk notReg(L"kx-import-bad.reg", "");
    EXPECT_EQ(Run(L"/importuj \"" + notReg.Path() + L"x\""), 1u) << "no such file";

    RegDeleteTreeW(HKEY_CLASSES_ROOT, denied);
    HKEY made = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, denied, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &made, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(made);
    if (DenyKeyRights(String(u"SystemFileAssociations\\.kxtest\\shell\\KxImportDenied"), KEY_SET_VALUE)) {
        const RegFileOnDisk refused(L"kx-import-denied.reg",
                                    "[HKEY_CLASSES_ROOT\\SystemFileAssociations\\.kxtest\\shell\\KxImportDenied]\r\n\"icon\"=\"x.ico\"\r\n");
        EXPECT_EQ(Run(L"/importuj \"" + refused.Path() + L"\""), 2u);
    } else {
        ADD_FAILURE() << "the registry lets a refused value write through";
    }
    AllowDeniedKeys();
    RegDeleteTreeW(HKEY_CLASSES_ROOT, denied);
    RegDeleteTreeW(HKEY_CURRENT_USER, entry);
    EXPECT_TRUE(window.Running()) << "the window's process runs on";
}

}  // namespace
