// "Klasyczne menu Windows 11" on real windows, chosen with the system's keyboard input,
// answered in the system's boxes, against the real registry. Wine reports an older
// Windows, so the item is not there; with the version service's fake the switch runs
// in the user's real classes. Wine runs no desktop shell, so no restart is offered and
// the user is told to sign in again; the restart itself, under the shell's token, and
// the other account's classes are shown by the tests in memory only.
#include "app/Form5.h"  // before <windows.h>, whose macros would rename its members

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/registry/win32/SystemStore.h"
#include "platform/system/win32/Win32System.h"
#include "platform/win32/Handles.h"
#include "support/FakeSystem.h"
#include "support/ScopedApplication.h"
#include "win32/support/BoxAnswerer.h"
#include "win32/support/NativeInput.h"

namespace {

using namespace NativeTest;

const wchar_t* const kClassKey = L"Software\\Classes\\CLSID\\{86ca1aa0-34aa-4e8b-a509-50c905bae2a2}";
const wchar_t* const kSwitchKey =
    L"Software\\Classes\\CLSID\\{86ca1aa0-34aa-4e8b-a509-50c905bae2a2}\\InprocServer32";

const String AskOn = u"\nWindows 11 pokazuje wpisy z rejestru dopiero po wybraniu \"Pokaż więcej opcji\".\n\nWłączyć "
                     u"klasyczne menu kontekstowe, w którym są widoczne od razu ?\n";
const String AskOff = u"\nPrzywrócić nowe menu kontekstowe Windows 11 ?\n\nWpisy edytowane w tym programie będą "
                      u"widoczne po wybraniu \"Pokaż więcej opcji\".\n";
const String SignInAgain =
    u"\nZmiana będzie widoczna po ponownym zalogowaniu.\n\nWyloguj się i zaloguj ponownie, aby ją zobaczyć.\n";

// The switch's default value as the registry holds it, read with the system's own
// calls: its type and bytes; nothing when the key or the value is missing.
struct RawValue {
    DWORD type = 0;
    std::vector<BYTE> data;
    bool operator==(const RawValue&) const = default;
};
std::optional<RawValue> SwitchValue()
{
    UniqueHkey key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSwitchKey, 0, KEY_QUERY_VALUE, key.Put()) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    RawValue value;
    DWORD size = 0;
    if (RegQueryValueExW(key.Get(), nullptr, nullptr, &value.type, nullptr, &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    value.data.resize(size);
    if (RegQueryValueExW(key.Get(), nullptr, nullptr, &value.type, value.data.data(), &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    value.data.resize(size);
    return value;
}

bool ClassKeyExists()
{
    UniqueHkey key;
    return RegOpenKeyExW(HKEY_CURRENT_USER, kClassKey, 0, KEY_READ, key.Put()) == ERROR_SUCCESS;
}

// Removes the class's key with all below it; true when it is gone.
bool DeleteClassKey()
{
    const LSTATUS status = RegDeleteTreeW(HKEY_CURRENT_USER, kClassKey);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

// The main window over the program's own store, the system faked but for the message
// boxes and the desktop shell's owner, which are the system's.
class NativeClassicMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* throwaway = std::getenv("KX_THROWAWAY_REGISTRY");
        if (!throwaway || std::string(throwaway) != "1") GTEST_SKIP() << "writes the user's real classes";
        ASSERT_TRUE(DeleteClassKey());
    }
    void TearDown() override
    {
        if (form) form->DestroyPeers();
        PumpQueued();
        form.reset();
        EXPECT_TRUE(DeleteClassKey());
    }

    // Makes the window with the system's version service, or the fake's (Windows 11),
    // and brings it up.
    void OpenWindow(bool fakeWindows11)
    {
        system.version = {10, 0, 22631};
        SystemServices real;
        real.messageBox = Win32SystemServices().messageBox;
        real.shellOwner = Win32SystemServices().shellOwner;
        if (!fakeWindows11) real.version = Win32SystemServices().version;
        services.emplace(real);
        form = std::make_unique<TForm5>(nullptr);
        ASSERT_TRUE(ShowInForeground(*form, window)) << "the window did not come up";
    }

    // The items of the context menu as the system shows them.
    std::vector<NativeMenuItem> MenuItems()
    {
        std::vector<NativeMenuItem> items;
        WhileTheMenuIsOpen(window, {}, [&](HWND menu) {
            items = ItemsOf(MenuOf(menu));
            return !items.empty();
        });
        return items;
    }

    // Opens the menu with the Applications key and chooses its last item (Up from no
    // selection goes there), answering the boxes that follow with `buttons`; the
    // boxes shown.
    std::vector<AnsweredBox> ChooseTheLastItem(std::deque<int> buttons)
    {
        const std::size_t expected = buttons.size();
        BoxAnswerer answerer(std::move(buttons));
        SetFocus(NativeOf(*form->TreeView1));
        SendKey(VK_APPS);
        SendKey(VK_UP);
        SendKey(VK_RETURN);
        EXPECT_TRUE(PumpUntil([&] { return answerer.Boxes().size() >= expected; })) << "too few boxes";
        // Whatever the last box led to has run once the menu's window is gone.
        EXPECT_TRUE(PumpUntil([] {
            HWND menu = FindWindowW(L"#32768", nullptr);
            return !menu || !IsWindowVisible(menu);
        }));
        PumpQueued();
        return answerer.Boxes();
    }

    std::unique_ptr<RegistryStore> store = MakeSystemRegistryStore();
    ScopedRegistryStore storeScope{*store};
    FakeSystem system;
    std::optional<ScopedServices> services;
    ScopedApplication application;
    ScopedWin32Forms forms;
    std::unique_ptr<TForm5> form;
    HWND window = nullptr;
};

TEST_F(NativeClassicMenuTest, WineReportsAnOlderSystemAndTheItemIsNotThere)
{
    ASSERT_FALSE(IsWindows11OrLater(Win32SystemServices().version->RealVersion()));
    ASSERT_NO_FATAL_FAILURE(OpenWindow(false));
    // Not even with the switch on.
    UniqueHkey key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSwitchKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Put(),
                              nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key.Get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(L""), sizeof(wchar_t)),
              ERROR_SUCCESS);

    const std::vector<NativeMenuItem> items = MenuItems();
    ASSERT_EQ(items.size(), static_cast<std::size_t>(form->PopupMenu1->Count()) - 2)
        << "the menu never showed, or not without the classic menu's two rows";
    EXPECT_EQ(items[items.size() - 4].text, L"Pokaż kopie zapasowe");
    EXPECT_EQ(items.back().text, L"Zapisz zmiany z tej sesji ....");
    for (const NativeMenuItem& item : items) EXPECT_NE(item.text, L"Klasyczne menu Windows 11");
    // The last item chosen with the keyboard is the session's: nothing was changed yet.
    const std::vector<AnsweredBox> boxes = ChooseTheLastItem({IDOK});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, u"Informacja ....");
    EXPECT_EQ(boxes[0].text, u"\nW tej sesji nic nie zostało zmienione.\n");
    EXPECT_TRUE(system.dialogs.empty()) << "no Save dialog";
    EXPECT_EQ(SwitchValue(), (RawValue{REG_SZ, {0, 0}}));
}

