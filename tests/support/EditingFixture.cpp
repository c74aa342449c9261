/*
 * Runs one editing case from seeded keys to the checked outcome: the registry below MainRoot, the
 * message boxes, the backup file, the beeps and the open handles. A case is data, and
 * EditingTest::Run plays it against the store of the test's parameter, which also supplies the
 * ways to deny and restore access. The boxes under Boxes are the expected answers that cases refer
 * to. ForEachFault is separate from Run: it repeats an operation on a MemoryStore and makes a
 * later change fail each time.
 */
#include "support/EditingFixture.h"

#include <ios>
#include <sstream>

namespace Boxes {
// Run compares caption, text and flags exactly, line breaks and spacing included, so a change to a
// message in the program has to be made here too.
const RecordedBox ConfirmModify{
    u"\nNa pewno chcesz zmodyfikować tą wartość ?\n\nPamietaj, program musi być uruchomiony jako administrator !\n",
    u"Potwierdź modyfikację", 0x30 | 0x4};
const RecordedBox NothingModified{u"\nŻadna wartość nie została zmodyfikowana.\n\nEwentualne nazwy cmd i Powershell "
                                  u"są zastrzeżone i nie mogą zostać zmodyfikowane !\n",
                                  u"Informacja ....", 0x40};
const RecordedBox ConfirmDelete{u"\nNa pewno chcesz usunąć tą wartość ? Operacji nie będzie mozna cofnąć !\n\n"
                                u"Pamietaj, program musi być uruchomiony jako administrator !\n",
                                u"Potwierdź usunięcie", 0x30 | 0x4};
const RecordedBox ReservedNotDeleted{u"\nŻadna wartość nie została usunięta.\n\nEwentualne nazwy cmd i Powershell są "
                                     u"zastrzeżone i nie mogą zostać usunięte !\n",
                                     u"Informacja ....", 0x40};
const RecordedBox OtherKeysNotDeleted{
    u"\nŻadna wartość nie została usunięta.\n\nTo menu zawiera pozycje Sub Menu lub inne klucze. Usuń je najpierw !\n",
    u"Informacja ....", 0x40};
const RecordedBox AccessDenied{
    u"\nNie można zapisać zmian w kluczu rejestru. Nic nie zostało zmienione.\n\nPamiętaj, program musi być "
    u"uruchomiony jako administrator ! Klucze systemowe mogą być chronione nawet przed administratorem.\n",
    u"Brak dostępu !", 0x30};
const RecordedBox PartlyChanged{u"\nNie można zapisać zmian w kluczu rejestru, a tego, co zostało już zmienione, nie "
                                u"udało się w całości przywrócić.\n\nGdy klucz będzie dostępny, wybierz \"Cofnij "
                                u"ostatnią zmianę\" albo przywróć kopię zapasową !\n",
                                u"Brak dostępu !", 0x30};
// The text spells out the backup folder, so it holds only for the folder that the tests' fake
// system reports.
const RecordedBox BackupFailed{u"\nNie udało się zapisać kopii zapasowej klucza. Nic nie zostało zmienione.\n\n"
                               u"Sprawdź, czy można zapisywać pliki w folderze "
                               u"C:\\Users\\Tester\\AppData\\Local\\Kontekstor\\Kopie !\n",
                               u"Błąd kopii zapasowej !", 0x30};
const RecordedBox NothingAdded{u"\nŻadne menu nie zostało dodane.\n\nWpisz nazwę nowego menu w polu nad przyciskami !\n",
                               u"Informacja ....", 0x40};
const RecordedBox ConfirmRename{
    u"\nNa pewno chcesz zmienić nazwę klucza ?\n\nPamietaj, program musi być uruchomiony jako administrator !\n",
    u"Potwierdź modyfikację", 0x30 | 0x4};
const RecordedBox ReservedNotRenamed{u"\nŻadna nazwa klucza nie została zmieniona.\n\nEwentualne nazwy shell, command, "
                                     u"cmd i Powershell są zastrzeżone i nie mogą zostać zmienione !\n",
                                     u"Informacja ....", 0x40};
const RecordedBox RenameFailed{
    u"\nŻadna nazwa nie została zmieniona ! Może ona być zastrzeżona, bądź klucz który próbujesz zmienić, jest "
    u"kluczem systemowym.\n\nSpróbuj zmieniać nazwy wyłącznie na kluczach przez siebie utworzonych !\n",
    u"Błąd zmiany nazwy !", 0x30};
const RecordedBox NameTakenInOtherHive{
    u"\nŻadna nazwa klucza nie została zmieniona.\n\nMenu o tej nazwie już istnieje w tym miejscu, dla wszystkich "
    u"użytkowników lub dla bieżącego użytkownika.\n\nNic nie zostało zmienione.\n",
    u"Informacja ....", 0x40};
const RecordedBox NotForCommandPart{
    u"\nTej operacji nie można wykonać na części polecenia.\n\nNic nie zostało zmienione.\n", u"Informacja ....", 0x40};
const RecordedBox AskRestart{u"\nZmiana będzie widoczna po ponownym uruchomieniu Eksploratora Windows.\n\n"
                             u"Uruchomić go ponownie teraz ? Otwarte okna folderów zostaną zamknięte.\n",
                             u"Potwierdź ponowne uruchomienie", 0x24};
}  // namespace Boxes

