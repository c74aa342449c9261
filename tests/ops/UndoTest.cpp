// "Cofnij ostatnią zmianę": every change of a run can be taken back, newest first,
// and leaves the view root exactly as it was before (values in their order, with
// their types and bytes); every change and every undo is whole or not at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "platform/registry/CopyingRenameStore.h"
#include "platform/registry/KeySnapshot.h"
#include "platform/registry/MemoryStore.h"
#include "platform/system/System.h"
#include "support/EditingFixture.h"
#include "support/ForwardingStore.h"

namespace {

constexpr RegistryStore::Handle MachineRoot = RegistryStore::HiveRoot(Hive::LocalMachine);

using namespace Boxes;

// A menu as people have it: a submenu with entries, values of odd types and lengths
// (a text without its null, a DWORD of no bytes, binary data), values listed in an
// order that is not the alphabet's, and neighbours on either side.
const std::vector<FixtureKey> kMenu = {
    {u"a", {{u"icon", Sz(u"a.ico")}, {u"", Sz(u"Pozycja A")}}},
    {u"a\\command", {{u"", Sz(u"a.exe \"%1\"")}}},
    {u"b", {{u"icon", Sz(u"b.ico")}}},
    {u"b\\command", {{u"", Sz(u"b.exe")}}},
    {u"c", {{u"Extended", Sz(u"")}, {u"icon", Sz(u"c.ico")}}},
    {u"c\\command", {{u"", ExpandSz(u"%windir%\\c.exe")}}},
    {u"Narzedzia",
     {{u"subcommands", Sz(u"")},
      {u"odd", RegValue{RegType::Sz, {0x61, 0x00, 0x62}}},
      {u"CommandFlags", Dword(0x20)},
      {u"empty", RegValue{RegType::Dword, {}}},
      {u"blob", RegValue{RegType::Binary, {0, 1, 2, 0xFF}}},
      {u"icon", ExpandSz(u"%SystemRoot%\\system32\\imageres.dll,-5323")}}},
    {u"Narzedzia\\shell\\Notatnik", {{u"icon", Sz(u"notepad.exe")}}},
    {u"Narzedzia\\shell\\Notatnik\\command", {{u"", Sz(u"notepad.exe")}}},
    {u"Powershell\\command", {{u"", Sz(u"powershell.exe")}}},
};

// What the user does: one change through the window.
using Action = std::function<void(class UndoTest&)>;

class UndoTest : public MainWindowTest {
public:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        std::vector<FixtureKey> keys;
        for (const FixtureKey& key : kMenu) keys.push_back({MainRoot + u"\\" + key.path, key.values});
        Seed(keys);
        form->Button1->Click();
    }

    TForm5& Form() { return *form; }
    static String Node(StringView below) { return u"\\" + MainRoot + u"\\\\" + String(below); }
    static String Shown(StringView below) { return RegistryEditorPath(Classes(MainRoot + u"\\" + String(below))); }

    // The whole view root, values and subkeys in the registry's own order.
    KeySnapshot Root()
    {
        KeyState state;
        EXPECT_EQ(ReadKeyState(*store, Classes(MainRoot), state), RegStatus::Ok);
        return state.value_or(KeySnapshot{});
    }

    // Opens the window anew over `over`, a store that wraps the test's own, and shows
    // the main menu. The test ends with CloseOver.
    void OpenOver(RegistryStore& over)
    {
        form.reset();
        storeScope.emplace(over);
        form = std::make_unique<TForm5>(nullptr);
        form->Button1->Click();
    }
    void CloseOver()
    {
        form.reset();
        storeScope.reset();
    }

    void Select(StringView below) { ClickNode(Node(below)); }
    // Presses `button` with every question answered Yes.
    void Press(TButton* button)
    {
        system.answers = {Win::IdYes};
        button->Click();
    }
    void Undo(int answer = Win::IdYes)
    {
        system.boxes.clear();
        system.answers = {answer};
        form->UndoLastChange();
    }
    static RecordedBox Question(StringView what)
    {
        return {u"\nNa pewno chcesz cofnąć ostatnią zmianę ?\n\n" + String(what) + u"\n", u"Potwierdź cofnięcie",
                0x30 | 0x4};
    }
    static const RecordedBox NothingToUndo;
};

