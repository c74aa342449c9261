// Backups against the real registry: a change undone by importing its backup with the
// system's own reg.exe, and the file beside what reg.exe itself exports.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>

#include "ops/Backup.h"
#include "platform/registry/win32/SystemStore.h"
#include "platform/win32/Handles.h"
#include "platform/registry/RegFile.h"
#include "platform/registry/StoreTraits.h"
#include "support/RegistryFixture.h"
#include "win32/support/RunToEnd.h"

namespace {

namespace fs = std::filesystem;

// Takes type and bytes as they are, with no check that they fit together, so the tests can store
// data such as a Dword of two bytes or a Sz with no bytes.
RegValue Raw(std::uint32_t type, std::vector<std::uint8_t> data)
{
    return RegValue{type, std::move(data)};
}

// Runs reg.exe with `arguments` to its end; its exit code (-1 when it did not start).
int RunReg(const String& arguments)
{
    // Copied unit by unit: wchar_t is 16 bits wide on Windows, so a surrogate pair such as an
    // emoji's goes through whole. Callers put quotes around paths themselves.
    return RunToEnd(L"reg.exe " + std::wstring(arguments.begin(), arguments.end()));
}

// A file that cannot be opened gives an empty vector, not an error, so a comparison with expected
// bytes is what fails.
std::vector<std::uint8_t> ReadBytes(const fs::path& path)
{
    // Binary mode matters: text mode on Windows would turn CR LF into LF and spoil a comparison
    // byte by byte.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The folder the backups go to in these tests, and boxes recorded instead of shown.
class TestSystem final : public KnownFolderService, public MessageBoxService {
public:
    explicit TestSystem(String folder) : folder_(std::move(folder)) {}
    String LocalAppData() override { return folder_; }
    String WindowsFolder() override { return {}; }  // a backup needs neither
    String Templates() override { return {}; }
    String SystemFolder() override { return {}; }
    int Show(void*, StringView text, StringView, std::uint32_t) override
    {
        boxes.emplace_back(text);
        return Win::IdOk;
    }
    std::vector<String> boxes;

private:
    String folder_;
};

// Gives each test a key `base` under HKEY_CLASSES_ROOT and a scratch folder named after it, both
// cleared before and after. Tests write only below these two, and compare dumps of the whole of
// `base`.
class BackupRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!Win32StoreTraits::Available()) GTEST_SKIP() << "the real registry only in a throwaway prefix";
        base = u"KontekstorBackupTest_" + CurrentTestKeyName();
        // A run that was cut short may have left its keys behind; they would show up in every
        // dump.
        DeleteTree(store, base);
        scratch = fs::temp_directory_path() / ("kontekstor-" + StringToUtf8(base));
        fs::remove_all(scratch);
        fs::create_directories(scratch);
    }
    void TearDown() override
    {
        DeleteTree(store, base);
        // The overload with an error code does not throw, so a file that cannot be removed does
        // not fail a test that has passed.
        std::error_code error;
        fs::remove_all(scratch, error);
    }

    // Makes a backup with the known folders and message boxes replaced for the length of the call,
    // so the file lands under `scratch`. A box shown on the way fails the test, but the result is
    // still returned. An empty `renamedPath` means there is no second key.
    BackupResult BackUp(BackupOperation operation, const String& path, const String& renamedPath = {})
    {
        TestSystem system(scratch.u16string());
        SystemServices replaced;
        replaced.knownFolders = &system;
        replaced.messageBox = &system;
        // Must stand before Services() is read below. `system` is declared first and so outlives
        // the scope that points to it.
        const ScopedServices scope(replaced);
        std::optional<KeyRef> renamed;
        if (!renamedPath.empty()) renamed = ClassesRootKey(renamedPath);
        BackupResult result =
            BackUpKey(store, BackupServicesOf(Services()), {operation, ClassesRootKey(path), BackupEntryName(path), renamed});
        EXPECT_TRUE(system.boxes.empty());
        return result;
    }

    // The program's own store: under Wine its renames copy.
    const std::unique_ptr<RegistryStore> programStore = MakeSystemRegistryStore();
    // Bound to what `programStore` owns, so it has to stay declared after it: members are
    // initialized in the order of declaration.
    RegistryStore& store = *programStore;
    String base;
    fs::path scratch;
};

