// Importing a .reg file without the window: the places a file may touch, where each
// of its keys is written, the preview's lines, and the change with its backup, its
// rollback after a fault at any write, and its undo.
#include <gtest/gtest.h>

#include <string>

#include "ops/CommandLineCheck.h"
#include "ops/RegImport.h"
#include "platform/registry/KeySnapshot.h"
#include "platform/registry/MemoryStore.h"
#include "support/FakeSystem.h"
#include "support/ForwardingStore.h"
#include "support/RegistryFixture.h"

namespace {

// Plain bytes without the UTF-16 mark. The header ends in CR LF while the bodies below end their
// lines in LF, so the reader is exercised with both.
std::vector<std::uint8_t> Bytes(std::string_view body)
{
    const std::string text = std::string("Windows Registry Editor Version 5.00\r\n\r\n") + std::string(body);
    return {text.begin(), text.end()};
}

// A body with a syntax error fails here and prints itself, so a mistake in a test's text is not
// taken for a refused key.
RegFileDocument Document(std::string_view body)
{
    RegFileDocument document;
    const std::optional<RegFileError> error = ReadRegFile(Bytes(body), *Services().ansiCodePage, document);
    EXPECT_EQ(error, std::nullopt) << body;
    return document;
}

// The rows are chosen for what they lack as well: "batfile" is named by .bat alone, "mojprotokol"
// is named by an extension but is a URL protocol, and "Moje" exists in the user's hive alone. The
// .pdf row writes its ProgID in capitals that a case below does not use.
const std::vector<FixtureKey> kRegistry = {
    {u"Directory\\Background\\shell\\Wpis", {{u"", Sz(u"Wpis")}, {u"icon", Sz(u"a.ico")}}},
    {u"Directory\\Background\\shell\\Wpis\\command", {{u"", Sz(u"C:\\Windows\\notepad.exe")}}},
    {u".txt", {{u"", Sz(u"txtfile")}}},
    {u"txtfile\\shell\\open\\command", {{u"", Sz(u"notepad.exe %1")}}},
    {u".exe", {{u"", Sz(u"exefile")}}},
    {u"exefile\\shell\\open\\command", {{u"", Sz(u"\"%1\" %*")}}},
    {u".bat", {{u"", Sz(u"batfile")}}},
    {u".mojpro", {{u"", Sz(u"mojprotokol")}}},
    {u"mojprotokol", {{u"URL Protocol", Sz(u"")}}},
    {u".pdf", {{u"", Sz(u"Dokument.PDF")}}},
    InUserClasses({u"Dokument.PDF\\shell\\druk", {{u"", Sz(u"Drukuj")}}}),
    InUserClasses({u"Folder\\shell\\Moje", {{u"", Sz(u"Moje")}}}),
    // Where Windows keeps the Blocked lists; the lists themselves are made when needed.
    {u"Software\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions", {}, Hive::LocalMachine},
};

class RegImportTest : public ::testing::Test {
protected:
    // Members are constructed before the constructor's body runs, so the store is ready to be
    // filled although it is declared further down.
    RegImportTest() { WriteFixture(store, kRegistry); }

    // Parses the body and sorts its keys into allowed and outside. The store is read to find
    // ProgIDs and existing keys; planning and writing are separate steps.
    ImportCheck Check(std::string_view body) { return CheckImportPlaces(store, classes, blocked, Document(body)); }
    std::vector<String> Preview(std::string_view body)
    {
        // The preview is made for a file that passed the check, so a body with a key outside is
        // reported before its lines are compared.
        const ImportCheck check = Check(body);
        EXPECT_TRUE(check.Allowed());
        return ImportPreviewLines(store, check, {*Services().knownFolders, *Services().programs});
    }