const RecordedBox UndoTest::NothingToUndo{u"\nNie ma zmian do cofnięcia.\n", u"Informacja ....", 0x40};

struct Change {
    const char* label;
    Action act;
    String what;  // as the undo question names it
};

// One of each change, as the user makes it.
std::vector<Change> Changes()
{
    const auto modifyEntry = [](UndoTest& t) {
        t.Select(u"Narzedzia");
        t.Form().Edit2->SetText(u"nowa.ico");
        t.Form().CheckBox7->Click();
        t.Form().CheckBox8->Click();  // CommandFlags 0x20 goes
        t.Form().CheckBox3->Click();
        t.Press(t.Form().Button3);
    };
    const auto makeSubmenu = [](UndoTest& t) {
        t.Select(u"b");
        t.Form().CheckBox6->Click();
        t.Press(t.Form().Button3);
    };
    const auto modifyCommand = [](UndoTest& t) {
        t.Select(u"c\\command");
        t.Form().Edit1->SetText(u"cmd.exe /s /k pushd \"%V\"");
        t.Press(t.Form().Button3);
    };
    const auto deleteEntry = [](UndoTest& t) {
        if (t.Form().CheckBox10->Checked()) t.Form().CheckBox10->Click();  // the lock opens
        t.Select(u"a");
        t.Press(t.Form().Button2);
    };
    const auto add = [](StringView shown, String name, bool submenu) {
        return [shown = String(shown), name, submenu](UndoTest& t) {
            if (!shown.empty()) t.Select(shown);
            t.Form().Edit3->SetText(name);
            t.Form().CheckBox6->SetChecked(submenu);
            t.Form().Button4->Click();
        };
    };
    const auto rename = [](StringView shown, String name) {
        return [shown = String(shown), name](UndoTest& t) {
            t.Select(shown);
            t.Form().Edit3->SetText(name);
            t.Press(t.Form().Button5);
        };
    };
    return {
        {"modify an entry", modifyEntry, u"Modyfikacja: " + UndoTest::Shown(u"Narzedzia")},
        {"modify: a submenu's new shell key", makeSubmenu, u"Modyfikacja: " + UndoTest::Shown(u"b")},
        {"modify a command line", modifyCommand, u"Modyfikacja: " + UndoTest::Shown(u"c\\command")},
        {"delete", deleteEntry, u"Usunięcie: " + UndoTest::Shown(u"a")},
        {"add", add(u"", u"Nowy", false), u"Dodanie: " + UndoTest::Shown(u"Nowy")},
        {"add a chain", add(u"", u"A\\B", false), u"Dodanie: " + UndoTest::Shown(u"A\\B")},
        {"add into a submenu", add(u"Narzedzia\\shell", u"Kalkulator", true),
         u"Dodanie: " + UndoTest::Shown(u"Narzedzia\\shell\\Kalkulator")},
        {"add a submenu onto an existing entry", add(u"", u"c", true), u"Dodanie: " + UndoTest::Shown(u"c")},
        {"rename between it and its next sibling", rename(u"b", u"bb"),
         u"Zmiana nazwy: " + UndoTest::Shown(u"b") + u" na bb"},
        {"rename to the last place", rename(u"c", u"zz"), u"Zmiana nazwy: " + UndoTest::Shown(u"c") + u" na zz"},
        {"rename a submenu", rename(u"Narzedzia", u"NarzedziaX"),
         u"Zmiana nazwy: " + UndoTest::Shown(u"Narzedzia") + u" na NarzedziaX"},
    };
}

