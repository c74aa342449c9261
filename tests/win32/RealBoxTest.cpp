// The program's own boxes shown by the system and answered through the real dialog,
// and the registry editor started through the real shell.
#include "platform/system/System.h"  // before <windows.h>, whose macros it avoids

#include <windows.h>

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include "app/Form5.h"
#include "ops/HelpText.h"
#include "platform/registry/MemoryStore.h"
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

// Ends every registry editor when the scope ends, however the test went.
struct RegeditReaper {
    RegeditReaper() = default;
    RegeditReaper(const RegeditReaper&) = delete;
    RegeditReaper& operator=(const RegeditReaper&) = delete;
    ~RegeditReaper()
    {
        for (DWORD id : RegeditProcesses()) {
            if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id)) {
                TerminateProcess(process, 0);
                WaitForSingleObject(process, 10000);
                CloseHandle(process);
            }
        }
    }
};

TEST_F(RealBoxTest, UruchomRegeditStartsTheRegistryEditor)
{
    ASSERT_TRUE(RegeditProcesses().empty());
    const RegeditReaper reaper;
    TForm5 form(nullptr);
    BoxAnswerer answerer({});  // the program itself shows no box
    form.UruchomRegedit1->Click();
    std::vector<DWORD> started;
    EXPECT_TRUE(NativeTest::PumpUntil([&] { return !(started = RegeditProcesses()).empty(); }));
    EXPECT_EQ(started.size(), 1u);
    EXPECT_TRUE(answerer.Boxes().empty());
}

}  // namespace