// A subtree with every kind of value the importer restores exactly, and names that
// are long or unusual.
std::vector<FixtureKey> RichFixture(const String& entry)
{
    // 58 units of text and 180 of filler make 238, just under the registry's limit of 255 for a
    // key name. Lengthen it with care.
    const String longKey = u"Długa nazwa klucza ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ 😀 \"w cudzysłowie\" " + String(180, u'k');
    const String longValue = u"wartość " + String(400, u'v') + u" 😀";
    std::vector<std::uint8_t> counting(300);
    // The cast keeps the low byte, so i = 37 gives 259 - 256 = 3. As 7 and 256 share no factor,
    // the first 256 elements hold each byte value once.
    for (std::size_t i = 0; i < counting.size(); ++i) counting[i] = static_cast<std::uint8_t>(i * 7);
    return {
        {entry,
         {{u"", Sz(u"Otwórz tutaj \"%V\" \\ 😀")},
          {u"icon", ExpandSz(u"%SystemRoot%\\system32\\shell32.dll,-4")},
          {u"separatorbefore", Sz(u"")},
          {u"Extended", Dword(0)},
          {u"CommandFlags", Dword(0x40)},
          {u"position", Sz(u"Top")},
          {u"pusty bez zera", Raw(RegType::Sz, {})},
          {u"\"cudzysłów\" i \\ ukośnik", Sz(u"\"\\\"")},
          {u"z zerem w środku", Raw(RegType::Sz, {0x61, 0, 0, 0, 0x62, 0, 0, 0})},
          {u"z końcem wiersza", Raw(RegType::Sz, {0x61, 0, 0x0D, 0, 0x0A, 0, 0, 0})},
          {u"multi", Raw(RegType::MultiSz, {0x6F, 0, 0x6E, 0, 0x65, 0, 0, 0, 0x7C, 0x01, 0, 0, 0, 0})},
          {u"multi pusty", Raw(RegType::MultiSz, {})},
          {u"binarny", Raw(RegType::Binary, counting)},
          {u"binarny pusty", Raw(RegType::Binary, {})},
          {u"qword", Raw(RegType::Qword, {1, 2, 3, 4, 5, 6, 7, 8})},
          {u"none", Raw(RegType::None, {0x78, 0})},
          {u"none pusty", Raw(RegType::None, {})},
          {u"dword krótki", Raw(RegType::Dword, {1, 2})},
          {u"dword pusty", Raw(RegType::Dword, {})},
          {u"big endian", Raw(5, {0, 0, 0, 1})},
          {u"typ 0x100", Raw(0x100, {9})},
          {longValue, Sz(longValue)}}},
        {entry + u"\\command", {{u"", Sz(u"cmd.exe /s /k pushd \"%V\"")}}},
        {entry + u"\\shell", {}},
        {entry + u"\\shell\\" + longKey, {{u"", Sz(u"poziom 3")}, {u"subcommands", Sz(u"")}}},
        {entry + u"\\shell\\" + longKey + u"\\command", {{u"", ExpandSz(u"%ComSpec%")}}},
        {entry + u"\\shell\\Pusty", {}},
    };
}

// One way to change the entry. `change` is given the entry itself even when `changed` names a key
// below it, and `changed` begins with a backslash because it is appended to the entry's path.
struct ChangeCase {
    const char* what;
    BackupOperation operation;
    String changed;  // below the entry; empty: the entry itself
    std::function<void(RegistryStore&, const String& entry)> change;
    String renamedTo;  // Rename only
};

TEST_F(BackupRoundTrip, ImportingTheBackupUndoesTheChange)
{
    const ChangeCase cases[] = {
        {"delete", BackupOperation::Delete, u"",
         [](RegistryStore& s, const String& entry) { DeleteTree(s, entry); }, u""},
        {"modify that changes, deletes and adds values and makes the shell key", BackupOperation::Modify, u"",
         [](RegistryStore& s, const String& entry) {
             // Takes the long-named keys away; the fixture written next puts back only an empty
             // shell key, so the import has to restore all that was below it.
             DeleteTree(s, entry + u"\\shell");
             // "icon" exists already and gets new data; the other two are new. An import that only
             // merged would leave those two in place, so this case shows that the backup also
             // removes what was added.
             WriteFixture(s, {{entry, {{u"icon", Sz(u"nowa.ico")}, {u"separatorafter", Sz(u"")}, {u"Nowa", Dword(7)}}},
                              {entry + u"\\shell", {}}});
             RegistryStore::Handle key = RegistryStore::NoKey;
             ASSERT_EQ(s.OpenKey(RegistryStore::HiveRoot(Hive::ClassesRoot), entry, RegAccess::Write, false, key),
                       RegStatus::Ok);
             EXPECT_EQ(s.DeleteValue(key, u"position"), RegStatus::Ok);
             EXPECT_EQ(s.DeleteValue(key, u""), RegStatus::Ok);
             s.Release(key);
         },
         u""},
        {"modify of a command key", BackupOperation::Modify, u"\\command",
         [](RegistryStore& s, const String& entry) {
             WriteFixture(s, {{entry + u"\\command", {{u"", Sz(u"notepad.exe")}, {u"dodatkowa", Sz(u"x")}}}});
         },
         u""},
        {"rename", BackupOperation::Rename, u"",
         [](RegistryStore& s, const String& entry) {
             // Undoing this takes two steps: the key under the new name must go and the old one
             // must return. That is why BackUp is told the new path as well.
             ASSERT_EQ(s.RenameKey(RegistryStore::HiveRoot(Hive::ClassesRoot), entry, u"Nowa nazwa ż"), RegStatus::Ok);
         },
         u"Nowa nazwa ż"},
    };
    const String entry = base + u"\\shell\\Wpis ąę \"😀\"";
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same tree, whatever the import before it left.
        DeleteTree(store, base);
        WriteFixture(store, RichFixture(entry));
        // Dumped from `base`, not from the entry, so that a renamed key standing beside the entry
        // is seen too.
        const std::string before = DumpKey(store, base);
        const String changed = entry + c.changed;
        const String renamed = c.renamedTo.empty() ? String() : SiblingKey(ClassesRootKey(changed), c.renamedTo).path;

        // The path has a leading backslash here and none in the other tests; both forms must name
        // the same key.
        const BackupResult backup = BackUp(c.operation, u"\\" + changed, renamed);
        ASSERT_TRUE(backup);
        c.change(store, entry);
        // Without this check a change that did nothing would let the last comparison pass even if
        // the import did nothing either.
        ASSERT_NE(DumpKey(store, base), before) << "the change changed nothing";

        EXPECT_EQ(RunReg(u"import \"" + backup.file + u"\""), 0);
        EXPECT_EQ(DumpKey(store, base), before);
    }
}

