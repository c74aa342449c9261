// "Klasyczne menu Windows 11": the switch in the classes of the desktop's user, read
// when the context menu opens and turned by its item, with the questions, the
// failures and the restart of Explorer, through the fake system and the registry in
// memory.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/Form5.h"
#include "ops/ClassicMenu.h"
#include "platform/registry/MemoryStore.h"
#include "platform/registry/RegKey.h"
#include "support/EditingFixture.h"
#include "support/FakeSystem.h"
#include "support/RegistryFixture.h"
#include "support/ScopedApplication.h"

namespace {

// The boxes of the switch, spelled out here on their own.
const RecordedBox AskOn{u"\nWindows 11 pokazuje wpisy z rejestru dopiero po wybraniu \"Pokaż więcej opcji\".\n\n"
                        u"Włączyć klasyczne menu kontekstowe, w którym są widoczne od razu ?\n",
                        u"Potwierdź zmianę menu", 0x24};
const RecordedBox AskOff{u"\nPrzywrócić nowe menu kontekstowe Windows 11 ?\n\nWpisy edytowane w tym programie będą "
                         u"widoczne po wybraniu \"Pokaż więcej opcji\".\n",
                         u"Potwierdź zmianę menu", 0x24};
const RecordedBox NotWritten{u"\nNie można zapisać przełącznika w rejestrze użytkownika.\n\nNic nie zostało "
                             u"zmienione.\n",
                             u"Klasyczne menu Windows 11", 0x30};
using Boxes::AskRestart;
const RecordedBox SignInAgain{u"\nZmiana będzie widoczna po ponownym zalogowaniu.\n\nWyloguj się i zaloguj ponownie, "
                              u"aby ją zobaczyć.\n",
                              u"Klasyczne menu Windows 11", 0x40};
const RecordedBox NotRestarted{u"\nNie udało się uruchomić ponownie Eksploratora.\n\nWyloguj się i zaloguj ponownie, "
                               u"aby zobaczyć zmianę.\n",
                               u"Błąd ponownego uruchomienia !", 0x30};

// The refusal to turn the switch on over the class's key named.
RecordedBox Occupied(const String& classKey)
{
    return {u"\nKlucz przełącznika jest już zajęty przez inny program:\n" + classKey +
                u"\n\nNic nie zostało zmienione.\n",
            u"Klasyczne menu Windows 11", 0x30};
}

const String OwnSid = u"S-1-5-21-1004336348-1177238915-682003330-1001";
const String OtherSid = u"S-1-5-21-1004336348-1177238915-682003330-1002";
const String OwnClass = u"Software\\Classes\\CLSID\\{86ca1aa0-34aa-4e8b-a509-50c905bae2a2}";
const String OwnSwitch = OwnClass + u"\\InprocServer32";
const String OtherClass = OtherSid + u"_Classes\\CLSID\\{86ca1aa0-34aa-4e8b-a509-50c905bae2a2}";
const String OtherSwitch = OtherClass + u"\\InprocServer32";
// The tokens the fake's shells give up, each named for its account.
const String OwnShellToken = u"the token of the shell of " + OwnSid;
const String OtherShellToken = u"the token of the shell of " + OtherSid;

// A user's classes with a neighbour of the switch that nothing may touch.
std::vector<FixtureKey> UserClasses()
{
    return {{u"Software\\Classes\\CLSID\\{00000000-0000-0000-0000-000000000001}\\InprocServer32",
             {{u"", Sz(u"C:\\x.dll")}},
             Hive::CurrentUser},
            {OtherSid + u"_Classes\\CLSID", {}, Hive::Users},
            {OwnSid, {}, Hive::Users}};
}

// Every hive, each key with its values and every byte.
std::string WholeRegistry(RegistryStore& store)
{
    std::string out;
    for (const Hive hive : AllHives) out += DumpKey(store, KeyRef{hive, u""});
    return out;
}

// WholeRegistry of a registry that holds the fixture only.
std::string RegistryOf(const std::vector<FixtureKey>& keys)
{
    MemoryStore expected;
    WriteFixture(expected, keys);
    return WholeRegistry(expected);
}

// The user's classes and nothing in them.
std::vector<FixtureKey> BareClasses()
{
    return {{u"Software\\Classes", {}, Hive::CurrentUser}, {OwnSid, {}, Hive::Users}};
}

// Every key of every hive deleted.
void EmptyRegistry(RegistryStore& store)
{
    for (const Hive hive : AllHives) {
        std::vector<String> names;
        {
            const ScopedKey root(store, KeyRef{hive, u""}, RegAccess::Read, false);
            ASSERT_EQ(store.EnumKeyNames(root, names), RegStatus::Ok);
        }
        for (const String& name : names) DeleteTree(store, KeyRef{hive, name});
    }
}

std::vector<FixtureKey> With(std::vector<FixtureKey> keys, const std::vector<FixtureKey>& more)
{
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

class ClassicMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        system.version = {10, 0, 22631};
        system.shellOwner = {ShellOwnerKind::ThisAccount, OwnSid};
        system.shellToken = OwnShellToken;
    }
    void Seed(const std::vector<FixtureKey>& keys) { WriteFixture(store, keys); }
    // The item's check mark as the menu shows it when it opens.
    bool CheckedWhenOpened()
    {
        form.PopupMenu1->DoPopup();
        return form.KlasycznemenuWindows111->Checked();
    }
    // Chooses the item, the boxes answered in turn.
    void Choose(std::deque<int> answers)
    {
        system.answers = std::move(answers);
        form.KlasycznemenuWindows111->Click();
        EXPECT_TRUE(system.answers.empty()) << "a box was not shown";
    }
    // Nothing but the registry and the boxes: no backup, nothing to undo, no word to
    // Explorer, no reload.
    void ExpectNothingBesides()
    {
        EXPECT_TRUE(system.writeAttempts.empty());
        EXPECT_TRUE(form.Changes.Empty());
        EXPECT_EQ(system.associationAnnouncements, 0);
        EXPECT_TRUE(system.beeps.empty());
    }

