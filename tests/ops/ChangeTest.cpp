// The change journal on its own: it works with the store and the services it was made
// with, whatever the program's services are at the time, on a key of any hive, and it
// shows no box: a backup that cannot be written comes back as its result.
#include <gtest/gtest.h>

#include <optional>

#include "ops/Change.h"
#include "platform/registry/MemoryStore.h"
#include "platform/registry/RegKey.h"
#include "support/FakeSystem.h"
#include "support/RegistryFixture.h"

namespace {

// The key of the user's own classes the tests change: not below HKEY_CLASSES_ROOT.
const KeyRef UserEntry{Hive::CurrentUser, u"Software\\Classes\\Directory\\Background\\shell\\Wpis"};

// A file's UTF-16LE bytes as text, its byte-order mark dropped.
String FileText(const std::vector<std::uint8_t>& bytes)
{
    String text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) text += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    return text;
}

class ChangeJournalTest : public ::testing::Test {
protected:
    ChangeJournalTest()
    {
        WriteFixture(store, {{UserEntry.path, {{u"", Sz(u"Wpis")}}, Hive::CurrentUser},
                             {UserEntry.path + u"\\command", {{u"", Sz(u"wpis.exe")}}, Hive::CurrentUser},
                             {u"Directory\\Background\\shell\\Wpis", {{u"", Sz(u"not the user's")}}}});
    }

    // Sets the entry's icon, through the store the journal hands the work.
    ChangeResult SetIcon(StringView icon)
    {
        const ChangeRecord record{ChangeKind::Modify, UserEntry, {}, {}};
        return journal.Run(record, {UserEntry}, BackupOperation::Modify, [&](RegistryStore& at) {
            RegKey entry;
            if (const RegStatus s = RegKey::Open(at, UserEntry, RegAccess::Write, entry); s != RegStatus::Ok) return s;
            return entry.Write(u"icon", Sz(icon));
        });
    }

    MemoryStore store;
    FakeSystem made;  // the services in force when the journal is made, which it keeps
    ChangeJournal journal{store, *Services().shell, BackupServicesOf(Services())};
    FakeSystem later;  // the services in force afterwards, which it must not use
};

TEST_F(ChangeJournalTest, WorksWithTheServicesItWasMadeWith)
{
    const ChangeResult result = SetIcon(u"nowa.ico");
    EXPECT_EQ(result.kind, ChangeResult::Kind::Changed);
    EXPECT_EQ(ReadValue(store, u"Directory\\Background\\shell\\Wpis", u"icon"), std::nullopt)
        << "the classes root was not touched";
    EXPECT_EQ(made.files.size(), 1u);
    EXPECT_EQ(made.associationAnnouncements, 1);
    EXPECT_TRUE(later.files.empty());
    EXPECT_TRUE(later.folders.empty());
    EXPECT_EQ(later.associationAnnouncements, 0);
    EXPECT_TRUE(made.boxes.empty());
    EXPECT_TRUE(later.boxes.empty());
}

TEST_F(ChangeJournalTest, TheBackupAndTheQuestionNameTheKeysOwnHive)
{
    ASSERT_EQ(SetIcon(u"nowa.ico").kind, ChangeResult::Kind::Changed);
    ASSERT_EQ(made.files.size(), 1u);
    const String text = FileText(made.files.begin()->second);
    const String shown = u"HKEY_CURRENT_USER\\Software\\Classes\\Directory\\Background\\shell\\Wpis";
    EXPECT_NE(text.find(u"\r\n[-" + shown + u"]\r\n"), String::npos) << StringToUtf8(text);
    EXPECT_NE(text.find(u"\r\n[" + shown + u"\\command]\r\n"), String::npos) << StringToUtf8(text);
    EXPECT_EQ(text.find(u"HKEY_CLASSES_ROOT"), String::npos) << StringToUtf8(text);
    ASSERT_FALSE(journal.Empty());
    EXPECT_EQ(ChangeDescription(journal.Last()), u"Modyfikacja: " + shown);

    // Undone in its own hive, after a backup of what it holds now.
    const ChangeResult undone = journal.UndoLast();
    EXPECT_EQ(undone.kind, ChangeResult::Kind::Changed);
    EXPECT_EQ(ReadValue(store, u"Directory\\Background\\shell\\Wpis", u"icon"), std::nullopt);
    KeyState state;
    ASSERT_EQ(ReadKeyState(store, UserEntry, state), RegStatus::Ok);
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->values, (std::vector<KeySnapshot::NamedValue>{{u"", Sz(u"Wpis")}}));
    EXPECT_EQ(made.files.size(), 2u);
    EXPECT_TRUE(journal.Empty());
}

TEST_F(ChangeJournalTest, ABackupThatCannotBeWrittenIsAResultNotABox)
{
    const struct {
        const char* what;
        bool refuseFolders, refuseWrites;
    } cases[] = {{"the folder cannot be made", true, false}, {"the file cannot be written", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        made.refuseFolders = c.refuseFolders;
        made.refuseWrites = c.refuseWrites;
        KeyState before;
        ASSERT_EQ(ReadKeyState(store, UserEntry, before), RegStatus::Ok);

        const ChangeResult result = SetIcon(u"nowa.ico");
        EXPECT_EQ(result.kind, ChangeResult::Kind::BackupFailed);
        EXPECT_FALSE(result.backup);
        EXPECT_EQ(result.backup.folder, u"C:\\Users\\Tester\\AppData\\Local\\Kontekstor\\Kopie");
        EXPECT_TRUE(made.boxes.empty());
        EXPECT_TRUE(later.boxes.empty());
        KeyState after;
        ASSERT_EQ(ReadKeyState(store, UserEntry, after), RegStatus::Ok);
        EXPECT_EQ(after, before) << "nothing changed";
        EXPECT_TRUE(journal.Empty());
        EXPECT_EQ(made.associationAnnouncements, 0);
    }
}

}  // namespace
