// The examination of a command line before Modify writes it, on a fixed small
// Windows: command lines as people write them, per menu, and the problems found.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <set>

#include "ops/CommandLineCheck.h"
#include "support/FakeSystem.h"
#include "support/ScopedApplication.h"

namespace {

// Runs command lines through ExamineCommandLine against a FakeSystem and compares the problem
// lines it returns with texts written out here. The fixture puts files, PATH folders and App Paths
// entries in place; tables of CheckCase then go through Check, which turns a view number into a
// kind of menu and compares the results in order. Other tests try the lookup places one at a time,
// and check how problems are joined into a question and how the answer decides whether the line is
// written. Known folders and programs come from Services(), with a FakeSystem alive during those
// calls.
constexpr bool Expands = true;
// Stands for a REG_SZ value: %SystemRoot% stays as typed, so the lookup fails on it. With Expands,
// for REG_EXPAND_SZ, variables are replaced before the program is looked for.
constexpr bool Plain = false;

// The problem lines, spelled out here on their own.
String NotFound(StringView program)
{
    // The name expected is the one looked for: without its quotes and, under Expands, with
    // variables replaced. "%ProgramFiles%\Brak\x.exe" is therefore reported as C:\Program
    // Files\Brak\x.exe.
    return u"Nie znaleziono programu: " + String(program);
}
const String SpaceUnquoted = u"Ścieżka programu ze spacją powinna być w cudzysłowie.";
String NotInBackground(StringView placeholder)
{
    return u"W menu tła folderu zamiast " + String(placeholder) + u" użyj %V (bieżący folder).";
}
String Unquoted(StringView placeholder)
{
    return u"Parametr " + String(placeholder) + u" powinien być w cudzysłowie (\"" + String(placeholder) +
           u"\"), inaczej nazwy ze spacjami zostaną podzielone.";
}

// The drive menu's line as it reads for %1, with `placeholder` in place of %1.
String DriveRoot(StringView placeholder)
{
    String line = u"W menu dysku \"%1\" staje się \"C:\\\": wiele programów czyta ukośnik przed cudzysłowem jako "
                  u"cudzysłów. Napisz \"%1.\" (\"C:\\.\").";
    // Going on after the inserted text keeps the loop finite when the placeholder is %1 itself;
    // searching again from `at` would find the same two characters for ever. For %L both places
    // change, the quoted "%1" and the advised "%1.".
    for (std::size_t at = line.find(u"%1"); at != String::npos; at = line.find(u"%1", at + placeholder.size())) {
        line.replace(at, 2, placeholder);
    }
    return line;
}

// A program whose path, with a blank in it, is longer than the system reads unquoted
// (MAX_PATH).
const String LongProgram = u"C:\\Long " + String(250, u'a') + u"\\app.exe";

// One command line with the problem lines expected for it. Empty `problems` means the line passes;
// otherwise order counts, and the line about the program comes before the one about a placeholder.
struct CheckCase {
    const char* label;
    String line;
    bool expands;
    std::vector<String> problems;
};

// googletest constructs the fixture anew for each test, so files that one test adds to `system` do
// not reach the next.
class CommandLineCheckTest : public ::testing::Test {
protected:
    CommandLineCheckTest()
    {
        // The blank in Program Files is what the unquoted cases turn on: the name has to be
        // followed past it before this file is found, and then the missing quotes are reported.
        system.existingFiles.push_back(u"C:\\Program Files\\App\\app.exe");
        system.existingFiles.push_back(u"C:\\Program Files\\Viewer\\viewer.exe");
        // The cases write a bare wt.exe, which is found because this folder is also put in
        // pathFolders below.
        system.existingFiles.push_back(u"C:\\Users\\Tester\\AppData\\Local\\Microsoft\\WindowsApps\\wt.exe");
        system.existingFiles.push_back(u"C:\\Tools\\run");  // a file without an extension
        // Both blanks belong to the name, so a lookup that squeezed them into one would miss this
        // file and report it as not found instead of unquoted.
        system.existingFiles.push_back(u"C:\\Two  Blanks\\two.exe");
        // "C:\Long " is 8 characters, then come 250 letters and the 8 of "\app.exe": 266, above
        // the 260 of MAX_PATH. The file exists, so in quotes it passes, while without quotes it
        // counts as not found rather than as a path lacking quotes.
        system.existingFiles.push_back(LongProgram);
        system.pathFolders.push_back(u"C:\\Users\\Tester\\AppData\\Local\\Microsoft\\WindowsApps");
        // The registered path is itself in quotes, which have to come off before it can match the
        // file above.
        system.appPaths[u"viewer.exe"] = u"\"C:\\Program Files\\Viewer\\viewer.exe\"";
        // No such file is put in existingFiles, so a registration alone must not count as a
        // program found.
        system.appPaths[u"gone.exe"] = u"C:\\Program Files\\Gone\\gone.exe";  // uninstalled since
    }

