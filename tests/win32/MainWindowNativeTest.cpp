// The main window with its real controls, driven through the system's input: mouse
// clicks and key presses sent with SendInput, against the real registry.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/FileTypeForm.h"
#include "app/ImportForm.h"
#include "app/SearchForm.h"
#include "platform/ScopeExit.h"
#include "platform/registry/RegFile.h"
#include "platform/registry/RegKey.h"
#include "platform/system/win32/Win32System.h"
#include "menu/EntryFlags.h"
#include "menu/FileAssociations.h"
#include "menu/PackagedCommands.h"
#include "menu/Schema.h"
#include "menu/TreeImages.h"
#include "menu/Views.h"
#include "win32/support/BoxAnswerer.h"
#include "win32/support/NativeInput.h"
#include "win32/support/RunToEnd.h"
#include "support/EditingFixture.h"
#include "support/MainWindowFixture.h"
#include "support/PackageFixture.h"

namespace {

using namespace NativeTest;
namespace fs = std::filesystem;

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
        ASSERT_TRUE(ShowInForeground(*form, window)) << "the window did not come up";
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

    // Whether the tree shows the node at `path` (its parents expanded).
    bool IsItemVisible(StringView path)
    {
        const TTreeNode* node = NodeAt(path);
        if (!node || !node->NativeItem()) return false;
        RECT r{};
        const auto item = static_cast<HTREEITEM>(node->NativeItem());
        std::memcpy(&r, &item, sizeof item);
        return SendMessageW(NativeOf(form->TreeView1), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)) != 0;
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

    // Waits until the search window is up with the focus in its line; closes it and
    // answers false when it does not come up.
    static bool SearchWindowUp(TSearchForm& search)
    {
        const auto handle = static_cast<HWND>(search.Handle());
        if (PumpUntil([&] { return ShownAndPainted(handle) && GetFocus() == NativeOf(search.Edit1); })) return true;
        search.Close();
        return false;
    }

    // The lines of a list box, as it shows them.
    static std::vector<std::wstring> ListLines(HWND list)
    {
        std::vector<std::wstring> all;
        const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            std::wstring line(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)), L'\0');
            SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()));
            all.push_back(line);
        }
        return all;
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

// The delete lock holds against a click of the mouse on the disabled button and
// against a BM_CLICK sent to it, as an automation or accessibility tool sends it.
TEST_P(NativeMainWindowTest, TheLockedDeleteButtonTakesNeitherAClickNorABmClick)
{
    Seed({{MainRoot + u"\\Entry", {{u"icon", Sz(u"e.ico")}}},
          {MainRoot + u"\\Entry\\command", {{u"", Sz(u"e.exe")}}},
          {MainRoot + u"\\Keep", {{u"icon", Sz(u"k.ico")}}}});
    ClickControl(form->Button1);
    ASSERT_TRUE(PumpUntil([&] { return form->TreeView1->Items().GetCount() == 3; }));
    ASSERT_NO_FATAL_FAILURE(ClickTreeNode(R1 + u"\\Entry"));
    ASSERT_TRUE(PumpUntil([&] { return form->Label1->Caption() == R1 + u"\\Entry"; }));
    const std::string before = DumpKey(*store, MainRoot);
    const std::size_t beeps = system.beeps.size();
    HWND button = NativeOf(form->Button2);
    ASSERT_FALSE(IsWindowEnabled(button));

    // The message is handled by the time it returns; the mouse click once the click
    // on the lock that follows it has landed.
    SendMessageW(button, BM_CLICK, 0, 0);
    EXPECT_TRUE(system.boxes.empty()) << "BM_CLICK reached the deletion";
    ClickControl(form->Button2);
    ClickControl(form->CheckBox10);
    ASSERT_TRUE(PumpUntil([&] { return form->Button2->Enabled(); }));
    EXPECT_TRUE(system.boxes.empty());
    EXPECT_EQ(system.beeps.size(), beeps);
    EXPECT_EQ(DumpKey(*store, MainRoot), before);

    // With the lock open the same message asks first (answered No).
    system.answers = {IDNO};
    SendMessageW(button, BM_CLICK, 0, 0);
    ASSERT_EQ(system.boxes.size(), 1u);
    EXPECT_EQ(system.boxes[0].caption, u"Potwierdź usunięcie");
    EXPECT_EQ(DumpKey(*store, MainRoot), before);
}

// Tab goes from "Separator Sub Menu po" to "Wyłącz to menu", then to "Dodaj tylko dla
// mnie" and the key name; Shift+Tab back.
TEST_P(NativeMainWindowTest, TheSwitchBoxTakesItsTabPlace)
{
    const auto focused = [&](const TControl* control) {
        return PumpUntil([&] { return GetFocus() == NativeOf(control); });
    };
    SetFocus(NativeOf(form->CheckBox9));
    ASSERT_TRUE(focused(form->CheckBox9));
    SendKey(VK_TAB);
    EXPECT_TRUE(focused(form->CheckBox11));
    SendKey(VK_TAB);
    EXPECT_TRUE(focused(form->CheckBox12));
    SendKey(VK_TAB);
    EXPECT_TRUE(focused(form->Edit3));
    SendKeyWith(VK_SHIFT, VK_TAB);
    EXPECT_TRUE(focused(form->CheckBox12));
    SendKeyWith(VK_SHIFT, VK_TAB);
    EXPECT_TRUE(focused(form->CheckBox11));
    SendKeyWith(VK_SHIFT, VK_TAB);
    EXPECT_TRUE(focused(form->CheckBox9));
}

// Ctrl+Z typed on the keyboard undoes wherever the focus is, except in the three
// edit lines, where it stays the line's own undo of what was typed.
TEST_P(NativeMainWindowTest, CtrlZUndoesExceptInTheEditLines)
{
    struct Case {
        const char* name;
        const TControl* focus;
        bool undoes;
    };
    for (const Case& c : {Case{"tree", form->TreeView1, true}, Case{"Edit1", form->Edit1, false},
                          Case{"button", form->Button3, true}, Case{"Edit2", form->Edit2, false},
                          Case{"check box", form->CheckBox1, true}, Case{"Edit3", form->Edit3, false},
                          Case{"lock", form->CheckBox10, true}}) {
        SCOPED_TRACE(c.name);
        HWND hwnd = NativeOf(c.focus);
        SetFocus(hwnd);
        ASSERT_TRUE(PumpUntil([&] { return GetFocus() == hwnd && form->ActiveControl() == c.focus; }));
        const std::size_t boxes = system.boxes.size();
        if (c.undoes) {
            SendKeyWith(VK_CONTROL, 'Z');
            ASSERT_TRUE(PumpUntil([&] { return system.boxes.size() == boxes + 1; }));
            EXPECT_EQ(system.boxes.back().caption, u"Informacja ....");
            EXPECT_EQ(system.boxes.back().text, u"\nNie ma zmian do cofnięcia.\n");
        } else {
            // Something typed, then Ctrl+Z: the line takes back what was typed, which
            // is the barrier for the box that must not come.
            const auto* edit = dynamic_cast<const TEdit*>(c.focus);
            ASSERT_NE(edit, nullptr);
            SendText(L"abc");
            ASSERT_TRUE(PumpUntil([&] { return edit->Text() == u"abc"; }));
            SendKeyWith(VK_CONTROL, 'Z');
            ASSERT_TRUE(PumpUntil([&] { return edit->Text().empty(); })) << "the line's own undo";
            EXPECT_EQ(system.boxes.size(), boxes);
        }
    }
    EXPECT_EQ(system.boxes.size(), 4u);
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

// The main-menu root as `reg export` writes it, byte for byte.
std::string ExportMainMenuBytes()
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring file = std::wstring(temp) + L"kontekstor-export.reg";
    DeleteFileW(file.c_str());
    if (RunToEnd(L"reg.exe export \"HKEY_CLASSES_ROOT\\Directory\\Background\\shell\" \"" + file + L"\" /y") == -1) {
        return "<reg.exe not started>";
    }

    std::string bytes;
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(handle, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
        CloseHandle(handle);
    }
    DeleteFileW(file.c_str());
    return bytes;
}

// The main-menu root as `reg export` writes it, each key's lines with its value
// lines sorted (the order of values is the registry's own); "\r\n" as "\n".
std::wstring ExportMainMenu()
{
    const std::string bytes = ExportMainMenuBytes();
    std::wstring text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {  // after the byte-order mark
        const auto unit = static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) |
                                               (static_cast<unsigned char>(bytes[i + 1]) << 8));
        if (unit != L'\r') text.push_back(unit);
    }

    // Sort the value lines of each key.
    std::wstring out;
    std::vector<std::wstring> values;
    const auto flush = [&] {
        std::sort(values.begin(), values.end());
        for (const std::wstring& v : values) out.append(v).append(L"\n");
        values.clear();
    };
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) end = text.size();
        const std::wstring line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.front() == L'"') {
            values.push_back(line);
            continue;
        }
        flush();
        out.append(line).append(L"\n");
    }
    flush();
    return out;
}

class NativeEditingTest : public NativeMainWindowTest {
protected:
    void SetUp() override
    {
        NativeMainWindowTest::SetUp();
        if (GetParam().name != "Win32") GTEST_SKIP() << "compares the real registry's export";
    }

    // The node path of the root of the view the tests show: the main menu's unless a
    // suite says otherwise.
    String shownRoot = R1;

    // Loads the main menu with a click on "Pokaż" and clicks the node of `below`.
    void ShowEntry(StringView below)
    {
        ClickControl(form->Button1);
        ASSERT_TRUE(PumpUntil([&] { return form->TreeView1->Items().GetCount() > 0; }));
        ClickTreeNode(R1 + u"\\" + String(below));
        ASSERT_TRUE(PumpUntil([&] { return form->Label1->Caption() == R1 + u"\\" + String(below); }));
    }

    // Clicks the node of `below` in the tree shown (of the view whose node paths start
    // with `shownRoot`); true once the view shows it.
    bool ShownByClick(StringView below)
    {
        ClickTreeNode(shownRoot + u"\\" + String(below));
        return PumpUntil([&] { return form->Label1->Caption() == shownRoot + u"\\" + String(below); });
    }

    // Clicks the entry `below` of the tree shown and moves to its command key with the
    // keyboard (Right opens the entry, Down goes into its first subkey).
    void ShowCommandOf(StringView below)
    {
        ASSERT_TRUE(ShownByClick(below));
        SendKey(VK_RIGHT);
        SendKey(VK_DOWN);
        const String command = shownRoot + u"\\" + String(below) + u"\\command";
        ASSERT_TRUE(PumpUntil([&] { return form->Label1->Caption() == command; }));
    }

    // Clicks into `edit`, deletes the `length` characters before its end and types
    // `text`; true once the edit holds its new text.
    bool TypeOver(const TEdit* edit, std::size_t length, const std::wstring& text)
    {
        ClickControl(edit);
        SendKey(VK_END);
        for (std::size_t i = 0; i < length; ++i) SendKey(VK_BACK);
        SendText(text);
        const String expected(text.begin(), text.end());
        return PumpUntil([&] { return edit->Text() == expected; });
    }

    // The names of the backup files written so far.
    std::vector<String> Backups() const
    {
        std::vector<String> names;
        std::error_code error;
        for (const auto& file : fs::directory_iterator(backupBase.Folder() / "Kontekstor" / "Kopie", error)) {
            names.push_back(file.path().filename().u16string());
        }
        return names;
    }

    // A folder of this test's own for the backups, made empty at the start and removed
    // at the end.
    class BackupBase final : public KnownFolderService {
    public:
        BackupBase()
        {
            std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            std::replace(name.begin(), name.end(), '/', '-');
            folder_ = fs::temp_directory_path() / ("kontekstor-native-" + name);
            std::error_code error;
            fs::remove_all(folder_, error);
        }
        ~BackupBase() override
        {
            std::error_code error;
            fs::remove_all(folder_, error);
        }
        BackupBase(const BackupBase&) = delete;
        BackupBase& operator=(const BackupBase&) = delete;
        String LocalAppData() override { return folder_.u16string(); }
        String WindowsFolder() override { return Win32SystemServices().knownFolders->WindowsFolder(); }
        String Templates() override { return Win32SystemServices().knownFolders->Templates(); }
        String SystemFolder() override { return Win32SystemServices().knownFolders->SystemFolder(); }
        const fs::path& Folder() const noexcept { return folder_; }

    private:
        fs::path folder_;
    };
    BackupBase backupBase;

    // The system's own message box, files, clock and program search instead of the
    // recording ones, the backups in this test's folder; beeps stay recorded.
    ScopedServices realServices{[this] {
        const SystemServices& real = Win32SystemServices();
        SystemServices replaced;
        replaced.messageBox = real.messageBox;
        replaced.files = real.files;
        replaced.clock = real.clock;
        replaced.programs = real.programs;
        replaced.knownFolders = &backupBase;
        return replaced;
    }()};
};

// Whether `name` is a backup of `operation` on the entry `entry` ("..._usuniecie_Entry.reg").
bool IsBackupOf(const String& name, StringView operation, StringView entry)
{
    String tail(u"_");
    tail.append(operation).append(u"_").append(entry).append(u".reg");  // (gcc's -Wrestrict at -O3 on "+")
    return name.size() == 19 + tail.size() && name.ends_with(tail);
}

const wchar_t* const kExportHead =
    L"Windows Registry Editor Version 5.00\n\n[HKEY_CLASSES_ROOT\\Directory\\Background\\shell]\n\n";

TEST_P(NativeEditingTest, ModifyThroughTheWindowAndTheRealBox)
{
    Seed({{MainRoot + u"\\Entry", {{u"icon", Sz(u"a.ico")}, {u"CommandFlags", Dword(0x121)}}},
          {MainRoot + u"\\Entry\\command", {{u"", ExpandSz(u"%windir%\\a.exe")}}}});
    ShowEntry(u"Entry");
    ASSERT_EQ(form->Edit2->Text(), u"a.ico");

    // The user types a new icon and checks "Separator Sub Menu po".
    ClickControl(form->Edit2);
    SendKey(VK_END);
    for (int i = 0; i < 5; ++i) SendKey(VK_BACK);
    SendText(L"b.ico");
    ASSERT_TRUE(PumpUntil([&] { return form->Edit2->Text() == u"b.ico"; }));
    ClickControl(form->CheckBox9);
    ASSERT_TRUE(PumpUntil([&] { return form->CheckBox9->Checked(); }));

    const std::size_t beeps = system.beeps.size();
    BoxAnswerer answerer({IDYES});
    ClickControl(form->Button3);
    ASSERT_TRUE(PumpUntil([&] { return system.beeps.size() == beeps + 1; })) << "the reload after the write";
    ASSERT_EQ(answerer.Boxes().size(), 1u);
    EXPECT_EQ(answerer.Boxes()[0].caption, u"Potwierdź modyfikację");
    EXPECT_EQ(form->Label1->Caption(), u"");
    const std::vector<String> backups = Backups();
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_TRUE(IsBackupOf(backups[0], u"modyfikacja", u"Entry")) << StringToUtf8(backups[0]);

    EXPECT_EQ(ExportMainMenu(), std::wstring(kExportHead) +
                                    L"[HKEY_CLASSES_ROOT\\Directory\\Background\\shell\\Entry]\n"
                                    L"\"CommandFlags\"=dword:00000161\n"
                                    L"\"icon\"=\"b.ico\"\n\n"
                                    L"[HKEY_CLASSES_ROOT\\Directory\\Background\\shell\\Entry\\command]\n"
                                    L"@=hex(2):25,00,77,00,69,00,6e,00,64,00,69,00,72,00,25,00,5c,00,61,00,2e,00,65,\\\n"
                                    L"  00,78,00,65,00,00,00\n\n");
}