    MemoryStore store;
    ScopedRegistryStore storeScope{store};
    FakeSystem system;
    ScopedApplication application;  // the form's constructor sets the hint pause
    TForm5 form{nullptr};
};

TEST_F(ClassicMenuTest, TheRowsAreThereOnWindows11Only)
{
    Seed(With(UserClasses(), {{OwnSwitch, {{u"", Sz(u"")}}, Hive::CurrentUser}}));
    struct Case {
        SystemVersion version;
        bool offered;
    };
    for (const Case& c : {Case{{6, 1, 7601}, false}, Case{{10, 0, 19045}, false}, Case{{10, 0, 21999}, false},
                          Case{{10, 0, 22000}, true}, Case{{10, 0, 26100}, true}, Case{{0, 0, 0}, false}}) {
        SCOPED_TRACE(std::to_string(c.version.majorVersion) + "." + std::to_string(c.version.buildNumber));
        system.version = c.version;
        form.PopupMenu1->DoPopup();
        EXPECT_EQ(form.N3->Visible(), c.offered);
        EXPECT_EQ(form.KlasycznemenuWindows111->Visible(), c.offered);
        // Where there is no row, there is no check mark either.
        EXPECT_EQ(form.KlasycznemenuWindows111->Checked(), c.offered);
        EXPECT_TRUE(form.Pokakopiezapasowe1->Visible());
    }
    EXPECT_TRUE(system.boxes.empty());
}