TEST_P(UndoTest, EachChangeUndoneLeavesTheRegistryAsItWas)
{
    for (const Change& change : Changes()) {
        SCOPED_TRACE(change.label);
        const KeySnapshot before = Root();
        const int announced = system.associationAnnouncements;
        change.act(*this);
        ASSERT_NE(Root(), before) << "the change went through";
        EXPECT_EQ(system.associationAnnouncements, announced + 1) << "Explorer is told of the change";

        system.files.clear();
        const std::size_t beeps = system.beeps.size();
        Undo();
        EXPECT_EQ(system.boxes, std::vector<RecordedBox>{Question(change.what)});
        EXPECT_EQ(Root(), before);
        EXPECT_EQ(system.beeps.size(), beeps + 1) << "the view is reloaded";
        EXPECT_EQ(system.associationAnnouncements, announced + 2) << "Explorer is told of the undo";
        EXPECT_TRUE(form->Label1->Caption().empty());
        ASSERT_EQ(system.files.size(), 1u) << "the undo backs up what it replaces";
        EXPECT_NE(system.files.begin()->first.find(u"_cofniecie_"), String::npos);

        // The undo is not itself undone.
        Undo();
        EXPECT_EQ(system.boxes, std::vector<RecordedBox>{NothingToUndo});
        EXPECT_EQ(Root(), before);
    }
}

TEST_P(UndoTest, ChangesAreUndoneNewestFirst)
{
    std::vector<KeySnapshot> states;
    for (const Change& change : Changes()) {
        SCOPED_TRACE(change.label);
        states.push_back(Root());
        change.act(*this);
    }
    const std::vector<Change> changes = Changes();
    for (std::size_t i = changes.size(); i-- > 0;) {
        SCOPED_TRACE(changes[i].label);
        Undo();
        EXPECT_EQ(system.boxes, std::vector<RecordedBox>{Question(changes[i].what)});
        EXPECT_EQ(Root(), states[i]);
    }
    Undo();
    EXPECT_EQ(system.boxes, std::vector<RecordedBox>{NothingToUndo});
}

TEST_P(UndoTest, NoChangesNoUndo)
{
    const KeySnapshot before = Root();
    const std::size_t beeps = system.beeps.size();
    Undo();
    EXPECT_EQ(system.boxes, std::vector<RecordedBox>{NothingToUndo});
    EXPECT_EQ(system.beeps.size(), beeps) << "no reload";

    // What changed nothing is nothing to undo either: a declined Modify, a Modify with
    // nothing to write, a refused rename.
    Select(u"b");
    system.answers = {Win::IdNo};
    form->Button3->Click();
    Select(u"b");
    Press(form->Button3);
    Select(u"b");
    form->Edit3->SetText(u"c");
    Press(form->Button5);
    EXPECT_EQ(system.boxes.back(), RenameFailed);
    Undo();
    EXPECT_EQ(system.boxes, std::vector<RecordedBox>{NothingToUndo});
    EXPECT_EQ(Root(), before);
    EXPECT_EQ(system.associationAnnouncements, 0);
}

TEST_P(UndoTest, AnsweringNoKeepsTheChange)
{
    const KeySnapshot before = Root();
    Changes()[3].act(*this);  // delete
    const KeySnapshot after = Root();
    system.files.clear();
    Undo(Win::IdNo);
    EXPECT_EQ(system.boxes, std::vector<RecordedBox>{Question(u"Usunięcie: " + Shown(u"a"))});
    EXPECT_EQ(Root(), after);
    EXPECT_TRUE(system.files.empty()) << "no backup for an undo not made";
    Undo();
    EXPECT_EQ(Root(), before) << "the change is still there to undo";
}

TEST_P(UndoTest, WhatOthersChangedSinceIsReplacedAndBackedUp)
{
    const KeySnapshot before = Root();
    Changes()[0].act(*this);  // modify Narzedzia
    // Somebody else adds a value and a key to the entry meanwhile.
    WriteFixture(*store, {{MainRoot + u"\\Narzedzia\\shell\\Obcy", {{u"x", Dword(7)}}}});
    system.files.clear();
    Undo();
    EXPECT_EQ(Root(), before);
    ASSERT_EQ(system.files.size(), 1u);
    const std::vector<std::uint8_t>& bytes = system.files.begin()->second;
    String text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) text += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    EXPECT_NE(text.find(u"[HKEY_LOCAL_MACHINE\\Software\\Classes\\" + MainRoot + u"\\Narzedzia\\shell\\Obcy]\r\n\"x\"=dword:00000007"),
              String::npos);
    EXPECT_EQ(system.files.begin()->first,
              FakeBackupFolder + u"\\2024-05-17_14-03-09_cofniecie_Narzedzia.reg");
}