TEST_F(BackupRoundTrip, OneFilePerBackupNamedForTheEntry)
{
    // The colon, the quotes and the slash cannot stand in a Windows file name. Each becomes an
    // underscore and the space stays, so the name looked for below is "Wpis_ _a_b_".
    const String entry = base + u"\\Wpis: \"a/b\"";
    WriteFixture(store, {{entry, {{u"", Sz(u"x")}}}});
    const BackupResult first = BackUp(BackupOperation::Delete, entry);
    // The same key, unchanged and straight after the first: the second backup must take a name of
    // its own, not overwrite the first.
    const BackupResult second = BackUp(BackupOperation::Delete, entry);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first.file, second.file);
    const fs::path folder = scratch / "Kontekstor" / "Kopie";
    std::vector<String> names;
    for (const auto& file : fs::directory_iterator(folder)) names.push_back(file.path().filename().u16string());
    ASSERT_EQ(names.size(), 2u) << "no temporary file stays behind";
    for (const String& name : names) {
        SCOPED_TRACE(StringToUtf8(name));
        EXPECT_NE(name.find(u"_usuniecie_Wpis_ _a_b_"), String::npos);
        EXPECT_EQ(name.substr(name.size() - 4), u".reg");
    }
}

// Texts without their terminating null are written with their exact bytes; Wine's reg
// import completes them (a file note in README says so). Everything else in the key
// and below it still comes back exactly, as those values come last in the file.
TEST_F(BackupRoundTrip, WinesImporterCompletesTextsWithoutTheirNull)
{
    // Each text comes back two bytes longer. With an odd length the half unit is lost as well: 61
    // 00 62 returns as 61 00 00 00 00, its third byte zeroed. The multi-string gains one null, not
    // two.
    const struct {
        String name;
        RegValue written, imported;
    } odd[] = {
        {u"bez zera", Raw(RegType::Sz, {0x61, 0, 0x62, 0}), Raw(RegType::Sz, {0x61, 0, 0x62, 0, 0, 0})},
        {u"nieparzysty", Raw(RegType::Sz, {0x61, 0, 0x62}), Raw(RegType::Sz, {0x61, 0, 0, 0, 0})},
        {u"expand nieparzysty", Raw(RegType::ExpandSz, {0x61, 0, 0}), Raw(RegType::ExpandSz, {0x61, 0, 0, 0, 0})},
        {u"multi bez zera", Raw(RegType::MultiSz, {0x61, 0}), Raw(RegType::MultiSz, {0x61, 0, 0, 0})},
    };
    const String entry = base + u"\\Wpis";
    std::vector<FixtureKey> fixture = RichFixture(entry);
    std::vector<FixtureKey> expected = fixture;
    // Relies on the order in RichFixture: element 0 is the entry and element 1 its command key.
    // Appending keeps the odd values behind all the others in both.
    for (const auto& v : odd) {
        fixture[0].values.emplace_back(v.name, v.written);
        fixture[1].values.emplace_back(v.name, v.written);
        expected[0].values.emplace_back(v.name, v.imported);
        expected[1].values.emplace_back(v.name, v.imported);
    }
    WriteFixture(store, fixture);
    const BackupResult backup = BackUp(BackupOperation::Delete, entry);
    ASSERT_TRUE(backup);
    DeleteTree(store, base);

    EXPECT_EQ(RunReg(u"import \"" + backup.file + u"\""), 0);
    // Compared with a dump of the expected fixture, not one taken before the backup, as the odd
    // values come back with other bytes than were written.
    EXPECT_EQ(DumpKey(store, base), DumpFixture(base, expected));
}

