// Whose entries: each change acts where the entry lives. A node of the machine's
// classes is changed there, one of the user's classes there, and one both hold in
// both as Explorer's merged view needs; the undo puts both hives back, and a fault at
// any write of a change that touches both leaves both as they were.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/registry/MemoryStore.h"
#include "support/EditingFixture.h"

namespace {

using namespace Boxes;

// `root` and, unless it is empty, `below` after a separator (appended: gcc's
// -Wrestrict at -O3 trips over a "+" of two short texts).
String Under(StringView root, StringView below)
{
    String path(root);
    if (!below.empty()) path.append(u"\\").append(below);
    return path;
}

// A key below the main-menu root in the machine's classes, and in the user's.
FixtureKey M(StringView below, std::vector<std::pair<String, RegValue>> values = {})
{
    return {Under(MainRoot, below), std::move(values)};
}
FixtureKey U(StringView below, std::vector<std::pair<String, RegValue>> values = {})
{
    return InUserClasses(M(below, std::move(values)));
}

// Both hives' main-menu roots, every key and value.
std::string BothRoots(RegistryStore& store)
{
    return DumpBothClasses(store, MainRoot);
}
// The same of a registry that holds `keys` only.
std::string BothRootsOf(const std::vector<FixtureKey>& keys)
{
    return DumpBothClassesOf(MainRoot, keys);
}

struct OwnerCase {
    const char* label;
    std::vector<FixtureKey> before;
    String shown;  // the node clicked, below the root
    std::function<void(TForm5&)> act;
    TButton* TForm5::*button;
    std::vector<FixtureKey> after;
    std::optional<RecordedBox> refusal = {};  // the box of an operation that says no and changes nothing
};

std::vector<OwnerCase> Cases()
{
    const auto setIcon = [](TForm5& f) { f.Edit2->SetText(u"n.ico"); };
    const auto clearIcon = [](TForm5& f) { f.Edit2->SetText(u""); };
    const auto openLock = [](TForm5& f) {
        if (f.CheckBox10->Checked()) f.CheckBox10->Click();
    };
    const auto renameTo = [](StringView name) { return [n = String(name)](TForm5& f) { f.Edit3->SetText(n); }; };
    // The box stays as the user left it: each case sets it.
    const auto add = [](bool forMe) {
        return [forMe](TForm5& f) {
            if (f.CheckBox12->Checked() != forMe) f.CheckBox12->Click();
            f.Edit3->SetText(u"Nowe");
        };
    };
    const auto addForMe = add(true);
    return {
        {"modify, the machine's: its key",
         {M(u"E", {{u"icon", Sz(u"m.ico")}}), U(u"Other")}, u"E", setIcon, &TForm5::Button3,
         {M(u"E", {{u"icon", Sz(u"n.ico")}}), U(u"Other")}},
        {"modify, the user's: its key",
         {M(u"Other"), U(u"E", {{u"icon", Sz(u"u.ico")}})}, u"E", setIcon, &TForm5::Button3,
         {M(u"Other"), U(u"E", {{u"icon", Sz(u"n.ico")}})}},
        {"modify, both: a value set goes into the user's copy",
         {M(u"E", {{u"icon", Sz(u"m.ico")}, {u"", Sz(u"Tekst")}}), U(u"e", {{u"Extended", Sz(u"")}})}, u"e", setIcon,
         &TForm5::Button3,
         {M(u"E", {{u"icon", Sz(u"m.ico")}, {u"", Sz(u"Tekst")}}),
          U(u"e", {{u"Extended", Sz(u"")}, {u"icon", Sz(u"n.ico")}})}},
        {"modify, both: a value emptied goes from both",
         {M(u"E", {{u"icon", Sz(u"m.ico")}}), U(u"E", {{u"icon", Sz(u"u.ico")}})}, u"E", clearIcon, &TForm5::Button3,
         {M(u"E"), U(u"E")}},
        {"modify, both: a flag unchecked goes from both",
         {M(u"E", {{u"Extended", Sz(u"")}}), U(u"E", {{u"Extended", Sz(u"")}})}, u"E",
         [](TForm5& f) { f.CheckBox7->Click(); }, &TForm5::Button3, {M(u"E"), U(u"E")}},
        {"modify, a command only the machine holds below an entry of both",
         {M(u"E\\command", {{u"", Sz(u"a.exe")}}), U(u"E")}, u"E\\command",
         [](TForm5& f) { f.Edit1->SetText(u"b.exe"); }, &TForm5::Button3,
         {M(u"E\\command", {{u"", Sz(u"b.exe")}}), U(u"E")}},
        {"delete, both: gone from both",
         {M(u"E\\command", {{u"", Sz(u"a.exe")}}), U(u"e\\command", {{u"", Sz(u"b.exe")}}), M(u"Keep"), U(u"Mine")},
         u"e", openLock, &TForm5::Button2, {M(u"Keep"), U(u"Mine")}},
        {"delete, the user's: the machine's neighbour stays",
         {U(u"E\\command"), M(u"F\\command")}, u"E", openLock, &TForm5::Button2, {M(u"F\\command"), U(u"")}},
        {"rename, both: renamed in both",
         {M(u"E\\command", {{u"", Sz(u"a.exe")}}), U(u"E", {{u"icon", Sz(u"u.ico")}})}, u"E", renameTo(u"Nowa"),
         &TForm5::Button5, {M(u"Nowa\\command", {{u"", Sz(u"a.exe")}}), U(u"Nowa", {{u"icon", Sz(u"u.ico")}})}},
        {"add for me: the user's classes, keys on the way made there",
         {M(u"E")}, u"E", addForMe, &TForm5::Button4, {M(u"E"), U(u"Nowe\\command")}},
        {"add for me, a name the machine holds: the user's copy",
         {M(u"Nowe\\command", {{u"", Sz(u"a.exe")}})}, u"Nowe", addForMe, &TForm5::Button4,
         {M(u"Nowe\\command", {{u"", Sz(u"a.exe")}}), U(u"Nowe\\command")}},
        {"add for me below a submenu of the machine's: into the user's copy of it",
         {M(u"S\\shell\\A")}, u"S\\shell", addForMe, &TForm5::Button4,
         {M(u"S\\shell\\A"), U(u"S\\shell\\Nowe\\command")}},
        {"add for everyone below a submenu of the user's: into the machine's",
         {U(u"S\\shell\\A")}, u"S\\shell", add(false), &TForm5::Button4,
         {U(u"S\\shell\\A"), M(u"S\\shell\\Nowe\\command")}},
        // A name the hive without a copy holds is refused with a box of its own; one
        // beside a copy of the entry is the registry's own refusal.
        {"rename, refused: a machine's entry to a name of the user's",
         {M(u"E"), U(u"Taken")}, u"E", renameTo(u"TAKEN"), &TForm5::Button5, {M(u"E"), U(u"Taken")},
         NameTakenInOtherHive},
        {"rename, refused: a user's entry to a name of the machine's",
         {U(u"E"), M(u"Taken\\command")}, u"E", renameTo(u"Taken"), &TForm5::Button5,
         {U(u"E"), M(u"Taken\\command")}, NameTakenInOtherHive},
        {"rename, refused: a machine's entry to a name both hold",
         {M(u"E"), M(u"Taken"), U(u"Taken")}, u"E", renameTo(u"Taken"), &TForm5::Button5,
         {M(u"E"), M(u"Taken"), U(u"Taken")}, RenameFailed},
        {"rename, refused: an entry of both to a name beside its user's copy",
         {M(u"E"), U(u"E"), U(u"Taken")}, u"E", renameTo(u"Taken"), &TForm5::Button5,
         {M(u"E"), U(u"E"), U(u"Taken")}, RenameFailed},
        {"rename, refused: an entry of both to a name beside its machine's copy",
         {M(u"E"), U(u"E"), M(u"Taken")}, u"E", renameTo(u"Taken"), &TForm5::Button5,
         {M(u"E"), U(u"E"), M(u"Taken")}, RenameFailed},
    };
}

class OwnerTest : public EditingTest {
protected:
    void SetUp() override
    {
        EditingTest::SetUp();
        // Every profile has its classes key; the menus' roots below it may be missing.
        WriteFixture(*store, {{u"Software\\Classes", {}, Hive::CurrentUser}});
    }

