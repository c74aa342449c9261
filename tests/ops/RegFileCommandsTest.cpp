// The context menu's "Eksportuj ....", "Zapisz zmiany z tej sesji ...." and
// "Importuj ....", through the window over each scenario store, the Save and Open
// dialogs answered by the fake: the files they write read back with the program's
// own reader, and what they bring back when applied.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/ImportForm.h"
#include "menu/Views.h"
#include "ops/RegExport.h"
#include "platform/registry/KeySnapshot.h"
#include "platform/registry/RegFile.h"
#include "platform/registry/RegFileReader.h"
#include "support/MainWindowFixture.h"

namespace {

// The path is relative to a classes root and names no hive, so the same constant serves the
// machine's copy, the user's copy through InUserClasses, and the full paths the tests build by
// hand.
const String Entry = MainRoot + u"\\Kxeksport";
// A key of the fake's file map: the export lands in memory under this name, and Document looks it
// up by the same string.
const String ExportPath = u"C:\\Users\\Tester\\Documents\\eksport.reg";

// An entry in both hives' classes, with values of odd types, and a neighbour.
const std::vector<FixtureKey> kBoth = {
    {Entry, {{u"", Sz(u"Eksport")}, {u"icon", ExpandSz(u"%SystemRoot%\\a.ico")}, {u"n", Dword(7)}}},
    {Entry + u"\\command", {{u"", Sz(u"kx.exe \"%V\"")}}},
    InUserClasses({Entry, {{u"Extended", Sz(u"")}, {u"blob", RegValue{RegType::Binary, {0, 1, 0xFF}}}}}),
    InUserClasses({Entry + u"\\command", {{u"", Sz(u"kxu.exe")}}}),
    {MainRoot + u"\\Kxsasiad", {{u"", Sz(u"Sąsiad")}}},
    {MainRoot + u"\\Kxusun\\command", {{u"", Sz(u"usun.exe")}}},
};

// A fresh window over the seeded store for each test, run once per scenario store. The store, the
// form and the fake system come from the base fixture; this class adds the seed and two readers of
// the outcome.
class RegFileCommandsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the seed and the click below use what it
        // makes.
        MainWindowTest::SetUp();
        Seed(kBoth);
        // Clicked after the seed, so that the window works on the seeded keys; the tests then pick
        // their nodes by path.
        form->Button1->Click();
    }

    // The file the fake holds at `path`, read by the program's own reader.
    RegFileDocument Document(StringView path)
    {
        // The checks in here are EXPECT ones because gtest's ASSERT macros cannot be used in a
        // function that returns a value. A missing file is therefore reported and answered with an
        // empty document, which keeps the end iterator from being read below.
        const auto file = system.files.find(String(path));
        EXPECT_NE(file, system.files.end()) << "no file written";
        RegFileDocument document;
        if (file == system.files.end()) return document;
        EXPECT_GE(file->second.size(), 2u);
        // The mark is the byte pair FF FE, low byte first, and it comes before the text. Both
        // bytes are checked apart, so a file in the other byte order (FE FF) fails here.
        EXPECT_EQ(file->second[0], 0xFF) << "UTF-16LE with its mark";
        EXPECT_EQ(file->second[1], 0xFE);
        // An empty optional means the whole file was understood. On an error the document is still
        // returned, so the caller's own comparisons fail as well and show how far the file got.
        const std::optional<RegFileError> error = ReadRegFile(file->second, *form->System.ansiCodePage, document);
        EXPECT_FALSE(error) << (error ? StringToUtf8(error->what) : "");
        return document;
    }

    // The main view's root in both hives as one text. Tests take it before and after a step and
    // compare the two, so a change in either copy shows without naming the value.
    std::string Both() { return DumpBothClasses(*store, MainRoot); }
};

