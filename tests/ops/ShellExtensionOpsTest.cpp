// Switching a shell extension handler off and on, removing one, and a block left
// behind: each a change of the journal, backed up, whole or not at all and undone by
// "Cofnij ostatnią zmianę"; a switch then offers to restart Explorer. The operations
// a shell extension does not take end in a box and change nothing.
#include <gtest/gtest.h>

#include <functional>

#include "platform/registry/MemoryStore.h"
#include "platform/registry/RegKey.h"
#include "menu/TreeImages.h"
#include "support/EditingFixture.h"
#include "support/ShellExtensionFixture.h"

namespace {

using namespace Extensions;

using Boxes::AskRestart;
const RecordedBox SignInAgain{u"\nZmiana będzie widoczna po ponownym zalogowaniu.\n\nWyloguj się i zaloguj ponownie, "
                              u"aby ją zobaczyć.\n",
                              u"Rozszerzenia powłoki", 0x40};
const RecordedBox NotForExtensions{u"\nTej operacji nie można wykonać na rozszerzeniu powłoki.\n\nNic nie zostało "
                                   u"zmienione.\n",
                                   u"Informacja ....", 0x40};

RecordedBox UndoQuestion(StringView what)
{
    return {u"\nNa pewno chcesz cofnąć ostatnią zmianę ?\n\n" + String(what) + u"\n", u"Potwierdź cofnięcie", 0x34};
}

// The lists' keys, left empty once their last value is gone.
const FixtureKey MachineList{BlockedLists{}.machine.path, {}, Hive::LocalMachine};
const FixtureKey UserList{BlockedLists{}.user.path, {}, Hive::CurrentUser};
// The handlers' keys, left empty once their last handler is gone.
const FixtureKey MachineHandlers{Handlers, {}};
const FixtureKey UserHandlers{u"Software\\Classes\\" + Handlers, {}, Hive::CurrentUser};
// The node path of a block left behind.
String LeftoverPath(StringView clsid)
{
    return Schema::ChildPath(LeftoverGroupPath, clsid);
}

void ToggleBlock(TForm5& f)
{
    f.CheckBox11->Click();
}
void OpenLock(TForm5& f)
{
    if (f.CheckBox10->Checked()) f.CheckBox10->Click();
}

struct OpCase {
    const char* label;
    std::vector<FixtureKey> before;
    String shown;  // the node path clicked
    std::function<void(TForm5&)> act;
    TButton* TForm5::*button;
    std::vector<FixtureKey> after;
    std::vector<RecordedBox> boxes;  // answered Yes, then No to a restart
    String undone;                   // what the undo question names
};

std::vector<OpCase> Cases()
{
    const FixtureKey named = MachineHandler(u"Named", {{u"", Sz(ClsidA)}});
    const FixtureKey classA = MachineClass(ClsidA, u"", {{u"", Sz(u"Rozszerzenie A")}});
    const std::vector<RecordedBox> switched{Boxes::ConfirmModify, AskRestart};
    return {
        {"block: the class's name goes into the machine's list",
         {named, classA}, HandlerPath(u"Named"), ToggleBlock, &TForm5::Button3,
         {named, classA, MachineBlock(ClsidA, u"Rozszerzenie A")}, switched, u"Wyłączenie rozszerzenia: Named"},
        {"block a class without a name: the key's name, into the machine's list",
         {MachineHandler(ClsidB), MachineClass(ClsidB, u"InprocServer32", {{u"", Sz(u"b.dll")}})},
         HandlerPath(ClsidB), ToggleBlock, &TForm5::Button3,
         {MachineHandler(ClsidB), MachineClass(ClsidB, u"InprocServer32", {{u"", Sz(u"b.dll")}}),
          MachineBlock(ClsidB, ClsidB)},
         switched, u"Wyłączenie rozszerzenia: " + ClsidB},
        {"block a key named by a CLSID whose default value names another class: the name's class is blocked",
         {MachineHandler(ClsidA, {{u"", Sz(ClsidB)}}), classA}, HandlerPath(ClsidA), ToggleBlock, &TForm5::Button3,
         {MachineHandler(ClsidA, {{u"", Sz(ClsidB)}}), classA, MachineBlock(ClsidA, u"Rozszerzenie A")}, switched,
         u"Wyłączenie rozszerzenia: " + ClsidA},
        {"unblock: gone from both lists",
         {named, classA, MachineBlock(ClsidA, u"x"), UserBlock(u"{4b0c0001-0000-4000-8000-00000000c0de}")},
         HandlerPath(u"Named"), ToggleBlock, &TForm5::Button3, {named, classA, MachineList, UserList}, switched,
         u"Włączenie rozszerzenia: Named"},
        {"remove a handler of both hives: its keys go, its class stays",
         {named, UserHandler(u"Named", {{u"", Sz(ClsidB)}}), MachineHandler(u"Other"), classA}, HandlerPath(u"Named"),
         OpenLock, &TForm5::Button2, {MachineHandler(u"Other"), UserHandlers, classA}, {Boxes::ConfirmDelete},
         u"Usunięcie: HKEY_CURRENT_USER\\Software\\Classes\\" + Handlers + u"\\Named"},
        {"remove a handler that names no class, with a key of its own",
         {MachineHandler(u"Broken\\Inner", {{u"", Sz(u"x")}})}, HandlerPath(u"Broken"), OpenLock, &TForm5::Button2,
         {MachineHandlers}, {Boxes::ConfirmDelete},
         u"Usunięcie: HKEY_LOCAL_MACHINE\\Software\\Classes\\" + Handlers + u"\\Broken"},
        {"a block left behind, unchecked: gone from both lists",
         {MachineBlock(ClsidGone, u"x"), UserBlock(ClsidGone), MachineBlock(ClsidA), classA}, LeftoverPath(ClsidGone),
         ToggleBlock, &TForm5::Button3, {MachineBlock(ClsidA), UserList, classA}, switched,
         u"Włączenie rozszerzenia: " + ClsidGone},
    };
}

class ShellExtensionOps : public ShellExtensionTest {
protected:
    void Act(const OpCase& c)
    {
        Show(c.shown);
        c.act(*form);
        system.answers = {Win::IdYes, Win::IdNo};
        system.boxes.clear();
        (form.get()->*c.button)->Click();
    }
};

TEST_P(ShellExtensionOps, EachChangeIsWrittenWholeAndUndone)
{
    for (const OpCase& c : Cases()) {
        SCOPED_TRACE(c.label);
        Wipe();
        Seed(c.before);
        const std::string before = State();
        ASSERT_EQ(before, StateOf(c.before));
        ASSERT_NO_FATAL_FAILURE(Act(c));
        EXPECT_EQ(State(), StateOf(c.after));
        EXPECT_EQ(system.boxes, c.boxes);
        EXPECT_TRUE(system.shellRestarts.empty());
        ASSERT_FALSE(form->Changes.Empty());
        system.boxes.clear();
        system.answers = {Win::IdYes};
        form->UndoLastChange();
        EXPECT_EQ(system.boxes, std::vector<RecordedBox>{UndoQuestion(c.undone)});
        EXPECT_EQ(State(), before);
        EXPECT_TRUE(form->Changes.Empty());
    }
}

// A blocked handler is drawn switched off once the tree is loaded again.
TEST_P(ShellExtensionOps, ABlockedHandlerIsDrawnSwitchedOff)
{
    Seed({MachineHandler(u"Named", {{u"", Sz(ClsidA)}}), MachineClass(ClsidA, u"", {})});
    ASSERT_NO_FATAL_FAILURE(Act({"", {}, HandlerPath(u"Named"), ToggleBlock, &TForm5::Button3, {}, {}, {}}));
    ASSERT_NE(NodeAt(HandlerPath(u"Named")), nullptr);
    EXPECT_EQ(NodeAt(HandlerPath(u"Named"))->ImageIndex(), TreeImages::HandlerOff);
}

// Explorer reads the lists when it starts: with no shell to restart, the box that
// asks to sign out and in comes at once; with one, a Yes restarts it.
TEST_P(ShellExtensionOps, ASwitchOffersToRestartExplorer)
{
    Seed({MachineHandler(u"Named", {{u"", Sz(ClsidA)}})});
    system.shellOwner = {ShellOwnerKind::NoShell, {}};
    form = std::make_unique<TForm5>(nullptr);
    ASSERT_NO_FATAL_FAILURE(Act({"", {}, HandlerPath(u"Named"), ToggleBlock, &TForm5::Button3, {}, {}, {}}));
    EXPECT_EQ(system.boxes, (std::vector<RecordedBox>{Boxes::ConfirmModify, SignInAgain}));

    system.shellOwner = {ShellOwnerKind::ThisAccount, u"S-1-5-21-1004336348-1177238915-682003330-1001"};
    form = std::make_unique<TForm5>(nullptr);
    Show(HandlerPath(u"Named"));
    form->CheckBox11->Click();
    system.answers = {Win::IdYes, Win::IdYes};
    system.boxes.clear();
    form->Button3->Click();
    EXPECT_EQ(system.boxes, (std::vector<RecordedBox>{Boxes::ConfirmModify, AskRestart}));
    EXPECT_EQ(system.shellRestarts, std::vector<String>{u"the shell's own token"});
}

// Elevated with another account: the user's list is that user's, below HKEY_USERS.
TEST_P(ShellExtensionOps, TheUsersListIsTheDesktopUsers)
{
    if (GetParam().name != "Memory") GTEST_SKIP() << "another account's hive is played in memory only";
    const String sid = u"S-1-5-21-1004336348-1177238915-682003330-1002";
    const KeyRef list{Hive::Users, sid + u"\\" + String(BlockedListPath)};
    system.shellOwner = {ShellOwnerKind::OtherAccount, sid};
    form = std::make_unique<TForm5>(nullptr);
    EXPECT_EQ(form->Blocked.user, list);
    Seed({MachineHandler(u"Named", {{u"", Sz(ClsidA)}}), MachineClass(ClsidA, u"", {}),
          {list.path, {{ClsidA, Sz(u"")}}, Hive::Users}});
    ASSERT_NO_FATAL_FAILURE(Show(HandlerPath(u"Named")));
    EXPECT_TRUE(form->CheckBox11->Checked());
    form->CheckBox11->Click();
    system.answers = {Win::IdYes};
    form->Button3->Click();
    RegKey opened;
    RegValue value;
    ASSERT_EQ(RegKey::Open(*store, list, RegAccess::QueryValue, opened), RegStatus::Ok);
    EXPECT_EQ(opened.Read(ClsidA, value), RegStatus::NotFound);
    DeleteTree(*store, KeyRef{Hive::Users, sid});
}

// Nothing to switch: the box as it was (also over a block of the user's list alone,
// and over a block left behind there), or a key that names no class. Nothing is
// written, nothing backed up, and no restart is offered.
TEST_P(ShellExtensionOps, NothingToSwitchWritesNothing)
{
    Seed({MachineHandler(u"Named", {{u"", Sz(ClsidA)}}), MachineBlock(ClsidA), MachineClass(ClsidA, u"", {}),
          MachineHandler(u"Broken", {{u"", Sz(u"x")}}), MachineHandler(u"Mine", {{u"", Sz(ClsidB)}}),
          UserBlock(ClsidB), UserBlock(ClsidGone)});
    const std::string before = State();
    for (const String& path : {HandlerPath(u"Named"), HandlerPath(u"Broken"), HandlerPath(u"Mine"), LeftoverPath(ClsidGone)}) {
        SCOPED_TRACE(StringToUtf8(path));
        system.files.clear();
        ASSERT_NO_FATAL_FAILURE(Act({"", {}, path, [](TForm5&) {}, &TForm5::Button3, {}, {}, {}}));
        EXPECT_TRUE(system.files.empty()) << "nothing backed up";
        EXPECT_EQ(system.boxes, std::vector<RecordedBox>{Boxes::ConfirmModify});
        EXPECT_EQ(State(), before);
        EXPECT_TRUE(form->Changes.Empty());
    }
}

// "Dodaj" and "Zmień nazwę" on any shell extension's node, "Modyfikuj" and "Usuń !"
// on a group and "Usuń !" on a block: a box, and nothing written.
TEST_P(ShellExtensionOps, WhatAShellExtensionDoesNotTakeEndsInABox)
{
    Seed({MachineHandler(u"Named", {{u"", Sz(ClsidA)}}), MachineBlock(ClsidGone)});
    const std::string before = State();
    const auto named = [](TForm5& f) { f.Edit3->SetText(u"Nowa"); };
    const struct {
        const char* label;
        String shown;
        TButton* TForm5::*button;
        std::function<void(TForm5&)> act;
    } cases[] = {
        {"add on a handler", HandlerPath(u"Named"), &TForm5::Button4, named},
        {"rename a handler", HandlerPath(u"Named"), &TForm5::Button5, named},
        {"add on the group", GroupPath, &TForm5::Button4, named},
        {"rename the group", GroupPath, &TForm5::Button5, named},
        {"modify the group", GroupPath, &TForm5::Button3, ToggleBlock},
        {"delete the group", GroupPath, &TForm5::Button2, OpenLock},
        {"add on the blocks left behind", LeftoverGroupPath, &TForm5::Button4, named},
        {"modify the blocks left behind", LeftoverGroupPath, &TForm5::Button3, ToggleBlock},
        {"delete a block left behind", LeftoverPath(ClsidGone), &TForm5::Button2, OpenLock},
        {"rename a block left behind", LeftoverPath(ClsidGone), &TForm5::Button5, named},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_NO_FATAL_FAILURE(Show(c.shown));
        c.act(*form);
        system.boxes.clear();
        (form.get()->*c.button)->Click();
        EXPECT_EQ(system.boxes, std::vector<RecordedBox>{NotForExtensions});
        EXPECT_EQ(State(), before);
        EXPECT_TRUE(form->Changes.Empty());
    }
}

// A fault at any write of a change leaves every key as it was, and nothing to undo.
TEST_P(ShellExtensionOps, AFaultAtAnyWriteLeavesEverything)
{
    if (GetParam().name != "Memory") GTEST_SKIP() << "faults are injected by the registry in memory";
    auto& memory = static_cast<MemoryStore&>(*store);
    for (const OpCase& c : Cases()) {
        SCOPED_TRACE(c.label);
        std::string before;
        const auto prepare = [&] {
            Wipe();
            Seed(c.before);
            form = std::make_unique<TForm5>(nullptr);  // a journal of its own
            before = State();
        };
        ForEachFault(memory, prepare, [&] { Act(c); }, [&] {
            EXPECT_EQ(State(), before);
            EXPECT_TRUE(form->Changes.Empty());
            EXPECT_EQ(system.boxes.back(), Boxes::AccessDenied);
        });
    }
}

INSTANTIATE_FOR_STORES(ShellExtensionOps);

}  // namespace