TEST_P(NativeEditingTest, DeleteOnlyAfterTheLockIsOpened)
{
    Seed({{MainRoot + u"\\Entry\\command", {{u"", Sz(u"a.exe")}}}, {MainRoot + u"\\Keep", {{u"icon", Sz(u"k.ico")}}}});
    ShowEntry(u"Entry");
    BoxAnswerer answerer({IDYES});
    const std::size_t beeps = system.beeps.size();

    // The locked button takes no click; the click on the lock that follows is the
    // barrier: once it has landed, the earlier click has been handled too.
    ASSERT_FALSE(IsWindowEnabled(NativeOf(form->Button2)));
    ClickControl(form->Button2);
    ClickControl(form->CheckBox10);
    ASSERT_TRUE(PumpUntil([&] { return form->Button2->Enabled(); }));
    EXPECT_TRUE(answerer.Boxes().empty());
    EXPECT_EQ(system.beeps.size(), beeps);
    EXPECT_TRUE(IsWindowEnabled(NativeOf(form->Button2)));

    ClickControl(form->Button2);
    ASSERT_TRUE(PumpUntil([&] { return system.beeps.size() == beeps + 1; })) << "the reload after the deletion";
    ASSERT_EQ(answerer.Boxes().size(), 1u);
    EXPECT_EQ(answerer.Boxes()[0].caption, u"Potwierdź usunięcie");
    const std::vector<String> backups = Backups();
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_TRUE(IsBackupOf(backups[0], u"usuniecie", u"Entry")) << StringToUtf8(backups[0]);
    EXPECT_EQ(ExportMainMenu(), std::wstring(kExportHead) +
                                    L"[HKEY_CLASSES_ROOT\\Directory\\Background\\shell\\Keep]\n"
                                    L"\"icon\"=\"k.ico\"\n\n");
}

TEST_P(NativeEditingTest, DeclinedOperationsLeaveNoBackup)
{
    Seed({{MainRoot + u"\\Entry", {{u"icon", Sz(u"a.ico")}}}, {MainRoot + u"\\Entry\\command", {{u"", Sz(u"a.exe")}}}});
    const std::wstring before = ExportMainMenu();
    ShowEntry(u"Entry");
    BoxAnswerer answerer({IDNO, IDOK, IDNO});

    // "Modyfikuj" answered No: the box that nothing was modified follows. The boxes are
    // modal, so the click has been handled once the last one is answered; the click on
    // the lock then shows that nothing else was pending.
    ClickControl(form->Button3);
    ASSERT_TRUE(PumpUntil([&] { return answerer.Boxes().size() == 2; }));
    ClickControl(form->CheckBox10);
    ASSERT_TRUE(PumpUntil([&] { return form->Button2->Enabled(); }));

    // "Usuń !" answered No.
    ClickControl(form->Button2);
    ASSERT_TRUE(PumpUntil([&] { return answerer.Boxes().size() == 3; }));
    ClickControl(form->CheckBox10);
    ASSERT_TRUE(PumpUntil([&] { return !form->Button2->Enabled(); }));

    EXPECT_EQ(answerer.Boxes()[0].caption, u"Potwierdź modyfikację");
    EXPECT_EQ(answerer.Boxes()[1].caption, u"Informacja ....");
    EXPECT_EQ(answerer.Boxes()[2].caption, u"Potwierdź usunięcie");
    EXPECT_EQ(Backups(), std::vector<String>{});
    EXPECT_EQ(ExportMainMenu(), before);
}

// A whole life of an entry, each step through the window with the mouse and the
// keyboard, and the registry exported after each.
TEST_P(NativeEditingTest, AddModifyRenameDeleteThroughTheWindow)
{
    Seed({{MainRoot + u"\\Keep", {{u"icon", Sz(u"k.ico")}}}});
    const std::wstring key = L"[HKEY_CLASSES_ROOT\\Directory\\Background\\shell\\";
    const std::wstring fixture = std::wstring(kExportHead) + key + L"Keep]\n\"icon\"=\"k.ico\"\n\n";
    ASSERT_EQ(ExportMainMenu(), fixture);
    ClickControl(form->Button1);
    ASSERT_TRUE(PumpUntil([&] { return form->TreeView1->Items().GetCount() == 1; }));
    BoxAnswerer answerer({IDYES, IDYES, IDYES});
    std::size_t beeps = system.beeps.size();
    const auto pressed = [&](const TButton* button, std::size_t sounds) {
        ClickControl(button);
        const bool done = PumpUntil([&] { return system.beeps.size() == beeps + sounds; });
        beeps = system.beeps.size();
        return done;
    };

    // "Dodaj" with a typed name.
    ASSERT_TRUE(TypeOver(form->Edit3, 0, L"Nowe"));
    ASSERT_TRUE(pressed(form->Button4, 1));
    EXPECT_TRUE(answerer.Boxes().empty()) << "adding asks nothing";
    EXPECT_EQ(ExportMainMenu(), fixture + key + L"Nowe]\n\n" + key + L"Nowe\\command]\n\n");
    EXPECT_EQ(Backups().size(), 0u) << "adding changes nothing that was there";

    // Its command key gets a command line through "Modyfikuj".
    ClickTreeNode(R1 + u"\\Nowe");
    ASSERT_TRUE(PumpUntil([&] { return form->Label1->Caption() == R1 + u"\\Nowe"; }));
    SendKey(VK_RIGHT);
    SendKey(VK_DOWN);
    ASSERT_TRUE(PumpUntil([&] { return form->Label1->Caption() == R1 + u"\\Nowe\\command"; }));
    ASSERT_TRUE(TypeOver(form->Edit1, 0, L"notepad.exe"));
    ASSERT_TRUE(pressed(form->Button3, 1));
    EXPECT_EQ(ExportMainMenu(), fixture + key + L"Nowe]\n\n" + key + L"Nowe\\command]\n@=\"notepad.exe\"\n\n");
    EXPECT_EQ(Backups().size(), 1u) << "one backup for the modification";

    // "Zmień nazwę" to the name typed over the old one: two beeps.
    ClickTreeNode(R1 + u"\\Nowe");
    ASSERT_TRUE(PumpUntil([&] { return form->Edit3->Text() == u"Nowe"; }));
    ASSERT_TRUE(TypeOver(form->Edit3, 4, L"Zmienione"));
    ASSERT_TRUE(pressed(form->Button5, 2));
    EXPECT_EQ(ExportMainMenu(),
              fixture + key + L"Zmienione]\n\n" + key + L"Zmienione\\command]\n@=\"notepad.exe\"\n\n");
    const std::vector<String> afterRename = Backups();
    ASSERT_EQ(afterRename.size(), 2u) << "one more for the rename";
    EXPECT_EQ(std::count_if(afterRename.begin(), afterRename.end(),
                            [](const String& name) { return name.find(u"_zmiana-nazwy_Nowe") != String::npos; }),
              1);

    // "Usuń !" once the lock is open: the registry is the fixture again.
    ClickTreeNode(R1 + u"\\Zmienione");
    ASSERT_TRUE(PumpUntil([&] { return form->Label1->Caption() == R1 + u"\\Zmienione"; }));
    ClickControl(form->CheckBox10);
    ASSERT_TRUE(PumpUntil([&] { return form->Button2->Enabled(); }));
    ASSERT_TRUE(pressed(form->Button2, 1));
    EXPECT_EQ(ExportMainMenu(), fixture);
    EXPECT_EQ(Backups().size(), 3u) << "one more for the deletion";

    std::vector<String> captions;
    for (const AnsweredBox& box : answerer.Boxes()) captions.push_back(box.caption);
    EXPECT_EQ(captions, (std::vector<String>{u"Potwierdź modyfikację", u"Potwierdź modyfikację", u"Potwierdź usunięcie"}));
}

// A command line that may not run, typed into the background menu's entry: the
// question with its problems; No writes nothing and leaves the line as typed, Yes
// writes it after its backup, and a line that will run is written without a question.
TEST_P(NativeEditingTest, ACommandLineThatMayNotRunIsAskedAboutFirst)
{
    const String commandKey = MainRoot + u"\\Entry\\command";
    const String first = u"notepad.exe \"%V\"";
    Seed({{commandKey, {{u"", Sz(first)}}}});
    const std::wstring before = ExportMainMenu();
    ClickControl(form->Button1);
    ASSERT_TRUE(PumpUntil([&] { return form->TreeView1->Items().GetCount() == 2; }));
    ASSERT_NO_FATAL_FAILURE(ShowCommandOf(u"Entry"));
    ASSERT_EQ(form->Edit1->Text(), first);
    const std::wstring missing = L"C:\\Program Files\\Kontekstor Brak\\brak.exe %1";
    ASSERT_TRUE(TypeOver(form->Edit1, first.size(), missing));
    const String missingText(missing.begin(), missing.end());
    const String question = u"\nTo polecenie może nie działać:\n\n"
                            u"Nie znaleziono programu: C:\\Program Files\\Kontekstor Brak\\brak.exe\n"
                            u"W menu tła folderu zamiast %1 użyj %V (bieżący folder).\n\nZapisać mimo to ?\n";
    std::size_t beeps = system.beeps.size();

    {
        // No: the click has been handled once the second box is answered; the click on
        // the lock then shows that nothing else was pending.
        BoxAnswerer answerer({IDYES, IDNO});
        ClickControl(form->Button3);
        ASSERT_TRUE(PumpUntil([&] { return answerer.Boxes().size() == 2; }));
        ClickControl(form->CheckBox10);
        ASSERT_TRUE(PumpUntil([&] { return form->Button2->Enabled(); }));
        EXPECT_EQ(answerer.Boxes().size(), 2u) << "no box after the answer No";
        EXPECT_EQ(answerer.Boxes()[0].caption, u"Potwierdź modyfikację");
        EXPECT_EQ(answerer.Boxes()[1].caption, u"Sprawdź polecenie");
        EXPECT_EQ(answerer.Boxes()[1].text, question);
        EXPECT_EQ(answerer.Boxes()[1].button, IDNO);
    }
    EXPECT_EQ(ExportMainMenu(), before);
    EXPECT_EQ(Backups(), std::vector<String>{});
    EXPECT_EQ(system.beeps.size(), beeps) << "no reload";
    EXPECT_EQ(form->Label1->Caption(), R1 + u"\\Entry\\command");
    EXPECT_EQ(form->Edit1->Text(), missingText);
    EXPECT_EQ(TextOf(NativeOf(form->Edit1)), missing);
    ClickControl(form->CheckBox10);
    ASSERT_TRUE(PumpUntil([&] { return !form->Button2->Enabled(); }));

    {
        // Yes: written, after its backup.
        BoxAnswerer answerer({IDYES, IDYES});
        ClickControl(form->Button3);
        ASSERT_TRUE(PumpUntil([&] { return system.beeps.size() == beeps + 1; })) << "the reload after the write";
        beeps = system.beeps.size();
        ASSERT_EQ(answerer.Boxes().size(), 2u);
        EXPECT_EQ(answerer.Boxes()[1].text, question);
    }
    EXPECT_EQ(ReadValue(*store, commandKey, u""), Sz(missingText));
    const std::vector<String> backups = Backups();
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_TRUE(IsBackupOf(backups[0], u"modyfikacja", u"Entry")) << StringToUtf8(backups[0]);

    {
        // A line that will run: the confirmation only.
        ASSERT_NO_FATAL_FAILURE(ShowCommandOf(u"Entry"));
        const std::wstring good = L"\"C:\\windows\\notepad.exe\" \"%V\"";
        ASSERT_TRUE(TypeOver(form->Edit1, missing.size(), good));
        BoxAnswerer answerer({IDYES});
        ClickControl(form->Button3);
        ASSERT_TRUE(PumpUntil([&] { return system.beeps.size() == beeps + 1; })) << "the reload after the write";
        ASSERT_EQ(answerer.Boxes().size(), 1u);
        EXPECT_EQ(answerer.Boxes()[0].caption, u"Potwierdź modyfikację");
        EXPECT_EQ(ReadValue(*store, commandKey, u""), Sz(String(good.begin(), good.end())));
    }
    EXPECT_EQ(Backups().size(), 2u);
}

// Five changes made through the window, then "Cofnij ostatnią zmianę" chosen five
// times from the context menu with the keyboard: the registry's own export of the view
// root is the one taken before, byte for byte; a sixth time there is nothing to undo.
TEST_P(NativeEditingTest, FiveChangesUndoneFromTheMenu)
{
    Seed({{MainRoot + u"\\a", {{u"icon", Sz(u"a.ico")}, {u"", Sz(u"Pozycja A")}}},
          {MainRoot + u"\\a\\command", {{u"", Sz(u"a.exe \"%1\"")}}},
          {MainRoot + u"\\b", {{u"position", Sz(u"Top")}, {u"icon", ExpandSz(u"%SystemRoot%\\b.dll,3")}}},
          {MainRoot + u"\\b\\command", {{u"", ExpandSz(u"%windir%\\b.exe")}}},
          {MainRoot + u"\\c", {{u"CommandFlags", Dword(0x60)}, {u"blob", RegValue{RegType::Binary, {0, 1, 0xFF}}}}},
          {MainRoot + u"\\c\\command", {{u"", Sz(u"c.exe")}}},
          {MainRoot + u"\\Narzedzia", {{u"subcommands", Sz(u"")}, {u"icon", Sz(u"n.ico")}}},
          {MainRoot + u"\\Narzedzia\\shell\\Notatnik\\command", {{u"", Sz(u"notepad.exe")}}},
          {MainRoot + u"\\Powershell\\command", {{u"", Sz(u"powershell.exe")}}}});
    const std::string before = ExportMainMenuBytes();
    ClickControl(form->Button1);
    ASSERT_TRUE(PumpUntil([&] { return form->TreeView1->Items().GetCount() > 0; }));
    BoxAnswerer answerer({IDYES, IDYES, IDYES, IDYES, IDYES, IDYES, IDYES, IDYES, IDYES, IDOK});
    std::size_t beeps = system.beeps.size();
    const auto pressed = [&](const TControl* control, std::size_t sounds) {
        ClickControl(control);
        const bool done = PumpUntil([&] { return system.beeps.size() == beeps + sounds; });
        beeps = system.beeps.size();
        return done;
    };
    const auto shown = [&](StringView below) { return ShownByClick(below); };

    // Modify: a new icon and "Extended".
    ASSERT_TRUE(shown(u"b"));
    ASSERT_TRUE(TypeOver(form->Edit2, form->Edit2->Text().size(), L"x.ico"));
    ClickControl(form->CheckBox7);
    ASSERT_TRUE(PumpUntil([&] { return form->CheckBox7->Checked(); }));
    ASSERT_TRUE(pressed(form->Button3, 1));
    // Delete, with the lock open.
    ASSERT_TRUE(shown(u"a"));
    ClickControl(form->CheckBox10);
    ASSERT_TRUE(PumpUntil([&] { return form->Button2->Enabled(); }));
    ASSERT_TRUE(pressed(form->Button2, 1));
    // Add.
    ASSERT_TRUE(TypeOver(form->Edit3, form->Edit3->Text().size(), L"Nowy"));
    ASSERT_TRUE(pressed(form->Button4, 1));
    // Rename, to a name between the key and its next sibling.
    ASSERT_TRUE(shown(u"c"));
    ASSERT_TRUE(TypeOver(form->Edit3, form->Edit3->Text().size(), L"c2"));
    ASSERT_TRUE(pressed(form->Button5, 2));
    // A command line the check lets through.
    ASSERT_NO_FATAL_FAILURE(ShowCommandOf(u"b"));
    ASSERT_TRUE(TypeOver(form->Edit1, form->Edit1->Text().size(), L"cmd.exe /s /k pushd \"%V\""));
    ASSERT_TRUE(pressed(form->Button3, 1));
    ASSERT_EQ(answerer.Boxes().size(), 4u) << "the four confirmations, no other question";
    ASSERT_NE(ExportMainMenuBytes(), before);

    // The menu opens from the Applications key; Up from no selection goes to its last
    // item ("Zapisz zmiany z tej sesji ...."), four more to the undo.
    const auto chooseUndo = [&] {
        SetFocus(NativeOf(form->TreeView1));
        SendKey(VK_APPS);
        for (int i = 0; i < 5; ++i) SendKey(VK_UP);
        SendKey(VK_RETURN);
    };
    const String root = RegistryEditorPath(Classes(MainRoot)) + u"\\";
    const String undone[] = {u"Modyfikacja: " + root + u"b\\command", u"Zmiana nazwy: " + root + u"c na c2",
                             u"Dodanie: " + root + u"Nowy", u"Usunięcie: " + root + u"a",
                             u"Modyfikacja: " + root + u"b"};
    for (const String& what : undone) {
        SCOPED_TRACE(StringToUtf8(what));
        const std::size_t boxes = answerer.Boxes().size();
        chooseUndo();
        ASSERT_TRUE(PumpUntil([&] { return system.beeps.size() == beeps + 1; })) << "the reload after the undo";
        beeps = system.beeps.size();
        ASSERT_EQ(answerer.Boxes().size(), boxes + 1);
        EXPECT_EQ(answerer.Boxes().back().caption, u"Potwierdź cofnięcie");
        EXPECT_EQ(answerer.Boxes().back().text, u"\nNa pewno chcesz cofnąć ostatnią zmianę ?\n\n" + what + u"\n");
    }
    EXPECT_EQ(ExportMainMenuBytes(), before);

    chooseUndo();
    ASSERT_TRUE(PumpUntil([&] { return answerer.Boxes().size() == 10; }));
    EXPECT_EQ(answerer.Boxes().back().caption, u"Informacja ....");
    EXPECT_EQ(answerer.Boxes().back().text, u"\nNie ma zmian do cofnięcia.\n");
    EXPECT_EQ(system.beeps.size(), beeps) << "nothing reloaded";
    const std::vector<String> backups = Backups();
    EXPECT_EQ(std::count_if(backups.begin(), backups.end(),
                            [](const String& name) { return name.find(u"_cofniecie_") != String::npos; }),
              5);
}