    void Act(const OwnerCase& c)
    {
        form->Button1->Click();
        ClickNode(u"\\" + MainRoot + u"\\\\" + c.shown);
        c.act(*form);
        system.answers = {Win::IdYes, Win::IdYes};
        (form.get()->*c.button)->Click();
    }
    void Undo()
    {
        system.answers = {Win::IdYes};
        form->UndoLastChange();
    }
};

TEST_P(OwnerTest, EachChangeActsWhereTheEntryLivesAndIsUndoneInBothHives)
{
    for (const OwnerCase& c : Cases()) {
        SCOPED_TRACE(c.label);
        Seed(c.before);
        const std::string before = BothRoots(*store);
        ASSERT_EQ(before, BothRootsOf(c.before));
        system.boxes.clear();
        system.writeAttempts.clear();
        ASSERT_NO_FATAL_FAILURE(Act(c));
        EXPECT_EQ(BothRoots(*store), BothRootsOf(c.after));
        if (c.refusal) {
            EXPECT_EQ(system.boxes, (std::vector<RecordedBox>{ConfirmRename, *c.refusal}));
            EXPECT_EQ(system.writeAttempts, std::vector<String>{}) << "no backup";
            EXPECT_TRUE(form->Changes.Empty());
        } else {
            ASSERT_FALSE(form->Changes.Empty());
            Undo();
            EXPECT_EQ(BothRoots(*store), before);
            EXPECT_TRUE(form->Changes.Empty());
        }
        for (const auto classes : {&MachineClasses, &CurrentUserClasses}) DeleteTree(*store, classes(MainRoot));
    }
}

// The entry view shows what Explorer reads: the user's value over the machine's, the
// machine's where the user's copy has none.
TEST_P(OwnerTest, TheEntryViewShowsTheMergedValues)
{
    Seed({M(u"E", {{u"icon", Sz(u"m.ico")}, {u"", Sz(u"Tekst")}, {u"Extended", Sz(u"")}}),
          U(u"e", {{u"icon", Sz(u"u.ico")}})});
    form->Button1->Click();
    ASSERT_NO_FATAL_FAILURE(ClickNode(u"\\" + MainRoot + u"\\\\e"));
    EXPECT_EQ(form->Label1->Caption(), u"\\" + MainRoot + u"\\\\e") << "the node path, whatever the hive";
    EXPECT_EQ(form->Edit1->Text(), u"Tekst");
    EXPECT_EQ(form->Edit2->Text(), u"u.ico");
    EXPECT_EQ(form->Edit3->Text(), u"e");
    EXPECT_TRUE(form->CheckBox7->Checked());
}

// The label above the menu's title says whose entry the view shows, and is emptied
// with the view.
TEST_P(OwnerTest, TheOwnerLabelFollowsTheEntryView)
{
    form->UserAccountName = u"BIURO\\jan";
    Seed({M(u"Everyone"), U(u"Mine"), M(u"Shared"), U(u"SHARED")});
    form->Button1->Click();
    const struct {
        const char* node;
        String caption;
    } cases[] = {
        {"Everyone", u"Dla: wszystkich użytkowników"},
        {"Mine", u"Dla: użytkownika jan"},
        {"SHARED", u"Dla: wszystkich użytkowników, zmienione dla jan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        ASSERT_NO_FATAL_FAILURE(ClickNode(u"\\" + MainRoot + u"\\\\" + Utf8ToString(c.node)));
        EXPECT_EQ(form->Label4->Caption(), c.caption);
    }
    form->Button1->Click();
    EXPECT_EQ(form->Label4->Caption(), u"");
}

// The user's classes cannot be opened: "Dodaj tylko dla mnie" says so and writes nothing.
TEST_P(OwnerTest, AddingForMeWithoutTheUsersClassesChangesNothing)
{
    Seed({M(u"E")});
    form->Classes.user = {Hive::Users, u"S-1-5-21-404-404-404-1001_Classes"};
    form->Button1->Click();
    ASSERT_NO_FATAL_FAILURE(ClickNode(u"\\" + MainRoot + u"\\\\E"));
    EXPECT_EQ(form->Label4->Caption(), u"Dla: wszystkich użytkowników");
    const std::string before = BothRoots(*store);
    form->CheckBox12->Click();
    form->Edit3->SetText(u"Nowe");
    system.boxes.clear();
    form->Button4->Click();
    EXPECT_EQ(system.boxes, std::vector<RecordedBox>{AccessDenied});
    EXPECT_EQ(BothRoots(*store), before);
    EXPECT_FALSE(KeyPresent(*store, KeyRef{Hive::Users, u"S-1-5-21-404-404-404-1001_Classes"}));
    EXPECT_TRUE(form->Changes.Empty());
}

// A fault at each write of a change that touches both hives leaves both as they were.
TEST_P(OwnerTest, AFaultAtAnyWriteOfAChangeInBothHivesLeavesBoth)
{
    if (GetParam().name != "Memory") GTEST_SKIP() << "faults are injected by the registry in memory";
    auto& memory = static_cast<MemoryStore&>(*store);
    for (const OwnerCase& c : Cases()) {
        bool both = false;
        for (const FixtureKey& key : c.before) both |= key.hive == Hive::CurrentUser && key.path.ends_with(u"\\E");
        if (!both || c.refusal) continue;
        SCOPED_TRACE(c.label);
        std::string before;
        const auto prepare = [&] {
            for (const auto classes : {&MachineClasses, &CurrentUserClasses}) DeleteTree(*store, classes(MainRoot));
            Seed(c.before);
            form = std::make_unique<TForm5>(nullptr);  // a journal of its own
            before = BothRoots(*store);
        };
        ForEachFault(memory, prepare, [&] { Act(c); }, [&] {
            EXPECT_EQ(BothRoots(*store), before);
            EXPECT_TRUE(form->Changes.Empty());
        });
        for (const auto classes : {&MachineClasses, &CurrentUserClasses}) DeleteTree(*store, classes(MainRoot));
    }
}

INSTANTIATE_FOR_STORES(OwnerTest);

}  // namespace
