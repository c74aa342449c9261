// The main window with its real controls, driven through the system's input: mouse
// clicks and key presses sent with SendInput, against the real registry.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "win32/support/NativeInput.h"
#include "support/MainWindowFixture.h"

namespace {

using namespace NativeTest;

const String R1 = u"\\Directory\\Background\\shell\\";

HWND NativeOf(const TControl* control)
{
    return NativeTest::NativeOf(*control);
}

class NativeMainWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        forms.emplace();
        form->Show();
        window = static_cast<HWND>(form->Handle());
        ASSERT_NE(window, nullptr);
        SetForegroundWindow(window);
        ASSERT_TRUE(PumpUntil([&] { return ShownAndPainted(window); })) << "the window did not come up";
    }
    void TearDown() override
    {
        form->DestroyPeers();
        PumpQueued();
        forms.reset();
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

    std::optional<ScopedWin32Forms> forms;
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
    EXPECT_EQ(TextOf(NativeOf(form->Label3)), L"Menu główne ....");
    HWND tree = NativeOf(form->TreeView1);
    EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(system.beeps.size(), 1u);

    // A click on a node shows its entry, in the model and on the screen.
    ASSERT_NO_FATAL_FAILURE(ClickTreeNode(R1 + u"\\Beta"));
    ASSERT_TRUE(PumpUntil([&] { return form->Label1->Caption() == R1 + u"\\Beta"; }));
    EXPECT_EQ(form->TreeView1->Selected(), NodeAt(R1 + u"\\Beta"));
    EXPECT_EQ(form->Edit3->Text(), u"Beta");
    EXPECT_EQ(TextOf(NativeOf(form->Edit2)), L"beta.ico");
    EXPECT_EQ(TextOf(NativeOf(form->Edit3)), L"Beta");
    EXPECT_EQ(SendMessageW(NativeOf(form->CheckBox8), BM_GETCHECK, 0, 0), BST_CHECKED);

    // Down moves to the next node and shows it; Up back.
    SendKey(VK_DOWN);
    ASSERT_TRUE(PumpUntil([&] { return form->Label1->Caption() == R1 + u"\\Gamma"; }));
    EXPECT_EQ(TextOf(NativeOf(form->Edit2)), L"gamma.ico");
    EXPECT_EQ(SendMessageW(NativeOf(form->CheckBox8), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    SendKey(VK_UP);
    ASSERT_TRUE(PumpUntil([&] { return form->Label1->Caption() == R1 + u"\\Beta"; }));

    // Home moves the selection and Right expands Alpha, but the view keeps
    // showing Beta: Right's effect lands after anything Home's key-up causes.
    SendKey(VK_HOME);
    ASSERT_TRUE(PumpUntil([&] { return form->TreeView1->Selected() == NodeAt(R1 + u"\\Alpha"); }));
    SendKey(VK_RIGHT);
    ASSERT_TRUE(PumpUntil([&] { return NodeAt(R1 + u"\\Alpha")->Expanded(); }));
    EXPECT_EQ(form->Label1->Caption(), R1 + u"\\Beta");
    EXPECT_EQ(TextOf(NativeOf(form->Edit2)), L"beta.ico");

    // Down then goes into Alpha's command key.
    SendKey(VK_DOWN);
    ASSERT_TRUE(PumpUntil([&] { return form->Label1->Caption() == R1 + u"\\Alpha\\command"; }));
    EXPECT_EQ(form->Edit1->Text(), u"alpha.exe");
    EXPECT_EQ(form->Edit3->Text(), u"");
    EXPECT_EQ(TextOf(NativeOf(form->Edit1)), L"alpha.exe");
}

TEST_P(NativeMainWindowTest, CommandLineOfAnyLengthRoundTripsThroughEdit1)
{
    String longCommand(100000, u'x');
    for (std::size_t i = 0; i < longCommand.size(); i += 97) longCommand[i] = u'ł';
    Seed({{MainRoot + u"\\Long\\command", {{u"", Sz(longCommand)}}}});
    form->Button1->Click();
    ASSERT_NO_FATAL_FAILURE(ClickNode(R1 + u"\\Long\\command"));
    EXPECT_EQ(form->Edit1->Text(), longCommand);
    EXPECT_EQ(TextOf(NativeOf(form->Edit1)), ToWide(longCommand));
}

INSTANTIATE_FOR_STORES(NativeMainWindowTest);

}  // namespace