TEST_P(UndoTest, AnUndoWhoseBackupFailsChangesNothing)
{
    Changes()[3].act(*this);  // delete
    const KeySnapshot after = Root();
    system.refuseWrites = true;
    Undo();
    EXPECT_EQ(system.boxes, (std::vector<RecordedBox>{Question(u"Usunięcie: " + Shown(u"a")), BackupFailed}));
    EXPECT_EQ(Root(), after);
    system.refuseWrites = false;
    Undo();
    EXPECT_NE(Root(), after) << "still there to undo";
}

INSTANTIATE_FOR_STORES(UndoTest);

// A store in memory that renames a key to another letter case of its own name, as the
// registry of some systems does, by way of a name of its own.
class CaseRenamingStore final : public ForwardingStore {
public:
    using ForwardingStore::ForwardingStore;
    RegStatus RenameKey(Handle parent, StringView path, StringView newName) override
    {
        const String folded = NormaliseRegistryPath(path);
        const String parentPath = folded.substr(0, folded.rfind(u'\\') + 1);
        if (parent != MachineRoot || !SameRegistryName(folded.substr(parentPath.size()), newName)) {
            return Inner().RenameKey(parent, path, newName);
        }
        if (const RegStatus s = Inner().RenameKey(MachineRoot, folded, u"~case~"); s != RegStatus::Ok) return s;
        return Inner().RenameKey(MachineRoot, parentPath + u"~case~", newName);
    }
};