// The time is fixed, so the name is right only while the test's clock stands at that moment. The
// entry goes in unchanged: "usuniecie" and "Otwórz" give
// "2024-05-17_14-03-09_usuniecie_Otwórz.reg".
String FakeBackupName(StringView operation, StringView entry)
{
    return u"2024-05-17_14-03-09_" + String(operation) + u"_" + String(entry) + u".reg";
}

// The `act` for cases that click the button with nothing altered after the node is shown.
void Untouched(TForm5&, RegistryStore&) {}

// Calls `reached` after each attempt that got as far as its fault. If `act` makes three changes,
// attempts 1 to 3 fail at the first, second and third; attempt 4 counts only three, runs through
// undisturbed and ends the loop without `reached`. The refused change has to count in ChangeCount,
// or an `act` that stops at its first refusal would end the loop at once.
void ForEachFault(MemoryStore& store, const std::function<void()>& prepare, const std::function<void()>& act,
                  const std::function<void()>& reached)
{
    // The bound stops an `act` that makes more changes whenever one fails, which would otherwise
    // keep the loop going for ever.
    for (std::size_t n = 1; n < 200; ++n) {
        SCOPED_TRACE("fault at change " + std::to_string(n));
        prepare();
        // Taken after `prepare`, so the changes made in preparing neither count nor meet the
        // fault.
        const std::size_t count = store.ChangeCount();
        store.FailChange(n);
        act();
        const bool got = store.ChangeCount() - count >= n;
        // Disarmed before anything else runs: a fault that was not reached would otherwise strike
        // a later write, and `reached` needs a store that works.
        store.FailChange(0);
        if (!got) return;
        reached();
    }
    ADD_FAILURE() << "the attempts never ended before their fault";
}

namespace {
std::vector<FixtureKey> BelowMainRoot(const std::vector<FixtureKey>& keys)
{
    std::vector<FixtureKey> out;
    for (const FixtureKey& key : keys) out.push_back({MainRoot + u"\\" + key.path, key.values});
    return out;
}

// A file's UTF-16LE bytes as text, its byte-order mark included.
String FileText(const std::vector<std::uint8_t>& bytes)
{
    String text;
    // Low byte first: 0xFF, 0xFE gives 0xFEFF. An odd last byte is left out, and an empty file
    // gives an empty text.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        text += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    }
    return text;
}

// One text for the whole list, so a failed comparison shows readable messages and also catches a
// wrong number or order of boxes. Flags come out in decimal: 0x30 | 0x4 appears as 52.
std::string Describe(const std::vector<RecordedBox>& boxes)
{
    std::ostringstream out;
    for (const RecordedBox& box : boxes) {
        out << '{' << StringToUtf8(box.caption) << " | " << StringToUtf8(box.text) << " | " << box.flags << "}\n";
    }
    return out.str();
}
}  // namespace