TEST(ExportFileNameTest, TheKeyNameOrTheViewsTitleWithTheForbiddenCharactersReplaced)
{
    struct Case {
        const char* label;
        // Without a value the test passes a null node, which is how an export with nothing
        // selected asks for a name.
        std::optional<String> nodeName;
        std::int32_t view;
        String parameter;
        String expected;
    };
    // The second row holds the nine characters Windows forbids in a file name between ten letters,
    // and expects nine underscores: one for one, with none merged or dropped. The last row shows
    // that the dot of a file type stays.
    const Case cases[] = {
        {"an entry", u"Otwórz w Kx", Views::MainMenu, u"", u"Otwórz w Kx.reg"},
        {"every forbidden character", u"a\\b/c:d*e?f\"g<h>i|j", Views::MainMenu, u"", u"a_b_c_d_e_f_g_h_i_j.reg"},
        {"no node: the view's title", std::nullopt, Views::MainMenu, u"", u"Menu główne.reg"},
        {"a file type's view: its title made of the type", std::nullopt, Views::FileTypeMenu, u".txt",
         u"Menu typu .txt.reg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MenuNode node;
        if (c.nodeName) node.name = *c.nodeName;
        // The view is found by its number, and the parameter counts only where the title is made
        // from it: ".txt" turns up in "Menu typu .txt.reg", while the empty one leaves "Menu
        // główne.reg".
        EXPECT_EQ(ExportFileName(c.nodeName ? &node : nullptr, *Views::Find(c.view), c.parameter), c.expected);
    }
}

TEST_P(RegFileCommandsTest, ExportingAnEntryWritesBothCopiesUnderTheirOwnHivesAndBringsThemBack)
{
    // A fatal failure inside ClickNode returns from ClickNode alone; the wrapper ends this test
    // too, so that no wrong node is exported. The path is a backslash, the root, two backslashes
    // and the entry's name.
    ASSERT_NO_FATAL_FAILURE(ClickNode(u"\\" + MainRoot + u"\\\\Kxeksport"));
    const std::string before = Both();
    // A cancelled dialog writes nothing.
    system.dialogAnswers = {std::nullopt, ExportPath};
    // The answers are used in order: this click gets the empty one, a cancelled dialog, and the
    // next click gets the path.
    form->Eksportuj1->Click();
    EXPECT_TRUE(system.writeAttempts.empty());
    form->Eksportuj1->Click();
    // The cancelled click opened a dialog too, so there are two records and the second belongs to
    // the export that went through.
    ASSERT_EQ(system.dialogs.size(), 2u);
    EXPECT_EQ(system.dialogs[1], (RecordedDialog{true, u"Eksportuj", u"Kxeksport.reg"}));

    const RegFileDocument document = Document(ExportPath);
    std::vector<String> keys;
    for (const RegFileOperation& operation : document.operations) {
        // A deletion line would make the import remove something, while an exported entry is meant
        // to add to what is there.
        EXPECT_NE(operation.kind, RegFileOperation::Kind::DeleteKey) << "no deletion lines";
        EXPECT_NE(operation.kind, RegFileOperation::Kind::DeleteValue);
        if (operation.kind == RegFileOperation::Kind::Key) keys.push_back(RegistryEditorPath(operation.key));
    }
    const String machine = u"HKEY_LOCAL_MACHINE\\Software\\Classes\\" + Entry;
    const String user = u"HKEY_CURRENT_USER\\Software\\Classes\\" + Entry;
    // The order is part of the check: a key comes before its subkey, and the machine's copy before
    // the user's. Merging the two copies into one would lose which hive a value came from.
    EXPECT_EQ(keys, (std::vector<String>{machine, machine + u"\\command", user, user + u"\\command"}));

    // The registry editor's import of it: both copies back exactly, the neighbour kept.
    DeleteTree(*store, MachineClasses(Entry));
    // With both copies gone, whatever the last comparison finds of the entry must have come out of
    // the file. The neighbour is left in place to show that applying the file does not touch it.
    DeleteTree(*store, CurrentUserClasses(Entry));
    ASSERT_EQ(ApplyRegFile(*store, document), RegStatus::Ok);
    EXPECT_EQ(Both(), before);
}

TEST_P(RegFileCommandsTest, ExportingWithNoneSelectedWritesEveryNodeOfTheView)
{
    system.dialogAnswers = {ExportPath};
    // No node was clicked since the set-up, so the export takes the whole view and the suggested
    // name comes from the view's title.
    form->Eksportuj1->Click();
    ASSERT_EQ(system.dialogs.size(), 1u);
    EXPECT_EQ(system.dialogs[0], (RecordedDialog{true, u"Eksportuj", u"Menu główne.reg"}));
    const RegFileDocument document = Document(ExportPath);
    std::vector<String> keys;
    for (const RegFileOperation& operation : document.operations) {
        if (operation.kind == RegFileOperation::Kind::Key) keys.push_back(RegistryEditorPath(operation.key));
    }
    const String machine = u"HKEY_LOCAL_MACHINE\\Software\\Classes\\" + MainRoot;
    const String user = u"HKEY_CURRENT_USER\\Software\\Classes\\" + MainRoot;
    // The nodes follow one another, and both copies of a node stand together before the next node
    // begins. Six seeded rows give seven keys, since seeding "Kxusun\command" also makes "Kxusun",
    // which holds no values and is still written.
    EXPECT_EQ(keys, (std::vector<String>{machine + u"\\Kxeksport", machine + u"\\Kxeksport\\command", user + u"\\Kxeksport",
                                         user + u"\\Kxeksport\\command", machine + u"\\Kxsasiad",
                                         machine + u"\\Kxusun", machine + u"\\Kxusun\\command"}));
}

TEST_P(RegFileCommandsTest, TheSessionsChangesAfterAModifyADeleteAndARenamePutThemBack)
{
    // Nothing changed yet: the box, and no dialog.
    form->Zapiszzmianyztejsesji1->Click();
    ASSERT_EQ(system.boxes.size(), 1u);
    EXPECT_EQ(system.boxes[0], (RecordedBox{u"\nW tej sesji nic nie zostało zmienione.\n", u"Informacja ....", 0x40}));
    EXPECT_TRUE(system.dialogs.empty());

    // Kept for the end of the test, where the registry is set back to this state before the saved
    // file is applied.
    KeyState machineBefore, userBefore;
    ASSERT_EQ(ReadKeyState(*store, MachineClasses(MainRoot), machineBefore), RegStatus::Ok);
    ASSERT_EQ(ReadKeyState(*store, CurrentUserClasses(MainRoot), userBefore), RegStatus::Ok);
    // A modify (Shift only switched off: "Extended" goes from the user's copy, which
    // also gets the new icon), a rename and a delete.
    ASSERT_NO_FATAL_FAILURE(ClickNode(u"\\" + MainRoot + u"\\\\Kxeksport"));
    // The box is on because the user's copy carries "Extended"; the click can only switch it off
    // if it starts that way.
    ASSERT_TRUE(form->CheckBox7->Checked());
    form->CheckBox7->Click();
    form->Edit2->SetText(u"nowa.ico");
    // Two answers are queued for this modify, one each for the rename and the delete further down.
    system.answers = {Win::IdYes, Win::IdYes};
    form->Button3->Click();
    // Two values changed, yet the journal holds one record: a modify counts as a single change.
    ASSERT_EQ(form->Changes.Records().size(), 1u);
    ASSERT_NO_FATAL_FAILURE(ClickNode(u"\\" + MainRoot + u"\\\\Kxsasiad"));
    form->Edit3->SetText(u"Kxnowy");
    system.answers = {Win::IdYes};
    form->Button5->Click();
    ASSERT_NO_FATAL_FAILURE(ClickNode(u"\\" + MainRoot + u"\\\\Kxusun"));
    // Brought to off whichever state the window gave it, so that the delete runs with a known
    // setting.
    if (form->CheckBox10->Checked()) form->CheckBox10->Click();
    system.answers = {Win::IdYes};
    form->Button2->Click();
    ASSERT_EQ(form->Changes.Records().size(), 3u);
    // The state after all three changes, which the saved file has to reproduce from the earlier
    // one.
    const std::string after = Both();

    // The first box and whatever was asked since are dropped, so the check below speaks of this
    // save alone.
    system.boxes.clear();
    system.dialogAnswers = {u"C:\\zmiany.reg"};
    form->Zapiszzmianyztejsesji1->Click();
    EXPECT_TRUE(system.boxes.empty());
    ASSERT_EQ(system.dialogs.size(), 1u);
    EXPECT_EQ(system.dialogs[0], (RecordedDialog{true, u"Zapisz zmiany z tej sesji", u"Zmiany z tej sesji.reg"}));
    const RegFileDocument document = Document(u"C:\\zmiany.reg");
    std::vector<String> deleted;
    std::vector<String> deletedValues;
    for (const RegFileOperation& operation : document.operations) {
        // Deletions matter here, unlike in a plain export: a file of additions alone could not
        // repeat a rename or a delete.
        if (operation.kind == RegFileOperation::Kind::DeleteKey) deleted.push_back(RegistryEditorPath(operation.key));
        if (operation.kind == RegFileOperation::Kind::DeleteValue) {
            deletedValues.push_back(RegistryEditorPath(operation.key) + u" " + operation.name);
        }
    }
    // An exact comparison: the icon was set and "blob" was left alone, so "Extended" is the one
    // value that may be deleted, and in the user's hive.
    EXPECT_EQ(deletedValues,
              (std::vector<String>{u"HKEY_CURRENT_USER\\Software\\Classes\\" + Entry + u" Extended"}));
    // A .reg file has no line for a rename, so it shows as the old key deleted. The new key under
    // "Kxnowy" is covered by the comparison at the end.
    EXPECT_TRUE(std::find(deleted.begin(), deleted.end(),
                          u"HKEY_LOCAL_MACHINE\\Software\\Classes\\" + MainRoot + u"\\Kxsasiad") != deleted.end())
        << "the old name of the renamed key";
    EXPECT_TRUE(std::find(deleted.begin(), deleted.end(),
                          u"HKEY_LOCAL_MACHINE\\Software\\Classes\\" + MainRoot + u"\\Kxusun") != deleted.end())
        << "the deleted entry";

    // After an update that put everything back, the file brings the changes again.
    ASSERT_EQ(RestoreKeyState(*store, MachineClasses(MainRoot), machineBefore), RegStatus::Ok);
    // Both hives go back first. Applied over the already changed registry, the file would match
    // even if it held nothing.
    ASSERT_EQ(RestoreKeyState(*store, CurrentUserClasses(MainRoot), userBefore), RegStatus::Ok);
    ASSERT_EQ(ApplyRegFile(*store, document), RegStatus::Ok);
    EXPECT_EQ(Both(), after);
}

TEST_P(RegFileCommandsTest, ImportShowsThePreviewAndZastosujAppliesItAsOneChangeThatIsUndone)
{
    const String path = u"C:\\Users\\Tester\\Documents\\nowy.reg";
    const String key = u"HKEY_CURRENT_USER\\Software\\Classes\\" + MainRoot + u"\\Kxnowy";
    // The file is built from the program's own header, a blank line and one key whose default
    // value is the command. It is put straight into the fake's files, so it does not count as a
    // write by the program.
    system.files[path] = RegFileBytes(String(RegFileHeader) + u"\r\n\r\n[" + key + u"\\command]\r\n@=\"kxnowy.exe\"\r\n\r\n");
    const std::string before = Both();
    std::vector<String> shown;
    int opened = 0;
    // One whole import, ended by either button. The driver must exist before the click, because
    // the preview is modal and the click does not return until the window is closed.
    const auto importWith = [&](bool apply) {
        ScopedModalDriver driver([&](TForm& window) {
            auto* import = dynamic_cast<TImportForm*>(&window);
            ASSERT_NE(import, nullptr);
            // Counted so that the test notices a preview that never opened; the checks in this
            // callback would then not have run at all.
            ++opened;
            EXPECT_EQ(import->Caption(), u"Import");
            EXPECT_EQ(import->Button1->Caption(), u"Zastosuj");
            EXPECT_EQ(import->Button2->Caption(), u"Anuluj");
            EXPECT_TRUE(import->Button2->Default()) << "Anuluj is the default";
            // Copied out, since the window's list cannot be read once the import has returned.
            shown = import->ListBox1->Items();
            (apply ? import->Button1 : import->Button2)->Click();
        });
        system.dialogAnswers = {path};
        form->Importuj1->Click();
    };
    // Anuluj: nothing written.
    importWith(false);
    ASSERT_EQ(opened, 1);
    // The one key the file names, and its command line with what the check says of it.
    EXPECT_EQ(shown, (std::vector<String>{u"+ " + key + u"\\command",
                                          u"! polecenie: kxnowy.exe (Nie znaleziono programu: kxnowy.exe)"}));
    EXPECT_EQ(Both(), before);
    EXPECT_TRUE(form->Changes.Empty());
    // Zastosuj: one change, the shell told, the view reloaded; undone by the undo.
    const int told = system.associationAnnouncements;
    importWith(true);
    ASSERT_EQ(opened, 2);
    // The file names the user's hive, so the key must not turn up in the machine's classes as
    // well.
    EXPECT_FALSE(KeyPresent(*store, MachineClasses(MainRoot + u"\\Kxnowy"))) << "into the hive the file names";
    EXPECT_TRUE(KeyPresent(*store, CurrentUserClasses(MainRoot + u"\\Kxnowy\\command")));
    EXPECT_GT(system.associationAnnouncements, told);
    EXPECT_NE(std::find(Paths().begin(), Paths().end(), u"\\" + MainRoot + u"\\\\Kxnowy"), Paths().end());
    ASSERT_EQ(form->Changes.Records().size(), 1u);
    // The description carries the file's name without its folder.
    EXPECT_EQ(ChangeDescription(form->Changes.Last()), u"Import: nowy.reg");
    system.answers = {Win::IdYes};
    form->Cofnijostatnizmian1->Click();
    // The file named "Kxnowy\command", but "Kxnowy" had to be made above it. The dumps match only
    // if the undo removes both.
    EXPECT_EQ(Both(), before);
    EXPECT_TRUE(form->Changes.Empty());
}

TEST_P(RegFileCommandsTest, ImportOfAFileWithARunKeyIsRefusedWithNothingWritten)
{
    const String path = u"C:\\zly.reg";
    system.files[path] = RegFileBytes(String(RegFileHeader) +
                                      u"\r\n\r\n[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run]\r\n"
                                      u"\"kx\"=\"kx.exe\"\r\n\r\n");
    const std::string before = Both();
    // Any modal window fails the test, so a refusal has to come before the preview.
    ScopedModalDriver driver([](TForm&) { ADD_FAILURE() << "no window for a refused file"; });
    system.dialogAnswers = {path};
    form->Importuj1->Click();
    ASSERT_EQ(system.boxes.size(), 1u);
    // The caption is enough here; the full text of this box is compared in RegImportTest.
    EXPECT_EQ(system.boxes[0].caption, u"Niedozwolony klucz ....");
    EXPECT_EQ(system.boxes[0].flags, static_cast<std::uint32_t>(Win::MbIconWarning));
    EXPECT_EQ(Both(), before);
    // The fixture placed the refused file itself in the map, so an empty list means the program
    // tried to write no file.
    EXPECT_TRUE(system.writeAttempts.empty()) << "not even a backup";
    EXPECT_TRUE(form->Changes.Empty());
}

// TEST_P tests have no parameters to run with until they are instantiated; this gives them the
// scenario stores.
INSTANTIATE_FOR_STORES(RegFileCommandsTest);

}  // namespace