// An entry of both hives exported through the context menu, gone (as an update removes
// it), imported from the file through the window "Import" ("Zastosuj" clicked): both
// copies back byte for byte; the undo takes them away again. A file with a Run key is
// refused with nothing written.
TEST_P(NativeEditingTest, ExportedEntryOfBothHivesComesBackThroughImportAndItsUndo)
{
    const String entry = MainRoot + u"\\Kxeksport";
    Seed({{entry, {{u"", Sz(u"Eksport")}, {u"n", Dword(7)}, {u"blob", RegValue{RegType::Binary, {0, 1, 0xFF}}}}},
          {entry + u"\\command", {{u"", Sz(u"cmd.exe /c echo")}}},
          InUserClasses({entry, {{u"Extended", Sz(u"")}, {u"icon", ExpandSz(u"%SystemRoot%\\a.ico")}}}),
          InUserClasses({entry + u"\\command", {{u"", Sz(u"cmd.exe /k")}}})});
    ASSERT_NO_FATAL_FAILURE(ShowEntry(u"Kxeksport"));
    const std::string before = DumpBothClasses(*store, entry);
    // Up from no selection: "Zapisz zmiany z tej sesji ....", "Importuj ....", "Eksportuj ....".
    const auto choose = [&](int ups) {
        SetFocus(NativeOf(form->TreeView1));
        SendKey(VK_APPS);
        for (int i = 0; i < ups; ++i) SendKey(VK_UP);
        SendKey(VK_RETURN);
    };
    // A real file (the files are the system's here), chosen in the fake's dialog.
    fs::create_directories(backupBase.Folder());
    const String path = (backupBase.Folder() / "Kxeksport.reg").u16string();
    system.dialogAnswers = {path};
    choose(3);
    ASSERT_TRUE(PumpUntil([&] { return fs::exists(fs::path(path)); })) << "nothing exported";
    ASSERT_EQ(system.dialogs.size(), 1u);
    EXPECT_EQ(system.dialogs[0], (RecordedDialog{true, u"Eksportuj", u"Kxeksport.reg"}));

    DeleteTree(*store, MachineClasses(entry));
    DeleteTree(*store, CurrentUserClasses(entry));
    std::size_t beeps = system.beeps.size();
    ClickControl(form->Button1);
    ASSERT_TRUE(PumpUntil([&] { return system.beeps.size() > beeps; }));

    bool opened = false;
    std::vector<std::wstring> lines;
    ScopedModalDriver driver([&](TForm& shownForm) {
        auto& import = dynamic_cast<TImportForm&>(shownForm);
        const auto handle = static_cast<HWND>(import.Handle());
        opened = PumpUntil([&] { return ShownAndPainted(handle); });
        if (!opened) {
            import.Close();
            return;
        }
        HWND list = NativeOf(import.ListBox1);
        const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            std::wstring line(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)), L'\0');
            SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()));
            lines.push_back(line);
        }
        EXPECT_EQ(TextOf(handle), L"Import");
        ClickControl(import.Button1);
        EXPECT_TRUE(PumpUntil([&] { return import.ModalResult() == mrOk; }));
    });
    system.dialogAnswers = {path};
    beeps = system.beeps.size();
    choose(2);
    ASSERT_TRUE(PumpUntil([&] { return opened && system.beeps.size() > beeps; })) << "not imported";
    PumpQueued();
    const std::wstring machine = L"HKEY_LOCAL_MACHINE\\Software\\Classes\\Directory\\Background\\shell\\Kxeksport";
    const std::wstring user = L"HKEY_CURRENT_USER\\Software\\Classes\\Directory\\Background\\shell\\Kxeksport";
    std::vector<std::wstring> keys;
    std::vector<std::wstring> commands;
    for (const std::wstring& line : lines) {
        if (line.starts_with(L"+ ")) keys.push_back(line.substr(2));
        if (line.starts_with(L"! polecenie: ")) commands.push_back(line.substr(13, line.find(L" (") == std::wstring::npos ? std::wstring::npos : line.find(L" (") - 13));
    }
    EXPECT_EQ(keys, (std::vector<std::wstring>{machine, machine + L"\\command", user, user + L"\\command"}));
    EXPECT_EQ(commands, (std::vector<std::wstring>{L"cmd.exe /c echo", L"cmd.exe /k"}));
    EXPECT_EQ(DumpBothClasses(*store, entry), before) << "both copies back byte for byte";

    // The undo takes the import back.
    BoxAnswerer answerer({IDYES});
    beeps = system.beeps.size();
    choose(5);
    ASSERT_TRUE(PumpUntil([&] { return system.beeps.size() > beeps; })) << "not undone";
    ASSERT_EQ(answerer.Boxes().size(), 1u);
    EXPECT_EQ(answerer.Boxes()[0].text, u"\nNa pewno chcesz cofnąć ostatnią zmianę ?\n\nImport: Kxeksport.reg\n");
    EXPECT_FALSE(KeyPresent(*store, MachineClasses(entry)));
    EXPECT_FALSE(KeyPresent(*store, CurrentUserClasses(entry)));
}

TEST_P(NativeEditingTest, ImportOfAFileWithARunKeyIsRefusedWithNothingWritten)
{
    const KeyRef run{Hive::CurrentUser, u"Software\\Microsoft\\Windows\\CurrentVersion\\Run"};
    Seed({{MainRoot + u"\\Kxtu", {{u"", Sz(u"Tu")}}}});
    fs::create_directories(backupBase.Folder());
    const fs::path file = backupBase.Folder() / "Kxrun.reg";
    {
        const std::vector<std::uint8_t> bytes = RegFileBytes(String(RegFileHeader) + u"\r\n\r\n[" +
                                                             RegistryEditorPath(run) + u"]\r\n\"Kxrun\"=\"kx.exe\"\r\n\r\n");
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const String path = file.u16string();
    ClickControl(form->Button1);
    ASSERT_TRUE(PumpUntil([&] { return form->TreeView1->Items().GetCount() > 0; }));
    BoxAnswerer answerer({IDOK});
    system.dialogAnswers = {path};
    SetFocus(NativeOf(form->TreeView1));
    SendKey(VK_APPS);
    SendKey(VK_UP);
    SendKey(VK_UP);
    SendKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return answerer.Boxes().size() == 1; })) << "no box";
    EXPECT_EQ(answerer.Boxes()[0].caption, u"Niedozwolony klucz ....");
    EXPECT_EQ(answerer.Boxes()[0].text, u"\nTen plik zmienia klucze, których program nie edytuje:\n" +
                                            RegistryEditorPath(run) + u"\n(razem: 1)\n\nNic nie zostało zmienione.\n");
    RegKey key;
    RegValue value;
    EXPECT_FALSE(RegKey::Open(*store, run, RegAccess::QueryValue, key) == RegStatus::Ok &&
                 key.Read(u"Kxrun", value) == RegStatus::Ok)
        << "the Run key's value was written";
    EXPECT_TRUE(Backups().empty()) << "not even a backup";
    EXPECT_TRUE(form->Changes.Empty());
}

