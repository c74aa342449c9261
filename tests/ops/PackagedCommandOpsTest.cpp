// Switching a packaged app's command off and on, as a handler is switched: its CLSID
// in the machine's Blocked list, or gone from both, one change of the journal with
// its backup, undone by "Cofnij ostatnią zmianę", then the restart question; a box
// left as it was shown writes nothing. What the command does not take ends in a box.
#include <gtest/gtest.h>

#include <functional>

#include "menu/PackagedCommands.h"
#include "menu/TreeImages.h"
#include "support/EditingFixture.h"
#include "support/PackageFixture.h"
#include "support/ShellExtensionFixture.h"

namespace {

using namespace Packages;
using Extensions::MachineBlock, Extensions::UserBlock;

const RecordedBox NotForPackaged{u"\nTej operacji nie można wykonać na poleceniu aplikacji.\n\nAplikację usuwa się w "
                                 u"ustawieniach Windows.\n\nNic nie zostało zmienione.\n",
                                 u"Informacja ....", 0x40};
const FixtureKey MachineList{BlockedLists{}.machine.path, {}, Hive::LocalMachine};
const FixtureKey UserList{BlockedLists{}.user.path, {}, Hive::CurrentUser};

RecordedBox UndoQuestion(StringView what)
{
    return {u"\nNa pewno chcesz cofnąć ostatnią zmianę ?\n\n" + String(what) + u"\n", u"Potwierdź cofnięcie", 0x34};
}

const String Command = u"Notatnik Kx: OpenHere";
const String GroupPath = u"\\PackagedCom\\Package";

class PackagedCommandOps : public ShellExtensionTest {
protected:
    void SetUp() override
    {
        ShellExtensionTest::SetUp();
        WipePackages();
        system.xmlFiles[NotepadManifest] = NotepadManifestXml();
        std::vector<FixtureKey> keys = MachinePackage(NotepadName, {EditClsid, BackgroundClsid});
        keys.push_back(RepositoryEntry(NotepadName, NotepadFolder));
        Seed(keys);
    }
    void TearDown() override
    {
        WipePackages();
        ShellExtensionTest::TearDown();
    }
    void WipePackages()
    {
        DeleteTree(*store, MachineClasses(String(PackagedApps::PackagesKey) + u"\\" + NotepadName));
        DeleteTree(*store, CurrentUserClasses(String(PackagedApps::RepositoryKey) + u"\\" + NotepadName));
    }
    // Shows the main menu's command, sets its box and clicks "Modyfikuj", answering
    // Yes, then No to the restart.
    void Switch(bool checked)
    {
        ASSERT_NO_FATAL_FAILURE(Show(CommandPath()));
        if (form->CheckBox11->Checked() != checked) form->CheckBox11->Click();
        system.answers = {Win::IdYes, Win::IdNo};
        system.boxes.clear();
        form->Button3->Click();
    }
    static String CommandPath() { return PackagedClassNodePath(NotepadName, BackgroundClsid); }
};

TEST_P(PackagedCommandOps, SwitchingOffAndOnIsWrittenWholeAndUndone)
{
    const struct {
        const char* label;
        std::vector<FixtureKey> before;
        bool checked;
        std::vector<FixtureKey> after;
        String undone;
    } cases[] = {
        {"off: the CLSID into the machine's list, with the command's name", {}, true,
         {MachineBlock(BackgroundClsid, Command)}, u"Wyłączenie polecenia aplikacji: " + Command},
        {"on: gone from both lists", {MachineBlock(BackgroundClsid, u"x"), UserBlock(u"{4b0c0102-0000-4000-8000-00000000c0de}")},
         false, {MachineList, UserList}, u"Włączenie polecenia aplikacji: " + Command},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Wipe();
        Seed(c.before);
        const std::string before = State();
        ASSERT_NO_FATAL_FAILURE(Switch(c.checked));
        EXPECT_EQ(State(), StateOf(c.after));
        EXPECT_EQ(system.boxes, (std::vector<RecordedBox>{Boxes::ConfirmModify, Boxes::AskRestart}));
        // Drawn as it is now, and backed up before it was written.
        const TTreeNode* node = NodeAt(CommandPath());
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->ImageIndex(), c.checked ? TreeImages::PackagedCommandOff : TreeImages::PackagedCommand);
        EXPECT_FALSE(system.files.empty());
        ASSERT_FALSE(form->Changes.Empty());
        system.boxes.clear();
        system.answers = {Win::IdYes};
        form->UndoLastChange();
        EXPECT_EQ(system.boxes, std::vector<RecordedBox>{UndoQuestion(c.undone)});
        EXPECT_EQ(State(), before);
        EXPECT_TRUE(form->Changes.Empty());
        system.files.clear();
    }
}

// The box as it was shown: blocked in the user's list only and left checked, or not
// blocked and left unchecked. Nothing is written or backed up, no restart is offered.
TEST_P(PackagedCommandOps, ABoxLeftAsShownWritesNothing)
{
    for (const bool blocked : {true, false}) {
        SCOPED_TRACE(blocked ? "blocked for the user" : "not blocked");
        Wipe();
        if (blocked) Seed({UserBlock(BackgroundClsid)});
        const std::string before = State();
        ASSERT_NO_FATAL_FAILURE(Switch(blocked));
        EXPECT_EQ(system.boxes, std::vector<RecordedBox>{Boxes::ConfirmModify});
        EXPECT_EQ(State(), before);
        EXPECT_TRUE(system.files.empty());
        EXPECT_TRUE(form->Changes.Empty());
    }
}

TEST_P(PackagedCommandOps, WhatACommandDoesNotTakeEndsInABox)
{
    const std::string before = State();
    const auto named = [](TForm5& f) { f.Edit3->SetText(u"Nowa"); };
    const auto unlocked = [](TForm5& f) {
        if (f.CheckBox10->Checked()) f.CheckBox10->Click();
    };
    const auto toggled = [](TForm5& f) { f.CheckBox11->Click(); };
    const struct {
        const char* label;
        String shown;
        TButton* TForm5::*button;
        std::function<void(TForm5&)> act;
    } cases[] = {
        {"add on a command", CommandPath(), &TForm5::Button4, named},
        {"rename a command", CommandPath(), &TForm5::Button5, named},
        {"delete a command", CommandPath(), &TForm5::Button2, unlocked},
        {"add on the group", GroupPath, &TForm5::Button4, named},
        {"rename the group", GroupPath, &TForm5::Button5, named},
        {"modify the group", GroupPath, &TForm5::Button3, toggled},
        {"delete the group", GroupPath, &TForm5::Button2, unlocked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_NO_FATAL_FAILURE(Show(c.shown));
        c.act(*form);
        system.boxes.clear();
        (form.get()->*c.button)->Click();
        EXPECT_EQ(system.boxes, std::vector<RecordedBox>{NotForPackaged});
        EXPECT_EQ(State(), before);
        EXPECT_TRUE(form->Changes.Empty());
    }
}

INSTANTIATE_FOR_STORES(PackagedCommandOps);

}  // namespace
