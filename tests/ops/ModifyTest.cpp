// "Modyfikuj": what is written for each change of the controls, and what stays.
#include <gtest/gtest.h>

#include "menu/EntryFlags.h"
#include "support/EditingFixture.h"

namespace {

// The three bits add up to 0x10006. The rights to query values and list subkeys are not among
// them, so a key refused with this mask can still be shown and exported; only a step that asks to
// write meets the refusal.
constexpr std::uint32_t NoWriting = 0x0002 | 0x0004 | 0x10000;  // KEY_SET_VALUE, KEY_CREATE_SUB_KEY, DELETE

using Values = std::vector<std::pair<String, RegValue>>;

// The backup of a modified entry "E" or of its command key.
const String kBackupOfE = FakeBackupName(u"modyfikacja", u"E");

// An entry as Explorer and other tools leave it: values the controls cannot show.
const Values kRichEntry = {
    {u"", Sz(u"Kopiuj i wklej")},
    {u"icon", ExpandSz(u"%SystemRoot%\\System32\\shell32.dll,3")},
    {u"SubCommands", Sz(u"Windows.copy;Windows.paste")},
    {u"CommandFlags", Dword(0x161)},
    {u"position", Sz(u"Top-Left")},
    {u"MUIVerb", Sz(u"@shell32.dll,-1")},
};

// The list arrives by value, so shared constants such as kRichEntry stay as they are. The extra
// value is appended even if its name is already there, which would leave two of that name; use
// Replaced to change a value that exists.
Values With(Values values, const std::pair<String, RegValue>& extra)
{
    values.push_back(extra);
    return values;
}

// Names are compared exactly here, though registry names ignore case. Asking for u"subcommands"
// would leave u"SubCommands" of kRichEntry in place, and the expected keys would then wrongly
// equal the starting ones, so copy the spelling from the list.
Values Without(Values values, StringView name)
{
    std::erase_if(values, [&](const auto& v) { return v.first == name; });
    return values;
}

// A name that is not in the list changes nothing and adds nothing; the result is then the input.
// As in Without, the spelling has to match exactly.
Values Replaced(Values values, StringView name, const RegValue& value)
{
    for (auto& v : values) {
        if (v.first == name) v.second = value;
    }
    return values;
}

// A click toggles, so its meaning depends on what the view showed for the entry: on kRichEntry,
// whose verb list checks CheckBox6, a click on that box unchecks it. Two clicks lead back to the
// shown state.
void ClickBox(TCheckBox* box)
{
    box->Click();
}

// The question before a command line that may not run, with its problem lines.
RecordedBox Question(const std::vector<String>& lines)
{
    // Problem lines appear in the order of the list and the recorded box is compared as a whole,
    // so callers must list them as the check reports them: for new.exe "%1" the missing program
    // comes first, then the placeholder.
    String text = u"\nTo polecenie może nie działać:\n\n";
    for (const String& line : lines) text += line + u"\n";
    return {text + u"\nZapisać mimo to ?\n", u"Sprawdź polecenie", 0x30 | 0x4};
}
// The program is given as the check looked it up. A REG_EXPAND_SZ line %windir%\new.exe is
// reported as C:\Windows\new.exe, while a REG_SZ line keeps its percent signs in the message.
String NotFound(StringView program)
{
    return u"Nie znaleziono programu: " + String(program);
}
// Applies to the view that most tests here use, the menu of a folder's background, where %1 draws
// this remark and %V does not.
String NotInBackground(StringView placeholder)
{
    return u"W menu tła folderu zamiast " + String(placeholder) + u" użyj %V (bieżący folder).";
}

class ModifyTest : public EditingTest {
protected:
    // Each case shows a node, runs its action on the form and store, and then presses Button3. Its
    // fields in order: name, keys before, node shown, action, answers to the boxes, refused
    // rights, keys after, boxes expected, number of reloads, backup name. An empty answer list
    // lets the questions through as Yes. The backup name is left out in cases where Modify changes
    // nothing in the registry.
    void RunAll(const std::vector<EditingCase>& cases)
    {
        for (const EditingCase& c : cases) Run(c, &TForm5::Button3);
    }
};

using namespace Boxes;

// With no entry shown, the refusal comes without a question. In the other cases the confirmation
// appears first and the node is judged only after it, so both boxes are expected. Each case ends
// with zero reloads. The names Cmd and POWERSHELL are recognised in any letter case; only the
// entry itself is refused, since the command key below cmd can be modified in the next test.
TEST_P(ModifyTest, RefusalsWriteNothing)
{
    const std::vector<FixtureKey> plain = {{u"E", {{u"icon", Sz(u"a.ico")}}}, {u"E\\command", {{u"", Sz(u"a.exe")}}}};
    const auto changeIcon = [](TForm5& f, RegistryStore&) { f.Edit2->SetText(u"b.ico"); };
    RunAll({
        {"no entry shown", plain, u"", Untouched, {}, {}, plain, {NothingModified}, 0},
        {"answer no", plain, u"E", changeIcon, {Win::IdNo}, {}, plain, {ConfirmModify, NothingModified}, 0},
        {"box not shown (answer 0)", plain, u"E", changeIcon, {0}, {}, plain, {ConfirmModify, NothingModified}, 0},
        {"key gone since it was shown", plain, u"E",
         [](TForm5& f, RegistryStore& s) {
             // The icon is changed as well, so there is something to write when the key turns out
             // to be gone. The expected keys are empty: Modify must not create the entry again.
             f.Edit2->SetText(u"b.ico");
             DeleteTree(s, MainRoot + u"\\E");
         },
         {}, {}, {}, {ConfirmModify, NothingModified}, 0},
        {"shell node", {{u"S\\shell\\Inner", {}}}, u"S\\shell", changeIcon, {}, {}, {{u"S\\shell\\Inner", {}}},
         {ConfirmModify, NothingModified}, 0},
        {"Cmd entry", {{u"Cmd", {{u"icon", Sz(u"c.ico")}}}}, u"Cmd", changeIcon, {}, {},
         {{u"Cmd", {{u"icon", Sz(u"c.ico")}}}}, {ConfirmModify, NothingModified}, 0},
        {"POWERSHELL entry", {{u"POWERSHELL", {}}}, u"POWERSHELL", changeIcon, {}, {}, {{u"POWERSHELL", {}}},
         {ConfirmModify, NothingModified}, 0},
    });
}

TEST_P(ModifyTest, CommandNodeWritesTheCommandLineKeepingItsType)
{
    // The action runs long after this call has returned, so it keeps its own String; a captured
    // StringView would dangle if the caller had passed a temporary.
    const auto typeInto = [](StringView text) {
        return [t = String(text)](TForm5& f, RegistryStore&) {
            f.Edit1->SetText(t);
            // An icon and a checked box are set along with the line. Neither shows up in the
            // expected keys, which proves that on a command node only Edit1 counts.
            f.Edit2->SetText(u"ignored.ico");
            f.CheckBox1->Click();
        };
    };
    // The type of the existing default value decides the type written; with none there, it is
    // REG_SZ. The neighbouring value x has to survive. An empty line is stored as an empty value,
    // not deleted, and raises no question. Backups are named after the entry above the command
    // key, hence "E" and "cmd", and a slash in a name becomes an underscore.
    RunAll({
        {"REG_SZ", {{u"E\\command", {{u"", Sz(u"old.exe")}, {u"x", Dword(1)}}}}, u"E\\command",
         typeInto(u"new.exe \"%1\""), {}, {}, {{u"E\\command", {{u"", Sz(u"new.exe \"%1\"")}, {u"x", Dword(1)}}}},
         {ConfirmModify, Question({NotFound(u"new.exe"), NotInBackground(u"%1")})}, 1, kBackupOfE},
        {"REG_EXPAND_SZ stays", {{u"E\\command", {{u"", ExpandSz(u"%windir%\\old.exe")}}}}, u"E\\command",
         typeInto(u"%windir%\\new.exe"), {}, {}, {{u"E\\command", {{u"", ExpandSz(u"%windir%\\new.exe")}}}},
         {ConfirmModify, Question({NotFound(u"C:\\Windows\\new.exe")})}, 1, kBackupOfE},
        {"missing default value becomes REG_SZ", {{u"E\\command", {}}}, u"E\\command", typeInto(u"run.exe"), {}, {},
         {{u"E\\command", {{u"", Sz(u"run.exe")}}}}, {ConfirmModify, Question({NotFound(u"run.exe")})}, 1,
         kBackupOfE},
        {"empty Edit1 writes an empty value", {{u"E\\command", {{u"", Sz(u"old.exe")}}}}, u"E\\command",
         typeInto(u""), {}, {}, {{u"E\\command", {{u"", Sz(u"")}}}}, {ConfirmModify}, 1, kBackupOfE},
        {"COMMAND below cmd", {{u"cmd\\COMMAND", {{u"", Sz(u"cmd.exe")}}}}, u"cmd\\COMMAND", typeInto(u"cmd.exe /k"),
         {}, {}, {{u"cmd\\COMMAND", {{u"", Sz(u"cmd.exe /k")}}}}, {ConfirmModify}, 1,
         FakeBackupName(u"modyfikacja", u"cmd")},
        {"an entry named Run/command is an entry, not a command node",
         {{u"Run/command", {{u"", Sz(u"Uruchom")}}}, {u"Run/command\\command", {{u"", Sz(u"run.exe")}}}}, u"Run/command",
         [](TForm5& f, RegistryStore&) {
             // A slash is an ordinary character in a key name, since only the backslash separates
             // keys. The node is therefore an entry: new.exe goes into its default value as menu
             // text, unexamined, and the real command key below keeps run.exe.
             f.Edit1->SetText(u"new.exe");
             f.Edit2->SetText(u"r.ico");
             f.CheckBox1->Click();
         },
         {}, {},
         {{u"Run/command", {{u"", Sz(u"new.exe")}, {u"icon", Sz(u"r.ico")}, {u"separatorbefore", Sz(u"")}}},
          {u"Run/command\\command", {{u"", Sz(u"run.exe")}}}},
         {ConfirmModify}, 1, FakeBackupName(u"modyfikacja", u"Run_command")},
    });
}

// The line as the view showed it, over a value that exists, is nothing to write: no
// question about it, no backup, nothing to undo, only the reload.
TEST_P(ModifyTest, AnUnchangedCommandLineIsNotWrittenAgain)
{
    // Two bytes hold the single UTF-16 letter a with no null after it. Writing the same text again
    // as a normal string would change the bytes, so the comparison afterwards reveals any needless
    // write.
    const std::vector<FixtureKey> unterminated = {{u"E\\command", {{u"", RegValue{RegType::Sz, {'a', 0}}}}}};
    const std::vector<FixtureKey> expanding = {{u"E\\command", {{u"", ExpandSz(u"%windir%\\brak.exe %1")}}}};
    const std::vector<FixtureKey> keys = {{u"E", {{u"icon", Sz(u"a.ico")}}},
                                          {u"E\\command", {{u"", Sz(u"brak.exe %1")}, {u"x", Dword(1)}}}};
    const std::vector<FixtureKey> empty = {{u"E\\command", {{u"", Sz(u"")}}}};
    const String object = u"{9F156763-7844-4DC4-B2B1-901F640F5155}";
    // There is no default value in this key. Without the object's name it would be the case
    // "missing value, empty line" further down, where an empty value gets written.
    const std::vector<FixtureKey> delegated = {{u"E\\command", {{u"DelegateExecute", Sz(object)}}}};
    const std::vector<FixtureKey> handled = {{u"E", {{u"ExplorerCommandHandler", Sz(object)}}}, {u"E\\command", {}}};
    // Passing through another text makes sure that the final text is compared with the one shown;
    // a mere "was edited" mark would count this as a change.
    const auto typedBack = [](TForm5& f, RegistryStore&) {
        const String shown = f.Edit1->Text();
        f.Edit1->SetText(u"inny.exe");
        f.Edit1->SetText(shown);
    };
    // The typed line is compared with the line shown, not with the registry's present content.
    // That is why obcy.exe, written by another program meanwhile, survives an untouched Edit1. The
    // refused rights do no harm either, because a command node with nothing to write is not opened
    // for writing; an entry node differs, as WithoutRightsNothingChangesAndNoReload shows.
    RunAll({
        {"a text without its null stays as it is", unterminated, u"E\\command", Untouched, {}, {}, unterminated,
         {ConfirmModify}, 1},
        {"REG_EXPAND_SZ", expanding, u"E\\command", Untouched, {}, {}, expanding, {ConfirmModify}, 1},
        {"a line that may not run is not asked about", keys, u"E\\command", Untouched, {}, {}, keys,
         {ConfirmModify}, 1},
        {"typed and typed back", keys, u"E\\command", typedBack, {}, {}, keys, {ConfirmModify}, 1},
        {"an empty value", empty, u"E\\command", Untouched, {}, {}, empty, {ConfirmModify}, 1},
        {"changed by another program since it was shown", keys, u"E\\command",
         [](TForm5&, RegistryStore& s) { WriteFixture(s, {{MainRoot + u"\\E\\command", {{u"", Sz(u"obcy.exe")}}}}); },
         {}, {}, {{u"E", {{u"icon", Sz(u"a.ico")}}}, {u"E\\command", {{u"", Sz(u"obcy.exe")}, {u"x", Dword(1)}}}},
         {ConfirmModify}, 1},
        {"without rights: nothing to write, nothing refused", keys, u"E\\command", Untouched, {},
         {{u"E\\command", NoWriting}}, keys, {ConfirmModify}, 1},
        // An object of the system runs these: no command line is missing, nothing is examined.
        {"no line where the command key names an object", delegated, u"E\\command", Untouched, {}, {}, delegated,
         {ConfirmModify}, 1},
        {"no line where the entry names an object", handled, u"E\\command", Untouched, {}, {}, handled,
         {ConfirmModify}, 1},
    });
    // This has to stand before the second batch, whose writes do fill Changes, as the last line of
    // the test checks.
    EXPECT_TRUE(form->Changes.Empty()) << "nothing to undo";

    // A missing value is written, empty or not; so is a changed line.
    RunAll({
        {"missing value, empty line", {{u"E\\command", {}}}, u"E\\command", Untouched, {}, {},
         {{u"E\\command", {{u"", Sz(u"")}}}}, {ConfirmModify}, 1, kBackupOfE},
        {"missing value, a line typed", {{u"E\\command", {}}}, u"E\\command",
         [](TForm5& f, RegistryStore&) { f.Edit1->SetText(u"notepad.exe"); }, {}, {},
         {{u"E\\command", {{u"", Sz(u"notepad.exe")}}}}, {ConfirmModify}, 1, kBackupOfE},
        {"one character more", keys, u"E\\command",
         [](TForm5& f, RegistryStore&) { f.Edit1->SetText(f.Edit1->Text() + u" "); }, {Win::IdYes, Win::IdYes}, {},
         {{u"E", {{u"icon", Sz(u"a.ico")}}}, {u"E\\command", {{u"", Sz(u"brak.exe %1 ")}, {u"x", Dword(1)}}}},
         {ConfirmModify, Question({NotFound(u"brak.exe"), NotInBackground(u"%1")})}, 1, kBackupOfE},
    });
    EXPECT_FALSE(form->Changes.Empty());
}

// An entry with many values is changed one control at a time, and the whole key is compared
// afterwards. Anything written back merely because a control shows it, such as "Top-Left" or the
// flags 0x161, would show up as a difference.
TEST_P(ModifyTest, OnlyWhatTheUserChangedIsWritten)
{
    const std::vector<FixtureKey> rich = {{u"E", kRichEntry}, {u"E\\command", {{u"", Sz(u"x.exe")}}}};
    // "SubCommands" shows CheckBox6 checked, so Modify makes the missing "shell" key.
    const auto after = [](Values values) {
        // Besides the entry's values, the expected keys hold the new empty "shell" key. Making it
        // counts as a change, so even the case "nothing changed" expects a backup.
        return std::vector<FixtureKey>{
            {u"E", std::move(values)}, {u"E\\command", {{u"", Sz(u"x.exe")}}}, {u"E\\shell", {}}};
    };
    // An emptied icon is deleted, unlike an emptied command line, which is stored empty.
    // Unchecking the submenu box removes only the value: the "shell" key and its Inner subkey
    // remain, so the expected keys of that case are written out instead of built by the helper.
    RunAll({
        {"nothing changed", rich, u"E", Untouched, {}, {}, after(kRichEntry), {ConfirmModify}, 1, kBackupOfE},
        {"separator before only", rich, u"E", [](TForm5& f, RegistryStore&) { ClickBox(f.CheckBox1); }, {}, {},
         after(With(kRichEntry, {u"separatorbefore", Sz(u"")})), {ConfirmModify}, 1, kBackupOfE},
        {"hidden only", rich, u"E", [](TForm5& f, RegistryStore&) { ClickBox(f.CheckBox7); }, {}, {},
         after(With(kRichEntry, {u"Extended", Sz(u"")})), {ConfirmModify}, 1, kBackupOfE},
        {"icon changed keeps REG_EXPAND_SZ", rich, u"E",
         [](TForm5& f, RegistryStore&) { f.Edit2->SetText(u"%SystemRoot%\\notepad.exe,0"); }, {}, {},
         after(Replaced(kRichEntry, u"icon", ExpandSz(u"%SystemRoot%\\notepad.exe,0"))), {ConfirmModify}, 1,
         kBackupOfE},
        {"icon emptied is deleted", rich, u"E", [](TForm5& f, RegistryStore&) { f.Edit2->SetText(u""); }, {}, {},
         after(Without(kRichEntry, u"icon")), {ConfirmModify}, 1, kBackupOfE},
        {"submenu box unchecked deletes the verb list, shell stays",
         {{u"E", kRichEntry}, {u"E\\shell\\Inner", {}}}, u"E",
         [](TForm5& f, RegistryStore&) { ClickBox(f.CheckBox6); }, {}, {},
         {{u"E", Without(kRichEntry, u"SubCommands")}, {u"E\\shell\\Inner", {}}}, {ConfirmModify}, 1, kBackupOfE},
        {"Edit1 goes into MUIVerb, Edit3 is not written", rich, u"E",
         [](TForm5& f, RegistryStore&) {
             // On an entry, Edit1 is the menu text and not a command, so other.exe is not
             // examined. It replaces MUIVerb, while the default value "Kopiuj i wklej" and the
             // command key stay.
             f.Edit1->SetText(u"other.exe");
             f.Edit3->SetText(u"Renamed");
         },
         {}, {}, after(Replaced(kRichEntry, u"MUIVerb", Sz(u"other.exe"))), {ConfirmModify}, 1, kBackupOfE},
    });
}

TEST_P(ModifyTest, NewValuesAndTheShellKey)
{
    // Percent signs in a new icon do not make it REG_EXPAND_SZ; only an existing value of that
    // type passes it on. The submenu flag counts by its presence alone, so even a REG_DWORD of 0
    // means a submenu and the missing "shell" key is made. Icons that are unterminated or of
    // another type must keep their bytes while Edit2 is untouched.
    RunAll({
        {"icon of a plain entry is REG_SZ", {{u"E", {}}}, u"E",
         [](TForm5& f, RegistryStore&) { f.Edit2->SetText(u"%SystemRoot%\\a.ico"); }, {}, {},
         {{u"E", {{u"icon", Sz(u"%SystemRoot%\\a.ico")}}}}, {ConfirmModify}, 1, kBackupOfE},
        {"icon kept byte for byte while untouched", {{u"E", {{u"icon", RegValue{RegType::Sz, {'a', 0}}}}}}, u"E",
         [](TForm5& f, RegistryStore&) { ClickBox(f.CheckBox2); }, {}, {},
         {{u"E", {{u"icon", RegValue{RegType::Sz, {'a', 0}}}, {u"separatorafter", Sz(u"")}}}}, {ConfirmModify}, 1,
         kBackupOfE},
        {"unreadable icon kept while untouched", {{u"E", {{u"icon", Dword(3)}}}}, u"E",
         [](TForm5& f, RegistryStore&) { ClickBox(f.CheckBox2); }, {}, {},
         {{u"E", {{u"icon", Dword(3)}, {u"separatorafter", Sz(u"")}}}}, {ConfirmModify}, 1, kBackupOfE},
        {"icon REG_SZ stays REG_SZ", {{u"E", {{u"icon", Sz(u"a.ico")}}}}, u"E",
         [](TForm5& f, RegistryStore&) { f.Edit2->SetText(u"b.ico"); }, {}, {}, {{u"E", {{u"icon", Sz(u"b.ico")}}}},
         {ConfirmModify}, 1, kBackupOfE},
        {"submenu box creates shell and the flag", {{u"E", {}}}, u"E",
         [](TForm5& f, RegistryStore&) { ClickBox(f.CheckBox6); }, {}, {},
         {{u"E", {{u"subcommands", Sz(u"")}}}, {u"E\\shell", {}}}, {ConfirmModify}, 1, kBackupOfE},
        {"unchanged submenu flag still makes the missing shell", {{u"E", {{u"subcommands", Dword(0)}}}}, u"E",
         Untouched, {}, {}, {{u"E", {{u"subcommands", Dword(0)}}}, {u"E\\shell", {}}}, {ConfirmModify}, 1, kBackupOfE},
        {"all presence flags on", {{u"E", {}}}, u"E",
         [](TForm5& f, RegistryStore&) {
             for (TCheckBox* box : {f.CheckBox1, f.CheckBox2, f.CheckBox7}) ClickBox(box);
         },
         {}, {},
         {{u"E", {{u"Extended", Sz(u"")}, {u"separatorbefore", Sz(u"")}, {u"separatorafter", Sz(u"")}}}},
         {ConfirmModify}, 1, kBackupOfE},
        {"presence flags of any type switched off",
         {{u"E", {{u"separatorbefore", Dword(0)}, {u"extended", Sz(u"x")}, {u"keep", Sz(u"")}}}}, u"E",
         [](TForm5& f, RegistryStore&) {
             // Both boxes start checked although one value is a REG_DWORD of 0 and the other is
             // spelled in lower case and holds text. Deleting them must not touch "keep", which is
             // an empty string like a flag but belongs to no box.
             ClickBox(f.CheckBox1);
             ClickBox(f.CheckBox7);
         },
         {}, {}, {{u"E", {{u"keep", Sz(u"")}}}}, {ConfirmModify}, 1, kBackupOfE},
    });
}

// The cases come from the table itself, so a flag added there is tested without a change here, as
// long as its kind is one that the switch below knows how to store.
TEST_P(ModifyTest, EveryFlagOfTheTableIsWrittenAndDeletedByItsBox)
{
    // A "shell" key is there already, so that the submenu box makes none.
    const std::vector<FixtureKey> without = {{u"E", {}}, {u"E\\shell", {}}};
    for (const EntryFlag& flag : EntryFlags()) {
        // How each kind of value stores its box alone.
        RegValue stored;
        // A new FlagKind needs a branch here, or stored would keep its default content and the
        // expected keys would be wrong. The CommandFlags branch stores the flag's own bit and no
        // other, which is what a single checked box leaves in a fresh value.
        switch (flag.kind) {
        case FlagKind::Presence: stored = Sz(u""); break;
        case FlagKind::Position: stored = Sz(flag.text); break;
        case FlagKind::CommandFlags: stored = Dword(flag.bit); break;
        }
        // The same pair of key sets serves both directions: the click leads from without to with,
        // and from with back to without. The second direction also proves that the box was shown
        // checked, since otherwise the click would not delete the value.
        const std::vector<FixtureKey> with = {{u"E", {{String(flag.value), stored}}}, {u"E\\shell", {}}};
        const auto click = [&flag](TForm5& f, RegistryStore&) { ClickBox(f.FlagBox(flag)); };
        const std::string name = StringToUtf8(flag.box);
        // Both names must live until RunAll returns, because the cases take only pointers from
        // c_str(). Building the strings inside the case list would be easy to get wrong.
        const std::string on = name + " checked", off = name + " unchecked";
        RunAll({
            {on.c_str(), without, u"E", click, {}, {}, with, {ConfirmModify}, 1, kBackupOfE},
            {off.c_str(), with, u"E", click, {}, {}, without, {ConfirmModify}, 1, kBackupOfE},
        });
    }
}

// The presence of the value switches the entry off, so checking CheckBox11 adds it and unchecking
// deletes it, whatever its type or letter case. While the box is untouched, a differently spelled
// REG_DWORD of 7 stays exactly as it was.
TEST_P(ModifyTest, TheSwitchIsWrittenAfterExtendedAndDeletedInAnyCaseAndType)
{
    const auto entry = [](Values v) { return std::vector<FixtureKey>{{u"E", std::move(v)}}; };
    const auto click = [](TForm5& f, RegistryStore&) { ClickBox(f.CheckBox11); };
    RunAll({
        {"switched off: an empty REG_SZ", entry({{u"icon", Sz(u"a.ico")}}), u"E", click, {}, {},
         entry({{u"icon", Sz(u"a.ico")}, {u"LegacyDisable", Sz(u"")}}), {ConfirmModify}, 1, kBackupOfE},
        {"switched on: a REG_DWORD in lower case deleted", entry({{u"legacydisable", Dword(1)}, {u"x", Sz(u"")}}), u"E",
         click, {}, {}, entry({{u"x", Sz(u"")}}), {ConfirmModify}, 1, kBackupOfE},
        {"untouched: kept byte for byte", entry({{u"LEGACYDISABLE", Dword(7)}}), u"E",
         [](TForm5& f, RegistryStore&) { ClickBox(f.CheckBox2); }, {}, {},
         entry({{u"LEGACYDISABLE", Dword(7)}, {u"separatorafter", Sz(u"")}}), {ConfirmModify}, 1, kBackupOfE},
        {"checked and unchecked again: nothing written", entry({}), u"E",
         [](TForm5& f, RegistryStore&) {
             // What counts is the state at the moment Button3 is pressed, not the clicks on the
             // way. The two clicks cancel out, so no backup is expected, only the reload.
             ClickBox(f.CheckBox11);
             ClickBox(f.CheckBox11);
         },
         {}, {}, entry({}), {ConfirmModify}, 1},
    });
}

// The text belongs to MUIVerb if that value holds text, otherwise to the default value. If the
// entry has neither, a plain entry gets a default value and a submenu gets MUIVerb. Only the
// chosen value is written or deleted, and it keeps its type.
TEST_P(ModifyTest, TheEntrysTextGoesIntoTheValueItWasReadFrom)
{
    const auto entry = [](Values v) { return std::vector<FixtureKey>{{u"E", std::move(v)}}; };
    const auto type = [](StringView text) {
        return [t = String(text)](TForm5& f, RegistryStore&) { f.Edit1->SetText(t); };
    };
    // Both values hold text and differ, so a write into the wrong one cannot go unnoticed. MUIVerb
    // comes first, and emptying Edit1 deletes it but leaves "Open w&ith Code" in place.
    const Values both = {{u"", Sz(u"Open w&ith Code")}, {u"MUIVerb", Sz(u"Otwórz w Code")}};
    // A REG_DWORD in MUIVerb is passed over and the default value is used. A REG_DWORD in the
    // default value blocks the write altogether: the typed "Nowy" is dropped, without a backup or
    // a further box, and the view still reloads.
    RunAll({
        {"MUIVerb", entry(both), u"E", type(u"Edytuj w Code"), {}, {},
         entry(Replaced(both, u"MUIVerb", Sz(u"Edytuj w Code"))), {ConfirmModify}, 1, kBackupOfE},
        {"MUIVerb emptied: deleted, the default value stays", entry(both), u"E", type(u""), {}, {},
         entry(Without(both, u"MUIVerb")), {ConfirmModify}, 1, kBackupOfE},
        {"MUIVerb REG_EXPAND_SZ stays", entry({{u"muiverb", ExpandSz(u"%A%")}}), u"E", type(u"%B%"), {}, {},
         entry({{u"muiverb", ExpandSz(u"%B%")}}), {ConfirmModify}, 1, kBackupOfE},
        {"indirect text written as it stands", entry({{u"MUIVerb", Sz(u"@shell32.dll,-8506")}}), u"E",
         type(u"@shell32.dll,-8510"), {}, {}, entry({{u"MUIVerb", Sz(u"@shell32.dll,-8510")}}), {ConfirmModify}, 1,
         kBackupOfE},
        {"default value", entry({{u"", Sz(u"Stary")}}), u"E", type(u"Nowy"), {}, {}, entry({{u"", Sz(u"Nowy")}}),
         {ConfirmModify}, 1, kBackupOfE},
        {"default value REG_EXPAND_SZ stays", entry({{u"", ExpandSz(u"%A%")}}), u"E", type(u"%B%"), {}, {},
         entry({{u"", ExpandSz(u"%B%")}}), {ConfirmModify}, 1, kBackupOfE},
        {"default value emptied: deleted", entry({{u"", Sz(u"Stary")}, {u"icon", Sz(u"i.ico")}}), u"E", type(u""), {},
         {}, entry({{u"icon", Sz(u"i.ico")}}), {ConfirmModify}, 1, kBackupOfE},
        {"neither: a default value", entry({}), u"E", type(u"Nowy"), {}, {}, entry({{u"", Sz(u"Nowy")}}),
         {ConfirmModify}, 1, kBackupOfE},
        {"neither, a submenu: MUIVerb", {{u"E", {{u"subcommands", Sz(u"")}}}, {u"E\\shell", {}}}, u"E", type(u"Nowy"),
         {}, {}, {{u"E", {{u"subcommands", Sz(u"")}, {u"MUIVerb", Sz(u"Nowy")}}}, {u"E\\shell", {}}}, {ConfirmModify},
         1, kBackupOfE},
        {"MUIVerb of another type passed over", entry({{u"", Sz(u"Stary")}, {u"MUIVerb", Dword(1)}}), u"E",
         type(u"Nowy"), {}, {}, entry({{u"", Sz(u"Nowy")}, {u"MUIVerb", Dword(1)}}), {ConfirmModify}, 1, kBackupOfE},
        {"default value of another type never written", entry({{u"", Dword(1)}}), u"E", type(u"Nowy"), {}, {},
         entry({{u"", Dword(1)}}), {ConfirmModify}, 1},
        {"unchanged text: nothing written", entry(both), u"E", Untouched, {}, {}, entry(both), {ConfirmModify}, 1},
    });
}

// For a submenu the name goes to MUIVerb even when it was read from the default value, which then
// stays as the old text. The rule follows the state of CheckBox6 when Button3 is pressed, so an
// entry that becomes a submenu in the same step is already treated as one.
TEST_P(ModifyTest, ASubmenusTextGoesIntoMUIVerb)
{
    const auto act = [](StringView text, bool makeSubmenu) {
        return [t = String(text), makeSubmenu](TForm5& f, RegistryStore&) {
            // The text is set in every case, even to what is already shown. With "%N%" over a
            // default value "%N%" the text has not changed, yet turning the entry into a submenu
            // must still copy it to MUIVerb, with its REG_EXPAND_SZ type.
            f.Edit1->SetText(t);
            if (makeSubmenu) ClickBox(f.CheckBox6);
        };
    };
    const Values submenu = {{u"", Sz(u"Stary")}, {u"subcommands", Sz(u"")}};
    // The last case is the exception to the rule: a MUIVerb that holds a REG_DWORD is not
    // overwritten, so "Nowy" goes into the default value although the entry becomes a submenu.
    RunAll({
        {"a submenu's text in the default value: MUIVerb made, the default value stays",
         {{u"E", submenu}, {u"E\\shell", {}}}, u"E", act(u"Nowy", false), {}, {},
         {{u"E", With(submenu, {u"MUIVerb", Sz(u"Nowy")})}, {u"E\\shell", {}}}, {ConfirmModify}, 1, kBackupOfE},
        {"made a submenu and renamed in one step", {{u"E", {{u"", Sz(u"Stary")}}}}, u"E", act(u"Nowy", true), {}, {},
         {{u"E", {{u"", Sz(u"Stary")}, {u"MUIVerb", Sz(u"Nowy")}, {u"subcommands", Sz(u"")}}}, {u"E\\shell", {}}},
         {ConfirmModify}, 1, kBackupOfE},
        {"made a submenu: it keeps the name it showed", {{u"E", {{u"", ExpandSz(u"%N%")}}}}, u"E", act(u"%N%", true),
         {}, {},
         {{u"E", {{u"", ExpandSz(u"%N%")}, {u"MUIVerb", ExpandSz(u"%N%")}, {u"subcommands", Sz(u"")}}},
          {u"E\\shell", {}}},
         {ConfirmModify}, 1, kBackupOfE},
        {"made a submenu over a MUIVerb of its own: its type kept", {{u"E", {{u"MUIVerb", ExpandSz(u"%A%")}}}}, u"E",
         act(u"%B%", true), {}, {},
         {{u"E", {{u"MUIVerb", ExpandSz(u"%B%")}, {u"subcommands", Sz(u"")}}}, {u"E\\shell", {}}}, {ConfirmModify},
         1, kBackupOfE},
        {"made a submenu over a MUIVerb that holds no text: the default value",
         {{u"E", {{u"", Sz(u"Stary")}, {u"MUIVerb", Dword(1)}}}}, u"E", act(u"Nowy", true), {}, {},
         {{u"E", {{u"", Sz(u"Nowy")}, {u"MUIVerb", Dword(1)}, {u"subcommands", Sz(u"")}}}, {u"E\\shell", {}}},
         {ConfirmModify}, 1, kBackupOfE},
    });
}

// Three boxes share the one value "position": CheckBox3 stands for top, CheckBox4 for middle and
// CheckBox5 for bottom. Reading ignores letter case, as "Middle" deleted by a click on CheckBox4
// shows. "Top-Left" matches none of them, so all three boxes are unchecked and the value is left
// alone until their state differs from the one shown.
TEST_P(ModifyTest, PositionBoxesTogether)
{
    const auto entry = [](Values v) { return std::vector<FixtureKey>{{u"E", std::move(v)}}; };
    RunAll({
        {"top", entry({}), u"E", [](TForm5& f, RegistryStore&) { ClickBox(f.CheckBox3); }, {}, {},
         entry({{u"position", Sz(u"top")}}), {ConfirmModify}, 1, kBackupOfE},
        {"top and bottom: bottom wins", entry({}), u"E",
         [](TForm5& f, RegistryStore&) {
             // One value cannot hold two positions, so a rule must choose; after these two clicks
             // "bottom" is stored.
             ClickBox(f.CheckBox3);
             ClickBox(f.CheckBox5);
         },
         {}, {}, entry({{u"position", Sz(u"bottom")}}), {ConfirmModify}, 1, kBackupOfE},
        {"unchecked: deleted", entry({{u"position", Sz(u"Middle")}}), u"E",
         [](TForm5& f, RegistryStore&) { ClickBox(f.CheckBox4); }, {}, {}, entry({}), {ConfirmModify}, 1, kBackupOfE},
        {"Top-Left kept while untouched", entry({{u"position", Sz(u"Top-Left")}}), u"E",
         [](TForm5& f, RegistryStore&) { ClickBox(f.CheckBox2); }, {}, {},
         entry({{u"position", Sz(u"Top-Left")}, {u"separatorafter", Sz(u"")}}), {ConfirmModify}, 1, kBackupOfE},
        {"Top-Left replaced when a box is checked", entry({{u"position", Sz(u"Top-Left")}}), u"E",
         [](TForm5& f, RegistryStore&) { ClickBox(f.CheckBox4); }, {}, {}, entry({{u"position", Sz(u"middle")}}),
         {ConfirmModify}, 1, kBackupOfE},
        {"TOP kept byte for byte while untouched", entry({{u"position", Sz(u"TOP")}}), u"E",
         [](TForm5& f, RegistryStore&) { f.Edit2->SetText(u"i.ico"); }, {}, {},
         entry({{u"position", Sz(u"TOP")}, {u"icon", Sz(u"i.ico")}}), {ConfirmModify}, 1, kBackupOfE},
        {"checked and unchecked again counts as unchanged", entry({{u"position", Sz(u"Top-Left")}}), u"E",
         [](TForm5& f, RegistryStore&) {
             // Checking "top" for a moment must not cost the entry its "Top-Left". The boxes end
             // as they were shown, so the value is neither replaced nor deleted.
             ClickBox(f.CheckBox3);
             ClickBox(f.CheckBox3);
         },
         {}, {}, entry({{u"position", Sz(u"Top-Left")}}), {ConfirmModify}, 1},
    });
}

// CheckBox8 stands for 32 and CheckBox9 for 64 within one REG_DWORD. Only these two bits may
// change, and the value is deleted once a change leaves it at zero.
TEST_P(ModifyTest, CommandFlagsAreBits)
{
    const auto entry = [](Values v) { return std::vector<FixtureKey>{{u"E", std::move(v)}}; };
    const auto click = [](std::initializer_list<int> boxes) {
        // An initializer_list only refers to its elements and does not own them, so the numbers
        // are copied into a vector that the action keeps until it runs.
        return [list = std::vector<int>(boxes)](TForm5& f, RegistryStore&) {
            // Any number other than 8 means CheckBox9, so a further box would need its own branch
            // here.
            for (const int n : list) ClickBox(n == 8 ? f.CheckBox8 : f.CheckBox9);
        };
    };
    // In "other bits kept", 0x121 is 0x100 + 0x20 + 0x01: CheckBox8 shows checked and CheckBox9
    // unchecked. Clicking both takes away 0x20 and adds 0x40, giving 0x141. From 0x120, taking
    // away 0x20 leaves 0x100, which is not zero, so the value stays; from 96, clearing both bits
    // leaves 0 and the value is deleted.
    RunAll({
        {"both checked store 96", entry({}), u"E", click({8, 9}), {}, {}, entry({{u"CommandFlags", Dword(96)}}),
         {ConfirmModify}, 1, kBackupOfE},
        {"96 with one unchecked keeps the other", entry({{u"CommandFlags", Dword(96)}}), u"E", click({9}), {}, {},
         entry({{u"CommandFlags", Dword(32)}}), {ConfirmModify}, 1, kBackupOfE},
        {"both unchecked deletes", entry({{u"CommandFlags", Dword(96)}}), u"E", click({8, 9}), {}, {}, entry({}),
         {ConfirmModify}, 1, kBackupOfE},
        {"other bits kept", entry({{u"CommandFlags", Dword(0x121)}}), u"E", click({8, 9}), {}, {},
         entry({{u"CommandFlags", Dword(0x141)}}), {ConfirmModify}, 1, kBackupOfE},
        {"other bits alone are not deleted", entry({{u"CommandFlags", Dword(0x120)}}), u"E", click({8}), {}, {},
         entry({{u"CommandFlags", Dword(0x100)}}), {ConfirmModify}, 1, kBackupOfE},
        {"untouched other bits stay", entry({{u"CommandFlags", Dword(0x10000)}}), u"E",
         [](TForm5& f, RegistryStore&) { ClickBox(f.CheckBox1); }, {}, {},
         entry({{u"CommandFlags", Dword(0x10000)}, {u"separatorbefore", Sz(u"")}}), {ConfirmModify}, 1, kBackupOfE},
        {"read again when written: a change behind the program's back is kept",
         entry({{u"CommandFlags", Dword(0x20)}}), u"E",
         [](TForm5& f, RegistryStore& s) {
             // The form was filled from 0x20 and the store now holds 0x1020. Adding 0x40 to the
             // fresh value gives 0x1060; working from the remembered one would give 0x60 and lose
             // the foreign bit 0x1000.
             WriteFixture(s, {{MainRoot + u"\\E", {{u"CommandFlags", Dword(0x1020)}}}});
             ClickBox(f.CheckBox9);
         },
         {}, {}, entry({{u"CommandFlags", Dword(0x1060)}}), {ConfirmModify}, 1, kBackupOfE},
        {"a stored value of another type is replaced", entry({{u"CommandFlags", Dword(0)}}), u"E",
         [](TForm5& f, RegistryStore& s) {
             // The value turns into text after it was shown. Its digits are not read as a number:
             // 544 with 64 added would be 608, but the expected result is a REG_DWORD of 64 alone,
             // as if nothing had been stored.
             WriteFixture(s, {{MainRoot + u"\\E", {{u"CommandFlags", Sz(u"544")}}}});
             ClickBox(f.CheckBox9);
         },
         {}, {}, entry({{u"CommandFlags", Dword(64)}}), {ConfirmModify}, 1, kBackupOfE},
    });
}

TEST_P(ModifyTest, UnreadValuesCountAsShownUnset)
{
    // The bad "position" shows unset; every other value shows as it is held.
    const Values bad = {{u"position", Dword(1)},        {u"CommandFlags", Dword(0x40)}, {u"icon", Sz(u"a.ico")},
                        {u"separatorafter", Sz(u"")}};
    // A value of the wrong type is left alone as long as its boxes stay unset, even while another
    // value of the entry is written. Once the user sets a box, it is replaced by one of the right
    // type. The text "64" is not taken for the flag 64, so checking CheckBox8 stores 32 and not
    // 96.
    RunAll({
        {"bad position, icon changed", {{u"E", bad}}, u"E",
         [](TForm5& f, RegistryStore&) { f.Edit2->SetText(u"b.ico"); }, {}, {},
         {{u"E", Replaced(bad, u"icon", Sz(u"b.ico"))}}, {ConfirmModify}, 1, kBackupOfE},
        {"bad position, nothing changed: nothing to back up", {{u"E", bad}}, u"E", Untouched, {}, {}, {{u"E", bad}},
         {ConfirmModify}, 1},
        {"bad position replaced when the user sets it", {{u"E", bad}}, u"E",
         [](TForm5& f, RegistryStore&) { ClickBox(f.CheckBox5); }, {}, {},
         {{u"E", Replaced(bad, u"position", Sz(u"bottom"))}}, {ConfirmModify}, 1, kBackupOfE},
        {"bad flags, user checks before", {{u"E", {{u"CommandFlags", Sz(u"64")}}}}, u"E",
         [](TForm5& f, RegistryStore&) { ClickBox(f.CheckBox8); }, {}, {}, {{u"E", {{u"CommandFlags", Dword(32)}}}},
         {ConfirmModify}, 1, kBackupOfE},
    });
}

// An entry key is opened for writing even if no control changed, so the second case is refused
// too, unlike an unchanged command line. On a command node the question about the line comes
// before the refusal. Refused rights on the command key do not matter when only the entry is
// modified.
TEST_P(ModifyTest, WithoutRightsNothingChangesAndNoReload)
{
    const std::vector<FixtureKey> keys = {{u"E", {{u"icon", Sz(u"a.ico")}}}, {u"E\\command", {{u"", Sz(u"a.exe")}}}};
    RunAll({
        {"entry key", keys, u"E", [](TForm5& f, RegistryStore&) { f.Edit2->SetText(u"b.ico"); }, {},
         {{u"E", NoWriting}}, keys, {ConfirmModify, AccessDenied}, 0},
        {"entry key, nothing changed", keys, u"E", Untouched, {}, {{u"E", NoWriting}}, keys,
         {ConfirmModify, AccessDenied}, 0},
        {"command key", keys, u"E\\command", [](TForm5& f, RegistryStore&) { f.Edit1->SetText(u"b.exe"); }, {},
         {{u"E\\command", NoWriting}}, keys, {ConfirmModify, Question({NotFound(u"b.exe")}), AccessDenied}, 0},
        {"only the command key refused: the entry is written", keys, u"E",
         [](TForm5& f, RegistryStore&) { f.Edit2->SetText(u"b.ico"); }, {}, {{u"E\\command", NoWriting}},
         {{u"E", {{u"icon", Sz(u"b.ico")}}}, {u"E\\command", {{u"", Sz(u"a.exe")}}}}, {ConfirmModify}, 1, kBackupOfE},
    });
}

TEST_P(ModifyTest, AFailedBackupChangesNothing)
{
    const std::vector<FixtureKey> keys = {{u"E", {{u"icon", Sz(u"a.ico")}}}, {u"E\\command", {{u"", Sz(u"a.exe")}}}};
    // Builds an action that first makes the change and then lets the fake system refuse either
    // folders or file writes. Because the refusal starts only after the node has been shown, it
    // affects nothing but the press of Button3.
    const auto refuse = [this](bool folders, std::function<void(TForm5&)> change) {
        return [this, folders, change](TForm5& f, RegistryStore&) {
            change(f);
            (folders ? system.refuseFolders : system.refuseWrites) = true;
        };
    };
    const auto newIcon = [](TForm5& f) { f.Edit2->SetText(u"b.ico"); };
    // The backup has to succeed before the first write. The submenu case would reveal a wrong
    // order, since a "shell" key made too early would remain in the store. On a command node the
    // question about the line still precedes the backup, so its box comes first.
    RunAll({
        {"entry, file refused", keys, u"E", refuse(false, newIcon), {}, {}, keys, {ConfirmModify, BackupFailed}, 0},
        {"entry, folder refused", keys, u"E", refuse(true, newIcon), {}, {}, keys, {ConfirmModify, BackupFailed}, 0},
        {"submenu box: no shell key either", keys, u"E", refuse(false, [](TForm5& f) { ClickBox(f.CheckBox6); }), {},
         {}, keys, {ConfirmModify, BackupFailed}, 0},
        {"command key", keys, u"E\\command", refuse(false, [](TForm5& f) { f.Edit1->SetText(u"b.exe"); }), {}, {},
         keys, {ConfirmModify, Question({NotFound(u"b.exe")}), BackupFailed}, 0},
    });
}

// Moving the selection with the keyboard does not show another entry, so the controls still belong
// to B. Modify must write to B; following the selection would put B's settings into A or C.
TEST_P(ModifyTest, ActsOnTheEntryShownAfterTheSelectionMoved)
{
    const std::vector<FixtureKey> keys = {{u"A", {}}, {u"B", {}}, {u"C", {}}};
    for (const std::uint16_t key : {0x25, 0x27, 0x24, 0x23, 0x21, 0x22}) {  // Left Right Home End PgUp PgDn
        Run({"moved", keys, u"B",
             [this, key](TForm5& f, RegistryStore&) {
                 // End and Page Down land on C, the last entry, and the other four keys on A. The
                 // selection is set by hand before the key event, so the handler finds the tree
                 // already moved.
                 f.TreeView1->SetSelected(NodeAt(NodePath(key == 0x23 || key == 0x22 ? u"C" : u"A")));
                 // The captured key is const inside this lambda, so KeyUp is given a local copy
                 // that it may change.
                 std::uint16_t k = key;
                 f.TreeView1->KeyUp(k, {});
                 ClickBox(f.CheckBox1);
             },
             {}, {}, {{u"A", {}}, {u"B", {{u"separatorbefore", Sz(u"")}}}, {u"C", {}}}, {ConfirmModify}, 1,
             FakeBackupName(u"modyfikacja", u"B")},
            &TForm5::Button3);
    }
}

// The line is examined after the confirmation and before the backup. A declined confirmation
// therefore ends without the question, and a No to the question leaves no backup and causes no
// reload.
TEST_P(ModifyTest, ACommandLineThatMayNotRunIsAskedAboutFirst)
{
    const std::vector<FixtureKey> before = {{u"E\\command", {{u"", Sz(u"notepad.exe \"%V\"")}}}};
    // The path contains a space and has no quotes, yet the message names the whole path up to
    // brak.exe. The line also uses %1 in the background menu, so it yields two problems in one
    // box.
    const String missing = u"C:\\Program Files\\Brak\\brak.exe %1";
    const auto typeInto = [](StringView text) {
        return [t = String(text)](TForm5& f, RegistryStore&) { f.Edit1->SetText(t); };
    };
    const RecordedBox missingQuestion =
        Question({NotFound(u"C:\\Program Files\\Brak\\brak.exe"), NotInBackground(u"%1")});
    // The first answer goes to the confirmation and the second to the question; a box that could
    // not be shown answers 0 and counts as No. The type of the stored value decides how a line is
    // looked up: %SystemRoot%\notepad.exe is found over a REG_EXPAND_SZ and reported missing over
    // a REG_SZ. Three blanks are written unexamined and untrimmed.
    RunAll({
        {"problems, No: nothing written, no backup, no reload", before, u"E\\command", typeInto(missing),
         {Win::IdYes, Win::IdNo}, {}, before, {ConfirmModify, missingQuestion}, 0},
        {"problems, the box not shown: as No", before, u"E\\command", typeInto(missing), {Win::IdYes, 0}, {},
         before, {ConfirmModify, missingQuestion}, 0},
        {"problems, Yes: written after the backup", before, u"E\\command", typeInto(missing),
         {Win::IdYes, Win::IdYes}, {}, {{u"E\\command", {{u"", Sz(missing)}}}}, {ConfirmModify, missingQuestion}, 1,
         kBackupOfE},
        {"a line that will run: no question", before, u"E\\command",
         typeInto(u"\"C:\\Windows\\notepad.exe\" \"%V\""), {Win::IdYes}, {},
         {{u"E\\command", {{u"", Sz(u"\"C:\\Windows\\notepad.exe\" \"%V\"")}}}}, {ConfirmModify}, 1, kBackupOfE},
        {"blanks only are not examined", before, u"E\\command", typeInto(u"   "), {Win::IdYes}, {},
         {{u"E\\command", {{u"", Sz(u"   ")}}}}, {ConfirmModify}, 1, kBackupOfE},
        {"a REG_EXPAND_SZ line is examined expanded", {{u"E\\command", {{u"", ExpandSz(u"%SystemRoot%\\x.exe")}}}},
         u"E\\command", typeInto(u"%SystemRoot%\\notepad.exe \"%V\""), {Win::IdYes}, {},
         {{u"E\\command", {{u"", ExpandSz(u"%SystemRoot%\\notepad.exe \"%V\"")}}}}, {ConfirmModify}, 1, kBackupOfE},
        {"a REG_SZ line is examined as it stands", before, u"E\\command",
         typeInto(u"%SystemRoot%\\notepad.exe \"%V\""), {Win::IdYes, Win::IdNo}, {}, before,
         {ConfirmModify, Question({NotFound(u"%SystemRoot%\\notepad.exe")})}, 0},
        {"confirmation declined: nothing examined", before, u"E\\command", typeInto(missing), {Win::IdNo}, {}, before,
         {ConfirmModify, NothingModified}, 0},
    });
}

// Follows a single form through a refused and then a corrected attempt, which the table of cases
// cannot do, because here the state of the controls between the two presses matters.
TEST_P(ModifyTest, AfterNoTheLineStaysForCorrection)
{
    Seed({{MainRoot + u"\\E\\command", {{u"", Sz(u"notepad.exe")}}}});
    form->Button1->Click();
    // A fatal failure inside a helper ends only the helper. This macro ends the test as well, so
    // it does not go on to press Button3 with the wrong node shown.
    ASSERT_NO_FATAL_FAILURE(ClickNode(NodePath(u"E\\command")));
    form->Edit1->SetText(u"brak.exe %1");
    system.answers = {Win::IdYes, Win::IdNo};
    system.boxes.clear();
    // Showing the node may already have made sounds, so the count is taken here and compared later
    // instead of expecting zero.
    const std::size_t beeps = system.beeps.size();
    form->Button3->Click();
    EXPECT_EQ(system.boxes.size(), 2u);
    EXPECT_EQ(form->Edit1->Text(), u"brak.exe %1");
    // The caption still names the node, and the selection below is still on it, so the user can
    // correct the line at once and press Button3 again.
    EXPECT_EQ(form->Label1->Caption(), NodePath(u"E\\command")) << "no reload";
    EXPECT_EQ(form->TreeView1->Selected(), NodeAt(NodePath(u"E\\command")));
    EXPECT_EQ(system.beeps.size(), beeps);
    EXPECT_TRUE(system.writeAttempts.empty()) << "no backup";
    EXPECT_EQ(form->Store.OpenHandleCount(), 0u) << "the check closed the keys it read";

    // Corrected, it is written without a question.
    system.boxes.clear();
    form->Edit1->SetText(u"notepad.exe \"%V\"");
    form->Button3->Click();
    EXPECT_EQ(system.boxes, std::vector<RecordedBox>{ConfirmModify});
    EXPECT_EQ(ReadValue(*store, MainRoot + u"\\E\\command", u""), Sz(u"notepad.exe \"%V\""));
}

// The same command line is judged differently in each view, because the placeholder stands for
// something else there. The check must follow the view on screen: an unquoted %1 is wrong for a
// folder's background, risky for files and folders with spaces in their names, and fine for a
// drive.
TEST_P(ModifyTest, TheLineIsExaminedInTheViewShown)
{
    const String unquoted = u"notepad.exe %1";
    const String quoted = u"notepad.exe \"%1\"";
    const String splits =
        u"Parametr %1 powinien być w cudzysłowie (\"%1\"), inaczej nazwy ze spacjami zostaną podzielone.";
    struct Case {
        const char* view;
        // A pointer to a member of the form, not to a menu item, so the table can name the items
        // without a particular form object.
        TMenuItem* TForm5::*command;
        String root;
        String line;
        std::vector<String> problems;
    };
    // On a drive %1 becomes C:\, which has no spaces and needs no quotes. Quoted, it ends in a
    // backslash right before the closing quote, and that draws the remark. The quoted line is
    // therefore the good form for files and the bad one for drives.
    const Case cases[] = {
        {"background", &TForm5::Pokamenugwne1, u"\\Directory\\Background\\shell\\", unquoted,
         {NotInBackground(u"%1")}},
        {"files", &TForm5::Pokamenudlaplikw1, u"\\*\\shell\\", unquoted, {splits}},
        {"folders", &TForm5::Pokamenudlafolderw1, u"\\Folder\\shell\\", unquoted, {splits}},
        {"drives, unquoted", &TForm5::Menudyskw1, u"\\Drive\\shell\\", unquoted, {}},
        {"drives, before a closing quote", &TForm5::Menudyskw1, u"\\Drive\\shell\\", quoted,
         {u"W menu dysku \"%1\" staje się \"C:\\\": wiele programów czyta ukośnik przed cudzysłowem jako cudzysłów. "
          u"Napisz \"%1.\" (\"C:\\.\")."}},
    };
    // The same entry exists under all four roots with an empty command key. As the default value
    // is missing, the typed line always counts as something to write and so gets examined.
    Seed({{MainRoot + u"\\E\\command", {}}, {FileRoot + u"\\E\\command", {}},
          {FolderRoot + u"\\E\\command", {}}, {u"Drive\\shell\\E\\command", {}}});
    for (const Case& c : cases) {
        // The parentheses are needed because -> binds tighter than ->*. get() is there because a
        // smart pointer such as unique_ptr has no ->* of its own.
        SCOPED_TRACE(c.view);
        (form.get()->*c.command)->Click();
        ASSERT_NO_FATAL_FAILURE(ClickNode(c.root + u"\\E\\command"));
        form->Edit1->SetText(c.line);
        system.boxes.clear();
        // The second answer declines the question, so a line with problems is not written. The
        // unquoted drive line raises no question and is stored; the next case types the quoted
        // form over it, which differs and is examined again. Both answers are set anew each time,
        // so an unused No cannot reach the following case.
        system.answers = {Win::IdYes, Win::IdNo};
        form->Button3->Click();
        std::vector<RecordedBox> expected{ConfirmModify};
        // With an empty list of problems the question must not appear at all, so only the
        // confirmation is expected.
        if (!c.problems.empty()) expected.push_back(Question(c.problems));
        EXPECT_EQ(system.boxes, expected);
    }
}

// Guards against any fixed buffer or length limit on the way from Edit1 to the store and back;
// both directions are compared in full.
TEST_P(ModifyTest, HundredThousandCharacterCommandLine)
{
    String longCommand(100000, u'x');
    // Every 97th character, at the indexes 0, 97 and so on up to 99910, is a letter outside ASCII,
    // 1031 in all. A conversion that drops or widens such letters would change the text or its
    // length somewhere along the line.
    for (std::size_t i = 0; i < longCommand.size(); i += 97) longCommand[i] = u'ł';
    Seed({{MainRoot + u"\\Long\\command", {{u"", Sz(u"short.exe")}}}});
    form->Button1->Click();
    ClickNode(NodePath(u"Long\\command"));
    form->Edit1->SetText(longCommand);
    form->Button3->Click();
    EXPECT_EQ(ReadValue(*store, MainRoot + u"\\Long\\command", u""), Sz(longCommand));
    // The node is clicked again so that Edit1 is filled from the store; otherwise the last check
    // could pass on the text that was typed.
    ClickNode(NodePath(u"Long\\command"));
    EXPECT_EQ(form->Edit1->Text(), longCommand);
}

// Value-parameterized tests have no body to run until they are instantiated, so this line makes
// the tests above run, with the stores as their parameter.
INSTANTIATE_FOR_STORES(ModifyTest);

}  // namespace