// The image a tree item shows, and the one it shows while selected.
std::pair<int, int> ItemImages(HWND tree, const TTreeNode* node)
{
    TVITEMW item{};
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
    item.hItem = static_cast<HTREEITEM>(node->NativeItem());
    if (!SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return {-1, -1};
    return {item.iImage, item.iSelectedImage};
}

// "Wyłącz to menu" and the entry's text, with the mouse and the keyboard against the
// real registry: the grey cog, the box of a "legacydisable" REG_DWORD, the value
// written and deleted; MUIVerb or the default value shown and written, and Ctrl+Z
// putting either back.
TEST_P(NativeEditingTest, TheSwitchAndTheEntrysTextThroughTheWindow)
{
    const String code = MainRoot + u"\\Code", plain = MainRoot + u"\\Plain", off = MainRoot + u"\\Off";
    Seed({{code, {{u"", Sz(u"Open w&ith Code")}, {u"MUIVerb", Sz(u"Otwórz w Code")}}},
          {code + u"\\command", {{u"", Sz(u"code.exe \"%V\"")}}},
          {off, {{u"legacydisable", Dword(1)}, {u"", Sz(u"Wyłączony")}}},
          {plain, {{u"", Sz(u"Stary")}}}});
    BoxAnswerer answerer({IDYES, IDYES, IDYES, IDYES, IDYES, IDYES});
    std::size_t beeps = system.beeps.size();
    const auto modified = [&] {
        ClickControl(form->Button3);
        const bool done = PumpUntil([&] { return system.beeps.size() == beeps + 1; });
        beeps = system.beeps.size();
        return done;
    };
    const auto shown = [&](StringView below) { return ShownByClick(below); };
    ASSERT_NO_FATAL_FAILURE(ShowEntry(u"Plain"));
    beeps = system.beeps.size();
    HWND tree = NativeOf(form->TreeView1);
    EXPECT_EQ(ItemImages(tree, NodeAt(R1 + u"\\Off")),
              std::make_pair(TreeImages::EntryDisabled, TreeImages::EntrySelected));
    EXPECT_EQ(ItemImages(tree, NodeAt(R1 + u"\\Code")), std::make_pair(TreeImages::Entry, TreeImages::EntrySelected));
    EXPECT_EQ(ItemImages(tree, NodeAt(R1 + u"\\Code\\command")),
              std::make_pair(TreeImages::Command, TreeImages::Command));

    // A "legacydisable" REG_DWORD checks the box; unchecked with the mouse, Modify deletes it.
    ASSERT_TRUE(shown(u"Off"));
    EXPECT_EQ(SendMessageW(NativeOf(form->CheckBox11), BM_GETCHECK, 0, 0), BST_CHECKED);
    ClickControl(form->CheckBox11);
    ASSERT_TRUE(PumpUntil([&] { return !form->CheckBox11->Checked(); }));
    ASSERT_TRUE(modified());
    EXPECT_EQ(ReadValue(*store, off, u"LegacyDisable"), std::nullopt);
    EXPECT_EQ(ReadValue(*store, off, u""), Sz(u"Wyłączony"));
    EXPECT_EQ(ItemImages(tree, NodeAt(R1 + u"\\Off")).first, TreeImages::Entry);
    // Checked again: an empty REG_SZ, and the cog turns grey.
    ASSERT_TRUE(shown(u"Off"));
    ClickControl(form->CheckBox11);
    ASSERT_TRUE(PumpUntil([&] { return form->CheckBox11->Checked(); }));
    ASSERT_TRUE(modified());
    EXPECT_EQ(ReadValue(*store, off, u"LegacyDisable"), Sz(u""));
    EXPECT_EQ(ItemImages(tree, NodeAt(R1 + u"\\Off")).first, TreeImages::EntryDisabled);

    // The entry's text: MUIVerb where one exists, else the default value.
    const std::string before = ExportMainMenuBytes();
    ASSERT_TRUE(shown(u"Code"));
    EXPECT_EQ(TextOf(NativeOf(form->Edit1)), L"Otwórz w Code");
    ASSERT_TRUE(TypeOver(form->Edit1, std::size(L"Otwórz w Code") - 1, L"Edytuj w Code"));
    ASSERT_TRUE(modified());
    EXPECT_EQ(ReadValue(*store, code, u"MUIVerb"), Sz(u"Edytuj w Code"));
    EXPECT_EQ(ReadValue(*store, code, u""), Sz(u"Open w&ith Code"));
    ASSERT_TRUE(shown(u"Plain"));
    EXPECT_EQ(TextOf(NativeOf(form->Edit1)), L"Stary");
    ASSERT_TRUE(TypeOver(form->Edit1, 5, L"Nowy"));
    ASSERT_TRUE(modified());
    EXPECT_EQ(ReadValue(*store, plain, u""), Sz(u"Nowy"));
    EXPECT_EQ(ReadValue(*store, plain, u"MUIVerb"), std::nullopt);
    ASSERT_EQ(answerer.Boxes().size(), 4u);

    // Ctrl+Z in the tree takes back both texts.
    for (const String& key : {plain, code}) {
        SCOPED_TRACE(StringToUtf8(key));
        SetFocus(tree);
        SendKeyWith(VK_CONTROL, 'Z');
        ASSERT_TRUE(PumpUntil([&] { return system.beeps.size() == beeps + 1; })) << "the reload after the undo";
        beeps = system.beeps.size();
        EXPECT_EQ(answerer.Boxes().back().caption, u"Potwierdź cofnięcie");
    }
    EXPECT_EQ(ExportMainMenuBytes(), before);
    EXPECT_EQ(ReadValue(*store, code, u"MUIVerb"), Sz(u"Otwórz w Code"));
    EXPECT_EQ(ReadValue(*store, plain, u""), Sz(u"Stary"));
}

// What the view shows is what the registry holds, and nothing typed is dropped: a
// default value that holds no text shows the accessor's message once, every other
// value, and a line that takes no typing; a command node's flag boxes are disabled
// and Tab passes them by; a submenu made and renamed in one step keeps its text in
// "MUIVerb".
TEST_P(NativeEditingTest, TheEntryViewShowsWhatTheRegistryHolds)
{
    const String number = MainRoot + u"\\Num", sub = MainRoot + u"\\Sub";
    Seed({{number, {{u"", Dword(1)}, {u"icon", Sz(u"n.ico")}, {u"Extended", Sz(u"")}, {u"LegacyDisable", Sz(u"")}}},
          {sub, {{u"", Sz(u"Stary")}}},
          {sub + u"\\command", {{u"", Sz(u"notepad.exe")}}}});
    BoxAnswerer answerer({IDOK, IDYES, IDYES});
    ASSERT_NO_FATAL_FAILURE(ShowEntry(u"Sub"));
    const HWND edit1 = NativeOf(form->Edit1);
    EXPECT_EQ(GetWindowLongW(edit1, GWL_STYLE) & ES_READONLY, 0);

    // The number in the default value: its message, the rest of the entry, and a
    // line that can be selected but not typed into.
    ASSERT_TRUE(ShownByClick(u"Num"));
    ASSERT_TRUE(PumpUntil([&] { return answerer.Boxes().size() == 1; }));
    EXPECT_EQ(answerer.Boxes()[0].text, u"Invalid data type for ''.");
    EXPECT_EQ(TextOf(NativeOf(form->Edit2)), L"n.ico");
    EXPECT_EQ(SendMessageW(NativeOf(form->CheckBox7), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(NativeOf(form->CheckBox11), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_NE(GetWindowLongW(edit1, GWL_STYLE) & ES_READONLY, 0);
    EXPECT_TRUE(IsWindowEnabled(edit1));
    ClickControl(form->Edit1);
    SendText(L"typed");
    ClickControl(form->Edit3);
    SendKey(VK_END);
    SendText(L"2");
    ASSERT_TRUE(PumpUntil([&] { return form->Edit3->Text() == u"Num2"; }));
    EXPECT_EQ(TextOf(edit1), L"");
    EXPECT_EQ(form->Edit1->Text(), u"");

    // A command node: every flag box unchecked and disabled, and Tab from the icon's
    // line goes past them to "Dodaj tylko dla mnie", then to the key name's.
    ASSERT_NO_FATAL_FAILURE(ShowCommandOf(u"Sub"));
    EXPECT_EQ(GetWindowLongW(edit1, GWL_STYLE) & ES_READONLY, 0) << "a command line can be typed";
    for (const EntryFlag& flag : EntryFlags()) {
        const HWND box = NativeOf(form->FlagBox(flag));
        EXPECT_FALSE(IsWindowEnabled(box)) << StringToUtf8(flag.box);
        EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    }
    SetFocus(NativeOf(form->Edit2));
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == NativeOf(form->Edit2); }));
    SendKey(VK_TAB);
    EXPECT_TRUE(PumpUntil([&] { return GetFocus() == NativeOf(form->CheckBox12); }));
    SendKey(VK_TAB);
    EXPECT_TRUE(PumpUntil([&] { return GetFocus() == NativeOf(form->Edit3); }));

    // The entry again (Up from its command: a click where the last one was would be a
    // double click): its boxes back; made a submenu and renamed in one step.
    SetFocus(NativeOf(form->TreeView1));
    SendKey(VK_UP);
    ASSERT_TRUE(PumpUntil([&] { return form->Label1->Caption() == R1 + u"\\Sub"; }));
    EXPECT_TRUE(IsWindowEnabled(NativeOf(form->CheckBox6)));
    ASSERT_TRUE(TypeOver(form->Edit1, 5, L"Nowy"));
    ClickControl(form->CheckBox6);
    ASSERT_TRUE(PumpUntil([&] { return form->CheckBox6->Checked(); }));
    const std::size_t beeps = system.beeps.size();
    ClickControl(form->Button3);
    ASSERT_TRUE(PumpUntil([&] { return system.beeps.size() == beeps + 1; }));
    EXPECT_EQ(ReadValue(*store, sub, u"MUIVerb"), Sz(u"Nowy"));
    EXPECT_EQ(ReadValue(*store, sub, u""), Sz(u"Stary"));
    EXPECT_EQ(ReadValue(*store, sub, u"subcommands"), Sz(u""));
    EXPECT_TRUE(KeyPresent(*store, Classes(sub + u"\\shell")));

    // One undo takes it all back.
    SetFocus(NativeOf(form->TreeView1));
    SendKeyWith(VK_CONTROL, 'Z');
    ASSERT_TRUE(PumpUntil([&] { return system.beeps.size() == beeps + 2; }));
    EXPECT_EQ(ReadValue(*store, sub, u"MUIVerb"), std::nullopt);
    EXPECT_EQ(ReadValue(*store, sub, u"subcommands"), std::nullopt);
    EXPECT_FALSE(KeyPresent(*store, Classes(sub + u"\\shell")));
    EXPECT_EQ(answerer.Boxes().size(), 3u);
}

INSTANTIATE_FOR_STORES(NativeMainWindowTest);
INSTANTIATE_FOR_STORES(NativeEditingTest);

// ------------------------------------------------------------ the other menus

// The other views, chosen from the submenu "Pokaż inne menu" with the keyboard; the
// file type's view through the type window, typed into and confirmed with Enter.
class NativeOtherMenusTest : public NativeEditingTest {
protected:
    // Opens the context menu from the Applications key, goes down to "Pokaż inne
    // menu" (the sixth item, past the separator), into its submenu and down to item
    // `index`, and chooses it.
    void ChooseOtherMenu(int index)
    {
        SetFocus(NativeOf(form->TreeView1));
        SendKey(VK_APPS);
        for (int i = 0; i < 6; ++i) SendKey(VK_DOWN);
        SendKey(VK_RIGHT);
        for (int i = 0; i < index; ++i) SendKey(VK_DOWN);
        SendKey(VK_RETURN);
    }

    // Chooses "Menu typu pliku ...." (or the item `index` of the submenu that asks a
    // type too) and, once the type window is up with the focus in its line, runs
    // `user` in it; the window is closed after, should `user` leave it open. True when
    // the window came up.
    bool InTheTypeWindow(const std::function<void(TFileTypeForm&)>& user, int index = 5)
    {
        bool opened = false;
        ScopedModalDriver driver([&](TForm& shown) {
            auto& types = dynamic_cast<TFileTypeForm&>(shown);
            const auto handle = static_cast<HWND>(types.Handle());
            opened = PumpUntil([&] { return ShownAndPainted(handle) && GetFocus() == NativeOf(types.Edit1); });
            if (opened) user(types);
            if (types.ModalResult() == mrNone) types.Close();
        });
        ChooseOtherMenu(index);
        PumpUntil([&] { return opened; });
        PumpQueued();
        return opened;
    }

    // Types `typed` over the type window's line and presses Enter.
    static void TypeAndEnter(TFileTypeForm& types, const std::wstring& typed)
    {
        SendKey(VK_END);
        for (std::size_t i = 0; i < types.Edit1->Text().size(); ++i) SendKey(VK_BACK);
        SendText(typed);
        const String expected(typed.begin(), typed.end());
        EXPECT_TRUE(PumpUntil([&] { return types.Edit1->Text() == expected; }));
        SendKey(VK_RETURN);
    }

    // Waits for the view `number` and its reload.
    bool Shown(std::int32_t number, std::size_t beeps)
    {
        return PumpUntil([&] { return form->CurrentView == number && system.beeps.size() > beeps; });
    }
};

String EntryName(std::int32_t number)
{
    return u"Wpis" + String(1, static_cast<char16_t>(u'0' + number));
}

// Entries below every root of the table, one each: each view shows its own and its
// title, in the label and on the screen.
TEST_P(NativeOtherMenusTest, EachOtherViewShowsItsOwnEntriesAndTitle)
{
    // A whole menu gathers the keys of the others: it is shown by a test of its own.
    std::vector<FixtureKey> everywhere;
    for (const View& view : Views::All()) {
        if (view.array || view.Reads(SourceKind::NewItems)) continue;  // the New menu's items: NativeNewMenuTest
        const String root = view.Root(u".txt").value();
        everywhere.push_back({root.substr(1, root.size() - 2) + u"\\" + EntryName(view.number) + u"\\command",
                              {{u"", Sz(u"notepad.exe \"%1\"")}}});
    }
    Seed(everywhere);
    for (std::int32_t number = 4; number <= Views::FileTypeMenu; ++number) {
        SCOPED_TRACE(number);
        const std::size_t beeps = system.beeps.size();
        if (number == Views::FileTypeMenu) {
            ASSERT_TRUE(InTheTypeWindow([&](TFileTypeForm& types) {
                TypeAndEnter(types, L".TXT");
                EXPECT_TRUE(PumpUntil([&] { return types.ModalResult() == mrOk; }));
            })) << "the type window did not come up";
        } else {
            ChooseOtherMenu(number - 4);
        }
        ASSERT_TRUE(Shown(number, beeps)) << "the view was not loaded";
        const View& view = *Views::Find(number);
        const String entry = view.Root(u".txt").value() + u"\\" + EntryName(number);
        EXPECT_EQ(Paths(), (std::vector<String>{entry, entry + u"\\command"}));
        EXPECT_EQ(form->Label3->Caption(), view.title.Of(u".txt"));
        EXPECT_EQ(TextOf(NativeOf(form->Label3)), ToWide(view.title.Of(u".txt")));
        EXPECT_TRUE(IsWindowEnabled(window));
    }
    EXPECT_EQ(form->Label3->Caption(), u"Menu typu .txt ....");
    EXPECT_EQ(form->CurrentFileType, u".txt");
}

// A packaged app of the prefix: its PackagedCom key, its repository key naming its
// folder and an AppxManifest.xml there, read with the system's XML reader (Wine's
// kernel32 has no package query, so the folder comes from the repository key). The
// file menu shows its "*" command, the main menu its background command; switching
// that off writes its CLSID into the machine's Blocked list, and the undo takes it out.
TEST_P(NativeOtherMenusTest, APackagedAppsCommandsShowInTheirMenusAndSwitchOff)
{
    using namespace Packages;
    const fs::path folder = backupBase.Folder() / "Pakiet";
    fs::create_directories(folder);
    std::ofstream(folder / "AppxManifest.xml", std::ios::binary) << NotepadManifestXml();
    const ScopedServices realPackages([] {
        SystemServices replaced;
        replaced.packages = Win32SystemServices().packages;
        return replaced;
    }());
    const KeyRef packageKey = MachineClasses(String(PackagedApps::PackagesKey) + u"\\" + NotepadName);
    const KeyRef repositoryKey = CurrentUserClasses(String(PackagedApps::RepositoryKey) + u"\\" + NotepadName);
    const auto cleanUp = OnScopeExit([&] {
        DeleteTree(*store, packageKey);
        DeleteTree(*store, repositoryKey);
        RegKey list;
        if (RegKey::Open(*store, BlockedLists{}.machine, RegAccess::Write, list) == RegStatus::Ok) {
            (void)list.Delete(BackgroundClsid);
        }
    });
    std::vector<FixtureKey> keys = MachinePackage(NotepadName, {EditClsid, BackgroundClsid});
    keys.push_back(RepositoryEntry(NotepadName, folder.u16string()));
    Seed(keys);
    const String edit = PackagedClassNodePath(NotepadName, EditClsid);
    const String background = PackagedClassNodePath(NotepadName, BackgroundClsid);
    const auto shows = [&](const String& path) { return NodeAt(path) != nullptr; };

    // "Pokaż menu dla plików": the fourth item of the context menu.
    std::size_t beeps = system.beeps.size();
    SetFocus(NativeOf(form->TreeView1));
    SendKey(VK_APPS);
    for (int i = 0; i < 4; ++i) SendKey(VK_DOWN);
    SendKey(VK_RETURN);
    ASSERT_TRUE(Shown(2, beeps));
    EXPECT_TRUE(shows(edit));
    EXPECT_FALSE(shows(background));
    ASSERT_TRUE(shows(edit));
    EXPECT_EQ(NodeAt(edit)->Text(), u"Notatnik Kx: EditInNotepad");

    // "Pokaż": the main menu.
    beeps = system.beeps.size();
    ClickControl(form->Button1);
    ASSERT_TRUE(Shown(Views::MainMenu, beeps));
    EXPECT_FALSE(shows(edit));
    ASSERT_TRUE(shows(background));
    // The group is closed: clicked, opened with Right, and Down goes to its command.
    ClickTreeNode(u"\\PackagedCom\\Package");
    ASSERT_TRUE(PumpUntil([&] { return form->Label1->Caption() == u"\\PackagedCom\\Package"; }));
    SendKey(VK_RIGHT);
    SendKey(VK_DOWN);
    ASSERT_TRUE(PumpUntil([&] { return form->Label1->Caption() == background; }));
    EXPECT_EQ(form->Edit1->Text(), BackgroundClsid);
    EXPECT_EQ(form->Edit3->Text(), NotepadName);
    EXPECT_EQ(form->Label5->Caption(), u"Aplikacja: Notatnik Kx");
    ClickControl(form->CheckBox11);
    ASSERT_TRUE(PumpUntil([&] { return form->CheckBox11->Checked(); }));

    const auto blocked = [&] {
        RegKey list;
        RegValue value;
        return RegKey::Open(*store, BlockedLists{}.machine, RegAccess::QueryValue, list) == RegStatus::Ok &&
               list.Read(BackgroundClsid, value) == RegStatus::Ok;
    };
    {
        BoxAnswerer answerer({IDYES, IDNO});  // the question, then no restart
        beeps = system.beeps.size();
        ClickControl(form->Button3);
        ASSERT_TRUE(PumpUntil([&] { return answerer.Boxes().size() == 2 && system.beeps.size() > beeps; }));
        EXPECT_EQ(answerer.Boxes()[1].caption, u"Potwierdź ponowne uruchomienie");
    }
    EXPECT_TRUE(blocked());
    EXPECT_EQ(NodeAt(background)->ImageIndex(), TreeImages::PackagedCommandOff);

    {
        BoxAnswerer answerer({IDYES});
        SetFocus(NativeOf(form->TreeView1));
        SendKeyWith(VK_CONTROL, 'Z');
        ASSERT_TRUE(PumpUntil([&] { return answerer.Boxes().size() == 1 && !blocked(); }));
        EXPECT_NE(answerer.Boxes()[0].text.find(u"Wyłączenie polecenia aplikacji: Notatnik Kx: OpenHere"), String::npos);
    }
}

// A whole file's menu of an extension in the prefix: its program type with "open" and
// "Edytuj", the extension's own "open" (replaced by the program's), its perceived
// type's verb and every file's, each key a group in Explorer's order; "Dodaj" with
// nothing selected puts the new entry into the extension's own key; the search finds
// the program type's entry there. Then a user's choice of another program replaces
// the extension's program type.
TEST_P(NativeOtherMenusTest, AWholeFilesMenuShowsItsKeysInExplorersOrder)
{
    const KeyRef choice{Hive::CurrentUser, String(FileExtsPath) + u"\\.kxt"};
    const auto cleanUp = OnScopeExit([&] { DeleteTree(*store, choice); });
    DeleteTree(*store, choice);
    Seed({{u".kxt", {{u"", Sz(u"kxtfile")}, {u"PerceivedType", Sz(u"text")}}},
          {u"kxtfile\\shell\\open\\command", {{u"", Sz(u"notepad.exe \"%1\"")}}},
          {u"kxtfile\\shell\\Edytuj\\command", {{u"", Sz(u"notepad.exe \"%1\"")}}},
          {u"SystemFileAssociations\\.kxt\\shell\\open\\command", {{u"", Sz(u"write.exe \"%1\"")}}},
          {u"SystemFileAssociations\\text\\shell\\KxTekst\\command", {{u"", Sz(u"notepad.exe \"%1\"")}}},
          {FileRoot + u"\\KxPlik\\command", {{u"", Sz(u"notepad.exe \"%1\"")}}}});
    std::wstring label;
    const auto askWhole = [&] {
        const std::size_t beeps = system.beeps.size();
        EXPECT_TRUE(InTheTypeWindow(
            [&](TFileTypeForm& types) {
                label = TextOf(NativeOf(types.Label1));
                TypeAndEnter(types, L".kxt");
                EXPECT_TRUE(PumpUntil([&] { return types.ModalResult() == mrOk; }));
            },
            6))
            << "the type window did not come up";
        return Shown(Views::WholeFileMenu, beeps);
    };
    // The node at `path` clicked (its group, when closed, opened first with a click
    // and Right); the line it shows in Label5 (0) or Label6 (1).
    const auto lineOf = [&](const String& path, int line) {
        if (!IsItemVisible(path)) {
            const String group = path.substr(0, path.rfind(u"\\"));
            ClickTreeNode(group);
            EXPECT_TRUE(PumpUntil([&] { return form->Label1->Caption() == group; })) << StringToUtf8(group);
            SendKey(VK_RIGHT);
            EXPECT_TRUE(PumpUntil([&] { return IsItemVisible(path); })) << StringToUtf8(path);
        }
        ClickTreeNode(path);
        EXPECT_TRUE(PumpUntil([&] { return form->Label1->Caption() == path; })) << StringToUtf8(path);
        return (line == 0 ? form->Label5 : form->Label6)->Caption();
    };

    ASSERT_TRUE(askWhole());
    EXPECT_EQ(label, L"Rozszerzenie pliku z kropką (np. .txt)");
    EXPECT_EQ(TextOf(NativeOf(form->Label3)), L"Całe menu pliku .kxt ....");
    EXPECT_EQ(TreeLines(), (std::vector<String>{u"kxtfile", u"  Edytuj", u"    command", u"  open", u"    command",
                                                u"SystemFileAssociations\\.kxt", u"  open", u"    command",
                                                u"SystemFileAssociations\\text", u"  KxTekst", u"    command", u"*",
                                                u"  KxPlik", u"    command"}));
    EXPECT_EQ(form->TreeView1->Selected(), nullptr);

    // "Dodaj" with nothing selected: into the extension's own key, which stays
    // whatever program opens the file.
    {
        BoxAnswerer answerer({});
        ASSERT_TRUE(TypeOver(form->Edit3, form->Edit3->Text().size(), L"KxNowy"));
        const std::size_t beeps = system.beeps.size();
        ClickControl(form->Button4);
        ASSERT_TRUE(PumpUntil([&] { return system.beeps.size() == beeps + 1; })) << "the reload after Add";
        EXPECT_TRUE(answerer.Boxes().empty()) << "adding asks nothing";
    }
    EXPECT_TRUE(KeyPresent(*store, u"SystemFileAssociations\\.kxt\\shell\\KxNowy\\command"));
    EXPECT_FALSE(KeyPresent(*store, u"kxtfile\\shell\\KxNowy"));
    const std::vector<String> added = TreeLines();
    ASSERT_GE(added.size(), 7u);
    EXPECT_EQ(added[5], u"SystemFileAssociations\\.kxt");
    EXPECT_EQ(added[6], u"  KxNowy");

    const String program = u"\\kxtfile\\shell\\";
    const String extension = u"\\SystemFileAssociations\\.kxt\\shell\\";
    EXPECT_EQ(lineOf(program, 0), u"Źródło: program typu pliku (kxtfile)");
    EXPECT_EQ(lineOf(extension, 0), u"Źródło: rozszerzenie pliku");
    EXPECT_EQ(lineOf(u"\\SystemFileAssociations\\text\\shell\\", 0), u"Źródło: rodzaj pliku text");
    EXPECT_EQ(lineOf(u"\\*\\shell\\", 0), u"Źródło: wszystkie pliki");
    EXPECT_EQ(lineOf(program + u"\\open", 1), u"Widoczne: zawsze; domyślne");
    EXPECT_EQ(lineOf(program + u"\\Edytuj", 1), u"Widoczne: zawsze");
    EXPECT_EQ(lineOf(extension + u"\\open", 1), u"Widoczne: nigdy (zastąpione przez kxtfile)");

    // The search finds the program type's entry in the extension's whole menu, and
    // "Pokaż" selects it there.
    {
        bool opened = false;
        std::wstring shown;
        ScopedModalDriver driver([&](TForm& shownForm) {
            auto& search = dynamic_cast<TSearchForm&>(shownForm);
            opened = SearchWindowUp(search);
            if (!opened) return;
            HWND list = NativeOf(search.ListBox1);
            // The prefix's own program types may have an "edit" verb, whose system's text is "Edytuj".
            const auto ours = [&]() -> LRESULT {
                const std::vector<std::wstring> lines = ListLines(list);
                for (std::size_t i = 0; i < lines.size(); ++i) {
                    if (lines[i].rfind(L"Całe menu pliku .kxt .... \\kxtfile\\shell\\\\Edytuj", 0) == 0) {
                        shown = lines[i];
                        return static_cast<LRESULT>(i);
                    }
                }
                return -1;
            };
            SendText(L"Edytuj");
            EXPECT_TRUE(PumpUntil([&] { return search.Edit1->Text() == u"Edytuj" && ours() >= 0; }));
            EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0);
            // Its line clicked (scrolled into view first), then "Pokaż".
            const LRESULT line = ours();
            SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(std::max<LRESULT>(line, 0)), 0);
            RECT r{};
            SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(std::max<LRESULT>(line, 0)), reinterpret_cast<LPARAM>(&r));
            SendClickAt(CentreOf(list, r));
            EXPECT_TRUE(PumpUntil([&] { return SendMessageW(list, LB_GETCURSEL, 0, 0) == line; }));
            ClickControl(search.Button1);
            EXPECT_TRUE(PumpUntil([&] { return search.ModalResult() == mrOk; }));
        });
        ClickControl(form->Button1);  // another view first: "Pokaż" of the search loads the whole menu again
        ASSERT_TRUE(PumpUntil([&] { return form->CurrentView == Views::MainMenu; }));
        SetFocus(NativeOf(form->TreeView1));
        SendKeyWith(VK_CONTROL, 'F');
        const String found = program + u"\\Edytuj";
        ASSERT_TRUE(PumpUntil([&] { return opened && form->CurrentView == Views::WholeFileMenu; }))
            << "the search did not show the node";
        PumpQueued();
        EXPECT_EQ(shown.rfind(L"Całe menu pliku .kxt .... \\kxtfile\\shell\\\\Edytuj", 0), 0u);
        EXPECT_EQ(form->CurrentFileType, u".kxt");
        EXPECT_EQ(form->Label1->Caption(), found);
        EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageW(NativeOf(form->TreeView1), TVM_GETNEXTITEM, TVGN_CARET, 0)),
                  static_cast<HTREEITEM>(NodeAt(found)->NativeItem()));
    }

    // The user picks another program: its type replaces the extension's.
    Seed({{u"kxtinny\\shell\\KxInny\\command", {{u"", Sz(u"wordpad.exe \"%1\"")}}},
          {String(FileExtsPath) + u"\\.kxt\\UserChoice", {{u"ProgId", Sz(u"kxtinny")}}, Hive::CurrentUser}});
    ASSERT_TRUE(askWhole());
    EXPECT_EQ(TreeLines(), (std::vector<String>{u"kxtinny", u"  KxInny", u"    command",
                                                u"SystemFileAssociations\\.kxt", u"  KxNowy", u"    command",
                                                u"  open", u"    command", u"SystemFileAssociations\\text", u"  KxTekst",
                                                u"    command", u"*", u"  KxPlik", u"    command"}));
    EXPECT_EQ(lineOf(u"\\kxtinny\\shell\\", 0), u"Źródło: program wybrany przez użytkownika (kxtinny)");
    EXPECT_EQ(lineOf(extension + u"\\open", 1), u"Widoczne: zawsze; domyślne");
}