// One "\" stands before MainRoot and two after it; the parts further down are separated by single
// ones, as `below` has them.
String EditingTest::NodePath(StringView below)
{
    return u"\\" + MainRoot + u"\\\\" + String(below);
}

void EditingTest::TearDown()
{
    // Refusals may still be in force if a test ended early, and the cleanup in the base class must
    // not run into them. The store is null when the set-up never made one.
    if (store) GetParam().allowAll(*store);
    MainWindowTest::TearDown();
}

// `button` points to a member of the form, so one function serves every editing button. The order
// matters: seed, show the node, `act`, deny access, click, then compare.
void EditingTest::Run(const EditingCase& c, TButton* TForm5::*button)
{
    SCOPED_TRACE(c.label);
    // Refusals left by an earlier case would keep DeleteTree and Seed from doing their work.
    GetParam().allowAll(*store);
    DeleteTree(*store, MainRoot);
    Seed(BelowMainRoot(c.before));
    form->Button1->Click();
    if (!c.shown.empty()) ClickNode(NodePath(c.shown));
    // Reset before `act`, which may switch them on for its own case.
    system.refuseFolders = false;
    system.refuseWrites = false;
    c.act(*form, *store);
    for (const Denial& denial : c.denied) {
        // Denied only now, so that seeding, showing the node and `act` have full access and the
        // refusal meets the button's operation alone.
        if (!GetParam().deny(*store, MainRoot + u"\\" + denial.key, denial.rights)) {
            // GTEST_SKIP returns from Run at once, so refusals already set for this case have to
            // be lifted first. It leaves only Run; the calling test goes on.
            GetParam().allowAll(*store);
            // The test reports itself skipped (unless another case failed) and names the case.
            GTEST_SKIP() << "case \"" << c.label << "\" not run: this registry does not enforce the refusal of 0x"
                         << std::hex << denial.rights << " on " << StringToUtf8(denial.key);
        }
    }
    // Whatever the preparation showed or wrote is dropped here, so only the click is judged. Beeps
    // are not cleared but counted as a difference.
    system.boxes.clear();
    system.answers.assign(c.answers.begin(), c.answers.end());
    system.files.clear();
    const std::size_t beepsBefore = system.beeps.size();

    (form.get()->*button)->Click();

    // The one backup is of the key shown: its file deletes that key first.
    std::vector<String> written;
    for (const auto& [file, bytes] : system.files) {
        written.push_back(file);
        // Importing a .reg file merges it into the registry, so without the deleting line keys
        // added after the backup would survive a restore. The escape \xFEFF ends only because "W"
        // is no hex digit; a text starting with A to F would be swallowed into it.
        const String head = u"\xFEFFWindows Registry Editor Version 5.00\r\n\r\n[-HKEY_LOCAL_MACHINE\\Software\\Classes\\" + MainRoot +
                            u"\\" + c.shown + u"]\r\n";
        EXPECT_EQ(FileText(bytes).substr(0, head.size()), head);
    }
    const std::vector<String> expected = {FakeBackupFolder + u"\\" + c.backup};
    // An empty `backup` means that no file may be written at all; otherwise exactly this one is
    // expected.
    EXPECT_EQ(written, c.backup.empty() ? std::vector<String>{} : expected);

    // Lifted before the dump, which could otherwise be refused the keys it has to read.
    GetParam().allowAll(*store);
    EXPECT_EQ(DumpKey(*store, MainRoot), DumpFixture(MainRoot, BelowMainRoot(c.after)));
    EXPECT_EQ(Describe(system.boxes), Describe(c.boxes));
    EXPECT_EQ(system.beeps.size() - beepsBefore, c.beeps);
    EXPECT_EQ(form->Store.OpenHandleCount(), 0u) << "the operation closed its keys";
}
