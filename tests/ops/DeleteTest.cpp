// "Usuń !" and its lock: a whole entry or nothing, with the boxes and reloads.
#include <gtest/gtest.h>

#include <optional>

#include "support/EditingFixture.h"
#include "support/ForwardingStore.h"

namespace {

using namespace Boxes;

// Clicks Button2 over a table of registry states and compares what is left with what each row
// expects. A row lists its label, the starting keys, the entry to show, a change made before the
// click, the answers to the boxes, the refused rights, the final keys, the boxes shown, the
// reloads and, where one is made, the backup name. The fixture opens the lock once and the form
// lives on between rows, so a row inherits the lock state before it. One test swaps in a store
// that fails midway, to see the entry put back.
constexpr std::uint32_t SetValue = 0x0002;
constexpr std::uint32_t CreateSubKey = 0x0004;
constexpr std::uint32_t Delete = 0x10000;
// The union is 0x10006. Read rights are not part of it, so a key refused this way can still be
// listed and shown before the click fails.
constexpr std::uint32_t NoWriting = SetValue | CreateSubKey | Delete;

class DeleteTest : public EditingTest {
protected:
    // The user opens the lock first, as the button wants.
    void SetUp() override
    {
        // The base set-up comes first because Unlock already clicks a box on the form.
        EditingTest::SetUp();
        Unlock();
    }
    // A click toggles the box, so this fits only a form that is still locked: a second call would
    // lock it again and fail the assertion. A test that builds a new form has to call it again.
    void Unlock()
    {
        form->CheckBox10->Click();
        ASSERT_TRUE(form->Button2->Enabled());
    }
    void RunAll(const std::vector<EditingCase>& cases)
    {
        for (const EditingCase& c : cases) Run(c, &TForm5::Button2);
    }
};

// The name is made from the operation and the entry's own key name. Rows that expect no backup
// leave this last field out.
const String kBackupOfE = FakeBackupName(u"usuniecie", u"E");

// Stands beside the entry in the tables and has to survive, which shows that a deletion stops at
// the entry's own subtree.
const std::vector<FixtureKey> kSibling = {{u"Other\\command", {{u"", Sz(u"other.exe")}}}};

// The first list is taken by value, so appending leaves the caller's list as it was and one
// fixture can serve several rows.
std::vector<FixtureKey> And(std::vector<FixtureKey> keys, const std::vector<FixtureKey>& more)
{
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

// With no entry shown not even the question appears, and an answer of 0 counts as No. A key that
// vanished after it was shown is still asked about; Yes then finds nothing to delete and only
// reloads the tree, without a backup.
TEST_P(DeleteTest, NothingHappensWithoutAnEntryOrAYes)
{
    const auto keys = And({{u"E\\command", {{u"", Sz(u"e.exe")}}}}, kSibling);
    RunAll({
        {"no entry shown", keys, u"", Untouched, {}, {}, keys, {}, 0},
        {"answer no", keys, u"E", Untouched, {Win::IdNo}, {}, keys, {ConfirmDelete}, 0},
        {"box not shown (answer 0)", keys, u"E", Untouched, {0}, {}, keys, {ConfirmDelete}, 0},
        {"key gone since it was shown: reload", keys, u"E",
         [](TForm5&, RegistryStore& s) { DeleteTree(s, MainRoot + u"\\E"); }, {}, {}, kSibling, {ConfirmDelete}, 1},
    });
}

// The name is checked after the confirmation, so both boxes appear in that order. The last part of
// the path decides, in any case: "S\shell" is refused for "shell", "E\command" for "command".
TEST_P(DeleteTest, ReservedNamesAreRefusedWithoutReload)
{
    // Cmd and POWERSHELL have a shape that may be deleted under another name, so it is the name
    // alone that stops them here.
    const std::vector<FixtureKey> keys = {{u"E\\command", {{u"", Sz(u"e.exe")}}},
                                          {u"S\\shell\\Inner\\command", {}},
                                          {u"Cmd\\command", {}},
                                          {u"POWERSHELL", {}}};
    RunAll({
        {"command node", keys, u"E\\command", Untouched, {}, {}, keys, {ConfirmDelete, ReservedNotDeleted}, 0},
        {"shell node", keys, u"S\\shell", Untouched, {}, {}, keys, {ConfirmDelete, ReservedNotDeleted}, 0},
        {"Cmd", keys, u"Cmd", Untouched, {}, {}, keys, {ConfirmDelete, ReservedNotDeleted}, 0},
        {"POWERSHELL", keys, u"POWERSHELL", Untouched, {}, {}, keys, {ConfirmDelete, ReservedNotDeleted}, 0},
    });
}

// An entry may go when its subkeys are at most "command" and "shell", in any case, and both are
// without subkeys of their own. Inside a submenu only the entry goes: "S\shell\Inner" leaves
// "S\shell\Keep" in place, and the backup is named after "Inner" alone. A "/" belongs to the key
// name, so "x/cmd" is not reserved and its backup is named "x_cmd".
TEST_P(DeleteTest, AWholeEntryGoes)
{
    RunAll({
        {"entry with command", And({{u"E", {{u"icon", Sz(u"e.ico")}}}, {u"E\\command", {{u"", Sz(u"e.exe")}}}}, kSibling),
         u"E", Untouched, {}, {}, kSibling, {ConfirmDelete}, 1, kBackupOfE},
        {"submenu entry with an empty shell", And({{u"E", {{u"subcommands", Sz(u"")}}}, {u"E\\shell", {}}}, kSibling),
         u"E", Untouched, {}, {}, kSibling, {ConfirmDelete}, 1, kBackupOfE},
        {"command and empty shell, any case", And({{u"E\\COMMAND", {{u"x", Dword(1)}}}, {u"E\\Shell", {}}}, kSibling),
         u"E", Untouched, {}, {}, kSibling, {ConfirmDelete}, 1, kBackupOfE},
        {"entry without subkeys", And({{u"E", {}}}, kSibling), u"E", Untouched, {}, {}, kSibling, {ConfirmDelete}, 1,
         kBackupOfE},
        {"entry of a submenu", And({{u"S\\shell\\Inner\\command", {}}, {u"S\\shell\\Keep", {}}}, kSibling),
         u"S\\shell\\Inner", Untouched, {}, {}, And({{u"S\\shell\\Keep", {}}}, kSibling), {ConfirmDelete}, 1,
         FakeBackupName(u"usuniecie", u"Inner")},
        {"an entry named x/cmd is not the reserved cmd",
         And({{u"x/cmd", {{u"icon", Sz(u"x.ico")}}}, {u"x/cmd\\command", {}}}, kSibling), u"x/cmd", Untouched, {}, {},
         kSibling, {ConfirmDelete}, 1, FakeBackupName(u"usuniecie", u"x_cmd")},
    });
}

TEST_P(DeleteTest, AnEntryWithOtherKeysIsLeftWhole)
{
    // The same list serves as the state before and after, so each case built here demands that not
    // one key is lost. The label stays empty until the loop fills it in.
    const auto refused = [](std::vector<FixtureKey> keys) {
        keys = And(keys, kSibling);
        return EditingCase{"", keys, u"E", Untouched, {}, {}, keys, {ConfirmDelete, OtherKeysNotDeleted}, 0};
    };
    EditingCase cases[] = {
        refused({{u"E\\command", {}}, {u"E\\shell\\Sub\\command", {}}}),
        refused({{u"E\\command", {}}, {u"E\\DropTarget", {}}}),
        refused({{u"E\\command\\Deeper", {}}}),
        refused({{u"E\\shell\\Sub", {}}}),
    };
    // Labels and cases are matched by index and the loop counts the cases alone, so both arrays
    // must keep the same length and order.
    const char* labels[] = {"shell with sub-entries", "another subkey", "command with a subkey", "shell with one key"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        cases[i].label = labels[i];
        Run(cases[i], &TForm5::Button2);
    }
}

// A refusal on any one of the three keys stops the whole deletion. In the second and third rows
// the entry itself may be deleted, yet nothing goes, so the rights of the subkeys are checked
// before the first deletion.
TEST_P(DeleteTest, WithoutRightsNothingIsDeleted)
{
    const auto keys = And({{u"E", {}}, {u"E\\command", {}}, {u"E\\shell", {}}}, kSibling);
    RunAll({
        {"entry refused", keys, u"E", Untouched, {}, {{u"E", NoWriting}}, keys, {ConfirmDelete, AccessDenied}, 0},
        {"command key refused", keys, u"E", Untouched, {}, {{u"E\\command", NoWriting}}, keys,
         {ConfirmDelete, AccessDenied}, 0},
        {"shell key refused", keys, u"E", Untouched, {}, {{u"E\\shell", NoWriting}}, keys,
         {ConfirmDelete, AccessDenied}, 0},
    });
}

// On its own: Wine lets DELETE through whatever the key's security says, so there
// this case reports itself skipped.
TEST_P(DeleteTest, WithoutTheRightToDeleteNothingIsDeleted)
{
    const auto keys = And({{u"E", {}}, {u"E\\command", {}}, {u"E\\shell", {}}}, kSibling);
    // The mask leaves out setting values and creating subkeys, so a check that asked only for
    // writing would pass here and the refusal would come halfway through.
    RunAll({
        {"only deletion refused", keys, u"E", Untouched, {}, {{u"E\\shell", Delete}}, keys,
         {ConfirmDelete, AccessDenied}, 0},
    });
}

// The backup has to succeed before the first key is deleted. The switches are set in the change
// step, once the entry is on show, and the expected keys equal the starting ones.
TEST_P(DeleteTest, AFailedBackupDeletesNothing)
{
    const auto keys = And({{u"E", {{u"icon", Sz(u"e.ico")}}}, {u"E\\command", {}}, {u"E\\shell", {}}}, kSibling);
    RunAll({
        {"file refused", keys, u"E", [this](TForm5&, RegistryStore&) { system.refuseWrites = true; }, {}, {}, keys,
         {ConfirmDelete, BackupFailed}, 0},
        {"folder refused", keys, u"E", [this](TForm5&, RegistryStore&) { system.refuseFolders = true; }, {}, {}, keys,
         {ConfirmDelete, BackupFailed}, 0},
    });
}

TEST_P(DeleteTest, ActsOnTheEntryShownAfterTheSelectionMoved)
{
    RunAll({{"moved with Home", {{u"A", {}}, {u"B", {}}}, u"B",
             [this](TForm5& f, RegistryStore&) {
                 // Selecting A and sending only the key release for Home moves the selection
                 // without showing A. The deletion must follow the entry on show, so B goes and A
                 // stays.
                 f.TreeView1->SetSelected(NodeAt(NodePath(u"A")));
                 f.TreeView1->KeyUp(0x24, {});
             },
             {}, {}, {{u"A", {}}}, {ConfirmDelete}, 1, FakeBackupName(u"usuniecie", u"B")}});
}

// A store that refuses to delete one key, as when the key changes between the checks
// and the deletion; everything else goes to the store underneath.
class RefusingDeleteStore final : public ForwardingStore {
public:
    // The refused path has to arrive already normalised, because DeleteKey normalises just the
    // path it is given.
    RefusingDeleteStore(RegistryStore& inner, String refused) : ForwardingStore(inner), refused_(std::move(refused)) {}
    RegStatus DeleteKey(Handle parent, StringView path) override
    {
        // Matches only a call that starts at the local machine root with the full path. A deletion
        // relative to another open key would pass through to the inner store.
        if (parent == HiveRoot(Hive::LocalMachine) && NormaliseRegistryPath(path) == refused_) {
            return RegStatus::AccessDenied;
        }
        return Inner().DeleteKey(parent, path);
    }

private:
    String refused_;
};

TEST_P(DeleteTest, ADeletionRefusedAfterTheChecksIsReportedAndReloaded)
{
    Seed({{MainRoot + u"\\E\\command", {}}, {MainRoot + u"\\E\\shell", {}}});
    RefusingDeleteStore refusing(*store, Classes(MainRoot + u"\\E\\shell").Folded().path);
    // The old form goes before the store is swapped and the new one is made after it, so that the
    // form under test works on the refusing store throughout.
    form.reset();
    std::optional<ScopedRegistryStore> scope(std::in_place, refusing);
    form = std::make_unique<TForm5>(nullptr);
    Unlock();
    form->Button1->Click();
    ClickNode(NodePath(u"E"));
    // Boxes and beeps from loading the tree are set aside here, so the checks below see the
    // deletion click alone.
    system.boxes.clear();
    const std::size_t beeps = system.beeps.size();
    form->Button2->Click();
    EXPECT_EQ(system.boxes, (std::vector<RecordedBox>{ConfirmDelete, AccessDenied}));
    EXPECT_EQ(system.beeps.size(), beeps + 1) << "the reload shows the entry put back";
    // Read from the store underneath, not through the refusing one, so this is what was really
    // left behind.
    EXPECT_EQ(DumpKey(*store, MainRoot),
              DumpFixture(MainRoot, {{MainRoot + u"\\E\\command", {}}, {MainRoot + u"\\E\\shell", {}}}))
        << "the command key deleted first is back";
    EXPECT_EQ(TreeLines(), (std::vector<String>{u"E", u"  command", u"  shell"}));
    // The form belongs to the fixture and would outlive the local stores, so it is destroyed while
    // they still exist.
    form.reset();
}

// Checked means locked. SetUp has left the lock open, so the first click closes it; moving the
// lock shows no box in either direction.
TEST_P(DeleteTest, TheLockDisablesTheButton)
{
    form->CheckBox10->Click();  // locked again, as at the start
    EXPECT_TRUE(form->CheckBox10->Checked());
    EXPECT_FALSE(form->Button2->Enabled());
    form->CheckBox10->Click();
    EXPECT_FALSE(form->CheckBox10->Checked());
    EXPECT_TRUE(form->Button2->Enabled());
    form->CheckBox10->Click();
    EXPECT_TRUE(form->CheckBox10->Checked());
    EXPECT_FALSE(form->Button2->Enabled());
    EXPECT_TRUE(system.boxes.empty());
}

// A click that reaches the button while the lock is on (a message another program
// sends the disabled button) deletes nothing and asks nothing, whatever the entry.
TEST_P(DeleteTest, WhileLockedAClickDoesNothing)
{
    const auto keys = And({{u"E", {{u"icon", Sz(u"e.ico")}}}, {u"E\\command", {{u"", Sz(u"e.exe")}}}}, kSibling);
    const auto lock = [](TForm5& f, RegistryStore&) {
        // The form keeps its lock from the row before, and a blind click would open it again in
        // the second row.
        if (!f.CheckBox10->Checked()) f.CheckBox10->Click();
        ASSERT_FALSE(f.Button2->Enabled());
    };
    RunAll({
        {"entry shown", keys, u"E", lock, {}, {}, keys, {}, 0},
        {"reserved name shown", keys, u"E\\command", lock, {}, {}, keys, {}, 0},
        {"nothing shown", keys, u"", lock, {}, {}, keys, {}, 0},
    });
    // The same click once the lock is open again asks first.
    form->CheckBox10->Click();
    ClickNode(NodePath(u"E"));
    system.boxes.clear();
    // Answering No keeps the entry, since this part only has to show that the question is back.
    system.answers = {Win::IdNo};
    form->Button2->Click();
    EXPECT_EQ(system.boxes, std::vector<RecordedBox>{ConfirmDelete});
}

// The TEST_P bodies above run only through this instantiation, so a new fixture class needs its
// own.
INSTANTIATE_FOR_STORES(DeleteTest);

}  // namespace