// "Image" is a kind of file; "a b" is no type: the box, and the window stays open with
// the text selected; Esc then changes nothing.
TEST_P(NativeOtherMenusTest, TheTypeWindowAcceptsAKindAndRefusesAnythingElse)
{
    Seed({{u"SystemFileAssociations\\image\\shell\\Pokaz\\command", {{u"", Sz(u"viewer.exe \"%1\"")}}}});
    std::size_t beeps = system.beeps.size();
    ASSERT_TRUE(InTheTypeWindow([&](TFileTypeForm& types) {
        TypeAndEnter(types, L"Image");
        EXPECT_TRUE(PumpUntil([&] { return types.ModalResult() == mrOk; }));
    }));
    ASSERT_TRUE(Shown(Views::FileTypeMenu, beeps));
    EXPECT_EQ(form->CurrentFileType, u"image");
    EXPECT_EQ(form->Label3->Caption(), u"Menu typu image ....");
    const String root = u"\\SystemFileAssociations\\image\\shell\\";
    EXPECT_EQ(Paths(), (std::vector<String>{root + u"\\Pokaz", root + u"\\Pokaz\\command"}));

    beeps = system.beeps.size();
    BoxAnswerer answerer({IDOK});
    bool stayed = false;
    ASSERT_TRUE(InTheTypeWindow([&](TFileTypeForm& types) {
        EXPECT_EQ(types.Edit1->Text(), u"image") << "the last type";
        TypeAndEnter(types, L"a b");
        ASSERT_TRUE(PumpUntil([&] { return answerer.Boxes().size() == 1; })) << "no box";
        ASSERT_TRUE(PumpUntil([&] { return GetFocus() == NativeOf(types.Edit1); }));
        DWORD start = 1, end = 0;
        SendMessageW(NativeOf(types.Edit1), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, 3u);
        stayed = types.Modal() && types.ModalResult() == mrNone && IsWindowVisible(static_cast<HWND>(types.Handle()));
        SendKey(VK_ESCAPE);
        EXPECT_TRUE(PumpUntil([&] { return types.ModalResult() == mrCancel; }));
    }));
    EXPECT_TRUE(stayed) << "the window closed after the box";
    ASSERT_EQ(answerer.Boxes().size(), 1u);
    EXPECT_EQ(answerer.Boxes()[0].caption, u"Nieznany typ pliku !");
    EXPECT_EQ(answerer.Boxes()[0].text,
              u"\nTo nie jest typ pliku: \"a b\"\n\nPodaj rozszerzenie z kropką (np. .txt) albo jeden z rodzajów: "
              u"text, image, audio, video, document, compressed, system.\n");
    EXPECT_EQ(form->CurrentFileType, u"image");
    EXPECT_EQ(form->CurrentView, Views::FileTypeMenu);
    EXPECT_EQ(system.beeps.size(), beeps) << "nothing reloaded";
    EXPECT_TRUE(IsWindowEnabled(window));
}

// Add in the view of a type that has no key yet makes every key on the way; the
// check of a command line asks about %1 as the kind of each menu says.
TEST_P(NativeOtherMenusTest, AddMakesANewTypesKeysAndTheCheckFollowsTheKindOfMenu)
{
    std::size_t beeps = system.beeps.size();
    ASSERT_FALSE(KeyPresent(*store, u"SystemFileAssociations\\.kxnew"));
    ASSERT_TRUE(InTheTypeWindow([&](TFileTypeForm& types) {
        TypeAndEnter(types, L".kxnew");
        EXPECT_TRUE(PumpUntil([&] { return types.ModalResult() == mrOk; }));
    }));
    ASSERT_TRUE(Shown(Views::FileTypeMenu, beeps));
    EXPECT_EQ(form->TreeView1->Items().GetCount(), 0);
    {
        BoxAnswerer answerer({IDYES, IDYES});
        ASSERT_TRUE(TypeOver(form->Edit3, form->Edit3->Text().size(), L"Nowe"));
        beeps = system.beeps.size();
        ClickControl(form->Button4);
        ASSERT_TRUE(PumpUntil([&] { return system.beeps.size() == beeps + 1; })) << "the reload after Add";
    }
    EXPECT_TRUE(KeyPresent(*store, u"SystemFileAssociations\\.kxnew\\shell\\Nowe\\command"));
    const String root = u"\\SystemFileAssociations\\.kxnew\\shell\\";
    EXPECT_EQ(Paths(), (std::vector<String>{root + u"\\Nowe", root + u"\\Nowe\\command"}));

    Seed({{u"DesktopBackground\\Shell\\Wpis\\command", {{u"", Sz(u"notepad.exe \"%V\"")}}},
          {u"Drive\\shell\\Wpis\\command", {{u"", Sz(u"notepad.exe %1")}}}});
    const String background = u"W menu tła folderu zamiast %1 użyj %V (bieżący folder).";
    const String drive = u"W menu dysku \"%1\" staje się \"C:\\\"";
    struct Case {
        int index;
        std::int32_t number;
        const wchar_t* typed;
        const String& asked;
        const String& notAsked;
    };
    for (const Case& c : {Case{0, 4, L"notepad.exe \"%1\"", background, drive},
                          Case{2, 6, L"notepad.exe \"%1\"", drive, background}}) {
        SCOPED_TRACE(c.number);
        beeps = system.beeps.size();
        ChooseOtherMenu(c.index);
        ASSERT_TRUE(Shown(c.number, beeps));
        const String entry = Views::Find(c.number)->Root({}).value() + u"\\Wpis";
        ClickTreeNode(entry);
        ASSERT_TRUE(PumpUntil([&] { return form->Label1->Caption() == entry; }));
        SendKey(VK_RIGHT);
        SendKey(VK_DOWN);
        ASSERT_TRUE(PumpUntil([&] { return form->Label1->Caption() == entry + u"\\command"; }));
        ASSERT_TRUE(TypeOver(form->Edit1, form->Edit1->Text().size(), c.typed));
        BoxAnswerer answerer({IDYES, IDNO});
        ClickControl(form->Button3);
        ASSERT_TRUE(PumpUntil([&] { return answerer.Boxes().size() == 2; })) << "the check did not ask";
        EXPECT_EQ(answerer.Boxes()[1].caption, u"Sprawdź polecenie");
        EXPECT_NE(answerer.Boxes()[1].text.find(c.asked), String::npos) << StringToUtf8(answerer.Boxes()[1].text);
        EXPECT_EQ(answerer.Boxes()[1].text.find(c.notAsked), String::npos);
    }
}