// A carriage return or a line feed in a value name is written \r or \n, and the
// importer gives the value back. A key with one in its name cannot be named in the
// file: it is left out with its subtree, and the rest comes back all the same.
TEST_F(BackupRoundTrip, LineBreaksInNames)
{
    const String entry = base + u"\\Wpis";
    const std::vector<FixtureKey> restored = {
        {entry,
         {{u"", Sz(u"wpis")},
          {u"a\rb", Sz(u"powrót karetki")},
          {u"c\nd", Sz(u"nowy wiersz")},
          {u"\r\n", Dword(5)},
          {u"\\\r\"", ExpandSz(u"%windir%")},
          {u"po nich", Sz(u"x")}}},
        {entry + u"\\command", {{u"koniec\r", Sz(u"cmd.exe")}}},
        {entry + u"\\Zwykły", {{u"z", Dword(1)}}},
    };
    std::vector<FixtureKey> fixture = restored;
    // The second of these keys has no line break in its own last part, but lies below one that
    // has, so it is lost with its parent.
    fixture.push_back({entry + u"\\Pod\nklucz", {{u"v", Sz(u"w kluczu")}}});
    fixture.push_back({entry + u"\\Pod\nklucz\\Głębiej", {{u"v", Dword(2)}}});
    fixture.push_back({entry + u"\\Powrót\r", {}});
    WriteFixture(store, fixture);
    // Shows that the three keys were really there, so their absence at the end comes from the
    // backup and not from the registry refusing them.
    ASSERT_EQ(DumpKey(store, base), DumpFixture(base, fixture)) << "the registry holds such names";

    const BackupResult backup = BackUp(BackupOperation::Delete, entry);
    // The backup counts as a success even though keys were left out of it.
    ASSERT_TRUE(backup);
    DeleteTree(store, base);
    EXPECT_EQ(RunReg(u"import \"" + backup.file + u"\""), 0);
    EXPECT_EQ(DumpKey(store, base), DumpFixture(base, restored));
}

// For values that the quoted and dword forms carry, the file is what reg.exe itself
// exports, apart from the deletion line in front.
TEST_F(BackupRoundTrip, SameBytesAsRegExport)
{
    const String entry = base + u"\\Wpis ąę";
    // 100 bytes take 300 characters as hex, so they run over several lines of the file. Stored
    // under a short name and one of 70 units, they compare where the lines break from two starting
    // columns.
    std::vector<std::uint8_t> counting(100);
    for (std::size_t i = 0; i < counting.size(); ++i) counting[i] = static_cast<std::uint8_t>(255 - i);
    WriteFixture(store, {{entry,
                          {{u"", Sz(u"Otwórz \"tutaj\" C:\\x")},
                           {u"icon", ExpandSz(u"%SystemRoot%\\notepad.exe,0")},
                           {u"pusty", Sz(u"")},
                           {u"CommandFlags", Dword(0x20)},
                           {u"\"ż\\", Sz(u"😀")},
                           {u"multi", Raw(RegType::MultiSz, {0x61, 0, 0, 0, 0, 0})},
                           {u"binarny", Raw(RegType::Binary, counting)},
                           {u"qword", Raw(RegType::Qword, {8, 7, 6, 5, 4, 3, 2, 1})},
                           {String(70, u'n'), Raw(RegType::Binary, counting)},
                           {u"none", Raw(RegType::None, {1})}}},
                         {entry + u"\\command", {{u"", Sz(u"cmd.exe")}}},
                         {entry + u"\\shell\\Pod", {{u"position", Sz(u"bottom")}}}});
    const fs::path exported = scratch / "reg-export.reg";
    // With /y reg.exe overwrites without asking; a question would have no one to answer it.
    ASSERT_EQ(RunReg(u"export \"HKEY_CLASSES_ROOT\\" + entry + u"\" \"" + exported.u16string() + u"\" /y"), 0);

    String ours;
    // Calls the exporter directly, which fills a string and writes no file, so no services need
    // replacing.
    ASSERT_EQ(ExportRegKey(store, ClassesRootKey(entry), {}, ours), RegStatus::Ok);
    const String deletion = u"[-HKEY_CLASSES_ROOT\\" + entry + u"]\r\n\r\n";
    const std::size_t at = ours.find(deletion);
    // Has to stop the test here: erase() throws when given npos as its position.
    ASSERT_NE(at, String::npos);
    ours.erase(at, deletion.size());
    // Both sides are raw file bytes, so the encoding and line ends are compared along with the
    // text.
    EXPECT_EQ(ReadBytes(exported), RegFileBytes(ours));
}

}  // namespace
