// What the view shows of a shell extension handler: its CLSID, its DLL and key name,
// its class's name, whether the file is there and whether it is switched off; all of
// it read only, with the entry's flags but "Wyłącz to menu" unchecked and disabled.
#include <gtest/gtest.h>

#include "menu/EntryFlags.h"
#include "menu/TreeImages.h"
#include "support/ShellExtensionFixture.h"

namespace {

using namespace Extensions;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own to
// instantiate.
class ShellExtensionView : public ShellExtensionTest {};

// One registry content and what the view must show for it. The defaults describe a handler that is
// not blocked, can be blocked and belongs to all users. Rows are filled in member order, so a row
// that sets owner must also write blocked and blockable.
struct ViewCase {
    const char* label;
    // Everything the registry holds for this case, since the test wipes the store before seeding.
    std::vector<FixtureKey> keys;
    String shown;  // the handler key's name
    String clsid;  // Edit1
    String dll;    // Edit2
    String extension;  // Label5
    String file;       // Label6
    bool blocked = false;    // CheckBox11 checked, the node drawn switched off
    bool blockable = true;   // CheckBox11 enabled
    String owner = u"Dla: wszystkich użytkowników";
};

// The cases fix how a handler's class is found. A key name that is a CLSID wins; otherwise the
// default value is used; with neither, the CLSID and file lines stay empty and the block box is
// disabled. An unused default value is mentioned in Label5 when it is the CLSID of another class,
// but not when it is the same class in other letters or plain text such as "Stary opis".
std::vector<ViewCase> Cases()
{
    // The path whose file counts as present in these cases; the two brak.dll paths are the ones
    // reported as missing.
    const String shell32 = u"C:\\Windows\\System32\\shell32.dll";
    // A handler whose key name is no CLSID, so its class has to come from the default value.
    const auto named = [](StringView clsid) { return MachineHandler(u"Named", {{u"", Sz(clsid)}}); };
    // The class's name and its server are separate keys so that a case can leave out either one:
    // without the name the view says "brak opisu", without the server "nie zarejestrowany".
    const FixtureKey nameA = MachineClass(ClsidA, u"", {{u"", Sz(u"Rozszerzenie A")}});
    const FixtureKey serverA = MachineClass(ClsidA, u"InprocServer32", {{u"", Sz(shell32)}});
    // Blocking follows the class in use: with ClsidA as key name and ClsidB as default value, a
    // block on ClsidB leaves the box unchecked. Edit2 shows a DLL without a folder just as stored,
    // but expands a REG_EXPAND_SZ path. In the last case the user's keys win over the machine's
    // throughout: the spelling "NAMED", the default value ClsidB, the class name and the DLL, and
    // the owner line says the entry was changed for that user.
    return {
        {"a named key whose default value is the CLSID",
         {named(ClsidA), nameA, serverA}, u"Named", ClsidA, shell32, u"Rozszerzenie: Rozszerzenie A", u"Plik: istnieje"},
        {"a key named by the CLSID, its default value empty; a DLL without a folder is in the system folder",
         {MachineHandler(ClsidB, {{u"", Sz(u"")}}), MachineClass(ClsidB, u"InprocServer32", {{u"", Sz(u"shell32.dll")}})},
         ClsidB, ClsidB, u"shell32.dll", u"Rozszerzenie: brak opisu", u"Plik: istnieje"},
        {"a CLSID name wins over a default value that names another class, which the line names as stored",
         {MachineHandler(ClsidB, {{u"", Sz(u"{4b0c0001-0000-4000-8000-00000000c0de}")}}), nameA, serverA,
          MachineClass(ClsidB, u"", {{u"", Sz(u"Rozszerzenie B")}})},
         ClsidB, ClsidB, u"", u"Rozszerzenie: Rozszerzenie B (wartość domyślna {4b0c0001-0000-4000-8000-00000000c0de} "
         u"nie jest używana)", u"Plik: nie zarejestrowany"},
        {"a CLSID name and a default value of another class without a name of its own",
         {MachineHandler(ClsidB, {{u"", Sz(ClsidA)}}), nameA, serverA}, ClsidB, ClsidB, u"",
         u"Rozszerzenie: brak opisu (wartość domyślna " + ClsidA + u" nie jest używana)", u"Plik: nie zarejestrowany"},
        {"a CLSID name and the same class in the default value, in other letter case",
         {MachineHandler(ClsidA, {{u"", Sz(u"{4b0c0001-0000-4000-8000-00000000c0de}")}}), nameA, serverA}, ClsidA,
         ClsidA, shell32, u"Rozszerzenie: Rozszerzenie A", u"Plik: istnieje"},
        {"a CLSID name and a default value that is no CLSID",
         {MachineHandler(ClsidA, {{u"", Sz(u"Stary opis")}}), nameA, serverA}, ClsidA, ClsidA, shell32,
         u"Rozszerzenie: Rozszerzenie A", u"Plik: istnieje"},
        {"a CLSID name blocked as its name, not as its default value",
         {MachineHandler(ClsidA, {{u"", Sz(ClsidB)}}), nameA, serverA, MachineBlock(ClsidB)}, ClsidA, ClsidA, shell32,
         u"Rozszerzenie: Rozszerzenie A (wartość domyślna " + ClsidB + u" nie jest używana)", u"Plik: istnieje"},
        {"neither the name nor the default value is a CLSID",
         {MachineHandler(u"Broken", {{u"", Sz(u"nic")}})}, u"Broken", u"", u"", u"Rozszerzenie: brak identyfikatora",
         u"", false, false},
        {"a REG_EXPAND_SZ path is expanded",
         {named(ClsidA), nameA, MachineClass(ClsidA, u"InprocServer32", {{u"", ExpandSz(u"%SystemRoot%\\System32\\shell32.dll")}})},
         u"Named", ClsidA, shell32, u"Rozszerzenie: Rozszerzenie A", u"Plik: istnieje"},
        {"a DLL that is not there",
         {named(ClsidA), nameA, MachineClass(ClsidA, u"InprocServer32", {{u"", Sz(u"C:\\Program Files\\Brak\\brak.dll")}})},
         u"Named", ClsidA, u"C:\\Program Files\\Brak\\brak.dll", u"Rozszerzenie: Rozszerzenie A", u"Plik: nie istnieje"},
        {"a DLL without a folder that neither folder holds",
         {named(ClsidA), MachineClass(ClsidA, u"InprocServer32", {{u"", Sz(u"brak.dll")}})},
         u"Named", ClsidA, u"brak.dll", u"Rozszerzenie: brak opisu", u"Plik: nie istnieje"},
        {"a class without InprocServer32",
         {named(ClsidA), nameA}, u"Named", ClsidA, u"", u"Rozszerzenie: Rozszerzenie A", u"Plik: nie zarejestrowany"},
        {"blocked in the machine's list",
         {named(ClsidA), nameA, serverA, MachineBlock(ClsidA)}, u"Named", ClsidA, shell32,
         u"Rozszerzenie: Rozszerzenie A", u"Plik: istnieje", true},
        {"blocked in the user's list, the CLSID in other letter case",
         {named(ClsidA), nameA, serverA, UserBlock(u"{4b0c0001-0000-4000-8000-00000000c0de}")}, u"Named", ClsidA, shell32,
         u"Rozszerzenie: Rozszerzenie A", u"Plik: istnieje", true},
        {"in both hives: the user's default value, and the user's class over the machine's",
         {named(ClsidA), nameA, serverA, UserHandler(u"NAMED", {{u"", Sz(ClsidB)}}),
          UserClass(ClsidB, u"", {{u"", Sz(u"Rozszerzenie B")}}), MachineClass(ClsidB, u"", {{u"", Sz(u"maszyny")}}),
          MachineClass(ClsidB, u"InprocServer32", {{u"", Sz(u"C:\\maszyny.dll")}}),
          UserClass(ClsidB, u"InprocServer32", {{u"", Sz(shell32)}})},
         u"NAMED", ClsidB, shell32, u"Rozszerzenie: Rozszerzenie B", u"Plik: istnieje", false, true,
         u"Dla: wszystkich użytkowników, zmienione dla tester"},
    };
}

TEST_P(ShellExtensionView, AHandlersViewShowsItsClassItsFileAndItsBlock)
{
    for (const ViewCase& c : Cases()) {
        SCOPED_TRACE(c.label);
        // All cases run in one test on one store. Without the wipe, a block left by an earlier
        // case would tick the box in a later one.
        Wipe();
        Seed(c.keys);
        // A fatal failure inside Show leaves just Show. The macro turns it into the end of this
        // test, so the checks below never read the node of the previous case.
        ASSERT_NO_FATAL_FAILURE(Show(HandlerPath(c.shown)));
        EXPECT_EQ(form->Label1->Caption(), HandlerPath(c.shown));
        EXPECT_EQ(form->Label4->Caption(), c.owner);
        EXPECT_EQ(form->Edit1->Text(), c.clsid);
        EXPECT_EQ(form->Edit2->Text(), c.dll);
        EXPECT_EQ(form->Edit3->Text(), c.shown);
        EXPECT_EQ(form->Label5->Caption(), c.extension);
        EXPECT_EQ(form->Label6->Caption(), c.file);
        EXPECT_EQ(form->CheckBox11->Checked(), c.blocked);
        EXPECT_EQ(form->CheckBox11->Enabled(), c.blockable);
        // Checks() names the ticked boxes, so this also proves that no other flag is ticked.
        EXPECT_EQ(Checks(), c.blocked ? "CheckBox11" : "");
        for (const EntryFlag& flag : EntryFlags()) {
            // CheckBox11 is left out because its state differs by case and was compared above.
            if (flag.box != u"CheckBox11") {
                EXPECT_FALSE(form->FlagBox(flag)->Enabled()) << StringToUtf8(flag.box);
            }
        }
        for (const TEdit* edit : {form->Edit1, form->Edit2, form->Edit3}) EXPECT_TRUE(edit->ReadOnly());
        // The picture has to agree with the box: a blocked handler is also drawn switched off in
        // the tree.
        EXPECT_EQ(NodeAt(HandlerPath(c.shown))->ImageIndex(), c.blocked ? TreeImages::HandlerOff : TreeImages::Handler);
    }
}

// The group shows its key's path and nothing to change; an entry shown after it has
// its controls back.
TEST_P(ShellExtensionView, TheGroupShowsNothingToChangeAndAnEntryAfterItIsEditableAgain)
{
    // Two different switches are seeded: a block on the handler's class, and LegacyDisable on the
    // ordinary entry Open. The checks below tell them apart.
    Seed({MachineHandler(u"Named", {{u"", Sz(ClsidA)}}), MachineBlock(ClsidA),
          {MainRoot + u"\\Open", {{u"LegacyDisable", Sz(u"")}}}});
    ASSERT_NO_FATAL_FAILURE(Show(GroupPath));
    // The block's class has no key: it is left behind as well.
    EXPECT_EQ(TreeLines(), (std::vector<String>{u"Open", u"Rozszerzenia powłoki", u"  Named",
                                                u"  Zablokowane bez rozszerzenia", String(4, u' ').append(ClsidA)}));
    EXPECT_EQ(NodeAt(GroupPath)->ImageIndex(), TreeImages::Extensions);
    EXPECT_EQ(form->Label1->Caption(), GroupPath);
    // The three texts are joined, so the result is empty only if each of them is.
    EXPECT_EQ(form->Edit1->Text() + form->Edit2->Text() + form->Edit3->Text(), u"");
    EXPECT_EQ(form->Label5->Caption(), u"");
    // The handler below the group is blocked, but that block must not show as a tick on the group
    // itself.
    EXPECT_EQ(Checks(), "");
    for (const EntryFlag& flag : EntryFlags()) EXPECT_FALSE(form->FlagBox(flag)->Enabled()) << StringToUtf8(flag.box);
    for (const TEdit* edit : {form->Edit1, form->Edit2, form->Edit3}) EXPECT_TRUE(edit->ReadOnly());

    // Clicks in the same window without building the view again, so any control the group left
    // disabled or read only would still be so here.
    ASSERT_NO_FATAL_FAILURE(ClickNode(Schema::ChildPath(Schema::ChildPath(u"", MainRoot), u"\\Open")));
    EXPECT_EQ(form->Edit3->Text(), u"Open");
    // This tick comes from the LegacyDisable value of Open, not from the blocked class.
    EXPECT_EQ(Checks(), "CheckBox11");
    for (const EntryFlag& flag : EntryFlags()) EXPECT_TRUE(form->FlagBox(flag)->Enabled()) << StringToUtf8(flag.box);
    for (const TEdit* edit : {form->Edit2, form->Edit3}) EXPECT_FALSE(edit->ReadOnly());
}

INSTANTIATE_FOR_STORES(ShellExtensionView);

}  // namespace