    // The lines in the menu of the view `view` of the view table.
    void Check(std::int32_t view, const std::vector<CheckCase>& cases)
    {
        for (const CheckCase& c : cases) {
            SCOPED_TRACE(c.label);
            SCOPED_TRACE(StringToUtf8(c.line));
            // MenuOf gives an optional kind of menu: a number outside the view table still has its
            // program checked, but no placeholder rules apply.
            const std::vector<String> found = ExamineCommandLine(c.line, c.expands, Views::MenuOf(view),
                                                                 *Services().knownFolders, *Services().programs);
            std::vector<std::string> got, expected;
            // In UTF-8 a failed comparison prints as readable text. Comparing whole vectors also
            // catches an extra, missing or reordered line.
            for (const String& line : found) got.push_back(StringToUtf8(line));
            for (const String& line : c.problems) expected.push_back(StringToUtf8(line));
            EXPECT_EQ(got, expected);
        }
    }

    FakeSystem system;
};

TEST_F(CommandLineCheckTest, BackgroundMenu)
{
    // View 1 is a background menu, where %1 and %L are reported, quoted or not, while %V passes
    // either way. For a missing program the cases also fix how much of the line is named: up to an
    // .exe that ends an item, so C:\Apps.exec\x.exe is not cut inside "Apps.exec", or just the
    // first word when there is no .exe, as "brak" in "brak --open %V".
    Check(1, {
        {"quoted program, folder placeholder", u"\"C:\\Program Files\\App\\app.exe\" \"%V\"", Plain, {}},
        {"quoted program with %1", u"\"C:\\Program Files\\App\\app.exe\" \"%1\"", Plain, {NotInBackground(u"%1")}},
        {"notepad with %1", u"notepad.exe %1", Plain, {NotInBackground(u"%1")}},
        {"notepad with %l, any case", u"notepad.exe %l", Plain, {NotInBackground(u"%l")}},
        {"%L inside quotes", u"cmd.exe /c echo \"%L\"", Plain, {NotInBackground(u"%L")}},
        {"the first of %L and %1 is named", u"notepad.exe %V %L %1", Plain, {NotInBackground(u"%L")}},
        {"unquoted %V is not checked here", u"notepad.exe %V", Plain, {}},
        {"unquoted path with a space", u"C:\\Program Files\\App\\app.exe \"%V\"", Plain, {SpaceUnquoted}},
        {"unquoted path with a space and %1", u"C:\\Program Files\\App\\app.exe \"%1\"", Plain,
         {SpaceUnquoted, NotInBackground(u"%1")}},
        {"expanded in a REG_EXPAND_SZ", u"%SystemRoot%\\system32\\notepad.exe", Expands, {}},
        {"not expanded in a REG_SZ", u"%SystemRoot%\\system32\\notepad.exe", Plain,
         {NotFound(u"%SystemRoot%\\system32\\notepad.exe")}},
        {"expanded to a path with a space", u"%ProgramFiles%\\App\\app.exe \"%V\"", Expands, {SpaceUnquoted}},
        {"expanded name is the one named", u"\"%ProgramFiles%\\Brak\\x.exe\" \"%V\"", Expands,
         {NotFound(u"C:\\Program Files\\Brak\\x.exe")}},
        {"an undefined variable stays", u"%NoSuchFolder%\\x.exe", Expands, {NotFound(u"%NoSuchFolder%\\x.exe")}},
        {"rundll32 with its arguments", u"rundll32.exe shell32.dll,Control_RunDLL desk.cpl", Plain, {}},
        {"cmd in the current folder", u"cmd.exe /k cd /d \"%V\"", Plain, {}},
        {"a program in a PATH folder", u"wt.exe -d \"%V\"", Plain, {}},
        {"a program registered under App Paths", u"viewer.exe \"%V\"", Plain, {}},
        {"App Paths name without .exe", u"viewer \"%V\"", Plain, {}},
        {"registered, but the file is gone", u"gone.exe \"%V\"", Plain, {NotFound(u"gone.exe")}},
        {".exe tried without an extension", u"notepad %V", Plain, {}},
        {"a file without an extension", u"C:\\Tools\\run \"%V\"", Plain, {}},
        {"a path with two blanks in a row", u"C:\\Two  Blanks\\two.exe  \"%V\"", Plain, {SpaceUnquoted}},
        {"a long path in quotes", u"\"" + LongProgram + u"\" \"%V\"", Plain, {}},
        {"a long path without quotes is too long to run", LongProgram + u" \"%V\"", Plain, {NotFound(LongProgram)}},
        {"names compare without case", u"C:\\WINDOWS\\NOTEPAD.EXE", Plain, {}},
        {"blanks before the program", u"  \tnotepad.exe", Plain, {}},
        {"a program that does not exist, unquoted with spaces", u"C:\\Program Files\\Brak\\brak.exe %1", Plain,
         {NotFound(u"C:\\Program Files\\Brak\\brak.exe"), NotInBackground(u"%1")}},
        {"a quoted program that does not exist", u"\"C:\\Brak\\brak.exe\" \"%V\"", Plain,
         {NotFound(u"C:\\Brak\\brak.exe")}},
        {"a missing program without .exe", u"brak --open %V", Plain, {NotFound(u"brak")}},
        {"named up to the .exe that ends an item", u"C:\\Apps.exec\\x.exe -a %V", Plain,
         {NotFound(u"C:\\Apps.exec\\x.exe")}},
        {"a folder is not a program", u"C:\\Windows \"%V\"", Plain, {NotFound(u"C:\\Windows")}},
        {"empty", u"", Plain, {}},
        {"blanks only", u"   \t ", Plain, {}},
    });
}

TEST_F(CommandLineCheckTest, FileMenu)
{
    // View 2 holds items, whose names may contain spaces, so a placeholder outside quotes is
    // reported and the first such one is named: in "%1" %L %V that is %L. Quotes may open in the
    // middle of an argument, as in --file="%1", and one left open covers the rest of the line.
    // That case still reports app.exe, which is in none of the places searched for a bare name.
    Check(2, {
        {"quoted program and %1", u"\"C:\\Program Files\\App\\app.exe\" \"%1\"", Plain, {}},
        {"quoted program, unquoted %1", u"\"C:\\Program Files\\App\\app.exe\" %1", Plain, {Unquoted(u"%1")}},
        {"notepad with %1", u"notepad.exe %1", Plain, {Unquoted(u"%1")}},
        {"notepad with \"%1\"", u"notepad.exe \"%1\"", Plain, {}},
        {"unquoted path with a space", u"C:\\Program Files\\App\\app.exe \"%1\"", Plain, {SpaceUnquoted}},
        {"unquoted path and unquoted %1", u"C:\\Program Files\\App\\app.exe %1", Plain,
         {SpaceUnquoted, Unquoted(u"%1")}},
        {"the first unquoted one is named", u"notepad.exe \"%1\" %L %V", Plain, {Unquoted(u"%L")}},
        {"inside a quoted argument", u"app.exe --file=\"%1\"", Plain, {NotFound(u"app.exe")}},
        {"expanded in a REG_EXPAND_SZ", u"%SystemRoot%\\system32\\notepad.exe \"%1\"", Expands, {}},
        {"not expanded in a REG_SZ", u"%SystemRoot%\\system32\\notepad.exe \"%1\"", Plain,
         {NotFound(u"%SystemRoot%\\system32\\notepad.exe")}},
        {"rundll32 with an unquoted %1", u"rundll32.exe shell32.dll,OpenAs_RunDLL %1", Plain, {Unquoted(u"%1")}},
        {"a program that does not exist", u"brak.exe %1", Plain, {NotFound(u"brak.exe"), Unquoted(u"%1")}},
        {"a quote left open holds the rest", u"notepad.exe \"%1", Plain, {}},
    });
}

TEST_F(CommandLineCheckTest, FolderMenu)
{
    // View 3 follows the same quoting rule as files. %v without quotes is reported in the case it
    // was typed in, so the message matches what the user sees in the line.
    Check(3, {
        {"cmd in the folder", u"cmd.exe /k cd /d \"%V\"", Plain, {}},
        {"cmd with an unquoted %1", u"cmd.exe /k cd /d %1", Plain, {Unquoted(u"%1")}},
        {"terminal with %V quoted", u"wt.exe -d \"%V\"", Plain, {}},
        {"terminal with %v unquoted", u"wt.exe -d %v", Plain, {Unquoted(u"%v")}},
        {"explorer with %1 quoted", u"explorer.exe \"%1\"", Plain, {}},
        {"unquoted path and unquoted %V", u"C:\\Program Files\\App\\app.exe %V", Plain,
         {SpaceUnquoted, Unquoted(u"%V")}},
        {"a missing program, quoted", u"\"C:\\Brak\\brak.exe\" %V", Plain,
         {NotFound(u"C:\\Brak\\brak.exe"), Unquoted(u"%V")}},
    });
}

// The drive menu fills every placeholder with the drive's root, "C:\": no space to
// split, but a backslash that takes the closing quote after it for a quote.
TEST_F(CommandLineCheckTest, DriveMenu)
{
    // View 6 turns "%1" into "C:\", where \" reads as a literal quote and the argument runs on. A
    // dot gives "C:\." and a second backslash gives "C:\\", and both let the quote close. The
    // placeholder must stand right before a closing quote to be reported, so in %1 "%V" "%L" the
    // one named is %V, not the bare %1.
    Check(6, {
        {"unquoted %1", u"notepad.exe %1", Plain, {}},
        {"unquoted %V", u"wt.exe -d %V", Plain, {}},
        {"quoted %1", u"notepad.exe \"%1\"", Plain, {DriveRoot(u"%1")}},
        {"quoted %L after a quoted program", u"\"C:\\Program Files\\App\\app.exe\" \"%L\"", Plain,
         {DriveRoot(u"%L")}},
        {"quoted %v, any case", u"wt.exe -d \"%v\"", Plain, {DriveRoot(u"%v")}},
        {"the end of a quoted argument", u"notepad.exe \"--path=%1\"", Plain, {DriveRoot(u"%1")}},
        {"a dot after it", u"notepad.exe \"%1.\"", Plain, {}},
        {"a second backslash after it", u"notepad.exe \"%1\\\"", Plain, {}},
        {"more text before the quote", u"notepad.exe \"%1 x\"", Plain, {}},
        {"a quote left open", u"notepad.exe \"%1", Plain, {}},
        {"the first before a closing quote is named", u"notepad.exe %1 \"%V\" \"%L\"", Plain, {DriveRoot(u"%V")}},
        {"unquoted path with a space", u"C:\\Program Files\\App\\app.exe \"%1\"", Plain,
         {SpaceUnquoted, DriveRoot(u"%1")}},
        {"a program that does not exist", u"brak.exe \"%1\"", Plain, {NotFound(u"brak.exe"), DriveRoot(u"%1")}},
    });
}

// Every row of the view table: its kind of menu picks the lines about placeholders.
TEST_F(CommandLineCheckTest, EachViewChecksAsItsKindOfMenu)
{
    const struct {
        MenuKind menu;
        std::vector<CheckCase> cases;
    } kinds[] = {
        {MenuKind::Background,
         {{"%1 quoted", u"notepad.exe \"%1\"", Plain, {NotInBackground(u"%1")}},
          {"%V quoted", u"notepad.exe \"%V\"", Plain, {}},
          {"%V unquoted", u"notepad.exe %V", Plain, {}}}},
        {MenuKind::Items,
         {{"%1 unquoted", u"notepad.exe %1", Plain, {Unquoted(u"%1")}},
          {"%1 quoted", u"notepad.exe \"%1\"", Plain, {}},
          {"%V unquoted", u"notepad.exe %V", Plain, {Unquoted(u"%V")}}}},
        {MenuKind::Drive,
         {{"%1 unquoted", u"notepad.exe %1", Plain, {}},
          {"%1 quoted", u"notepad.exe \"%1\"", Plain, {DriveRoot(u"%1")}},
          {"%V quoted", u"notepad.exe \"%V\"", Plain, {DriveRoot(u"%V")}}}},
    };
    // Collects the kinds met in the view table, so that cases for a kind no view uses make the
    // test fail at the end.
    std::set<MenuKind> used;
    for (const View& view : Views::All()) {
        SCOPED_TRACE(view.number);
        const auto kind =
            std::find_if(std::begin(kinds), std::end(kinds), [&](const auto& k) { return k.menu == view.menu; });
        // Has to be an ASSERT: it leaves the test before `kind->cases` below would read past the
        // end of the array. A new kind of menu fails here until it gets cases of its own.
        ASSERT_NE(kind, std::end(kinds)) << "a kind of menu without its cases here";
        used.insert(view.menu);
        Check(view.number, kind->cases);
    }
    EXPECT_EQ(used.size(), std::size(kinds)) << "every kind is the kind of a view";
    EXPECT_EQ(Views::MenuOf(6), MenuKind::Drive) << "the drive menu is a kind of its own";
}

TEST_F(CommandLineCheckTest, AViewNotInTheTableHasNoPlaceholderRules)
{
    // 0 is not the number of a view, so neither a bare %1 nor a quoted %L is reported, yet the
    // missing brak.exe still is.
    Check(0, {
        {"%1 unquoted", u"notepad.exe %1", Plain, {}},
        {"%L in quotes", u"notepad.exe \"%L\"", Plain, {}},
        {"the program is still looked for", u"brak.exe %1", Plain, {NotFound(u"brak.exe")}},
    });
}

// `"%1" %*` is how a program that runs on its own is registered: no program is looked
// for, and no path can hold a space; the lines about the placeholders still apply.
TEST_F(CommandLineCheckTest, ALineThatRunsTheFileItself)
{
    // A file whose name would be the program's, were it looked for.
    system.existingFiles.push_back(u"C:\\Windows\\System32\\%1 x");
    // With this file and the one above in the system folder, a lookup that took "%V x" or "%1 x"
    // for a program name with a blank would find it and add the line about missing quotes. The
    // cases expect no such line.
    system.existingFiles.push_back(u"C:\\Windows\\System32\\%V x");
    const struct {
        std::int32_t view;
        std::vector<CheckCase> cases;
    } views[] = {
        {1,
         {
             {"quoted %1", u"\"%1\" %*", Plain, {NotInBackground(u"%1")}},
             {"bare %L", u"%L", Plain, {NotInBackground(u"%L")}},
             {"quoted %v, any case", u"\"%v\"", Plain, {}},
             {"bare %V before a name with a space", u"%V x", Plain, {}},
         }},
        {2,
         {
             {"quoted %1 with its arguments", u"\"%1\" %*", Plain, {}},
             {"quoted %1 after blanks", u" \t\"%1\" %*", Plain, {}},
             {"quoted %l, any case", u"\"%l\"", Plain, {}},
             {"expanded first", u"\"%1\" /x", Expands, {}},
             {"bare %1 stays unquoted", u"%1 %*", Plain, {Unquoted(u"%1")}},
             {"bare %1 before a name with a space", u"%1 x", Plain, {Unquoted(u"%1")}},
             {"quoted %1 with a later unquoted %L", u"\"%1\" %L", Plain, {Unquoted(u"%L")}},
             {"a quote left open", u"\"%1", Plain, {}},
             // Only exactly one of them is the file itself.
             {"%10 is a name", u"%10 %*", Plain, {NotFound(u"%10"), Unquoted(u"%1")}},
             {"%1x is a name", u"\"%1x\" \"%1\"", Plain, {NotFound(u"%1x")}},
             {"%2 is a name", u"\"%2\"", Plain, {NotFound(u"%2")}},
             {"a blank inside the quotes", u"\"%1 \"", Plain, {NotFound(u"%1 ")}},
             {"empty quotes", u"\"\" \"%1\"", Plain, {NotFound(u"")}},
         }},
        {3,
         {
             {"quoted %V", u"\"%V\"", Plain, {}},
             {"bare %V", u"%V", Plain, {Unquoted(u"%V")}},
         }},
        {6,
         {
             {"quoted %1", u"\"%1\" %*", Plain, {DriveRoot(u"%1")}},
             {"bare %1", u"%1 %*", Plain, {}},
         }},
    };
    // In view 2, "%10 %*" gives two problems: %10 is looked for as a program, and the %1 at its
    // start still counts as an unquoted placeholder. Empty quotes name an empty program, which is
    // reported, unlike a line that is empty or blank.
    for (const auto& v : views) {
        SCOPED_TRACE("view " + std::to_string(v.view));
        Check(v.view, v.cases);
    }
}

TEST_F(CommandLineCheckTest, WhereTheSystemLooks)
{
    // The same name in each of the places, one at a time.
    struct Place {
        const char* label;
        // Sets up one place on a system whose PATH has just been emptied. Assigning existingFiles,
        // rather than adding to it, leaves a single copy of tool.exe, so a pass shows that this
        // very place was searched.
        std::function<void(FakeSystem&)> put;
    };
    const Place places[] = {
        {"system folder", [](FakeSystem& s) { s.existingFiles = {u"D:\\W\\Sys\\tool.exe"}; }},
        {"Windows folder", [](FakeSystem& s) { s.existingFiles = {u"D:\\W\\tool.exe"}; }},
        {"PATH folder ending in a separator",
         [](FakeSystem& s) {
             s.existingFiles = {u"E:\\Bin\\tool.exe"};
             s.pathFolders = {u"E:\\Bin\\"};
         }},
        {"App Paths",
         [](FakeSystem& s) {
             s.existingFiles = {u"F:\\Tool\\tool.exe"};
             // F:\Tool is neither a system nor a PATH folder, so the file can be reached through
             // this entry alone. The capitals check that names of registrations compare without
             // case.
             s.appPaths = {{u"TOOL.EXE", u"F:\\Tool\\tool.exe"}};
         }},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.label);
        // The calls below name Services() and not `other`, so they rely on the newest FakeSystem
        // being the one it reaches, in place of the fixture's `system`.
        FakeSystem other;
        other.windowsFolder = u"D:\\W";
        other.systemFolder = u"D:\\W\\Sys";
        other.pathFolders = {};
        place.put(other);
        const std::optional<MenuKind> background = Views::MenuOf(1);
        EXPECT_EQ(ExamineCommandLine(u"tool.exe \"%V\"", Plain, background, *Services().knownFolders,
                                     *Services().programs),
                  std::vector<String>{});
        // The same name without its extension has to lead to the same file, in the folders and
        // under App Paths alike.
        EXPECT_EQ(ExamineCommandLine(u"tool \"%V\"", Plain, background, *Services().knownFolders, *Services().programs),
                  std::vector<String>{});
        // Takes away the file but leaves the PATH folder or App Paths entry, so the problem now
        // expected proves that the passes above came from the file.
        other.existingFiles.clear();
        EXPECT_EQ(ExamineCommandLine(u"tool.exe \"%V\"", Plain, background, *Services().knownFolders,
                                     *Services().programs),
                  std::vector<String>{NotFound(u"tool.exe")});
    }
}

