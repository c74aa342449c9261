// The backup before a change: its folder and file name, files that never replace
// each other, and the box for one that cannot be written.
#include <gtest/gtest.h>

#include "ops/Backup.h"
#include "platform/registry/MemoryStore.h"
#include "platform/registry/RegFile.h"
#include "support/FakeSystem.h"
#include "support/RegistryFixture.h"

namespace {

// The expected folder under the fake system's local application data. It is spelled out here
// instead of being asked from the code under test.
const String Folder = u"C:\\Users\\Tester\\AppData\\Local\\Kontekstor\\Kopie";
const String Stamp = u"2024-05-17_14-03-09";  // FakeSystem's clock

// The name is made of the time, the operation, the entry and, from the second attempt on, the
// attempt's number. Attempt 1 adds no suffix, attempt 2 adds "-2". Numbers are padded with zeros,
// so the year 999 becomes "0999" and names sort by time.
TEST(BackupName, TimeOperationAndEntry)
{
    const struct {
        const char* what;
        LocalTime time;
        BackupOperation operation;
        String entry;
        int attempt;
        String expected;
    } cases[] = {
        {"modify", {2024, 5, 17, 14, 3, 9}, BackupOperation::Modify, u"Otwórz tutaj", 1,
         u"2024-05-17_14-03-09_modyfikacja_Otwórz tutaj.reg"},
        {"delete, second file of the second", {2031, 12, 1, 0, 0, 0}, BackupOperation::Delete, u"cmd2", 2,
         u"2031-12-01_00-00-00_usuniecie_cmd2-2.reg"},
        {"rename, tenth file", {999, 1, 2, 23, 59, 58}, BackupOperation::Rename, u"a", 10,
         u"0999-01-02_23-59-58_zmiana-nazwy_a-10.reg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both sides are turned into UTF-8, so a failed check prints the names as text.
        EXPECT_EQ(StringToUtf8(BackupFileName(c.time, c.operation, c.entry, c.attempt)), StringToUtf8(c.expected));
    }
}

// Each forbidden or control character becomes one underscore, so the length does not change. The
// limit of 64 counts UTF-16 code units and never splits a surrogate pair: 63 letters and a pair
// make 65 units, so the whole pair is dropped and 63 remain, while 62 letters and a pair fit
// exactly.
TEST(BackupName, CharactersAFileNameCannotHoldBecomeUnderscores)
{
    const String pair = u"😀";  // two code units
    // The null character is appended on its own because a string built from a literal would end at
    // it. Half of a surrogate pair is not a character, so it is replaced like a forbidden one.
    const struct {
        const char* what;
        String entry;
        String expected;
    } cases[] = {
        {"plain", u"Otwórz w Notatniku", u"Otwórz w Notatniku"},
        {"every forbidden character", u"a<b>c:d\"e/f\\g|h?i*j", u"a_b_c_d_e_f_g_h_i_j"},
        {"control characters", String(u"a\tb\nc") + u'\0' + u"d", u"a_b_c_d"},
        {"allowed punctuation", u"a.b,c;d'e[f]g{h}i&j%k#l+m=n", u"a.b,c;d'e[f]g{h}i&j%k#l+m=n"},
        {"a pair of surrogates is one character", u"x" + pair + u"y", u"x" + pair + u"y"},
        {"half of a pair alone", String(u"a") + char16_t(0xD83D) + u"b" + char16_t(0xDE00), u"a_b_"},
        {"cut to 64", String(70, u'n'), String(64, u'n')},
        {"exactly 64", String(64, u'n'), String(64, u'n')},
        {"a pair that would end past 64 is left out", String(63, u'n') + pair, String(63, u'n')},
        {"a pair that ends at 64 stays", String(62, u'n') + pair + u"z", String(62, u'n') + pair},
        {"cut counts the replaced characters", String(70, u'?'), String(64, u'_')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BackupNamePart(c.entry), c.expected);
    }
}

// Two different rules are checked on the same node. The entry's name skips a last component
// "command", in any letter case, and takes the one before it; "command2" is an ordinary name. The
// renamed path replaces the last component whatever it is, so a command node of Foo gives
// Foo\Nowa.
TEST(BackupName, EntryOfANodeAndPathAfterARename)
{
    const struct {
        const char* what;
        String nodePath;
        String entry;
        String renamed;  // to "Nowa"
    } cases[] = {
        {"top-level entry", u"\\Directory\\Background\\shell\\\\Foo", u"Foo", u"Directory\\Background\\shell\\Nowa"},
        {"command node names its entry", u"\\*\\shell\\\\Foo\\command", u"Foo", u"*\\shell\\Foo\\Nowa"},
        {"in any letter case", u"\\*\\shell\\\\Foo\\COMMAND", u"Foo", u"*\\shell\\Foo\\Nowa"},
        {"entry of a submenu", u"\\Folder\\shell\\\\Menu\\shell\\\\Sub", u"Sub", u"Folder\\shell\\Menu\\shell\\Nowa"},
        {"an entry named command2", u"\\Folder\\shell\\\\command2", u"command2", u"Folder\\shell\\Nowa"},
        {"a slash is part of a key name", u"\\*\\shell\\\\a/b\\command", u"a/b", u"*\\shell\\a/b\\Nowa"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BackupEntryName(c.nodePath), c.entry);
        // The node path has a leading separator and doubled ones, the expected path has neither,
        // and the two keys must still be equal.
        EXPECT_EQ(SiblingKey(Classes(c.nodePath), u"Nowa"), Classes(c.renamed));
    }
}

class BackupTest : public ::testing::Test {
protected:
    BackupTest()
    {
        // Foo has a value and a subkey, so a backup that left out the subtree would show. Taken
        // exists to be the new name that is already in use.
        WriteFixture(store, {{u"Directory\\Background\\shell\\Foo", {{u"icon", Sz(u"a.ico")}}},
                             {u"Directory\\Background\\shell\\Foo\\command", {{u"", Sz(u"run.exe")}}},
                             {u"Directory\\Background\\shell\\Taken", {}}});
    }

    BackupResult BackUp(BackupOperation operation, StringView nodePath, StringView renamedPath = {})
    {
        std::optional<KeyRef> renamed;
        // An empty path means that there is no new name, as for deleting and modifying.
        if (!renamedPath.empty()) renamed = Classes(renamedPath);
        // The services are looked up at each call and not kept, so a FakeSystem that a test makes
        // later is the one that receives the files.
        return BackUpKey(store, BackupServicesOf(Services()),
                         {operation, Classes(nodePath), BackupEntryName(nodePath), renamed});
    }

    // The file's bytes as text, the byte-order mark checked and dropped.
    std::string FileText(const String& path)
    {
        const auto found = fake.files.find(path);
        if (found == fake.files.end()) return "<no file>";
        const std::vector<std::uint8_t>& bytes = found->second;
        EXPECT_GE(bytes.size(), 2u);
        EXPECT_EQ(bytes[0], 0xFF);
        EXPECT_EQ(bytes[1], 0xFE);
        String text;
        // Each code unit is stored low byte first: F3 00 becomes U+00F3. Starting at 2 skips the
        // byte-order mark.
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) text += static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
        return StringToUtf8(text);
    }

    // Calls the exporter directly to get the text a backup file should hold. The tests that use it
    // check that the backup passes on the right key and deletions, not the format of the export.
    std::string Exported(StringView path, const std::vector<KeyRef>& alsoDelete = {})
    {
        String text;
        EXPECT_EQ(ExportRegKey(store, Classes(path), alsoDelete, text), RegStatus::Ok);
        return StringToUtf8(text);
    }

    FakeSystem fake;
    MemoryStore store;
};

TEST_F(BackupTest, WritesTheKeyWithItsSubtreeIntoTheProgramsFolder)
{
    const struct {
        const char* what;
        BackupOperation operation;
        String nodePath;
        String exported;
        String file;
    } cases[] = {
        {"delete an entry", BackupOperation::Delete, u"\\Directory\\Background\\shell\\\\Foo",
         u"Directory\\Background\\shell\\Foo", Stamp + u"_usuniecie_Foo.reg"},
        {"modify a command node: the command key, named after the entry", BackupOperation::Modify,
         u"\\Directory\\Background\\shell\\\\Foo\\command", u"Directory\\Background\\shell\\Foo\\command",
         Stamp + u"_modyfikacja_Foo.reg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Files from the case before must go, or the count of one below would fail.
        fake.files.clear();
        const BackupResult result = BackUp(c.operation, c.nodePath);
        ASSERT_TRUE(result);
        EXPECT_EQ(result.file, Folder + u"\\" + c.file);
        EXPECT_EQ(fake.files.size(), 1u);
        // The whole text is compared, so a missing subkey or an extra deletion is noticed.
        EXPECT_EQ(FileText(result.file), Exported(c.exported));
        EXPECT_EQ(fake.folders, std::set<String>{Folder});
        EXPECT_TRUE(fake.boxes.empty());
        // Reading the key for the backup must close every handle it opened.
        EXPECT_EQ(store.OpenHandleCount(), 0u);
    }
}

// Importing the backup of a rename has to bring the old name back and remove the new one. The
// removal is included when the new name is free, as Bar is, because after the rename that key is
// the renamed entry itself.
TEST_F(BackupTest, RenameAlsoDeletesTheNewNameUnlessAKeyHoldsIt)
{
    const String old = u"\\Directory\\Background\\shell\\\\Foo";
    const BackupResult toFree = BackUp(BackupOperation::Rename, old, u"Directory\\Background\\shell\\Bar");
    ASSERT_TRUE(toFree);
    EXPECT_EQ(toFree.file, Folder + u"\\" + Stamp + u"_zmiana-nazwy_Foo.reg");
    EXPECT_EQ(FileText(toFree.file), Exported(old, {Classes(u"Directory\\Background\\shell\\Bar")}));

    // That rename will fail; importing the file must not delete the other key.
    const BackupResult toTaken = BackUp(BackupOperation::Rename, old, u"Directory\\Background\\shell\\Taken");
    ASSERT_TRUE(toTaken);
    // The second backup falls in the same second as the first and gets another file name, so the
    // file is found through the result. Its text has no deletion of Taken.
    EXPECT_EQ(FileText(toTaken.file), Exported(old));
}

// The clock stands still, so each backup here first tries the same name. A name in use leads to
// the next number: the first backup ends at 2, and the second finds 1 and 2 in use and ends at 3.
TEST_F(BackupTest, AFileOfTheSameNameIsNeverReplaced)
{
    const String first = Folder + u"\\" + Stamp + u"_usuniecie_Foo.reg";
    fake.files[first] = {1, 2, 3};  // somebody's file
    const String node = u"\\Directory\\Background\\shell\\\\Foo";
    const String expected[] = {Stamp + u"_usuniecie_Foo-2.reg", Stamp + u"_usuniecie_Foo-3.reg"};
    for (const String& name : expected) {
        const BackupResult result = BackUp(BackupOperation::Delete, node);
        ASSERT_TRUE(result);
        EXPECT_EQ(result.file, Folder + u"\\" + name);
    }
    // The file that was there first must keep its bytes; a count of files alone would not show
    // that it was overwritten.
    EXPECT_EQ(fake.files[first], (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(fake.files.size(), 3u);
    EXPECT_EQ(fake.writeAttempts.size(), 5u);  // 1 and 2, then 1, 2 and 3
}

TEST_F(BackupTest, FailureWritesNothingAndItsBoxNamesTheFolder)
{
    // The part of the message that is the same in all cases; the folder and the closing mark are
    // added at the comparison.
    const String box = u"\nNie udało się zapisać kopii zapasowej klucza. Nic nie zostało zmienione.\n\n"
                       u"Sprawdź, czy można zapisywać pliki w folderze ";
    // The folder is named whatever went wrong, even when the key could not be read. When the
    // system gives no folder, the box shows the %LOCALAPPDATA% variable in its place.
    const struct {
        const char* what;
        std::function<void(FakeSystem&)> arrange;
        String node;
        String folderShown;
    } cases[] = {
        {"the file cannot be written", [](FakeSystem& f) { f.refuseWrites = true; },
         u"\\Directory\\Background\\shell\\\\Foo", Folder},
        {"the folder cannot be made", [](FakeSystem& f) { f.refuseFolders = true; },
         u"\\Directory\\Background\\shell\\\\Foo", Folder},
        {"the system names no folder", [](FakeSystem& f) { f.localAppData.clear(); f.refuseFolders = true; },
         u"\\Directory\\Background\\shell\\\\Foo", u"%LOCALAPPDATA%\\Kontekstor\\Kopie"},
        {"a trailing separator of the folder is dropped",
         [](FakeSystem& f) { f.localAppData = u"D:\\Dane\\"; f.refuseWrites = true; },
         u"\\Directory\\Background\\shell\\\\Foo", u"D:\\Dane\\Kontekstor\\Kopie"},
        {"the key cannot be read", [](FakeSystem&) {}, u"\\Directory\\Background\\shell\\\\Gone", Folder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // While it exists, this fake takes the place of the fixture's, so files and boxes of one
        // case are recorded here and do not reach the next.
        FakeSystem local;
        c.arrange(local);
        const BackupResult result = BackUp(BackupOperation::Modify, c.node);
        EXPECT_FALSE(result);
        // A failed result carries no file name, so a caller cannot take it for a backup that
        // exists.
        EXPECT_EQ(result.file, u"");
        EXPECT_TRUE(local.files.empty());
        EXPECT_TRUE(local.boxes.empty()) << "writing a backup shows nothing; the form shows the failure";
        ShowBackupFailure(result);
        // Stops the test when there is no box, since the next check reads the first one.
        ASSERT_EQ(local.boxes.size(), 1u);
        EXPECT_EQ(local.boxes[0], (RecordedBox{box + c.folderShown + u" !\n", u"Błąd kopii zapasowej !",
                                               Win::MbIconWarning | Win::MbOk}));
        // The store is shared by all the cases, so a handle left open on any failure path shows up
        // here.
        EXPECT_EQ(store.OpenHandleCount(), 0u);
    }
}

}  // namespace