    // Declared first, so it is there before the other members are made and goes away after them.
    FakeSystem system;
    MemoryStore store;
    ClassesRoots classes;
    BlockedLists blocked;
};

TEST_F(RegImportTest, ThePlacesAFileMayTouch)
{
    struct Case {
        const char* name;
        const char* body;
        const char16_t* firstOutside;  // nullptr: the file is allowed
    };
    // The row of the Run key is used again below as cases[10], counted from 0, so a row put in
    // above it needs that index moved. Some rows come in pairs: the classic menu's key passes with
    // an empty default and is refused with "zly.dll", and a Blocked list may have its values
    // changed but not be deleted.
    const Case cases[] = {
        {"an entry of a view's root", "[HKEY_CLASSES_ROOT\\Directory\\Background\\shell\\Nowy\\command]\n@=\"a.exe\"\n",
         nullptr},
        {"the machine's classes by name", "[HKEY_LOCAL_MACHINE\\Software\\Classes\\*\\shell\\Nowy]\n\"icon\"=\"a\"\n",
         nullptr},
        {"the user's classes by name", "[HKEY_CURRENT_USER\\SOFTWARE\\classes\\Drive\\shell\\Nowy]\n", nullptr},
        {"a handler of a view", "[HKEY_CLASSES_ROOT\\Folder\\shellex\\ContextMenuHandlers\\Moj]\n@=\"{1}\"\n", nullptr},
        {"a file type's menu", "[HKEY_CLASSES_ROOT\\SystemFileAssociations\\.jpg\\shell\\Obrot]\n", nullptr},
        {"a ProgID an extension names", "[HKEY_CLASSES_ROOT\\txtfile\\shell\\Drukuj]\n", nullptr},
        {"a ProgID named by the user's extension in another case", "[-HKEY_CLASSES_ROOT\\dokument.pdf\\shell\\druk]\n",
         nullptr},
        {"a New item", "[HKEY_CLASSES_ROOT\\.txt\\ShellNew]\n\"NullFile\"=\"\"\n[-HKEY_CLASSES_ROOT\\.doc\\_ShellNew]\n",
         nullptr},
        {"the classic menu's switch",
         "[HKEY_CURRENT_USER\\Software\\Classes\\CLSID\\{86ca1aa0-34aa-4e8b-a509-50c905bae2a2}\\InprocServer32]\n@=\"\"\n",
         nullptr},
        {"a value of a Blocked list",
         "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Blocked]\n"
         "\"{1}\"=\"x\"\n\"{2}\"=-\n",
         nullptr},
        {"a Run key",
         "[HKEY_CLASSES_ROOT\\*\\shell\\Ok]\n"
         "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Run]\n\"zly\"=\"zly.exe\"\n"
         "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run]\n",
         u"Software\\Microsoft\\Windows\\CurrentVersion\\Run"},
        {"an executable type's ProgID", "[HKEY_CLASSES_ROOT\\exefile\\shell\\open\\command]\n@=\"zly.exe\"\n",
         u"exefile\\shell\\open\\command"},
        {"a ProgID only an executable extension names", "[HKEY_CLASSES_ROOT\\batfile\\shell\\Nowy]\n",
         u"batfile\\shell\\Nowy"},
        {"a URL protocol", "[HKEY_CLASSES_ROOT\\mojprotokol\\shell\\open\\command]\n@=\"zly.exe\"\n",
         u"mojprotokol\\shell\\open\\command"},
        {"a class no extension names", "[HKEY_CLASSES_ROOT\\nikt\\shell\\Nowy]\n", u"nikt\\shell\\Nowy"},
        {"a deletion above a view's root", "[-HKEY_CLASSES_ROOT\\Directory\\Background]\n", u"Directory\\Background"},
        {"a deletion of the classes", "[-HKEY_LOCAL_MACHINE\\Software\\Classes]\n", u"Software\\Classes"},
        {"a path with ..", "[HKEY_CLASSES_ROOT\\*\\shell\\..\\..\\Run]\n", u"*\\shell\\..\\..\\Run"},
        {"a doubled separator", "[HKEY_CLASSES_ROOT\\*\\shell\\\\Nowy]\n", u"*\\shell\\\\Nowy"},
        {"a trailing separator", "[HKEY_CLASSES_ROOT\\*\\shell\\Nowy\\]\n", u"*\\shell\\Nowy\\"},
        {"shellex without its handlers", "[HKEY_CLASSES_ROOT\\*\\shellex\\PropertySheetHandlers\\x]\n",
         u"*\\shellex\\PropertySheetHandlers\\x"},
        {"the classic menu's switch with a DLL",
         "[HKEY_CLASSES_ROOT\\CLSID\\{86ca1aa0-34aa-4e8b-a509-50c905bae2a2}\\InprocServer32]\n@=\"zly.dll\"\n",
         u"CLSID\\{86ca1aa0-34aa-4e8b-a509-50c905bae2a2}\\InprocServer32"},
        {"another class", "[HKEY_CLASSES_ROOT\\CLSID\\{1}\\InprocServer32]\n@=\"\"\n", u"CLSID\\{1}\\InprocServer32"},
        {"a Blocked list deleted",
         "[-HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Blocked]\n",
         u"Software\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Blocked"},
        {"an extension's own value", "[HKEY_CLASSES_ROOT\\.txt]\n@=\"exefile\"\n", u".txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportCheck check = Check(c.body);
        // A null pointer marks an allowed row. The message reads the first key outside, but gtest
        // evaluates it when the check fails, and then the list has one.
        if (c.firstOutside == nullptr) {
            EXPECT_TRUE(check.Allowed()) << StringToUtf8(RegistryEditorPath(check.outside.front()));
            // An allowed file must also come out with its operations; a check that dropped them
            // would let an import do nothing.
            EXPECT_FALSE(check.resolved.operations.empty());
        } else {
            // Fatal, because the next line reads the front of a list that is empty for an allowed
            // file.
            ASSERT_FALSE(check.Allowed());
            // The path is compared as the file wrote it. Doubled and trailing separators and ".."
            // are kept, so the user is shown the text found in the file instead of a tidied one.
            EXPECT_EQ(check.outside.front().path, c.firstOutside);
        }
    }
    // Every key outside is named once, in the file's order.
    const ImportCheck run = Check(cases[10].body);
    // Of the row's three keys, the entry under "*\shell" is allowed and the two Run keys are not.
    // The same path in two hives counts as two keys, and the value under the first adds no entry
    // of its own.
    ASSERT_EQ(run.outside.size(), 2u);
    EXPECT_EQ(run.outside[1], (KeyRef{Hive::CurrentUser, u"Software\\Microsoft\\Windows\\CurrentVersion\\Run"}));
}

TEST_F(RegImportTest, AKeyOfTheMergedClassesIsWrittenWhereItExists)
{
    // HKEY_CLASSES_ROOT is a merged view of both hives, so a key written under it must be given
    // one. Four of the five keys use it; the one under HKEY_CURRENT_USER already says where it
    // belongs.
    const ImportCheck check = Check(
        "[HKEY_CLASSES_ROOT\\Folder\\shell\\Moje]\n\"icon\"=\"m.ico\"\n"
        "[HKEY_CLASSES_ROOT\\Directory\\Background\\shell\\Wpis]\n"
        "[HKEY_CLASSES_ROOT\\Directory\\Background\\shell\\Nowy]\n"
        "[HKEY_CURRENT_USER\\Software\\Classes\\Drive\\shell\\Nowy]\n"
        "[HKEY_CLASSES_ROOT\\Folder\\shell\\Moje\\command]\n");
    ASSERT_TRUE(check.Allowed());
    std::vector<KeyRef> keys;
    for (const RegFileOperation& operation : check.resolved.operations) keys.push_back(operation.key);
    // Five keys give six operations, since "Moje" brings its key and its icon. "Moje" and "Wpis"
    // go where they exist, "Nowy" to the machine because "shell" above it is there, and "command"
    // to the user because of "Moje". "Drive" stays with the user although nothing exists there
    // yet.
    EXPECT_EQ(keys, (std::vector<KeyRef>{CurrentUserClasses(u"Folder\\shell\\Moje"),
                                         CurrentUserClasses(u"Folder\\shell\\Moje"),
                                         MachineClasses(u"Directory\\Background\\shell\\Wpis"),
                                         MachineClasses(u"Directory\\Background\\shell\\Nowy"),
                                         CurrentUserClasses(u"Drive\\shell\\Nowy"),
                                         CurrentUserClasses(u"Folder\\shell\\Moje\\command")}))
        << "a new key goes where the key above it is";
}

TEST_F(RegImportTest, ThePreviewNamesEachKeyItChangesAndEveryCommandLine)
{
    // Several lines of this file change nothing and must stay out of the preview: the default
    // value "Wpis", the deletion of the absent "brak", both commands equal to the stored ones, and
    // the deletion of the absent "Nigdy".
    const std::vector<String> lines = Preview(
        "[HKEY_CLASSES_ROOT\\Directory\\Background\\shell\\Wpis]\n"
        "@=\"Wpis\"\n\"icon\"=\"b.ico\"\n\"Extended\"=\"\"\n\"brak\"=-\n"
        "[HKEY_CLASSES_ROOT\\Directory\\Background\\shell\\Wpis\\command]\n@=\"C:\\\\Windows\\\\notepad.exe\"\n"
        "[HKEY_CLASSES_ROOT\\Directory\\Background\\shell\\Nowy]\n@=\"Nowy\"\n"
        "[HKEY_CLASSES_ROOT\\Directory\\Background\\shell\\Nowy\\command]\n@=\"C:\\\\Nie\\\\ma.exe \\\"%1\\\"\"\n"
        "[-HKEY_CLASSES_ROOT\\Folder\\shell\\Moje]\n"
        "[-HKEY_CLASSES_ROOT\\Folder\\shell\\Nigdy]\n"
        "[HKEY_CLASSES_ROOT\\txtfile\\shell\\open\\command]\n@=\"notepad.exe %1\"\n");
    // A program not found, and %1 in a background menu.
    const std::vector<String> reasons = ExamineCommandLine(u"C:\\Nie\\ma.exe \"%1\"", false, MenuKind::Background,
                                                           *Services().knownFolders, *Services().programs);
    // Stops the test before the second reason is read. The reasons come from the checker itself,
    // so a new wording there does not break the expected preview.
    ASSERT_EQ(reasons.size(), 2u);
    // The marks are "~" for a changed key with the names of its changed values, "+" for a new key,
    // "-" for a deleted one and "!" for a command with objections. "Wpis" lists icon and Extended,
    // the two of its four values that differ from the registry.
    const std::vector<String> expected = {
        u"~ HKEY_LOCAL_MACHINE\\Software\\Classes\\Directory\\Background\\shell\\Wpis: icon, Extended",
        u"+ HKEY_LOCAL_MACHINE\\Software\\Classes\\Directory\\Background\\shell\\Nowy",
        u"+ HKEY_LOCAL_MACHINE\\Software\\Classes\\Directory\\Background\\shell\\Nowy\\command",
        u"! polecenie: C:\\Nie\\ma.exe \"%1\" (" + reasons[0] + u"; " + reasons[1] + u")",
        u"- HKEY_CURRENT_USER\\Software\\Classes\\Folder\\shell\\Moje",
    };
    EXPECT_EQ(lines, expected);
    // Setting the icon to the value it has, deleting an absent value and deleting an absent key
    // add up to no change, so there are no lines at all.
    EXPECT_TRUE(Preview("[HKEY_CLASSES_ROOT\\Directory\\Background\\shell\\Wpis]\n\"icon\"=\"a.ico\"\n\"nic\"=-\n"
                        "[-HKEY_CLASSES_ROOT\\*\\shell\\Nigdy]\n")
                    .empty());
    // The lines show the outcome and not the steps: made, deleted and made again, the key gets a
    // single "+", and the value inside it is not listed.
    EXPECT_EQ(Preview("[HKEY_CLASSES_ROOT\\*\\shell\\X]\n[-HKEY_CLASSES_ROOT\\*\\shell\\X]\n"
                      "[HKEY_CLASSES_ROOT\\*\\shell\\X]\n\"a\"=\"b\"\n"),
              (std::vector<String>{u"+ HKEY_LOCAL_MACHINE\\Software\\Classes\\*\\shell\\X"}));
}

// A store that fails its `failAt`-th write (a value set or deleted, a key created or
// deleted) once it is armed, and lets every other call through.
class FaultingStore final : public ForwardingStore {
public:
    using ForwardingStore::ForwardingStore;
    std::size_t failAt = 0;  // 0: none
    // Counts while armed and goes on counting after the fault, so the writes of a rollback are
    // included. A test that uses the store again sets it back to 0.
    std::size_t writes = 0;
    bool armed = false;

    RegStatus OpenKey(Handle parent, StringView path, std::uint32_t access, bool create, Handle& out) override
    {
        // An open that may create counts as a write even if the key exists already. The order of
        // the condition matters: asking Fault() first would also count opens for reading and shift
        // the numbers.
        if (create && Fault()) return RegStatus::AccessDenied;
        return Inner().OpenKey(parent, path, access, create, out);
    }
    RegStatus SetValue(Handle key, StringView name, const RegValue& value) override
    {
        // A refused write does not reach the inner store, so it leaves nothing behind that would
        // have to be undone.
        return Fault() ? RegStatus::AccessDenied : Inner().SetValue(key, name, value);
    }
    RegStatus DeleteValue(Handle key, StringView name) override
    {
        return Fault() ? RegStatus::AccessDenied : Inner().DeleteValue(key, name);
    }
    RegStatus DeleteKey(Handle parent, StringView path) override
    {
        return Fault() ? RegStatus::AccessDenied : Inner().DeleteKey(parent, path);
    }

private:
    bool Fault()
    {
        if (!armed) return false;
        // The count goes up before it is compared, so writes are numbered from 1 and a failAt of 0
        // matches none. With failAt 3 the first two pass, the third is refused and the fourth
        // passes again, which is what lets a rollback succeed.
        return ++writes == failAt;
    }
};

// One file with the kinds of change an import has to undo: a subkey deleted, a value changed, a
// default value deleted through the empty name, keys made below a missing parent and below an
// existing one, and a Blocked list that does not exist yet.
constexpr std::string_view kImport =
    "[-HKEY_CLASSES_ROOT\\Directory\\Background\\shell\\Wpis\\command]\n"
    "[HKEY_CLASSES_ROOT\\Directory\\Background\\shell\\Wpis]\n\"icon\"=\"b.ico\"\n\"\"=-\n"
    "[HKEY_CLASSES_ROOT\\Directory\\Background\\shell\\Nowy\\command]\n@=\"nowy.exe\"\n"
    "[HKEY_CLASSES_ROOT\\Folder\\shell\\Moje\\command]\n@=\"moje.exe\"\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Blocked]\n"
    "\"{1}\"=\"x\"\n";

std::string Everything(RegistryStore& store)
{
    // Both hives from their top, so an empty parent key left behind anywhere shows as a
    // difference, not just a wrong value.
    return DumpKey(store, KeyRef{Hive::LocalMachine, u""}) + DumpKey(store, KeyRef{Hive::CurrentUser, u""});
}

TEST_F(RegImportTest, AppliedWholeBackedUpAndUndone)
{
    const std::string before = Everything(store);
    const ImportCheck check = Check(kImport);
    ASSERT_TRUE(check.Allowed());
    const ImportPlan plan = PlanImport(store, check, u"menu.reg");
    // Four keys cover the file's five. "Wpis\command" is inside "Wpis" and needs no place of its
    // own. "Nowy" stands for "Nowy\command" because neither exists, so an undo must remove both.
    // "Moje" exists, so there the new "command" itself is named.
    EXPECT_EQ(plan.keys, (std::vector<KeyRef>{MachineClasses(u"Directory\\Background\\shell\\Wpis"),
                                              MachineClasses(u"Directory\\Background\\shell\\Nowy"),
                                              CurrentUserClasses(u"Folder\\shell\\Moje\\command"),
                                              blocked.machine}))
        << "the key deleted lies below another; a key made is named by the highest key it makes";

    ChangeJournal journal(store, *Services().shell, BackupServicesOf(Services()));
    // The journal does the writing and keeps the record, so the import is undone by the same call
    // as other changes.
    ASSERT_EQ(RunImport(journal, plan).kind, ChangeResult::Kind::Changed);
    EXPECT_EQ(ChangeDescription(journal.Last()), u"Import: menu.reg");
    // The shell is told once for the whole file, not once per key.
    EXPECT_EQ(system.associationAnnouncements, 1);
    // The import text was parsed from memory and not placed among the files, so the one file here
    // is the backup.
    ASSERT_EQ(system.files.size(), 1u);
    EXPECT_NE(StringToUtf8(system.files.begin()->first).find("_import_menu.reg"), std::string::npos);
    EXPECT_EQ(ReadValue(store, u"Directory\\Background\\shell\\Wpis", u"icon"), Sz(u"b.ico"));
    EXPECT_EQ(ReadValue(store, u"Directory\\Background\\shell\\Wpis", u""), std::nullopt);
    EXPECT_FALSE(KeyPresent(store, u"Directory\\Background\\shell\\Wpis\\command"));
    EXPECT_EQ(ReadValue(store, u"Directory\\Background\\shell\\Nowy\\command", u""), Sz(u"nowy.exe"));
    EXPECT_TRUE(KeyPresent(store, CurrentUserClasses(u"Folder\\shell\\Moje\\command")));
    // The Blocked list had no key before the import; it was made to hold its first value.
    EXPECT_TRUE(KeyPresent(store, blocked.machine));

    ASSERT_EQ(journal.UndoLast().kind, ChangeResult::Kind::Changed);
    // Equal dumps mean that the keys the import made are gone too, besides the old values being
    // back.
    EXPECT_EQ(Everything(store), before);
}

// Fails the first write, then the second, and so on, until an import goes through because its
// number lies beyond the last write. The test therefore need not know how many writes the file
// takes.
TEST_F(RegImportTest, AFaultAtAnyWriteLeavesTheRegistryAsItWas)
{
    const std::string before = Everything(store);
    FaultingStore faulting(store);
    // The journal is given the faulting store, since the import and its rollback both write
    // through it.
    ChangeJournal journal(faulting, *Services().shell, BackupServicesOf(Services()));
    std::size_t failAt = 1;
    for (;; ++failAt) {
        SCOPED_TRACE(failAt);
        // Check and plan are made anew in each round from the registry as the last rollback left
        // it.
        const ImportCheck check = CheckImportPlaces(faulting, classes, blocked, Document(kImport));
        const ImportPlan plan = PlanImport(faulting, check, u"menu.reg");
        // Without the reset the count of the last round would carry on, and the fault would hit
        // another write or none.
        faulting.writes = 0;
        faulting.failAt = failAt;
        // Armed around the import alone, so the numbers count its writes and not those of the
        // check or the plan.
        faulting.armed = true;
        const ChangeResult result = RunImport(journal, plan);
        faulting.armed = false;
        // Success means the fault was not met: failAt is now one more than the number of writes
        // the import makes.
        if (result.kind == ChangeResult::Kind::Changed) break;
        ASSERT_EQ(result.kind, ChangeResult::Kind::Failed);
        // One write fails and those after it pass, so the rollback can finish and must say so.
        EXPECT_TRUE(result.restored);
        EXPECT_EQ(Everything(store), before);
        // A change that was put back leaves no record; otherwise a later undo would act on
        // something that did not happen.
        EXPECT_TRUE(journal.Empty());
        // Ends the test if the import fails for a reason other than the fault, which would
        // otherwise keep the loop going for good.
        ASSERT_LT(failAt, 100u);
    }
    // Leaving the loop at 6 or more means at least five separate writes were failed and put back.
    EXPECT_GT(failAt, 5u) << "every write of the file was failed once";
}

}  // namespace

namespace {

// A store that, once armed, fails every write from its `from`-th on: what was written
// before cannot be put back.
class BrokenStore final : public ForwardingStore {
public:
    using ForwardingStore::ForwardingStore;
    std::size_t from = 0;  // 0: none fails
    // Counted from the moment `from` is set. The fixture was written straight into the inner
    // store, so its writes are not included.
    std::size_t writes = 0;
    RegStatus OpenKey(Handle parent, StringView path, std::uint32_t access, bool create, Handle& out) override
    {
        // As in the store above, an open for reading is not counted, so `from` speaks of writes
        // alone.
        if (create && Broken()) return RegStatus::AccessDenied;
        return Inner().OpenKey(parent, path, access, create, out);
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
    // With `from` at 3, two writes land and the third and all later ones are refused. The
    // comparison is what sets it apart from FaultingStore, where the writes after the fault pass
    // again.
    bool Broken() { return from != 0 && ++writes >= from; }
};

TEST_F(RegImportTest, TheCommandLineEndsWithItsExitCode)
{
    const String file = u"C:\\Admin\\menu.reg";
    struct Case {
        const char* name;
        std::vector<String> arguments;
        std::string_view body;
        // Without the header the body's bytes are stored bare, which makes a file the reader
        // refuses.
        bool header = true;
        std::size_t failOnceAt = 0;  // the write that fails (0: none)
        bool refuseWrites = false;   // no file can be written: the backup fails
        // No value stands for a start that is not an import: no argument, or a first argument
        // other than /importuj. In both of those cases the registry and the files stay as they
        // were.
        std::optional<int> exitCode;
        bool changed = false;
        // Separate from `changed`, because the two can differ: when a write fails, the backup has
        // already been made and stays although the registry was put back.
        bool backup = false;
    };
    // The arguments and the file are set apart, so "no such file" names a path the fake does not
    // hold while a good file lies next to it. "Nothing to change" ends as Done without a backup,
    // as there is nothing to keep.
    const Case cases[] = {
        {"applied", {u"/importuj", file}, kImport, true, 0, false, ImportExit::Done, true, true},
        {"the argument in capitals", {u"/IMPORTUJ", file}, kImport, true, 0, false, ImportExit::Done, true, true},
        {"nothing to change", {u"/importuj", file}, "[HKEY_CLASSES_ROOT\\Folder\\shell\\Moje]\n@=\"Moje\"\n", true, 0,
         false, ImportExit::Done, false, false},
        {"no .reg file", {u"/importuj", file}, "[HKEY_CLASSES_ROOT\\*\\shell\\x]\n", false, 0, false,
         ImportExit::Refused, false, false},
        {"a key outside", {u"/importuj", file},
         "[HKEY_CLASSES_ROOT\\*\\shell\\x]\n[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run]\n"
         "\"x\"=\"x.exe\"\n",
         true, 0, false, ImportExit::Refused, false, false},
        {"no such file", {u"/importuj", u"C:\\nie.reg"}, kImport, true, 0, false, ImportExit::Refused, false, false},
        {"no file named", {u"/importuj"}, kImport, true, 0, false, ImportExit::Refused, false, false},
        {"a write fails", {u"/importuj", file}, kImport, true, 3, false, ImportExit::PutBack, false, true},
        {"the backup cannot be written", {u"/importuj", file}, kImport, true, 0, true, ImportExit::PutBack, false,
         false},
        {"another first argument", {u"i", file}, kImport, true, 0, false, std::nullopt, false, false},
        {"no argument", {}, kImport, true, 0, false, std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store per row, as the applied rows change theirs and would spoil the comparison
        // for the next.
        MemoryStore fresh;
        WriteFixture(fresh, kRegistry);
        const std::string before = Everything(fresh);
        // The row's own fake, made inside the loop: the arguments, boxes, files and announcements
        // of one row must not reach another.
        FakeSystem fake;
        fake.arguments = c.arguments;
        fake.refuseWrites = c.refuseWrites;
        fake.files[file] = c.header ? Bytes(c.body) : std::vector<std::uint8_t>(c.body.begin(), c.body.end());
        FaultingStore faulting(fresh);
        faulting.failAt = c.failOnceAt;
        // Armed for rows without a fault as well; a failAt of 0 then counts the writes and refuses
        // none.
        faulting.armed = true;
        EXPECT_EQ(ImportFromCommandLine(faulting, Services()), c.exitCode);
        EXPECT_EQ(Everything(fresh) != before, c.changed);
        // A command line import speaks through its exit code. A box would wait for someone to
        // close it.
        EXPECT_TRUE(fake.boxes.empty());
        // The file to import counts as one, so a second file is the backup.
        EXPECT_EQ(fake.files.size(), c.backup ? 2u : 1u) << "a backup before a change";
        // An import that was refused or put back left nothing new for the shell to reread.
        EXPECT_EQ(fake.associationAnnouncements, c.changed ? 1 : 0);
    }
}

TEST_F(RegImportTest, ACommandLineWriteThatCannotBePutBackEndsWithThree)
{
    const String file = u"C:\\menu.reg";
    system.arguments = {u"/importuj", file};
    system.files[file] = Bytes(kImport);
    // Two of the file's writes land before the third is refused, and the attempts to put them back
    // are refused too. The same file with a single fault at write 3 ends in PutBack in the table
    // above.
    BrokenStore broken(store);
    broken.from = 3;  // the rollback's writes fail too
    EXPECT_EQ(ImportFromCommandLine(broken, Services()), ImportExit::PartlyLeft);
    // Even a failed import has changed something here, so the shell hears of it, unlike after a
    // complete rollback.
    EXPECT_EQ(system.associationAnnouncements, 1) << "the shell is told of what stays";
}

TEST_F(RegImportTest, TheBoxesOfAFileNotApplied)
{
    const String file = u"C:\\menu.reg";
    // Carries the fixture's classes and Blocked lists, so the places are judged as in the other
    // tests.
    const ImportServices services = ImportServicesOf(Services(), classes, blocked);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        RecordedBox box;
    } cases[] = {
        {"no .reg file", {'x'},
         {u"\nTo nie jest poprawny plik rejestru:\nC:\\menu.reg\n\nWiersz 1: " +
              [] {
                  // The expected text takes the reader's own message for a file holding the single
                  // byte "x", so this test fixes the box around the message and not its wording.
                  RegFileDocument document;
                  return ReadRegFile(std::vector<std::uint8_t>{'x'}, *Services().ansiCodePage, document)->what;
              }() +
              u"\n\nNic nie zostało zmienione.\n",
          u"Błędny plik ....", Win::MbIconError}},
        {"outside", Bytes("[HKEY_CLASSES_ROOT\\exefile\\shell\\open\\command]\n[HKEY_CLASSES_ROOT\\x]\n"),
         {u"\nTen plik zmienia klucze, których program nie edytuje:\nHKEY_CLASSES_ROOT\\exefile\\shell\\open\\command\n"
          u"(razem: 2)\n\nNic nie zostało zmienione.\n",
          u"Niedozwolony klucz ....", Win::MbIconWarning}},
        {"nothing", Bytes("; nic\n"),
         {u"\nTen plik niczego nie zmienia.\n\nNic nie zostało zmienione.\n", u"Informacja ....",
          Win::MbIconInformation}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        system.files[file] = c.bytes;
        // Reading, parsing and checking in one step; the result holds a reason instead of a plan
        // when the file is not to be applied.
        const ImportReading reading = ReadImport(store, services, file);
        EXPECT_NE(reading.kind, ImportReading::Kind::Ready);
        const BoxText box = ImportRefusalBox(reading, file);
        // The icon follows the reason: an error for a broken file, a warning for keys outside,
        // plain information for a file without changes. The warning names the first key outside
        // and gives the total, here 2. A file with just a comment line is valid and ends as the
        // third.
        EXPECT_EQ((RecordedBox{box.message, box.caption, box.flags}), c.box);
    }
    // The last file is taken away, so reading itself fails. The box has the same opening as for a
    // broken file, but no "Wiersz" number, since no line was reached.
    system.files.erase(file);
    const BoxText unread = ImportRefusalBox(ReadImport(store, services, file), file);
    EXPECT_EQ(unread.message,
              u"\nTo nie jest poprawny plik rejestru:\nC:\\menu.reg\n\nNie można odczytać pliku.\n\nNic nie zostało "
              u"zmienione.\n");
}

}  // namespace