TEST(CommandLineQuestion, LinesBetweenTheHeadAndTheQuestion)
{
    // Problems stand one to a line, with a blank line before the first and after the last; two of
    // them get no blank line between.
    EXPECT_EQ(CommandLineQuestion({u"Nie znaleziono programu: a.exe"}),
              u"\nTo polecenie może nie działać:\n\nNie znaleziono programu: a.exe\n\nZapisać mimo to ?\n");
    EXPECT_EQ(CommandLineQuestion({u"jeden", u"dwa"}), u"\nTo polecenie może nie działać:\n\njeden\ndwa\n\nZapisać mimo to ?\n");
}

TEST_F(CommandLineCheckTest, ConfirmationAsksOnlyWhenThereIsAProblem)
{
    const ScopedApplication application;
    // The line used has two problems, a missing program and %1 in a background menu, and both must
    // appear in a single box, in that order.
    const RecordedBox question{u"\nTo polecenie może nie działać:\n\n" + NotFound(u"C:\\Brak\\b.exe") + u"\n" +
                                   NotInBackground(u"%1") + u"\n\nZapisać mimo to ?\n",
                               u"Sprawdź polecenie", 0x30 | 0x4};
    struct Case {
        const char* label;
        String line;
        // What the fake gives back for boxes, in turn. It is empty for the lines without problems,
        // which must be written without asking.
        std::deque<int> answers;
        bool writes;
        std::vector<RecordedBox> boxes;
    };
    // Yes alone lets a line with problems be written. A result of 0, when the box could not be
    // shown, counts as a refusal, so nothing is written without consent.
    const Case cases[] = {
        {"problems, Yes", u"C:\\Brak\\b.exe %1", {Win::IdYes}, true, {question}},
        {"problems, No", u"C:\\Brak\\b.exe %1", {Win::IdNo}, false, {question}},
        {"problems, the box not shown", u"C:\\Brak\\b.exe %1", {0}, false, {question}},
        {"clean", u"\"C:\\Windows\\notepad.exe\" \"%V\"", {}, true, {}},
        {"blank", u"  ", {}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // `system` is shared by the cases of this loop, so boxes recorded for one would otherwise
        // be counted in the next.
        system.boxes.clear();
        system.answers = c.answers;
        EXPECT_EQ(ConfirmCommandLine(c.line, Plain, Views::MenuOf(1), *Services().knownFolders, *Services().programs),
                  c.writes);
        EXPECT_EQ(system.boxes, c.boxes);
    }
}

}  // namespace