TEST_P(UndoTest, ACaseOnlyRenameIsUndoneWhereTheRegistryMakesIt)
{
    if (GetParam().name != "Memory") GTEST_SKIP() << "the store that renames letter case works in memory";
    CaseRenamingStore renaming(*store);
    OpenOver(renaming);

    const KeySnapshot before = Root();
    Select(u"Narzedzia");
    form->Edit3->SetText(u"NARZEDZIA");
    system.files.clear();
    Press(form->Button5);
    EXPECT_EQ(system.files.size(), 1u) << "backed up first";
    const auto shown = [this](StringView line) {
        const std::vector<String> lines = TreeLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(shown(u"NARZEDZIA"));
    Undo();
    EXPECT_EQ(system.boxes,
              std::vector<RecordedBox>{Question(u"Zmiana nazwy: " + Shown(u"Narzedzia") + u" na NARZEDZIA")});
    EXPECT_EQ(Root(), before);
    EXPECT_TRUE(shown(u"Narzedzia")) << "the old spelling is back";
    EXPECT_FALSE(shown(u"NARZEDZIA"));
    CloseOver();
}

// A store in memory whose changes all fail once it has let a number of them through,
// as when a key's rights change in the middle of an operation.
class BreakingStore final : public ForwardingStore {
public:
    explicit BreakingStore(MemoryStore& memory) : ForwardingStore(memory), memory_(memory) {}
    std::size_t breaksAt = SIZE_MAX;  // the change count from which every change fails

    RegStatus OpenKey(Handle parent, StringView path, std::uint32_t access, bool create, Handle& out) override
    {
        if (!create || !Broken()) return Inner().OpenKey(parent, path, access, create, out);
        // An existing key still opens; a new one cannot be made.
        const RegStatus existing = Inner().OpenKey(parent, path, access, false, out);
        return existing == RegStatus::NotFound ? RegStatus::AccessDenied : existing;
    }
    RegStatus SetValue(Handle key, StringView name, const RegValue& value) override
    {
        return Broken() ? RegStatus::AccessDenied : Inner().SetValue(key, name, value);
    }
    RegStatus DeleteValue(Handle key, StringView name) override
    {
        return Broken() ? RegStatus::AccessDenied : Inner().DeleteValue(key, name);
    }
    RegStatus DeleteKey(Handle parent, StringView path) override
    {
        return Broken() ? RegStatus::AccessDenied : Inner().DeleteKey(parent, path);
    }

private:
    bool Broken() const { return memory_.ChangeCount() >= breaksAt; }
    MemoryStore& memory_;
};

TEST_P(UndoTest, AChangeThatCannotBeTakenBackWholeSaysSoAndCanBeUndoneLater)
{
    if (GetParam().name != "Memory") GTEST_SKIP() << "the store that breaks half-way works in memory";
    auto& memory = static_cast<MemoryStore&>(*store);
    BreakingStore breaking(memory);
    OpenOver(breaking);
    const KeySnapshot before = Root();

    // The command key goes, then the registry refuses everything: the entry key stays
    // and the command key cannot be made again.
    breaking.breaksAt = memory.ChangeCount() + 1;
    form->CheckBox10->Click();
    Select(u"a");
    system.boxes.clear();
    Press(form->Button2);
    EXPECT_EQ(system.boxes, (std::vector<RecordedBox>{ConfirmDelete, PartlyChanged}));
    EXPECT_NE(Root(), before);
    EXPECT_EQ(system.associationAnnouncements, 1) << "the registry did change";

    breaking.breaksAt = SIZE_MAX;
    Undo();
    EXPECT_EQ(system.boxes, std::vector<RecordedBox>{Question(u"Usunięcie: " + Shown(u"a"))});
    EXPECT_EQ(Root(), before);
    CloseOver();
}

// The copying rename stopped at each of its writes and deletions, with the registry
// refusing everything from there on, so that nothing can be put back: what is left is
// told as a partly made change and stays to be undone, as with every other change.
TEST_P(UndoTest, ARenameThatStopsPartWaySaysWhatItLeft)
{
    if (GetParam().name != "Memory") GTEST_SKIP() << "the store that breaks half-way works in memory";
    auto& memory = static_cast<MemoryStore&>(*store);
    BreakingStore breaking(memory);
    CopyingRenameStore copying(breaking);
    OpenOver(copying);
    const KeySnapshot before = Root();
    const String what = u"Zmiana nazwy: " + Shown(u"Narzedzia") + u" na Inne";

    std::size_t partlyMade = 0;
    for (std::size_t n = 1;; ++n) {
        SCOPED_TRACE("refused from change " + std::to_string(n));
        ASSERT_LT(n, 200u);
        const int announced = system.associationAnnouncements;
        breaking.breaksAt = memory.ChangeCount() + n;
        Select(u"Narzedzia");
        form->Edit3->SetText(u"Inne");
        system.boxes.clear();
        Press(form->Button5);
        breaking.breaksAt = SIZE_MAX;
        if (system.boxes == std::vector<RecordedBox>{ConfirmRename}) break;  // went through before the break

        if (Root() == before) {
            EXPECT_EQ(system.boxes, (std::vector<RecordedBox>{ConfirmRename, AccessDenied}));
            EXPECT_TRUE(form->Changes.Empty());
            continue;
        }
        ++partlyMade;
        EXPECT_EQ(system.boxes, (std::vector<RecordedBox>{ConfirmRename, PartlyChanged}));
        EXPECT_EQ(system.associationAnnouncements, announced + 1) << "the registry did change";
        ASSERT_FALSE(form->Changes.Empty()) << "kept to be undone";
        Undo();
        EXPECT_EQ(system.boxes, std::vector<RecordedBox>{Question(what)});
        EXPECT_EQ(Root(), before);
        EXPECT_TRUE(form->Changes.Empty());
    }
    EXPECT_GT(partlyMade, 0u) << "some break leaves the registry partly changed";
    CloseOver();
}

// An undo whose key may not be read now is refused before anything is backed up or
// written, with the box that names that key, and stays; once the key can be read
// again it goes through.
TEST_P(UndoTest, AnUndoOfAKeyThatCannotBeReadIsRefused)
{
    const Change modifyCommand = Changes()[2];
    const KeySnapshot before = Root();
    modifyCommand.act(*this);
    ASSERT_FALSE(form->Changes.Empty());
    if (!GetParam().deny(*store, MainRoot + u"\\c\\command", RegAccess::QueryValue)) {
        GTEST_SKIP() << "this registry does not refuse reading a key";
    }
    system.files.clear();
    const std::size_t beeps = system.beeps.size();
    Undo();
    GetParam().allowAll(*store);
    const RecordedBox unreadable{u"\nNie można odczytać klucza rejestru:\n" + Shown(u"c\\command") +
                                     u"\n\nNic nie zostało zmienione.\n",
                                 u"Brak dostępu !", 0x30};
    EXPECT_EQ(system.boxes, (std::vector<RecordedBox>{Question(modifyCommand.what), unreadable}));
    EXPECT_TRUE(system.files.empty()) << "nothing backed up";
    EXPECT_EQ(system.beeps.size(), beeps) << "no reload";
    EXPECT_FALSE(form->Changes.Empty()) << "the change stays";

    Undo();
    EXPECT_EQ(system.boxes, std::vector<RecordedBox>{Question(modifyCommand.what)});
    EXPECT_EQ(Root(), before);
    EXPECT_TRUE(form->Changes.Empty());
}

// An undo makes no key that no record holds: when a key above the keys of the change
// has been deleted since, putting them back would make it again, so the undo is
// refused, writes and backs up nothing, and stays; once the key is back it goes through.
TEST_P(UndoTest, AnUndoBelowAKeyDeletedSinceIsRefused)
{
    const RecordedBox refused{
        u"\nTej zmiany nie można cofnąć: klucz nadrzędny został w międzyczasie usunięty.\n\nPrzywróć kopię zapasową !\n",
        u"Informacja ....", 0x40};
    const auto menuWithout = [](StringView entry) {
        std::vector<FixtureKey> keys;
        for (const FixtureKey& key : kMenu) {
            if (key.path != entry && !key.path.starts_with(String(entry) + u"\\")) keys.push_back(key);
        }
        return keys;
    };
    const std::vector<Change> changes = Changes();
    const Change renameInSubmenu{"rename in a submenu",
                                 [](UndoTest& t) {
                                     t.Select(u"Narzedzia\\shell\\Notatnik");
                                     t.Form().Edit3->SetText(u"Edytor");
                                     t.Press(t.Form().Button5);
                                 },
                                 u"Zmiana nazwy: " + Shown(u"Narzedzia\\shell\\Notatnik") + u" na Edytor"};
    const struct {
        Change change;
        String gone;                      // deleted by another program since, below the root; empty: the root
        std::vector<FixtureKey> putBack;  // what it writes again later, below the root
    } cases[] = {
        {changes[2], u"c", {{u"c", {{u"Extended", Sz(u"")}, {u"icon", Sz(u"c.ico")}}}}},
        {changes[3], u"", menuWithout(u"a")},
        {renameInSubmenu, u"Narzedzia\\shell", {{u"Narzedzia\\shell", {}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change.label);
        const KeySnapshot before = Root();
        c.change.act(*this);
        ASSERT_FALSE(form->Changes.Empty());
        DeleteTree(*store, c.gone.empty() ? MainRoot : MainRoot + u"\\" + c.gone);
        KeyState left;
        ASSERT_EQ(ReadKeyState(*store, Classes(MainRoot), left), RegStatus::Ok);

        system.files.clear();
        const std::size_t beeps = system.beeps.size();
        const int announced = system.associationAnnouncements;
        Undo();
        EXPECT_EQ(system.boxes, (std::vector<RecordedBox>{Question(c.change.what), refused}));
        KeyState now;
        ASSERT_EQ(ReadKeyState(*store, Classes(MainRoot), now), RegStatus::Ok);
        EXPECT_EQ(now, left) << "no key made";
        EXPECT_TRUE(system.files.empty()) << "nothing backed up";
        EXPECT_EQ(system.beeps.size(), beeps) << "no reload";
        EXPECT_EQ(system.associationAnnouncements, announced);
        EXPECT_FALSE(form->Changes.Empty()) << "the change stays";

        // The other program puts the key back; now the undo goes through.
        std::vector<FixtureKey> keys;
        for (const FixtureKey& key : c.putBack) keys.push_back({MainRoot + u"\\" + key.path, key.values});
        WriteFixture(*store, keys);
        Undo();
        EXPECT_EQ(system.boxes, std::vector<RecordedBox>{Question(c.change.what)});
        EXPECT_EQ(Root(), before);
        EXPECT_TRUE(form->Changes.Empty());
    }
}

// A fault at each write and deletion of each change, and of its undo, leaves the
// registry as it was and says so. The registry in memory fails the n-th change on
// demand; renames run both through its own rename and by copying.
class FaultTest : public UndoTest {
protected:
    // Runs `act` with the n-th change failing, for n = 1, 2, ... until a run goes
    // through without reaching its fault; checks every failed run.
    template <typename Check>
    void AtEveryChange(const std::function<void()>& act, Check check)
    {
        auto& memory = static_cast<MemoryStore&>(*store);
        for (std::size_t n = 1;; ++n) {
            SCOPED_TRACE("fault at change " + std::to_string(n));
            const std::size_t count = memory.ChangeCount();
            memory.FailChange(n);
            system.boxes.clear();
            act();
            const bool reached = memory.ChangeCount() - count >= n;
            memory.FailChange(0);
            if (!reached) return;
            check();
            ASSERT_LT(n, 200u) << "a change of a few keys makes no more writes than that";
        }
    }

    // The program's store where the registry's own rename cannot be trusted.
    std::optional<CopyingRenameStore> copying;  // outlives the window, which TearDown closes
};

TEST_P(FaultTest, AFailedChangeIsTakenBackWhole)
{
    if (GetParam().name != "Memory") GTEST_SKIP() << "faults are injected by the registry in memory";
    auto& memory = static_cast<MemoryStore&>(*store);
    for (const bool byCopy : {false, true}) {
        SCOPED_TRACE(byCopy ? "renames by copy" : "renames by the store");
        if (byCopy) {
            // The window over a store that renames by copying.
            form.reset();
            storeScope.reset();
            copying.emplace(memory);
            storeScope.emplace(*copying);
            form = std::make_unique<TForm5>(nullptr);
            form->Button1->Click();
        }
        for (const Change& change : Changes()) {
            SCOPED_TRACE(change.label);
            const KeySnapshot before = Root();
            bool failedOnce = false;
            AtEveryChange([&] { change.act(*this); },
                          [&] {
                              failedOnce = true;
                              EXPECT_EQ(Root(), before);
                              EXPECT_EQ(std::count(system.boxes.begin(), system.boxes.end(), AccessDenied), 1)
                                  << "the user is told";
                              EXPECT_TRUE(form->Changes.Empty()) << "nothing to undo";
                              EXPECT_EQ(form->Store.OpenHandleCount(), 0u) << "no key left open";
                          });
            EXPECT_TRUE(failedOnce);
            // The run that went through is undone, with a fault at each of its steps too.
            const KeySnapshot after = Root();
            ASSERT_NE(after, before);
            AtEveryChange([this] { Undo(); },
                          [&] {
                              EXPECT_EQ(Root(), after);
                              EXPECT_EQ(system.boxes, (std::vector<RecordedBox>{Question(change.what), AccessDenied}));
                              EXPECT_FALSE(form->Changes.Empty()) << "still there to undo";
                          });
            EXPECT_EQ(Root(), before);
            EXPECT_TRUE(form->Changes.Empty());
        }
    }
}

INSTANTIATE_FOR_STORES(FaultTest);

}  // namespace
