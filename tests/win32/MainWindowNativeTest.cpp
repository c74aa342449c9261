// The main window with its real controls, driven through the system's input: mouse
// clicks and key presses sent with SendInput, against the real registry.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "platform/forms/win32/Win32Forms.h"
#include "support/MainWindowFixture.h"

namespace {

using namespace std::chrono_literals;

const String R1 = u"\\Directory\\Background\\shell\\";

bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5s)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        ProcessPendingMessages();
        if (condition()) return true;
        std::this_thread::sleep_for(10ms);
    }
    ProcessPendingMessages();
    return condition();
}

void SendClickAt(POINT screen)
{
    const int w = GetSystemMetrics(SM_CXSCREEN) - 1;
    const int h = GetSystemMetrics(SM_CYSCREEN) - 1;
    INPUT inputs[3]{};
    for (INPUT& in : inputs) {
        in.type = INPUT_MOUSE;
        in.mi.dx = screen.x * 65535 / w;
        in.mi.dy = screen.y * 65535 / h;
    }
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
    SendInput(3, inputs, sizeof(INPUT));
}

void SendKey(WORD key)
{
    INPUT inputs[2]{};
    inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = inputs[1].ki.wVk = key;
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof(INPUT));
}

HWND NativeOf(const TControl* control)
{
    return static_cast<HWND>(control->Peer() ? control->Peer()->NativeHandle() : nullptr);
}

std::wstring WindowText(HWND hwnd)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring Wide(const String& s)
{
    return std::wstring(s.begin(), s.end());
}

class NativeMainWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        UseWin32Forms();
        form->Show();
        window = static_cast<HWND>(form->Handle());
        ASSERT_NE(window, nullptr);
        SetForegroundWindow(window);
        PumpUntil([] { return false; }, 200ms);
    }
    void TearDown() override
    {
        form->DestroyPeers();
        MainWindowTest::TearDown();
    }

    POINT CentreOf(HWND control, RECT r) const
    {
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(control, &p);
        return p;
    }

    void ClickControl(const TControl* control)
    {
        HWND hwnd = NativeOf(control);
        RECT r{};
        GetClientRect(hwnd, &r);
        SendClickAt(CentreOf(hwnd, r));
    }

    void ClickTreeNode(StringView path)
    {
        TTreeNode* node = NodeAt(path);
        ASSERT_NE(node, nullptr);
        ASSERT_NE(node->NativeItem(), nullptr);
        HWND tree = NativeOf(form->TreeView1);
        // TVM_GETITEMRECT takes the item in the rectangle's first bytes.
        RECT r{};
        const auto item = static_cast<HTREEITEM>(node->NativeItem());
        std::memcpy(&r, &item, sizeof item);
        ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)));
        SendClickAt(CentreOf(tree, r));
    }

    HWND window = nullptr;
};

TEST_P(NativeMainWindowTest, MouseAndKeysShowTheEntries)
{
    Seed({{MainRoot + u"\\Alpha", {{u"icon", Sz(u"alpha.ico")}, {u"position", Sz(u"Top")}}},
          {MainRoot + u"\\Alpha\\command", {{u"", Sz(u"alpha.exe")}}},
          {MainRoot + u"\\Beta", {{u"icon", Sz(u"beta.ico")}, {u"CommandFlags", Dword(32)}}},
          {MainRoot + u"\\Beta\\command", {{u"", Sz(u"beta.exe")}}},
          {MainRoot + u"\\Gamma", {{u"icon", Sz(u"gamma.ico")}}}});

    // "Pokaż" clicked with the mouse loads the main menu.
    ClickControl(form->Button1);
    ASSERT_TRUE(PumpUntil([&] { return form->TreeView1->Items().GetCount() == 5; }));
    EXPECT_EQ(form->Label3->Caption(), u"Menu główne ....");
    EXPECT_EQ(WindowText(NativeOf(form->Label3)), L"Menu główne ....");
    HWND tree = NativeOf(form->TreeView1);
    EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(system.beeps.size(), 1u);

    // A click on a node shows its entry, in the model and on the screen.
    ClickTreeNode(R1 + u"\\Beta");
    ASSERT_TRUE(PumpUntil([&] { return form->Label1->Caption() == R1 + u"\\Beta"; }));
    EXPECT_EQ(form->TreeView1->Selected(), NodeAt(R1 + u"\\Beta"));
    EXPECT_EQ(form->Edit3->Text(), u"Beta");
    EXPECT_EQ(WindowText(NativeOf(form->Edit2)), L"beta.ico");
    EXPECT_EQ(WindowText(NativeOf(form->Edit3)), L"Beta");
    EXPECT_EQ(SendMessageW(NativeOf(form->CheckBox8), BM_GETCHECK, 0, 0), BST_CHECKED);

    // Down moves to the next node and shows it; Up back.
    SendKey(VK_DOWN);
    ASSERT_TRUE(PumpUntil([&] { return form->Label1->Caption() == R1 + u"\\Gamma"; }));
    EXPECT_EQ(WindowText(NativeOf(form->Edit2)), L"gamma.ico");
    EXPECT_EQ(SendMessageW(NativeOf(form->CheckBox8), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    SendKey(VK_UP);
    ASSERT_TRUE(PumpUntil([&] { return form->Label1->Caption() == R1 + u"\\Beta"; }));

    // Home moves the selection but the view keeps showing Beta.
    SendKey(VK_HOME);
    ASSERT_TRUE(PumpUntil([&] { return form->TreeView1->Selected() == NodeAt(R1 + u"\\Alpha"); }));
    PumpUntil([] { return false; }, 200ms);
    EXPECT_EQ(form->Label1->Caption(), R1 + u"\\Beta");
    EXPECT_EQ(WindowText(NativeOf(form->Edit2)), L"beta.ico");

    // Right expands Alpha without refreshing; Down then goes into its command key.
    SendKey(VK_RIGHT);
    ASSERT_TRUE(PumpUntil([&] { return NodeAt(R1 + u"\\Alpha")->Expanded(); }));
    EXPECT_EQ(form->Label1->Caption(), R1 + u"\\Beta");
    SendKey(VK_DOWN);
    ASSERT_TRUE(PumpUntil([&] { return form->Label1->Caption() == R1 + u"\\Alpha\\command"; }));
    EXPECT_EQ(form->Edit1->Text(), u"alpha.exe");
    EXPECT_EQ(form->Edit3->Text(), u"");
    EXPECT_EQ(WindowText(NativeOf(form->Edit1)), L"alpha.exe");
}

TEST_P(NativeMainWindowTest, CommandLineOfAnyLengthRoundTripsThroughEdit1)
{
    String longCommand(100000, u'x');
    for (std::size_t i = 0; i < longCommand.size(); i += 97) longCommand[i] = u'ł';
    Seed({{MainRoot + u"\\Long\\command", {{u"", Sz(longCommand)}}}});
    form->Button1->Click();
    ClickNode(R1 + u"\\Long\\command");
    EXPECT_EQ(form->Edit1->Text(), longCommand);
    EXPECT_EQ(WindowText(NativeOf(form->Edit1)), Wide(longCommand));
}

INSTANTIATE_FOR_STORES(NativeMainWindowTest);

}  // namespace
