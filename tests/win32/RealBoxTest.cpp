// The program's own boxes shown by the system and answered through the real dialog,
// and the registry editor started through the real shell.
#include "platform/system/System.h"  // before <windows.h>, whose macros it avoids

#include <windows.h>

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include "app/Form5.h"
#include "ops/HelpText.h"
#include "platform/ScopeExit.h"
#include "platform/registry/MemoryStore.h"
#include "platform/system/win32/Win32System.h"
#include "platform/win32/WideText.h"
#include "support/ScopedApplication.h"
#include "win32/support/BoxAnswerer.h"
#include "win32/support/NativeInput.h"

namespace {

class RealBoxTest : public ::testing::Test {
protected:
    MemoryStore store;
    ScopedRegistryStore storeScope{store};
    ScopedApplication application;  // last: its forms go before the store
};

TEST_F(RealBoxTest, HelpTextShowsInTheSystemsBox)
{
    TForm5 form(nullptr);
    BoxAnswerer answerer({Win::IdOk});
    form.InfooDodajmenu1->Click();
    ASSERT_EQ(answerer.Boxes().size(), 1u);
    EXPECT_EQ(answerer.Boxes()[0].caption, u"Podstawowe informacje o programie ....");
    EXPECT_EQ(answerer.Boxes()[0].text, HelpText);
    EXPECT_EQ(answerer.Boxes()[0].button, Win::IdOk);
}

TEST_F(RealBoxTest, CloseConfirmationKeepsTheWindowOnNoAndEndsOnYes)
{
    Application->Initialize();
    TForm5* form = nullptr;
    Application->CreateForm(form);
    {
        BoxAnswerer answerer({Win::IdNo, Win::IdYes});
        EXPECT_FALSE(form->Close());
        EXPECT_FALSE(Application->Terminated());
        EXPECT_TRUE(form->Close());
        EXPECT_TRUE(Application->Terminated());
        ASSERT_EQ(answerer.Boxes().size(), 2u);
        for (const AnsweredBox& box : answerer.Boxes()) {
            EXPECT_EQ(box.caption, u"Potwierdź zamknięcie programu");
            EXPECT_EQ(box.text, u"Na pewno chcesz zamknąć program ?");
        }
    }
}

// Processes running regedit.exe, by id.
std::vector<DWORD> RegeditProcesses()
{
    std::vector<DWORD> ids;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return ids;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (_wcsicmp(entry.szExeFile, L"regedit.exe") == 0) ids.push_back(entry.th32ProcessID);
    }
    CloseHandle(snapshot);
    return ids;
}

// Ends every registry editor that runs.
void EndEveryRegistryEditor()
{
    for (DWORD id : RegeditProcesses()) {
        if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id)) {
            TerminateProcess(process, 0);
            WaitForSingleObject(process, 10000);
            CloseHandle(process);
        }
    }
}

// The file a process runs, as the system names it; empty when it cannot be asked.
std::wstring ImageOf(DWORD id)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (!process) return {};
    wchar_t path[MAX_PATH * 2] = {};
    DWORD length = MAX_PATH * 2;
    const BOOL named = QueryFullProcessImageNameW(process, 0, path, &length);
    CloseHandle(process);
    return named ? std::wstring(path, length) : std::wstring();
}

// Hands every start on to the system's shell and keeps the file it was given.
class PassThroughShell final : public ShellService {
public:
    std::intptr_t Execute(void* owner, StringView verb, StringView file, const String* parameters,
                          const String* directory, int show) override
    {
        files.emplace_back(file);
        return Win32SystemServices().shell->Execute(owner, verb, file, parameters, directory, show);
    }
    void AnnounceAssociationsChanged() override { Win32SystemServices().shell->AnnounceAssociationsChanged(); }
    std::vector<String> files;
};

TEST_F(RealBoxTest, UruchomRegeditStartsTheRegistryEditor)
{
    ASSERT_TRUE(RegeditProcesses().empty());
    const auto reaper = OnScopeExit(EndEveryRegistryEditor);  // however the test goes
    PassThroughShell shell;
    SystemServices recording;
    recording.shell = &shell;
    const ScopedServices services(recording);
    wchar_t windows[MAX_PATH] = {};
    ASSERT_GT(GetSystemWindowsDirectoryW(windows, MAX_PATH), 0u);
    const std::wstring editor = std::wstring(windows) + L"\\regedit.exe";

    TForm5 form(nullptr);
    BoxAnswerer answerer({});  // the program itself shows no box
    form.UruchomRegedit1->Click();
    ASSERT_EQ(shell.files.size(), 1u);
    EXPECT_EQ(_wcsicmp(ToWide(shell.files[0]).c_str(), editor.c_str()), 0) << StringToUtf8(shell.files[0]);

    std::vector<DWORD> started;
    EXPECT_TRUE(NativeTest::PumpUntil([&] { return !(started = RegeditProcesses()).empty(); }));
    ASSERT_EQ(started.size(), 1u);
    const std::wstring image = ImageOf(started[0]);
    EXPECT_EQ(_wcsicmp(image.c_str(), editor.c_str()), 0) << StringToUtf8(FromWide(image.c_str()));
    EXPECT_TRUE(answerer.Boxes().empty());
}

}  // namespace