TEST_F(NativeClassicMenuTest, TheSwitchWithItsQuestionsInTheUsersRealClasses)
{
    ASSERT_NO_FATAL_FAILURE(OpenWindow(true));
    // Wine runs no desktop shell: the switch is the program's own user's, and no
    // restart is tried.
    const ShellOwner owner = Win32SystemServices().shellOwner->DesktopShellOwner();
    std::printf("desktop shell's owner: kind %d\n", static_cast<int>(owner.kind));
    ASSERT_EQ(owner.kind, ShellOwnerKind::NoShell);

    std::vector<NativeMenuItem> items = MenuItems();
    ASSERT_EQ(items.size(), static_cast<std::size_t>(form->PopupMenu1->Count()))
        << "the menu never showed, or not with the classic menu's rows";
    EXPECT_TRUE(items[items.size() - 2].type & MFT_SEPARATOR);
    EXPECT_EQ(items.back().text, L"Klasyczne menu Windows 11");
    EXPECT_TRUE(items.back().type & MFT_OWNERDRAW);
    EXPECT_FALSE(items.back().state & MFS_CHECKED);

    // No: nothing changes.
    std::vector<AnsweredBox> boxes = ChooseTheLastItem({IDNO});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, u"Potwierdź zmianę menu");
    EXPECT_EQ(boxes[0].text, AskOn);
    EXPECT_FALSE(ClassKeyExists());

    // Yes: the switch with an empty text, and at once the word to sign in again, as
    // there is no shell to start again.
    boxes = ChooseTheLastItem({IDYES, IDOK});
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, AskOn);
    EXPECT_EQ(boxes[1].caption, u"Klasyczne menu Windows 11");
    EXPECT_EQ(boxes[1].text, SignInAgain);
    EXPECT_EQ(SwitchValue(), (RawValue{REG_SZ, {0, 0}}));
    items = MenuItems();
    ASSERT_EQ(items.size(), static_cast<std::size_t>(form->PopupMenu1->Count()));
    EXPECT_TRUE(items.back().state & MFS_CHECKED);

    // Yes again: the switch and its class's key gone, the same word.
    boxes = ChooseTheLastItem({IDYES, IDOK});
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, AskOff);
    EXPECT_EQ(boxes[1].caption, u"Klasyczne menu Windows 11");
    EXPECT_EQ(boxes[1].text, SignInAgain);
    EXPECT_TRUE(system.shellRestarts.empty());
    EXPECT_FALSE(ClassKeyExists());
    items = MenuItems();
    ASSERT_EQ(items.size(), static_cast<std::size_t>(form->PopupMenu1->Count()));
    EXPECT_FALSE(items.back().state & MFS_CHECKED);

    // No backup, nothing to undo, no word to Explorer.
    EXPECT_TRUE(system.writeAttempts.empty());
    EXPECT_TRUE(form->Changes.Empty());
    EXPECT_EQ(system.associationAnnouncements, 0);
}

// Another program's server registered under the class's key: turning the classic menu
// on is refused and the key is left as it was.
TEST_F(NativeClassicMenuTest, AnotherProgramsKeyIsLeftAsItWas)
{
    const std::wstring server = L"C:\\Program Files\\Kx Other\\shell.dll";
    {
        UniqueHkey key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSwitchKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Put(),
                                  nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key.Get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(server.c_str()),
                                 static_cast<DWORD>((server.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }
    const std::optional<RawValue> before = SwitchValue();
    ASSERT_TRUE(before.has_value());
    ASSERT_NO_FATAL_FAILURE(OpenWindow(true));

    const std::vector<AnsweredBox> boxes = ChooseTheLastItem({IDYES, IDOK});
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, AskOn);
    EXPECT_EQ(boxes[1].caption, u"Klasyczne menu Windows 11");
    EXPECT_EQ(boxes[1].text, u"\nKlucz przełącznika jest już zajęty przez inny program:\nHKEY_CURRENT_USER\\Software\\"
                             u"Classes\\CLSID\\{86ca1aa0-34aa-4e8b-a509-50c905bae2a2}\n\nNic nie zostało zmienione.\n");
    EXPECT_EQ(SwitchValue(), before);
    EXPECT_TRUE(system.shellRestarts.empty());
}

}  // namespace