TEST_F(ClassicMenuTest, OnOnlyWithAnEmptyTextAsTheSwitchsDefaultValue)
{
    struct Case {
        const char* what;
        std::vector<FixtureKey> keys;
        bool on;
    };
    const Case cases[] = {
        {"no key", {}, false},
        {"the class without its server", {{OwnClass, {{u"", Sz(u"")}}, Hive::CurrentUser}}, false},
        {"the server without a default value", {{OwnSwitch, {{u"ThreadingModel", Sz(u"")}}, Hive::CurrentUser}},
         false},
        {"an empty REG_SZ", {{OwnSwitch, {{u"", Sz(u"")}}, Hive::CurrentUser}}, true},
        {"a REG_SZ without data", {{OwnSwitch, {{u"", RegValue{RegType::Sz, {}}}}, Hive::CurrentUser}}, true},
        {"a REG_SZ that ends at its first character", {{OwnSwitch, {{u"", RegValue{RegType::Sz, {0, 0, 0x41, 0}}}},
                                                        Hive::CurrentUser}},
         true},
        {"a text", {{OwnSwitch, {{u"", Sz(u"C:\\Windows\\System32\\Windows.UI.FileExplorer.dll")}}, Hive::CurrentUser}},
         false},
        {"a character whose low byte is zero", {{OwnSwitch, {{u"", Sz(u"\u4100")}}, Hive::CurrentUser}}, false},
        {"a blank", {{OwnSwitch, {{u"", Sz(u" ")}}, Hive::CurrentUser}}, false},
        {"an empty REG_EXPAND_SZ", {{OwnSwitch, {{u"", ExpandSz(u"")}}, Hive::CurrentUser}}, false},
        {"a REG_DWORD 0", {{OwnSwitch, {{u"", Dword(0)}}, Hive::CurrentUser}}, false},
        {"an empty REG_BINARY", {{OwnSwitch, {{u"", RegValue{RegType::Binary, {}}}}, Hive::CurrentUser}}, false},
        // Another user's switch, or the machine's, is not the desktop user's.
        {"in the other user's classes", {{OtherSwitch, {{u"", Sz(u"")}}, Hive::Users}}, false},
        {"in the machine's classes", {{OwnSwitch, {{u"", Sz(u"")}}, Hive::LocalMachine}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyRegistry(store);
        Seed(With(UserClasses(), c.keys));
        const ShellOwner owner{ShellOwnerKind::ThisAccount, OwnSid};
        EXPECT_EQ(ClassicMenuIsOn(store, owner), c.on);
        EXPECT_EQ(CheckedWhenOpened(), c.on);
        // The item asks the question of the state it finds.
        Choose({Win::IdNo});
        ASSERT_EQ(system.boxes.size(), 1u);
        EXPECT_EQ(system.boxes[0], c.on ? AskOff : AskOn);
        system.boxes.clear();
    }
    EXPECT_EQ(store.OpenHandleCount(), 0u);
}

TEST_F(ClassicMenuTest, TheSwitchIsReadAgainEachTimeTheMenuOpens)
{
    Seed(UserClasses());
    EXPECT_FALSE(CheckedWhenOpened());
    Seed({{OwnSwitch, {{u"", Sz(u"")}}, Hive::CurrentUser}});  // behind the program's back
    EXPECT_TRUE(CheckedWhenOpened());
    Seed({{OwnSwitch, {{u"", Sz(u"x")}}, Hive::CurrentUser}});
    EXPECT_FALSE(CheckedWhenOpened());
}

TEST_F(ClassicMenuTest, NoChangesNothing)
{
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        EmptyRegistry(store);
        Seed(UserClasses());
        if (on) Seed({{OwnSwitch, {{u"", Sz(u"")}, {u"ThreadingModel", Sz(u"Apartment")}}, Hive::CurrentUser}});
        const std::string before = WholeRegistry(store);
        system.boxes.clear();
        Choose({Win::IdNo});
        EXPECT_EQ(system.boxes, std::vector<RecordedBox>{on ? AskOff : AskOn});
        EXPECT_EQ(WholeRegistry(store), before);
        EXPECT_TRUE(system.shellRestarts.empty());
    }
    ExpectNothingBesides();
}

TEST_F(ClassicMenuTest, YesTurnsItOnAndOffAndNothingElse)
{
    struct Case {
        const char* what;
        std::vector<FixtureKey> classes;
        std::vector<FixtureKey> before;  // besides the classes
        std::vector<FixtureKey> after;   // besides the classes
        std::vector<RecordedBox> boxes;
    };
    const Case cases[] = {
        {"on: the class's keys made",
         UserClasses(),
         {},
         {{OwnSwitch, {{u"", Sz(u"")}}, Hive::CurrentUser}},
         {AskOn, AskRestart}},
        {"on: CLSID made in empty classes",
         BareClasses(),
         {},
         {{OwnSwitch, {{u"", Sz(u"")}}, Hive::CurrentUser}},
         {AskOn, AskRestart}},
        {"on: an empty server key takes the value",
         UserClasses(),
         {{OwnSwitch, {}, Hive::CurrentUser}},
         {{OwnSwitch, {{u"", Sz(u"")}}, Hive::CurrentUser}},
         {AskOn, AskRestart}},
        {"on: an empty class's key takes the server",
         UserClasses(),
         {{OwnClass, {}, Hive::CurrentUser}},
         {{OwnSwitch, {{u"", Sz(u"")}}, Hive::CurrentUser}},
         {AskOn, AskRestart}},
        // The switch goes, and the class's key with it; the user's CLSID stays even
        // where the switch made it.
        {"off: the switch's keys go",
         UserClasses(),
         {{OwnSwitch, {{u"", Sz(u"")}}, Hive::CurrentUser}},
         {},
         {AskOff, AskRestart}},
        {"off: in classes whose CLSID held nothing else",
         BareClasses(),
         {{OwnSwitch, {{u"", Sz(u"")}}, Hive::CurrentUser}},
         {{u"Software\\Classes\\CLSID", {}, Hive::CurrentUser}},
         {AskOff, AskRestart}},
        {"off: an empty text that ends at its first character",
         UserClasses(),
         {{OwnSwitch, {{u"", RegValue{RegType::Sz, {0, 0, 0x41, 0}}}}, Hive::CurrentUser}},
         {},
         {AskOff, AskRestart}},
        // What others put beside the switch stays.
        {"off: the server's other values stay",
         UserClasses(),
         {{OwnSwitch, {{u"", Sz(u"")}, {u"ThreadingModel", Sz(u"Both")}}, Hive::CurrentUser}},
         {{OwnSwitch, {{u"ThreadingModel", Sz(u"Both")}}, Hive::CurrentUser}},
         {AskOff, AskRestart}},
        {"off: the server's subkeys stay",
         UserClasses(),
         {{OwnSwitch, {{u"", Sz(u"")}}, Hive::CurrentUser}, {OwnSwitch + u"\\Sub", {}, Hive::CurrentUser}},
         {{OwnSwitch + u"\\Sub", {}, Hive::CurrentUser}},
         {AskOff, AskRestart}},
        {"off: the class's values and other keys stay",
         UserClasses(),
         {{OwnSwitch, {{u"", Sz(u"")}}, Hive::CurrentUser},
          {OwnClass, {{u"", Sz(u"File Explorer")}}, Hive::CurrentUser},
          {OwnClass + u"\\Other\\Deeper", {{u"v", Dword(7)}}, Hive::CurrentUser}},
         {{OwnClass, {{u"", Sz(u"File Explorer")}}, Hive::CurrentUser},
          {OwnClass + u"\\Other\\Deeper", {{u"v", Dword(7)}}, Hive::CurrentUser}},
         {AskOff, AskRestart}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyRegistry(store);
        Seed(With(c.classes, c.before));
        const bool wasOn = ClassicMenuIsOn(store, {ShellOwnerKind::ThisAccount, OwnSid});
        system.boxes.clear();
        Choose({Win::IdYes, Win::IdNo});
        EXPECT_EQ(system.boxes, c.boxes);
        EXPECT_EQ(WholeRegistry(store), RegistryOf(With(c.classes, c.after)));
        EXPECT_EQ(CheckedWhenOpened(), !wasOn);
        EXPECT_TRUE(system.shellRestarts.empty()) << "the restart was declined";
    }
    ExpectNothingBesides();
    EXPECT_EQ(store.OpenHandleCount(), 0u);
}

// A class's key that holds more than the switch writes is another program's: turning
// the classic menu on over it is refused, whoever's classes hold it.
TEST_F(ClassicMenuTest, TurningItOnOverAnotherProgramsKeyIsRefused)
{
    struct Case {
        const char* what;
        ShellOwner owner;
        std::vector<FixtureKey> keys;  // besides the user's classes
        String named;                  // the key the box names
    };
    const ShellOwner own{ShellOwnerKind::ThisAccount, OwnSid};
    const ShellOwner other{ShellOwnerKind::OtherAccount, OtherSid};
    const String ownName = u"HKEY_CURRENT_USER\\" + OwnClass;
    const Case cases[] = {
        {"a server's path", own, {{OwnSwitch, {{u"", Sz(u"C:\\x.dll")}}, Hive::CurrentUser}}, ownName},
        {"a server's path and its threading",
         own,
         {{OwnSwitch, {{u"", ExpandSz(u"%SystemRoot%\\x.dll")}, {u"ThreadingModel", Sz(u"Apartment")}},
           Hive::CurrentUser}},
         ownName},
        {"a default value of another type", own, {{OwnSwitch, {{u"", Dword(0)}}, Hive::CurrentUser}}, ownName},
        {"an empty REG_EXPAND_SZ", own, {{OwnSwitch, {{u"", ExpandSz(u"")}}, Hive::CurrentUser}}, ownName},
        {"another value of the server's", own,
         {{OwnSwitch, {{u"ThreadingModel", Sz(u"Both")}}, Hive::CurrentUser}}, ownName},
        {"a key below the server's", own, {{OwnSwitch + u"\\Sub", {}, Hive::CurrentUser}}, ownName},
        {"a value of the class's", own, {{OwnClass, {{u"", Sz(u"File Explorer")}}, Hive::CurrentUser}}, ownName},
        {"another key of the class's", own, {{OwnClass + u"\\LocalServer32", {}, Hive::CurrentUser}}, ownName},
        {"in the other user's classes",
         other,
         {{OtherSwitch, {{u"", Sz(u"C:\\x.dll")}}, Hive::Users}},
         u"HKEY_USERS\\" + OtherClass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyRegistry(store);
        Seed(With(UserClasses(), c.keys));
        system.shellOwner = c.owner;
        const std::string before = WholeRegistry(store);
        ASSERT_FALSE(CheckedWhenOpened());
        system.boxes.clear();
        Choose({Win::IdYes});
        EXPECT_EQ(system.boxes, (std::vector<RecordedBox>{AskOn, Occupied(c.named)}));
        EXPECT_EQ(WholeRegistry(store), before);
        EXPECT_FALSE(CheckedWhenOpened());
    }
    // Even a key that reads as on is not the switch's when it holds more.
    EmptyRegistry(store);
    Seed(With(UserClasses(), {{OwnSwitch, {{u"", Sz(u"")}, {u"ThreadingModel", Sz(u"Both")}}, Hive::CurrentUser}}));
    const std::string before = WholeRegistry(store);
    const ClassicMenuSwitchResult result = SwitchClassicMenu(store, own, true);
    EXPECT_TRUE(result.occupied);
    EXPECT_EQ(result.status, RegStatus::AlreadyExists);
    EXPECT_EQ(WholeRegistry(store), before);
    EXPECT_TRUE(system.shellRestarts.empty());
    ExpectNothingBesides();
    EXPECT_EQ(store.OpenHandleCount(), 0u);
}

// A write the registry refuses, at each step: nothing is left changed.
TEST_F(ClassicMenuTest, ARefusedWriteChangesNothing)
{
    struct Case {
        const char* what;
        std::vector<FixtureKey> classes;
        std::vector<FixtureKey> before;  // besides the classes
        KeyRef refused;
        std::uint32_t rights;
        std::size_t failChange;  // 0: none
    };
    const std::uint32_t all = RegAccess::SetValue | RegAccess::CreateSubKey | RegAccess::Delete;
    const Case cases[] = {
        {"on: the classes are read-only", UserClasses(), {}, {Hive::CurrentUser, u"Software\\Classes"}, all, 0},
        {"on: no CLSID may be made",
         BareClasses(),
         {},
         {Hive::CurrentUser, u"Software\\Classes"},
         RegAccess::CreateSubKey,
         0},
        // The keys are made, the value is refused or fails: what was made goes again.
        {"on: the value is refused",
         UserClasses(),
         {},
         {Hive::CurrentUser, u"Software\\Classes\\CLSID"},
         RegAccess::SetValue,
         0},
        {"on: the value fails", UserClasses(), {}, {}, 0, 2},
        {"on: the value fails in empty classes", BareClasses(), {}, {}, 0, 2},
        {"on: the value fails in an empty server key", UserClasses(), {{OwnSwitch, {}, Hive::CurrentUser}}, {}, 0, 1},
        {"off: the keys may not be deleted",
         UserClasses(),
         {{OwnSwitch, {{u"", Sz(u"")}}, Hive::CurrentUser}},
         {Hive::CurrentUser, OwnClass},
         RegAccess::Delete,
         0},
        {"off: the value's deletion fails",
         UserClasses(),
         {{OwnSwitch, {{u"", Sz(u"")}, {u"ThreadingModel", Sz(u"Both")}}, Hive::CurrentUser}},
         {},
         0,
         1},
        // The server's key is deleted, its class's key fails: the server comes back.
        {"off: the deletion fails part-way",
         UserClasses(),
         {{OwnSwitch, {{u"", Sz(u"")}}, Hive::CurrentUser}},
         {},
         0,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyRegistry(store);
        Seed(With(c.classes, c.before));
        const std::string before = WholeRegistry(store);
        const bool wasOn = ClassicMenuIsOn(store, {ShellOwnerKind::ThisAccount, OwnSid});
        if (c.rights != 0) store.DenyAccess(c.refused, c.rights);
        const std::size_t changes = store.ChangeCount();
        if (c.failChange != 0) store.FailChange(c.failChange);
        system.boxes.clear();
        Choose({Win::IdYes});
        EXPECT_EQ(system.boxes, (std::vector<RecordedBox>{wasOn ? AskOff : AskOn, NotWritten}));
        store.ClearDeniedAccess();
        store.FailChange(0);
        EXPECT_EQ(WholeRegistry(store), before);
        if (c.failChange > 1) {
            EXPECT_GT(store.ChangeCount(), changes + c.failChange) << "something was put back";
        }
        EXPECT_EQ(CheckedWhenOpened(), wasOn);
        EXPECT_TRUE(system.shellRestarts.empty());
    }
    ExpectNothingBesides();
    EXPECT_EQ(store.OpenHandleCount(), 0u);
}

// A deletion that stops part-way and whose putting back the registry refuses too (the
// class's key takes no new subkeys): the box says what was left, not that nothing
// changed.
TEST_F(ClassicMenuTest, ASwitchThatCouldNotBePutBackSaysWhatItLeft)
{
    Seed(With(UserClasses(), {{OwnSwitch, {{u"", Sz(u"")}}, Hive::CurrentUser}}));
    ASSERT_TRUE(CheckedWhenOpened());
    store.DenyAccess({Hive::CurrentUser, OwnClass}, RegAccess::CreateSubKey);
    store.FailChange(2);  // the server's key goes, the class's key does not
    Choose({Win::IdYes});
    store.FailChange(0);
    store.ClearDeniedAccess();
    const RecordedBox leftPart{u"\nNie można zapisać przełącznika w rejestrze użytkownika, a tego, co zostało już "
                               u"zmienione, nie udało się w całości przywrócić.\n\nSprawdź klucz:\n"
                               u"HKEY_CURRENT_USER\\" +
                                   OwnClass + u"\n",
                               u"Klasyczne menu Windows 11", 0x30};
    EXPECT_EQ(system.boxes, (std::vector<RecordedBox>{AskOff, leftPart}));
    EXPECT_EQ(WholeRegistry(store), RegistryOf(With(UserClasses(), {{OwnClass, {}, Hive::CurrentUser}})));
    EXPECT_TRUE(system.shellRestarts.empty());
    ExpectNothingBesides();
}

// A restart is asked about only when it will be tried: a shell of the program's own
// account or of another, whose own token could be taken from its process. It runs
// under that token, so Explorer comes back as the desktop's user and not elevated.
// Otherwise the user is told at once to sign in again; a restart that was tried and
// failed says so.
TEST_F(ClassicMenuTest, ARestartIsAskedOnlyWhenItWillBeTriedAndRunsUnderTheShellsToken)
{
    struct Case {
        const char* what;
        ShellOwner owner;
        std::optional<String> token;
        ShellRestartResult result;
        std::vector<RecordedBox> boxesAfterTheSwitch;
        std::vector<String> restartedUnder;
    };
    const ShellOwner own{ShellOwnerKind::ThisAccount, OwnSid};
    const ShellOwner other{ShellOwnerKind::OtherAccount, OtherSid};
    const ShellOwner noShell{ShellOwnerKind::NoShell, u""};
    const ShellOwner unreadable{ShellOwnerKind::Unreadable, u""};
    const Case cases[] = {
        {"restarted", own, OwnShellToken, ShellRestartResult::Restarted, {AskRestart}, {OwnShellToken}},
        {"the Restart Manager failed", own, OwnShellToken, ShellRestartResult::Failed, {AskRestart, NotRestarted},
         {OwnShellToken}},
        {"its window did not come back", own, OwnShellToken, ShellRestartResult::NotBack,
         {AskRestart, NotRestarted}, {OwnShellToken}},
        {"the shell went meanwhile", own, OwnShellToken, ShellRestartResult::NoShell, {AskRestart, NotRestarted},
         {OwnShellToken}},
        {"another account's shell", other, OtherShellToken, ShellRestartResult::Restarted, {AskRestart},
         {OtherShellToken}},
        {"another account's shell failed", other, OtherShellToken, ShellRestartResult::Failed,
         {AskRestart, NotRestarted}, {OtherShellToken}},
        // Nothing will be tried: no question, no restart.
        {"no shell", noShell, OwnShellToken, ShellRestartResult::Restarted, {SignInAgain}, {}},
        {"an unreadable account", unreadable, OwnShellToken, ShellRestartResult::Restarted,
         {SignInAgain}, {}},
        {"the shell's token cannot be had", own, std::nullopt, ShellRestartResult::Restarted, {SignInAgain}, {}},
        {"another account's token cannot be had", other, std::nullopt, ShellRestartResult::Restarted,
         {SignInAgain}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyRegistry(store);
        Seed(UserClasses());
        system.shellOwner = c.owner;
        system.shellToken = c.token;
        system.shellRestartResult = c.result;
        system.shellRestarts.clear();
        system.boxes.clear();
        Choose(std::deque<int>(1 + c.boxesAfterTheSwitch.size(), Win::IdYes));
        std::vector<RecordedBox> expected{AskOn};
        expected.insert(expected.end(), c.boxesAfterTheSwitch.begin(), c.boxesAfterTheSwitch.end());
        EXPECT_EQ(system.boxes, expected);
        EXPECT_EQ(system.shellRestarts, c.restartedUnder);
        // The switch is in the desktop user's classes.
        const FixtureKey written = c.owner.kind == ShellOwnerKind::OtherAccount
                                       ? FixtureKey{OtherSwitch, {{u"", Sz(u"")}}, Hive::Users}
                                       : FixtureKey{OwnSwitch, {{u"", Sz(u"")}}, Hive::CurrentUser};
        EXPECT_EQ(WholeRegistry(store), RegistryOf(With(UserClasses(), {written})));
    }
    ExpectNothingBesides();
}

// The program elevated with an administrator's password: the desktop's user is another
// account, whose classes hold the switch, and whose shell is started again under its
// own token.
TEST_F(ClassicMenuTest, AnotherAccountsShellHasTheSwitchInThatUsersClassesAndComesBackUnderItsToken)
{
    system.shellOwner = {ShellOwnerKind::OtherAccount, OtherSid};
    system.shellToken = OtherShellToken;
    Seed(UserClasses());
    EXPECT_EQ(RegistryEditorPath(ClassicMenuSwitchKey(system.shellOwner)), u"HKEY_USERS\\" + OtherSwitch);
    EXPECT_FALSE(CheckedWhenOpened());
    // The program's own user's switch is not the desktop user's.
    Seed({{OwnSwitch, {{u"", Sz(u"")}}, Hive::CurrentUser}});
    EXPECT_FALSE(CheckedWhenOpened());
    const std::vector<FixtureKey> own = With(UserClasses(), {{OwnSwitch, {{u"", Sz(u"")}}, Hive::CurrentUser}});

    Choose({Win::IdYes, Win::IdYes});
    EXPECT_EQ(system.boxes, (std::vector<RecordedBox>{AskOn, AskRestart}));
    EXPECT_EQ(system.shellRestarts, std::vector<String>{OtherShellToken});
    EXPECT_EQ(WholeRegistry(store), RegistryOf(With(own, {{OtherSwitch, {{u"", Sz(u"")}}, Hive::Users}})));
    EXPECT_TRUE(CheckedWhenOpened());

    system.boxes.clear();
    Choose({Win::IdYes, Win::IdYes});
    EXPECT_EQ(system.boxes, (std::vector<RecordedBox>{AskOff, AskRestart}));
    EXPECT_EQ(system.shellRestarts, (std::vector<String>{OtherShellToken, OtherShellToken}));
    EXPECT_EQ(WholeRegistry(store), RegistryOf(own));
    EXPECT_FALSE(CheckedWhenOpened());
    ExpectNothingBesides();
}

// HKEY_USERS holds a user's classes only while that user is signed in: none are made.
TEST_F(ClassicMenuTest, TheOtherUsersClassesAreNeverMade)
{
    system.shellOwner = {ShellOwnerKind::OtherAccount, u"S-1-5-21-1004336348-1177238915-682003330-1003"};
    Seed(UserClasses());
    const std::string before = WholeRegistry(store);
    Choose({Win::IdYes});
    EXPECT_EQ(system.boxes, (std::vector<RecordedBox>{AskOn, NotWritten}));
    EXPECT_EQ(WholeRegistry(store), before);
    ExpectNothingBesides();
}

}  // namespace