// A type's title counts characters: a character beyond the BMP, typed as its two
// UTF-16 code units, is one and is never cut in half; half of a pair typed alone is
// no type, and the window says so and stays open.
TEST_P(NativeOtherMenusTest, TheTitleCountsCharactersAndHalfAPairIsNoType)
{
    // `before`, then `n` faces, each one character of two UTF-16 code units.
    const auto faces = [](const wchar_t* before, std::size_t n) {
        std::wstring text(before);
        for (std::size_t i = 0; i < n; ++i) text += L"\U0001F600";
        return text;
    };
    const struct {
        const char* label;
        std::wstring typed;
        std::optional<std::wstring> title;  // nothing: refused
    } cases[] = {
        {"six faces, thirteen units", faces(L".", 6), faces(L"Menu typu .", 6) + L" ...."},
        {"twelve faces: eleven and the ellipsis", faces(L".", 12), faces(L"Menu typu .", 11) + L"… ...."},
        {"half a face", L".a\xD83D", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::size_t beeps = system.beeps.size();
        const std::int32_t view = form->CurrentView;
        BoxAnswerer answerer({IDOK});
        ASSERT_TRUE(InTheTypeWindow([&](TFileTypeForm& types) {
            TypeAndEnter(types, c.typed);
            if (c.title) {
                EXPECT_TRUE(PumpUntil([&] { return types.ModalResult() == mrOk; }));
                return;
            }
            ASSERT_TRUE(PumpUntil([&] { return answerer.Boxes().size() == 1; })) << "no box";
            ASSERT_TRUE(PumpUntil([&] { return GetFocus() == NativeOf(types.Edit1); }));
            EXPECT_TRUE(types.Modal() && types.ModalResult() == mrNone) << "the window closed after the box";
            SendKey(VK_ESCAPE);
            EXPECT_TRUE(PumpUntil([&] { return types.ModalResult() == mrCancel; }));
        })) << "the type window did not come up";
        const String typed(c.typed.begin(), c.typed.end());
        if (c.title) {
            ASSERT_TRUE(Shown(Views::FileTypeMenu, beeps)) << "the view was not loaded";
            EXPECT_EQ(form->CurrentFileType, typed);
            EXPECT_EQ(TextOf(NativeOf(form->Label3)), *c.title);
            EXPECT_TRUE(answerer.Boxes().empty());
        } else {
            ASSERT_EQ(answerer.Boxes().size(), 1u);
            EXPECT_EQ(answerer.Boxes()[0].caption, u"Nieznany typ pliku !");
            EXPECT_EQ(answerer.Boxes()[0].text,
                      u"\nTo nie jest typ pliku: \"" + typed +
                          u"\"\n\nPodaj rozszerzenie z kropką (np. .txt) albo jeden z rodzajów: text, image, audio, "
                          u"video, document, compressed, system.\n");
            EXPECT_EQ(form->CurrentView, view);
            EXPECT_EQ(system.beeps.size(), beeps) << "nothing reloaded";
        }
    }
}

// The drive menu, typed into and written with "Modyfikuj": a placeholder right before
// a closing quote is asked about with the drive's line (No writes nothing); an unquoted
// one, or one with a dot before the quote, is written after the confirmation alone.
TEST_P(NativeOtherMenusTest, TheDriveMenuAsksAboutAPlaceholderBeforeAClosingQuote)
{
    const String commandKey = u"Drive\\shell\\Wpis\\command";
    Seed({{commandKey, {{u"", Sz(u"notepad.exe")}}}});
    std::size_t beeps = system.beeps.size();
    ChooseOtherMenu(2);
    ASSERT_TRUE(Shown(6, beeps));
    const String entry = Views::Find(6)->Root({}).value() + u"\\Wpis";
    const auto question = [](StringView placeholder) {
        const String p(placeholder);
        return u"\nTo polecenie może nie działać:\n\nW menu dysku \"" + p +
               u"\" staje się \"C:\\\": wiele programów czyta ukośnik przed cudzysłowem jako cudzysłów. "
               u"Napisz \"" + p + u".\" (\"C:\\.\").\n\nZapisać mimo to ?\n";
    };
    const struct {
        const char* label;
        std::wstring typed;
        std::optional<String> asked;  // nothing: written without the check's question
    } cases[] = {
        {"quoted %1", L"notepad.exe \"%1\"", question(u"%1")},
        {"quoted %L, then an argument", L"notepad.exe \"%L\" /x", question(u"%L")},
        {"unquoted %1", L"notepad.exe %1", std::nullopt},
        {"a dot before the quote", L"notepad.exe \"%1.\"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (form->Label1->Caption() != entry + u"\\command") {
            ClickTreeNode(entry);
            ASSERT_TRUE(PumpUntil([&] { return form->Label1->Caption() == entry; }));
            SendKey(VK_RIGHT);
            SendKey(VK_DOWN);
            ASSERT_TRUE(PumpUntil([&] { return form->Label1->Caption() == entry + u"\\command"; }));
        }
        const std::optional<RegValue> before = ReadValue(*store, commandKey, u"");
        ASSERT_TRUE(TypeOver(form->Edit1, form->Edit1->Text().size(), c.typed));
        const String typed(c.typed.begin(), c.typed.end());
        beeps = system.beeps.size();
        if (c.asked) {
            BoxAnswerer answerer({IDYES, IDNO});
            ClickControl(form->Button3);
            ASSERT_TRUE(PumpUntil([&] { return answerer.Boxes().size() == 2 && IsWindowEnabled(window); }))
                << "the check did not ask";
            EXPECT_EQ(answerer.Boxes()[1].caption, u"Sprawdź polecenie");
            EXPECT_EQ(answerer.Boxes()[1].text, *c.asked);
            EXPECT_EQ(ReadValue(*store, commandKey, u""), before) << "No writes nothing";
            EXPECT_EQ(form->Edit1->Text(), typed) << "the line stays to be corrected";
        } else {
            BoxAnswerer answerer({IDYES});
            ClickControl(form->Button3);
            ASSERT_TRUE(PumpUntil([&] { return system.beeps.size() == beeps + 1; })) << "the reload after the write";
            ASSERT_EQ(answerer.Boxes().size(), 1u);
            EXPECT_EQ(answerer.Boxes()[0].caption, u"Potwierdź modyfikację");
            EXPECT_EQ(ReadValue(*store, commandKey, u""), Sz(typed));
        }
    }
}

INSTANTIATE_FOR_STORES(NativeOtherMenusTest);

// ------------------------------------------------------------ whose entries

// The files menu with entries of the machine's classes and of the user's, each change
// through the window against both hives of the real registry. The user is the fake
// shell owner's account: Wine runs no desktop shell to read one from.
class NativeOwnerTest : public NativeEditingTest {
protected:
    void SetUp() override
    {
        NativeEditingTest::SetUp();
        shownRoot = Views::Find(FilesMenu)->Root({}).value();
    }

    // Chooses "Pokaż menu dla plików" from the context menu with the keyboard (the
    // fourth item down, past the separator) and waits for its reload.
    void ShowFilesMenu()
    {
        const std::size_t beeps = system.beeps.size();
        SetFocus(NativeOf(form->TreeView1));
        SendKey(VK_APPS);
        for (int i = 0; i < 4; ++i) SendKey(VK_DOWN);
        SendKey(VK_RETURN);
        ASSERT_TRUE(PumpUntil([&] { return form->CurrentView == FilesMenu && system.beeps.size() > beeps; }))
            << "the files menu was not loaded";
        EXPECT_EQ(TextOf(NativeOf(form->Label3)), L"Menu pliku ....");
    }

    // Deletes the entry `below` as the user does: opens the lock, clicks "Usuń !" and
    // answers its question Yes; the one backup written is of that entry.
    void DeleteThroughTheWindow(StringView below)
    {
        ASSERT_TRUE(ShownByClick(below));
        ClickControl(form->CheckBox10);
        ASSERT_TRUE(PumpUntil([&] { return form->Button2->Enabled(); }));
        BoxAnswerer answerer({IDYES});
        const std::size_t beeps = system.beeps.size();
        ClickControl(form->Button2);
        ASSERT_TRUE(PumpUntil([&] { return system.beeps.size() == beeps + 1; })) << "the reload after the deletion";
        ASSERT_EQ(answerer.Boxes().size(), 1u);
        EXPECT_EQ(answerer.Boxes()[0].caption, u"Potwierdź usunięcie");
        ASSERT_EQ(Backups().size(), 1u);
        EXPECT_TRUE(IsBackupOf(Backups()[0], u"usuniecie", below)) << StringToUtf8(Backups()[0]);
        EXPECT_EQ(NodeAt(shownRoot + u"\\" + String(below)), nullptr) << "still in the tree";
    }

    String UserCaption() const { return u"Dla: użytkownika " + system.shellAccount; }

    static constexpr std::int32_t FilesMenu = 2;
};

// A key of the files menu in the machine's classes, and in the user's.
FixtureKey FileEntry(StringView below, std::vector<std::pair<String, RegValue>> values = {})
{
    return {FileRoot + u"\\" + String(below), std::move(values)};
}
FixtureKey UserFileEntry(StringView below, std::vector<std::pair<String, RegValue>> values = {})
{
    return InUserClasses(FileEntry(below, std::move(values)));
}

// An entry of both hives, spelled differently in each, and its neighbours of each.
const std::vector<FixtureKey> kNeighbours = {
    FileEntry(u"Keep", {{u"icon", Sz(u"k.ico")}}),
    UserFileEntry(u"Mine\\command", {{u"", Sz(u"mine.exe \"%1\"")}}),
};
std::vector<FixtureKey> EntryOfBothAndNeighbours()
{
    std::vector<FixtureKey> keys = {
        FileEntry(u"Wspolny", {{u"", Sz(u"Wspólny")}, {u"icon", Sz(u"m.ico")}, {u"CommandFlags", Dword(0x20)}}),
        FileEntry(u"Wspolny\\command", {{u"", Sz(u"m.exe \"%1\"")}}),
        UserFileEntry(u"WSPOLNY", {{u"icon", Sz(u"u.ico")}, {u"Extended", Sz(u"")}}),
        UserFileEntry(u"WSPOLNY\\command", {{u"", ExpandSz(u"%windir%\\u.exe \"%1\"")}}),
    };
    keys.insert(keys.end(), kNeighbours.begin(), kNeighbours.end());
    return keys;
}

// An entry only the user's classes hold is drawn with the user's cog and named the
// user's; the machine's beside it keeps the ordinary cog, and one both hold says that
// the user changed it.
TEST_P(NativeOwnerTest, TheFilesMenuShowsWhoseEachEntryIs)
{
    Seed({UserFileEntry(u"Mine\\command", {{u"", Sz(u"mine.exe \"%1\"")}}),
          FileEntry(u"Everyone\\command", {{u"", Sz(u"all.exe \"%1\"")}}), FileEntry(u"Shared"),
          UserFileEntry(u"SHARED")});
    ASSERT_NO_FATAL_FAILURE(ShowFilesMenu());
    ASSERT_EQ(form->TreeView1->Items().GetCount(), 5);
    const HWND tree = NativeOf(form->TreeView1);
    const struct {
        const char* entry;
        String caption;
        int image;
    } cases[] = {
        {"Mine", UserCaption(), TreeImages::EntryOfUser},
        {"Everyone", u"Dla: wszystkich użytkowników", TreeImages::Entry},
        {"SHARED", u"Dla: wszystkich użytkowników, zmienione dla " + system.shellAccount, TreeImages::Entry},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const String entry = Utf8ToString(c.entry);
        ASSERT_TRUE(ShownByClick(entry));
        EXPECT_EQ(form->Label4->Caption(), c.caption);
        EXPECT_EQ(TextOf(NativeOf(form->Label4)), ToWide(c.caption));
        EXPECT_EQ(ItemImages(tree, NodeAt(shownRoot + u"\\" + entry)),
                  std::make_pair(c.image, TreeImages::EntrySelected));
    }
}

// "Dodaj tylko dla mnie" clicked, a name typed and "Dodaj" clicked, then the new
// command key given its line with "Modyfikuj": all of it in the user's classes,
// nothing in the machine's.
TEST_P(NativeOwnerTest, AddingForMeWritesTheUsersClassesOnly)
{
    Seed({FileEntry(u"Keep", {{u"icon", Sz(u"k.ico")}})});
    ASSERT_NO_FATAL_FAILURE(ShowFilesMenu());
    ClickControl(form->CheckBox12);
    ASSERT_TRUE(PumpUntil([&] { return form->CheckBox12->Checked(); }));
    EXPECT_EQ(SendMessageW(NativeOf(form->CheckBox12), BM_GETCHECK, 0, 0), BST_CHECKED);

    BoxAnswerer answerer({IDYES});
    std::size_t beeps = system.beeps.size();
    ASSERT_TRUE(TypeOver(form->Edit3, form->Edit3->Text().size(), L"Moje"));
    ClickControl(form->Button4);
    ASSERT_TRUE(PumpUntil([&] { return system.beeps.size() == beeps + 1; })) << "the reload after Add";
    EXPECT_TRUE(answerer.Boxes().empty()) << "adding asks nothing";

    ASSERT_NO_FATAL_FAILURE(ShowCommandOf(u"Moje"));
    EXPECT_EQ(form->Label4->Caption(), UserCaption());
    const std::wstring command = L"notepad.exe \"%1\"";
    ASSERT_TRUE(TypeOver(form->Edit1, form->Edit1->Text().size(), command));
    beeps = system.beeps.size();
    ClickControl(form->Button3);
    ASSERT_TRUE(PumpUntil([&] { return system.beeps.size() == beeps + 1; })) << "the reload after the write";
    ASSERT_EQ(answerer.Boxes().size(), 1u);
    EXPECT_EQ(answerer.Boxes()[0].caption, u"Potwierdź modyfikację");

    EXPECT_EQ(DumpBothClasses(*store, FileRoot),
              DumpBothClassesOf(FileRoot, {FileEntry(u"Keep", {{u"icon", Sz(u"k.ico")}}), UserFileEntry(u"Moje"),
                                           UserFileEntry(u"Moje\\command",
                                                         {{u"", Sz(String(command.begin(), command.end()))}})}));
    EXPECT_FALSE(KeyPresent(*store, MachineClasses(FileRoot + u"\\Moje")));
    EXPECT_EQ(ItemImages(NativeOf(form->TreeView1), NodeAt(shownRoot + u"\\Moje")).first, TreeImages::EntryOfUser);
}

// "Usuń !" on an entry both hives hold takes every copy, and nothing beside them.
TEST_P(NativeOwnerTest, DeletingAnEntryOfBothLeavesItInNeither)
{
    Seed(EntryOfBothAndNeighbours());
    ASSERT_NO_FATAL_FAILURE(ShowFilesMenu());
    ASSERT_TRUE(ShownByClick(u"WSPOLNY"));
    EXPECT_EQ(form->Label4->Caption(), u"Dla: wszystkich użytkowników, zmienione dla " + system.shellAccount);
    ASSERT_NO_FATAL_FAILURE(DeleteThroughTheWindow(u"WSPOLNY"));
    EXPECT_EQ(DumpBothClasses(*store, FileRoot), DumpBothClassesOf(FileRoot, kNeighbours));
    EXPECT_FALSE(KeyPresent(*store, MachineClasses(FileRoot + u"\\Wspolny")));
    EXPECT_FALSE(KeyPresent(*store, CurrentUserClasses(FileRoot + u"\\Wspolny")));
}

// The backup of that deletion, imported with the system's reg.exe, puts both copies
// back, each in its own hive.
TEST_P(NativeOwnerTest, TheBackupOfThatDeletionRestoresBothHives)
{
    Seed(EntryOfBothAndNeighbours());
    const std::string before = DumpBothClasses(*store, FileRoot);
    ASSERT_EQ(before, DumpBothClassesOf(FileRoot, EntryOfBothAndNeighbours()));
    ASSERT_NO_FATAL_FAILURE(ShowFilesMenu());
    ASSERT_NO_FATAL_FAILURE(DeleteThroughTheWindow(u"WSPOLNY"));
    ASSERT_NE(DumpBothClasses(*store, FileRoot), before);

    const fs::path backup = backupBase.Folder() / "Kontekstor" / "Kopie" / Backups()[0];
    EXPECT_EQ(RunToEnd(L"reg.exe import \"" + backup.wstring() + L"\""), 0);
    EXPECT_EQ(DumpBothClasses(*store, FileRoot), before);
}

// A machine's entry renamed to a name only the user's classes hold: the box that says
// a menu of that name is there, and nothing written or backed up.
TEST_P(NativeOwnerTest, ARenameToANameOfTheOtherHiveIsRefusedWithItsBox)
{
    Seed({FileEntry(u"Moje\\command", {{u"", Sz(u"m.exe \"%1\"")}}),
          UserFileEntry(u"Zajete\\command", {{u"", Sz(u"u.exe \"%1\"")}})});
    const std::string before = DumpBothClasses(*store, FileRoot);
    ASSERT_NO_FATAL_FAILURE(ShowFilesMenu());
    ASSERT_TRUE(ShownByClick(u"Moje"));
    ASSERT_TRUE(TypeOver(form->Edit3, form->Edit3->Text().size(), L"zajete"));
    BoxAnswerer answerer({IDYES, IDOK});
    const std::size_t beeps = system.beeps.size();
    ClickControl(form->Button5);
    ASSERT_TRUE(PumpUntil([&] { return system.beeps.size() == beeps + 2; })) << "the reload after the refusal";
    ASSERT_EQ(answerer.Boxes().size(), 2u);
    EXPECT_EQ(answerer.Boxes()[0].caption, u"Potwierdź modyfikację");
    EXPECT_EQ(answerer.Boxes()[1].caption, Boxes::NameTakenInOtherHive.caption);
    EXPECT_EQ(answerer.Boxes()[1].text, Boxes::NameTakenInOtherHive.text);
    EXPECT_EQ(Backups(), std::vector<String>{});
    EXPECT_EQ(DumpBothClasses(*store, FileRoot), before);
    EXPECT_TRUE(form->Changes.Empty());
}

INSTANTIATE_FOR_STORES(NativeOwnerTest);

// ------------------------------------------------------------ shell extensions

// Handlers of the file menu against the real registry: one whose DLL is in the
// prefix and one whose DLL is not, shown, switched off (the Blocked value appears in
// HKEY_LOCAL_MACHINE), undone and removed through the window. Wine runs no desktop
// shell, so the box that asks to sign out and in comes at once.
class NativeShellExtensionTest : public NativeOtherMenusTest {
protected:
    void SetUp() override
    {
        NativeOtherMenusTest::SetUp();
        if (IsSkipped()) return;
        Wipe();
    }
    void TearDown() override
    {
        if (GetParam().name == "Win32") Wipe();
        NativeOtherMenusTest::TearDown();
    }
    void Wipe()
    {
        const BlockedLists lists;
        for (const KeyRef& key : {lists.machine, lists.user, Classes(u"CLSID\\" + kPresent), Classes(u"CLSID\\" + kMissing)}) {
            DeleteTree(*store, key);
        }
    }
    // The value of `clsid` in the machine's Blocked list; nothing when it is not there.
    std::optional<RegValue> MachineBlock(StringView clsid) const
    {
        RegKey list;
        RegValue value;
        if (RegKey::Open(*store, BlockedLists{}.machine, RegAccess::QueryValue, list) != RegStatus::Ok ||
            list.Read(clsid, value) != RegStatus::Ok) {
            return std::nullopt;
        }
        return value;
    }

    static inline const String kPresent = u"{4B0C0011-0000-4000-8000-00000000C0DE}";
    static inline const String kMissing = u"{4B0C0012-0000-4000-8000-00000000C0DE}";
    static inline const String kGroup = u"\\*\\shellex\\ContextMenuHandlers";

    // The desktop shell's owner as the system tells it.
    ScopedServices realShell{[] {
        SystemServices replaced;
        replaced.shellOwner = Win32SystemServices().shellOwner;
        return replaced;
    }()};
};

TEST_P(NativeShellExtensionTest, HandlersShownSwitchedOffUndoneAndRemoved)
{
    const String handlers = u"*\\shellex\\ContextMenuHandlers";
    Seed({{handlers + u"\\KxObecny", {{u"", Sz(kPresent)}}},
          {handlers + u"\\" + kMissing, {{u"", Sz(u"")}}},
          {u"CLSID\\" + kPresent, {{u"", Sz(u"Kx rozszerzenie")}}},
          {u"CLSID\\" + kPresent + u"\\InprocServer32", {{u"", ExpandSz(u"%SystemRoot%\\system32\\shell32.dll")}}},
          {u"CLSID\\" + kMissing + u"\\InprocServer32", {{u"", Sz(u"C:\\windows\\system32\\kx-brak.dll")}}}});
    const String present = kGroup + u"\\KxObecny";
    const String missing = kGroup + u"\\" + kMissing;

    // "Pokaż menu dla plików", the fourth item of the context menu.
    std::size_t beeps = system.beeps.size();
    SetFocus(NativeOf(form->TreeView1));
    SendKey(VK_APPS);
    for (int i = 0; i < 4; ++i) SendKey(VK_DOWN);
    SendKey(VK_RETURN);
    ASSERT_TRUE(Shown(2, beeps)) << "the file menu was not loaded";
    EXPECT_EQ(Paths(), (std::vector<String>{kGroup, present, missing}));
    EXPECT_EQ(TreeLines(), (std::vector<String>{u"Rozszerzenia powłoki", u"  KxObecny", String(2, u' ').append(kMissing)}));
    HWND tree = NativeOf(form->TreeView1);
    EXPECT_EQ(ItemImages(tree, NodeAt(kGroup)).first, TreeImages::Extensions);
    EXPECT_EQ(ItemImages(tree, NodeAt(present)).first, TreeImages::Handler);

    // The group clicked, Right opens it, Down goes to its first handler.
    const auto showPresent = [&] {
        ClickTreeNode(kGroup);
        if (!PumpUntil([&] { return form->Label1->Caption() == kGroup; })) return false;
        SendKey(VK_RIGHT);
        SendKey(VK_DOWN);
        return PumpUntil([&] { return form->Label1->Caption() == present; });
    };

    // Each handler's view, on the screen.
    ASSERT_TRUE(showPresent());
    EXPECT_EQ(TextOf(NativeOf(form->Edit1)), ToWide(kPresent));
    EXPECT_EQ(TextOf(NativeOf(form->Edit2)), L"C:\\windows\\system32\\shell32.dll");
    EXPECT_EQ(TextOf(NativeOf(form->Edit3)), L"KxObecny");
    EXPECT_EQ(TextOf(NativeOf(form->Label5)), L"Rozszerzenie: Kx rozszerzenie");
    EXPECT_EQ(TextOf(NativeOf(form->Label6)), L"Plik: istnieje");
    EXPECT_TRUE(GetWindowLongW(NativeOf(form->Edit1), GWL_STYLE) & ES_READONLY);
    EXPECT_FALSE(IsWindowEnabled(NativeOf(form->CheckBox7)));
    EXPECT_TRUE(IsWindowEnabled(NativeOf(form->CheckBox11)));
    EXPECT_EQ(SendMessageW(NativeOf(form->CheckBox11), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    SendKey(VK_DOWN);
    ASSERT_TRUE(PumpUntil([&] { return form->Label1->Caption() == missing; }));
    EXPECT_EQ(TextOf(NativeOf(form->Label5)), L"Rozszerzenie: brak opisu");
    EXPECT_EQ(TextOf(NativeOf(form->Label6)), L"Plik: nie istnieje");

    // Switched off with the mouse: the machine's list holds its name, the node is grey.
    BoxAnswerer answerer({IDYES, IDOK, IDYES, IDYES, IDYES});
    SendKey(VK_UP);
    ASSERT_TRUE(PumpUntil([&] { return form->Label1->Caption() == present; }));
    ClickControl(form->CheckBox11);
    ASSERT_TRUE(PumpUntil([&] { return form->CheckBox11->Checked(); }));
    beeps = system.beeps.size();
    ClickControl(form->Button3);
    ASSERT_TRUE(PumpUntil([&] { return answerer.Boxes().size() == 2; }));
    EXPECT_EQ(system.beeps.size(), beeps + 1) << "the reload before the word to sign in again";
    EXPECT_EQ(answerer.Boxes()[0].caption, u"Potwierdź modyfikację");
    EXPECT_EQ(answerer.Boxes()[1].caption, u"Rozszerzenia powłoki");
    EXPECT_EQ(answerer.Boxes()[1].text,
              u"\nZmiana będzie widoczna po ponownym zalogowaniu.\n\nWyloguj się i zaloguj ponownie, aby ją zobaczyć.\n");
    EXPECT_EQ(MachineBlock(kPresent), Sz(u"Kx rozszerzenie"));
    EXPECT_EQ(ItemImages(tree, NodeAt(present)).first, TreeImages::HandlerOff);

    // Undone with Ctrl+Z: the value goes again.
    SetFocus(tree);
    SendKeyWith(VK_CONTROL, 'Z');
    ASSERT_TRUE(PumpUntil([&] { return system.beeps.size() == beeps + 2; })) << "the reload after the undo";
    ASSERT_EQ(answerer.Boxes().size(), 3u);
    EXPECT_EQ(answerer.Boxes()[2].text,
              u"\nNa pewno chcesz cofnąć ostatnią zmianę ?\n\nWyłączenie rozszerzenia: KxObecny\n");
    EXPECT_EQ(MachineBlock(kPresent), std::nullopt);
    EXPECT_EQ(ItemImages(tree, NodeAt(present)).first, TreeImages::Handler);

    // Removed with the lock open: its key goes, its class stays.
    ASSERT_TRUE(showPresent());
    ClickControl(form->CheckBox10);
    ASSERT_TRUE(PumpUntil([&] { return form->Button2->Enabled(); }));
    ClickControl(form->Button2);
    ASSERT_TRUE(PumpUntil([&] { return system.beeps.size() == beeps + 3; })) << "the reload after the removal";
    EXPECT_EQ(answerer.Boxes()[3].caption, u"Potwierdź usunięcie");
    EXPECT_FALSE(KeyPresent(*store, handlers + u"\\KxObecny"));
    EXPECT_TRUE(KeyPresent(*store, u"CLSID\\" + kPresent + u"\\InprocServer32"));
    EXPECT_EQ(Paths(), (std::vector<String>{kGroup, missing}));
    const std::vector<String> backups = Backups();
    EXPECT_EQ(std::count_if(backups.begin(), backups.end(),
                            [](const String& name) { return IsBackupOf(name, u"usuniecie", u"KxObecny"); }),
              1);

    // And back.
    SetFocus(tree);
    SendKeyWith(VK_CONTROL, 'Z');
    ASSERT_TRUE(PumpUntil([&] { return system.beeps.size() == beeps + 4; })) << "the reload after the undo";
    EXPECT_EQ(ReadValue(*store, handlers + u"\\KxObecny", u""), Sz(kPresent));
    EXPECT_EQ(answerer.Boxes().size(), 5u);
}

// A handler key named by one class whose default value names another: Explorer loads
// the class of the name, so the view names the value as unused and the switch,
// checked with the mouse, blocks the name's class in HKEY_LOCAL_MACHINE.
TEST_P(NativeShellExtensionTest, AHandlerNamedByAClassIsBlockedAsItsName)
{
    const String named = u"{11111111-1111-1111-1111-111111111111}";
    const String value = u"{22222222-2222-2222-2222-222222222222}";
    Seed({{u"*\\shellex\\ContextMenuHandlers\\" + named, {{u"", Sz(value)}}}});
    const String handler = kGroup + u"\\" + named;

    const std::size_t beeps = system.beeps.size();
    SetFocus(NativeOf(form->TreeView1));
    SendKey(VK_APPS);
    for (int i = 0; i < 4; ++i) SendKey(VK_DOWN);
    SendKey(VK_RETURN);
    ASSERT_TRUE(Shown(2, beeps)) << "the file menu was not loaded";
    ASSERT_EQ(Paths(), (std::vector<String>{kGroup, handler}));
    ClickTreeNode(kGroup);
    ASSERT_TRUE(PumpUntil([&] { return form->Label1->Caption() == kGroup; }));
    SendKey(VK_RIGHT);
    SendKey(VK_DOWN);
    ASSERT_TRUE(PumpUntil([&] { return form->Label1->Caption() == handler; }));
    EXPECT_EQ(TextOf(NativeOf(form->Edit1)), ToWide(named));
    EXPECT_EQ(TextOf(NativeOf(form->Label5)),
              L"Rozszerzenie: brak opisu (wartość domyślna " + ToWide(value) + L" nie jest używana)");

    BoxAnswerer answerer({IDYES, IDOK});
    ClickControl(form->CheckBox11);
    ASSERT_TRUE(PumpUntil([&] { return form->CheckBox11->Checked(); }));
    ClickControl(form->Button3);
    ASSERT_TRUE(PumpUntil([&] { return answerer.Boxes().size() == 2; }));
    EXPECT_EQ(answerer.Boxes()[0].caption, u"Potwierdź modyfikację");
    EXPECT_EQ(answerer.Boxes()[1].caption, u"Rozszerzenia powłoki");
    EXPECT_EQ(MachineBlock(named), Sz(named));
    EXPECT_EQ(MachineBlock(value), std::nullopt);
    HWND tree = NativeOf(form->TreeView1);
    ASSERT_TRUE(PumpUntil([&] { return NodeAt(handler) && NodeAt(handler)->NativeItem(); }));
    EXPECT_EQ(ItemImages(tree, NodeAt(handler)).first, TreeImages::HandlerOff);
}

// A block left behind in the user's list alone shows checked in the main menu; a
// "Modyfikuj" with the box as shown only reloads: no block in the machine's list, no
// backup, no change to undo and no word about restarting Explorer.
TEST_P(NativeShellExtensionTest, ALeftoverBlockOfTheUsersListLeftAsShownWritesNothing)
{
    WriteFixture(*store, {{form->Blocked.user.path, {{kMissing, Sz(u"")}}, form->Blocked.user.hive}});
    const String extensions = Schema::ChildPath(u"", u"Directory\\Background\\shellex\\ContextMenuHandlers");
    const String group = Schema::ChildPath(u"", BlockedListPath);
    const String leftover = Schema::ChildPath(group, kMissing);

    // "Pokaż": the main menu, its blocks left behind at the end, in a group of their
    // own inside the shell extensions' group.
    std::size_t beeps = system.beeps.size();
    ClickControl(form->Button1);
    ASSERT_TRUE(PumpUntil([&] { return system.beeps.size() == beeps + 1; })) << "the main menu was not loaded";
    const auto showLeftover = [&] {
        ClickTreeNode(extensions);
        if (!PumpUntil([&] { return form->Label1->Caption() == extensions; })) return false;
        SendKey(VK_RIGHT);
        if (!PumpUntil([&] { return IsItemVisible(group); })) return false;
        ClickTreeNode(group);
        if (!PumpUntil([&] { return form->Label1->Caption() == group; })) return false;
        SendKey(VK_RIGHT);
        SendKey(VK_DOWN);
        return PumpUntil([&] { return form->Label1->Caption() == leftover; });
    };
    ASSERT_TRUE(showLeftover());
    EXPECT_EQ(SendMessageW(NativeOf(form->CheckBox11), BM_GETCHECK, 0, 0), BST_CHECKED);
    const std::vector<String> backups = Backups();

    BoxAnswerer answerer({IDYES, IDOK});
    beeps = system.beeps.size();
    ClickControl(form->Button3);
    ASSERT_TRUE(PumpUntil([&] { return system.beeps.size() == beeps + 1; })) << "the reload";
    // One more input with an effect of its own: the group shown again once it lands.
    ClickTreeNode(extensions);
    ASSERT_TRUE(PumpUntil([&] { return form->Label1->Caption() == extensions; }));
    ASSERT_EQ(answerer.Boxes().size(), 1u);
    EXPECT_EQ(answerer.Boxes()[0].caption, u"Potwierdź modyfikację");
    EXPECT_EQ(MachineBlock(kMissing), std::nullopt);
    RegKey list;
    RegValue block;
    ASSERT_EQ(RegKey::Open(*store, form->Blocked.user, RegAccess::QueryValue, list), RegStatus::Ok);
    EXPECT_EQ(list.Read(kMissing, block), RegStatus::Ok) << "the user's block stays";
    EXPECT_EQ(Backups(), backups);
    EXPECT_TRUE(form->Changes.Empty());
    EXPECT_EQ(system.beeps.size(), beeps + 1);
    DeleteTree(*store, form->Blocked.user);
}

INSTANTIATE_FOR_STORES(NativeShellExtensionTest);

// The New menu's items through the window: a fixture extension .kxn whose program id
// kxnfile exists, with a ShellNew key of NullFile and MenuText; Explorer's cache of the
// items in the user's settings.
class NativeNewMenuTest : public NativeOtherMenusTest {
protected:
    void SetUp() override
    {
        NativeOtherMenusTest::SetUp();
        if (IsSkipped()) return;
        Wipe();
    }
    void TearDown() override
    {
        if (GetParam().name == "Win32") Wipe();
        NativeOtherMenusTest::TearDown();
    }
    void Wipe()
    {
        for (const StringView key : {u".kxn", u".kxm", u".kxz", u"kxnfile", u"kxmfile"}) {
            DeleteTree(*store, MachineClasses(key));
            DeleteTree(*store, CurrentUserClasses(key));
        }
        DeleteTree(*store, KeyRef{Hive::CurrentUser, String(kCache)});
    }
    // How many values the cache holds; 0 when it is missing.
    std::size_t CacheValues() const
    {
        RegKey cache;
        std::vector<String> names;
        if (RegKey::Open(*store, KeyRef{Hive::CurrentUser, String(kCache)}, RegAccess::QueryValue, cache) != RegStatus::Ok ||
            cache.ValueNames(names) != RegStatus::Ok) {
            return 0;
        }
        return names.size();
    }
    static constexpr StringView kCache =
        u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Discardable\\PostSetup\\ShellNew";
};

TEST_P(NativeNewMenuTest, AnItemShownSwitchedOffUndoneAndAnExtensionAddedOrRefused)
{
    const FixtureKey cache{String(kCache), {{u"Classes", Sz(u".kxn")}, {u"~reserved~", Dword(8)}}, Hive::CurrentUser};
    Seed({{u".kxn", {{u"", Sz(u"kxnfile")}}},
          {u"kxnfile", {{u"", Sz(u"Plik KXN")}}},
          {u".kxn\\ShellNew", {{u"NullFile", Sz(u"")}, {u"MenuText", Sz(u"Nowy KXN")}}},
          {u".kxm", {{u"", Sz(u"kxmfile")}}},
          {u"kxmfile", {}},
          {u".kxz", {}},
          cache});
    const String item = u"\\.kxn\\ShellNew";
    const String off = u"\\.kxn\\_ShellNew";

    // "Menu Nowy", the last item of "Pokaż inne menu".
    std::size_t beeps = system.beeps.size();
    ChooseOtherMenu(9);
    ASSERT_TRUE(Shown(Views::NewMenu, beeps)) << "the New menu was not loaded";
    EXPECT_EQ(TextOf(NativeOf(form->Label3)), L"Menu Nowy ....");
    ASSERT_NE(NodeAt(item), nullptr);
    EXPECT_EQ(NodeAt(item)->Text(), u".kxn");
    HWND tree = NativeOf(form->TreeView1);
    EXPECT_EQ(ItemImages(tree, NodeAt(item)).first, TreeImages::NewItem);

    // Its view, on the screen.
    ClickTreeNode(item);
    ASSERT_TRUE(PumpUntil([&] { return form->Label1->Caption() == item; }));
    EXPECT_EQ(TextOf(NativeOf(form->Edit1)), L"Nowy KXN");
    EXPECT_EQ(TextOf(NativeOf(form->Edit3)), L".kxn");
    EXPECT_EQ(TextOf(NativeOf(form->Label5)), L"Tworzy: pusty plik");
    EXPECT_EQ(TextOf(NativeOf(form->Label6)), L"Widoczne: zawsze");
    EXPECT_FALSE(IsWindowEnabled(NativeOf(form->CheckBox7)));
    EXPECT_TRUE(IsWindowEnabled(NativeOf(form->CheckBox11)));

    // Switched off with the mouse: the key renamed with its values, the cache emptied.
    BoxAnswerer answerer({IDYES, IDYES, IDOK});
    ClickControl(form->CheckBox11);
    ASSERT_TRUE(PumpUntil([&] { return form->CheckBox11->Checked(); }));
    beeps = system.beeps.size();
    ClickControl(form->Button3);
    ASSERT_TRUE(PumpUntil([&] { return system.beeps.size() == beeps + 1; })) << "the reload after the switch";
    ASSERT_EQ(answerer.Boxes().size(), 1u);
    EXPECT_EQ(answerer.Boxes()[0].caption, u"Potwierdź modyfikację");
    EXPECT_FALSE(KeyPresent(*store, u".kxn\\ShellNew"));
    EXPECT_EQ(ReadValue(*store, u".kxn\\_ShellNew", u"MenuText"), Sz(u"Nowy KXN"));
    EXPECT_EQ(ReadValue(*store, u".kxn\\_ShellNew", u"NullFile"), Sz(u""));
    EXPECT_EQ(CacheValues(), 0u);
    ASSERT_NE(NodeAt(off), nullptr);
    EXPECT_EQ(ItemImages(tree, NodeAt(off)).first, TreeImages::NewItemOff);

    // Undone with Ctrl+Z: the key is back under its name, the cache emptied again.
    Seed({cache});
    SetFocus(tree);
    SendKeyWith(VK_CONTROL, 'Z');
    ASSERT_TRUE(PumpUntil([&] { return system.beeps.size() == beeps + 2; })) << "the reload after the undo";
    ASSERT_EQ(answerer.Boxes().size(), 2u);
    EXPECT_EQ(answerer.Boxes()[1].text,
              u"\nNa pewno chcesz cofnąć ostatnią zmianę ?\n\nWyłączenie pozycji menu Nowy: .kxn\n");
    EXPECT_EQ(ReadValue(*store, u".kxn\\ShellNew", u"MenuText"), Sz(u"Nowy KXN"));
    EXPECT_FALSE(KeyPresent(*store, u".kxn\\_ShellNew"));
    EXPECT_EQ(CacheValues(), 0u);
    EXPECT_EQ(ItemImages(tree, NodeAt(item)).first, TreeImages::NewItem);

    // "Dodaj" with .kxm typed: an empty file's item in the machine's classes.
    ASSERT_TRUE(TypeOver(form->Edit3, form->Edit3->Text().size(), L".kxm"));
    ClickControl(form->Button4);
    ASSERT_TRUE(PumpUntil([&] { return system.beeps.size() == beeps + 3; })) << "the reload after the add";
    EXPECT_EQ(ReadValue(*store, u".kxm\\ShellNew", u"NullFile"), Sz(u""));
    EXPECT_NE(NodeAt(u"\\.kxm\\ShellNew"), nullptr);

    // An extension without a program id is refused with its box.
    ASSERT_TRUE(TypeOver(form->Edit3, form->Edit3->Text().size(), L".kxz"));
    ClickControl(form->Button4);
    ASSERT_TRUE(PumpUntil([&] { return answerer.Boxes().size() == 3; }));
    EXPECT_EQ(answerer.Boxes()[2].caption, u"Informacja ....");
    EXPECT_EQ(answerer.Boxes()[2].text, u"\nRozszerzenie .kxz nie ma typu pliku, więc Windows nie pokaże go w menu "
                                        u"Nowy.\n\nNic nie zostało zmienione.\n");
    EXPECT_FALSE(KeyPresent(*store, u".kxz\\ShellNew"));
}

INSTANTIATE_FOR_STORES(NativeNewMenuTest);

// What Explorer shows of an entry, read by the program's own services: the lines of
// the entry view, the tree's images, and the search window driven by the keyboard
// and the mouse.
class NativeShownTest : public NativeMainWindowTest {
protected:
    // The system's resource texts in place of the fake's.
    static SystemServices RealResourceTexts()
    {
        SystemServices real;
        real.resourceTexts = Win32SystemServices().resourceTexts;
        return real;
    }
    // The image of a node as the native tree holds it.
    int NativeImageOf(StringView path)
    {
        TVITEMW item{};
        item.mask = TVIF_IMAGE | TVIF_HANDLE;
        item.hItem = static_cast<HTREEITEM>(NodeAt(path)->NativeItem());
        SendMessageW(NativeOf(form->TreeView1), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        return item.iImage;
    }

    ScopedServices realTexts{RealResourceTexts()};
};

// Wine's shell32 holds "Open" as string 24; the program reads it from the file as data.
const std::wstring WineShell32String24 = L"Open";

TEST_P(NativeShownTest, TheLinesAndImagesSayWhatExplorerShows)
{
    Seed({{MainRoot + u"\\Czytany", {{u"MUIVerb", Sz(u"@shell32.dll,-24")}, {u"AppliesTo", Sz(u"System.Size:>1")}}},
          {MainRoot + u"\\Czytany\\command", {{u"DelegateExecute", Sz(u"{11111111-2222-3333-4444-555555555555}")}}},
          {MainRoot + u"\\Nieczytany", {{u"", Sz(u"@%SystemRoot%\\system32\\shell32.dll,-65000")}}},
          {MainRoot + u"\\Wyłączony", {{u"LegacyDisable", Sz(u"")}, {u"Extended", Sz(u"")}}},
          {MainRoot + u"\\ZShiftem", {{u"", Sz(u"Z &Shiftem")}, {u"Extended", Sz(u"")}}}});
    ClickControl(form->Button1);
    ASSERT_TRUE(PumpUntil([&] { return form->TreeView1->Items().GetCount() == 5; }));

    struct Case {
        String node;
        std::wstring inMenu, visible, command;
        int image;
    };
    const Case cases[] = {
        {u"Czytany", L"W menu: " + WineShell32String24,
         L"Widoczne: tylko dla pasujących plików: System.Size:>1", L"Polecenie: obiekt systemowy "
         L"{11111111-2222-3333-4444-555555555555}", TreeImages::Entry},
        {u"Nieczytany",
         L"W menu: Nieczytany (nie można odczytać tekstu @%SystemRoot%\\system32\\shell32.dll,-65000)",
         L"Widoczne: zawsze", L"", TreeImages::Entry},
        {u"Wyłączony", L"W menu: Wyłączony", L"Widoczne: nigdy (wyłączone)", L"", TreeImages::EntryDisabled},
        {u"ZShiftem", L"W menu: Z Shiftem", L"Widoczne: tylko z klawiszem Shift", L"", TreeImages::EntryShiftOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(StringToUtf8(c.node));
        EXPECT_EQ(NativeImageOf(R1 + u"\\" + c.node), c.image);
        ASSERT_NO_FATAL_FAILURE(ClickTreeNode(R1 + u"\\" + c.node));
        ASSERT_TRUE(PumpUntil([&] { return form->Label1->Caption() == R1 + u"\\" + c.node; }));
        EXPECT_EQ(TextOf(NativeOf(form->Label5)), c.inMenu);
        EXPECT_EQ(TextOf(NativeOf(form->Label6)), c.visible);
        EXPECT_EQ(TextOf(NativeOf(form->Label7)), c.command);
    }
    // Edit1 keeps the indirect text as it stands.
    ASSERT_NO_FATAL_FAILURE(ClickTreeNode(R1 + u"\\Czytany"));
    ASSERT_TRUE(PumpUntil([&] { return form->Label1->Caption() == R1 + u"\\Czytany"; }));
    EXPECT_EQ(TextOf(NativeOf(form->Edit1)), L"@shell32.dll,-24");
}

// The folder menu's "open" of a fresh prefix: Wine's setup writes it with no text and
// no command, only a DDE message to Explorer. The entry shows the system's text of
// its canonical verb; its "ddeexec" is a part of the command, no entry of the menu.
TEST_P(NativeShownTest, TheDdeexecOfAFreshPrefixIsNoEntryOfTheMenu)
{
    // As a fresh prefix holds them (the view roots are emptied before every test), in
    // Wine's letter case.
    Seed({{u"folder\\shell\\open\\ddeexec", {{u"", Sz(u"[ViewFolder(%l, %I, %S)]")}, {u"NoActivateHandler", Sz(u"")}}},
          {u"folder\\shell\\open\\ddeexec\\application", {{u"", Sz(u"Folders")}}}});
    const String open = u"\\Folder\\shell\\\\open";
    const String dde = open + u"\\ddeexec";

    const std::size_t beeps = system.beeps.size();
    SetFocus(NativeOf(form->TreeView1));
    SendKey(VK_APPS);
    for (int i = 0; i < 5; ++i) SendKey(VK_DOWN);
    SendKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return form->CurrentView == 3 && system.beeps.size() > beeps; }))
        << "the folder menu was not loaded";
    ASSERT_EQ(Paths(), (std::vector<String>{open, dde, dde + u"\\application"}));

    ASSERT_NO_FATAL_FAILURE(ClickTreeNode(open));
    ASSERT_TRUE(PumpUntil([&] { return form->Label1->Caption() == open; }));
    EXPECT_EQ(TextOf(NativeOf(form->Label5)), L"W menu: Otwórz (tekst systemu)");
    EXPECT_EQ(TextOf(NativeOf(form->Label6)), L"Widoczne: zawsze");

    // Right opens it, Down goes to its ddeexec.
    SendKey(VK_RIGHT);
    SendKey(VK_DOWN);
    ASSERT_TRUE(PumpUntil([&] { return form->Label1->Caption() == dde; }));
    EXPECT_EQ(TextOf(NativeOf(form->Label5)), L"");
    EXPECT_EQ(TextOf(NativeOf(form->Label6)), L"");
    EXPECT_EQ(TextOf(NativeOf(form->Label7)), L"");
    EXPECT_EQ(TextOf(NativeOf(form->Edit1)), L"[ViewFolder(%l, %I, %S)]");
    EXPECT_EQ(TextOf(NativeOf(form->Edit3)), L"ddeexec");
    EXPECT_FALSE(IsWindowEnabled(NativeOf(form->CheckBox11)));
    EXPECT_EQ(NativeImageOf(dde), TreeImages::Command);
}

// Ctrl+F in the tree opens "Szukaj"; every letter typed searches; "Pokaż" clicked
// shows the node found in its own view, selected in the native tree.
TEST_P(NativeShownTest, CtrlFTypedSearchAndPokazSelectTheNodeInAnotherView)
{
    Seed({{MainRoot + u"\\Tutaj", {{u"", Sz(u"Tutaj")}}},
          {FolderRoot + u"\\Kxgdzieś", {{u"", Sz(u"Otwórz ŁÓDKĘ")}}},
          {FolderRoot + u"\\Kxgdzieś\\command", {{u"", Sz(u"kxlodka.exe \"%1\"")}}}});
    ClickControl(form->Button1);
    ASSERT_TRUE(PumpUntil([&] { return form->TreeView1->Items().GetCount() == 1; }));

    bool opened = false;
    std::vector<std::wstring> shown;
    ScopedModalDriver driver([&](TForm& shownForm) {
        auto& search = dynamic_cast<TSearchForm&>(shownForm);
        opened = SearchWindowUp(search);
        if (!opened) return;
        HWND list = NativeOf(search.ListBox1);
        const auto lines = [list] { return ListLines(list); };
        SendText(L"zzz");
        EXPECT_TRUE(PumpUntil([&] { return lines() == std::vector<std::wstring>{L"Nic nie znaleziono."}; }));
        for (int i = 0; i < 3; ++i) SendKey(VK_BACK);
        // Letters the registry folds alike: "łódkę" finds "ŁÓDKĘ".
        SendText(L"łódkę");
        EXPECT_TRUE(PumpUntil([&] { return lines().size() == 1; }));
        shown = lines();
        EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0);
        ClickControl(search.Button1);
        EXPECT_TRUE(PumpUntil([&] { return search.ModalResult() == mrOk; }));
    });
    SetFocus(NativeOf(form->TreeView1));
    SendKeyWith(VK_CONTROL, 'F');
    ASSERT_TRUE(PumpUntil([&] { return opened && form->CurrentView == 3; })) << "the search did not show the node";
    PumpQueued();
    const String found = u"\\Folder\\shell\\\\Kxgdzieś";
    EXPECT_EQ(shown, std::vector<std::wstring>{L"Menu folderu .... \\Folder\\shell\\\\Kxgdzieś — Otwórz ŁÓDKĘ"});
    EXPECT_EQ(form->Label3->Caption(), u"Menu folderu ....");
    EXPECT_EQ(form->Label1->Caption(), found);
    HWND tree = NativeOf(form->TreeView1);
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)),
              static_cast<HTREEITEM>(NodeAt(found)->NativeItem()));
    EXPECT_EQ(TextOf(NativeOf(form->Label5)), L"W menu: Otwórz ŁÓDKĘ");
    EXPECT_EQ(TextOf(NativeOf(form->Edit3)), L"Kxgdzieś");
}

INSTANTIATE_FOR_STORES(NativeShownTest);

}  // namespace
