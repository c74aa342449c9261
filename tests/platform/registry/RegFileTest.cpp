// The .reg text that restores a key: every kind of value in the editor's notation, the
// blocks of a subtree, the deletion lines and the bytes on disk.
#include <gtest/gtest.h>

#include "platform/registry/MemoryStore.h"
#include "platform/registry/RegFile.h"
#include "support/RegistryFixture.h"

namespace {

// The bytes go in as given: nothing checks that they suit the type or adds a null. That lets a
// case hold what Sz or Dword would not build, such as a dword of two bytes, or a type number like
// 0x100.
RegValue Raw(std::uint32_t type, std::vector<std::uint8_t> data)
{
    return RegValue{type, std::move(data)};
}

// Byte i holds i, so a byte lost, doubled or swapped where a line folds shows up in the
// comparison. The cast would wrap after 255; the counts used here stop at 64.
std::vector<std::uint8_t> Counting(std::size_t count)
{
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(i);
    return bytes;
}

// The text with "\n" written as the file's CRLF.
String Crlf(StringView text)
{
    // A carriage return goes in before each line feed without a look at what stands before it, so
    // a text that already held "\r\n" would come out as "\r\r\n". Expected texts therefore use a
    // bare "\n" for a line's end. An escaped break is written "\\n", a backslash and a letter, and
    // passes through unchanged.
    String out;
    for (const char16_t c : text) {
        if (c == u'\n') out += u'\r';
        out += c;
    }
    return out;
}

// The name reaches RegValueLine as it is, real control characters included; only the expected line
// goes through Crlf. That line has no break at its end, because RegValueLine returns none: closing
// the line is left to the export.
struct ValueCase {
    const char* what;
    String name;
    RegValue value;
    String line;  // "\n" stands for CRLF
};

// 4 + 60 = 64 characters. With quotes and "=hex:" the line already stands at column 71, so two
// bytes of three characters each bring it to 77 and the third must go to the next line. The string
// has to be defined above the table, since objects at namespace scope are built in the order they
// are defined and the table copies it.
const String Long64Name = u"long" + String(60, u'x');

// A dword gets the short form only with exactly four bytes, else hex(4). Text is quoted only when
// it has an even length, one null at its end, none inside and no line break, else it becomes
// hex(1). Binary is plain "hex:", other types carry their number in hex, so 0x100 gives hex(100).
// Folded lines hold 77 characters before the backslash: the 64 bytes split as 8 + 23*3, then 2 +
// 25*3, then the 16 left over.
const ValueCase kValueCases[] = {
    {"default value", u"", Sz(u"cmd.exe /k"), u"@=\"cmd.exe /k\""},
    {"empty text", u"separatorbefore", Sz(u""), u"\"separatorbefore\"=\"\""},
    {"quotes and backslashes escaped in name and data", u"a\"b\\c", Sz(u"C:\\x \"y\""),
     u"\"a\\\"b\\\\c\"=\"C:\\\\x \\\"y\\\"\""},
    {"Polish letters and a surrogate pair kept as they are", u"Zażółć", Sz(u"gęślą 😀"), u"\"Zażółć\"=\"gęślą 😀\""},
    {"line feed in a name", u"a\nb", Sz(u"x"), u"\"a\\nb\"=\"x\""},
    {"carriage return in a name", u"a\rb", Sz(u"x"), u"\"a\\rb\"=\"x\""},
    {"both, with a backslash before them", u"\\\r\n", Dword(1), u"\"\\\\\\r\\n\"=dword:00000001"},
    {"dword", u"CommandFlags", Dword(32), u"\"CommandFlags\"=dword:00000020"},
    {"dword, all bits", u"d", Dword(0xFFFFFFFFu), u"\"d\"=dword:ffffffff"},
    {"dword as default value", u"", Dword(0x12AB), u"@=dword:000012ab"},
    {"dword of two bytes", u"d", Raw(RegType::Dword, {1, 2}), u"\"d\"=hex(4):01,02"},
    {"dword of no bytes", u"d", Raw(RegType::Dword, {}), u"\"d\"=hex(4):"},
    {"dword of eight bytes", u"d", Raw(RegType::Dword, Counting(8)), u"\"d\"=hex(4):00,01,02,03,04,05,06,07"},
    {"text without terminating null", u"s", Raw(RegType::Sz, {0x61, 0, 0x62, 0}), u"\"s\"=hex(1):61,00,62,00"},
    {"text of odd length", u"s", Raw(RegType::Sz, {0x61, 0, 0x62}), u"\"s\"=hex(1):61,00,62"},
    {"text of one byte", u"s", Raw(RegType::Sz, {0x61}), u"\"s\"=hex(1):61"},
    {"text of no bytes", u"s", Raw(RegType::Sz, {}), u"\"s\"=hex(1):"},
    {"text with a null inside", u"s", Raw(RegType::Sz, {0x61, 0, 0, 0, 0x62, 0, 0, 0}),
     u"\"s\"=hex(1):61,00,00,00,62,00,00,00"},
    {"text with a line break", u"s", Raw(RegType::Sz, {0x61, 0, 0x0D, 0, 0x0A, 0, 0, 0}),
     u"\"s\"=hex(1):61,00,0d,00,0a,00,00,00"},
    {"text with two terminating nulls", u"s", Raw(RegType::Sz, {0x61, 0, 0, 0, 0, 0}),
     u"\"s\"=hex(1):61,00,00,00,00,00"},
    {"expandable text, folded as the editor folds it", u"e", ExpandSz(u"%SystemRoot%\\x"),
     u"\"e\"=hex(2):25,00,53,00,79,00,73,00,74,00,65,00,6d,00,52,00,6f,00,6f,00,74,00,\\\n"
     u"  25,00,5c,00,78,00,00,00"},
    {"multi-string", u"m", Raw(RegType::MultiSz, {0x6F, 0, 0x6E, 0, 0, 0, 0x74, 0, 0, 0, 0, 0}),
     u"\"m\"=hex(7):6f,00,6e,00,00,00,74,00,00,00,00,00"},
    {"binary over three lines", u"b", Raw(RegType::Binary, Counting(64)),
     u"\"b\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,\\\n"
     u"  17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27,28,29,2a,2b,2c,2d,2e,2f,\\\n"
     u"  30,31,32,33,34,35,36,37,38,39,3a,3b,3c,3d,3e,3f"},
    {"binary behind a long name", Long64Name, Raw(RegType::Binary, Counting(20)),
     u"\"" + Long64Name + u"\"=hex:00,01,\\\n  02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13"},
    {"empty binary", u"b", Raw(RegType::Binary, {}), u"\"b\"=hex:"},
    {"qword", u"q", Raw(RegType::Qword, {0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}),
     u"\"q\"=hex(b):88,77,66,55,44,33,22,11"},
    {"none", u"n", Raw(RegType::None, {0x78, 0}), u"\"n\"=hex(0):78,00"},
    {"big-endian dword", u"be", Raw(5, {0, 0, 0, 1}), u"\"be\"=hex(5):00,00,00,01"},
    {"type above 15", u"t", Raw(0x100, {2}), u"\"t\"=hex(100):02"},
    {"largest type", u"t", Raw(0xFFFFFFFFu, {}), u"\"t\"=hex(ffffffff):"},
};

TEST(RegValueLine, EveryKindOfValueInTheEditorsNotation)
{
    for (const ValueCase& c : kValueCases) {
        SCOPED_TRACE(c.what);
        // Both sides are turned into UTF-8 so that a failure prints readable text instead of lists
        // of code units.
        EXPECT_EQ(StringToUtf8(RegValueLine(c.name, c.value)), StringToUtf8(Crlf(c.line)));
    }
}

// The flag decides in which part of the export a value is written, so the limits matter. Data of
// no bytes does not count as unterminated, and neither does a type that is not text, however short
// its data.
TEST(RegValueLine, OnlyTextsWithoutTheirNullAreUnterminated)
{
    // The odd length case ends in two zero bytes and is still unterminated: 61 00 00 is one whole
    // code unit and half a null. Looking at the last two bytes alone would get it wrong; the
    // length has to be even as well.
    const struct {
        const char* what;
        RegValue value;
        bool unterminated;
    } cases[] = {
        {"terminated text", Sz(u"a"), false},
        {"empty data", Raw(RegType::Sz, {}), false},
        {"no null", Raw(RegType::Sz, {0x61, 0}), true},
        {"odd length", Raw(RegType::ExpandSz, {0x61, 0, 0}), true},
        {"one byte", Raw(RegType::MultiSz, {0}), true},
        {"multi-string without its final null", Raw(RegType::MultiSz, {0x61, 0, 0, 0, 0x62, 0}), true},
        {"binary", Raw(RegType::Binary, {1}), false},
        {"short dword", Raw(RegType::Dword, {1}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsUnterminatedText(c.value), c.unterminated);
    }
}

class ExportRegKeyTest : public ::testing::Test {
protected:
    // The checks on status and open handles sit in here, so each test that exports also proves
    // that the walk over the subtree closed its keys, even when it stopped at an error. They are
    // EXPECT and not ASSERT because a fatal assertion needs a function that returns nothing.
    String Export(StringView path, const std::vector<KeyRef>& alsoDelete = {}, RegStatus expected = RegStatus::Ok)
    {
        // The text starts out filled, so a result equal to the expected one shows that the export
        // replaced what was there and did not append to it.
        String text = u"left over";
        EXPECT_EQ(ExportRegKey(store, Classes(path), alsoDelete, text), expected);
        EXPECT_EQ(store.OpenHandleCount(), 0u);
        return text;
    }

    // The framework builds a new fixture object for each test, so each one starts with its own
    // empty store.
    MemoryStore store;
};

// Importing a "[-key]" line removes the key with all below it, and the blocks then build it again.
// The deletion has to come first: behind the blocks it would remove what they had just restored,
// and without it values added since the export would survive.
TEST_F(ExportRegKeyTest, KeyAndSubtreeParentsFirstAfterTheDeletionLines)
{
    // "Entry\\shell" is not in the list and comes into being only on the way to "Sub", yet it gets
    // a block of its own, with a header and no values. "Other" is a sibling of the exported key
    // and must not appear in the text.
    WriteFixture(store, {{u"Directory\\Background\\shell\\Entry", {{u"", Sz(u"Menu")}, {u"CommandFlags", Dword(64)}}},
                         {u"Directory\\Background\\shell\\Entry\\command", {{u"", Sz(u"run.exe \"%V\"")}}},
                         {u"Directory\\Background\\shell\\Entry\\shell\\Sub", {{u"icon", ExpandSz(u"a")}}},
                         {u"Directory\\Background\\shell\\Entry\\shell\\Sub\\command", {}},
                         {u"Directory\\Background\\shell\\Other", {{u"x", Sz(u"not exported")}}}});
    const String expected = Crlf(u"Windows Registry Editor Version 5.00\n"
                                 u"\n"
                                 u"[-HKEY_LOCAL_MACHINE\\Software\\Classes\\Directory\\Background\\shell\\Entry]\n"
                                 u"\n"
                                 u"[HKEY_LOCAL_MACHINE\\Software\\Classes\\Directory\\Background\\shell\\Entry]\n"
                                 u"@=\"Menu\"\n"
                                 u"\"CommandFlags\"=dword:00000040\n"
                                 u"\n"
                                 u"[HKEY_LOCAL_MACHINE\\Software\\Classes\\Directory\\Background\\shell\\Entry\\command]\n"
                                 u"@=\"run.exe \\\"%V\\\"\"\n"
                                 u"\n"
                                 u"[HKEY_LOCAL_MACHINE\\Software\\Classes\\Directory\\Background\\shell\\Entry\\shell]\n"
                                 u"\n"
                                 u"[HKEY_LOCAL_MACHINE\\Software\\Classes\\Directory\\Background\\shell\\Entry\\shell\\Sub]\n"
                                 u"\"icon\"=hex(2):61,00,00,00\n"
                                 u"\n"
                                 u"[HKEY_LOCAL_MACHINE\\Software\\Classes\\Directory\\Background\\shell\\Entry\\shell\\Sub\\command]\n"
                                 u"\n");
    // A node path, with its leading and doubled separators, names the same key.
    for (const String path : {u"\\Directory\\Background\\shell\\\\Entry", u"Directory\\Background\\shell\\Entry"}) {
        // The same expected text serves both spellings, so the separators must be folded before
        // the path is written into a header, and not only when the key is opened.
        SCOPED_TRACE(StringToUtf8(path));
        EXPECT_EQ(StringToUtf8(Export(path)), StringToUtf8(expected));
    }
}

// Undoing a rename must bring back the old key and also remove the one that stands under the new
// name, or both would remain after the import.
TEST_F(ExportRegKeyTest, RenameAlsoDeletesTheKeyUnderItsNewName)
{
    WriteFixture(store, {{u"*\\shell\\Old", {}}});
    // The extra key gets a deletion line and no block, after the line of the exported key. It does
    // not exist in the store here, so the line must be written without looking the key up.
    EXPECT_EQ(StringToUtf8(Export(u"\\*\\shell\\\\Old", {Classes(u"*\\shell\\New")})),
              StringToUtf8(Crlf(u"Windows Registry Editor Version 5.00\n\n"
                                u"[-HKEY_LOCAL_MACHINE\\Software\\Classes\\*\\shell\\Old]\n\n"
                                u"[-HKEY_LOCAL_MACHINE\\Software\\Classes\\*\\shell\\New]\n\n"
                                u"[HKEY_LOCAL_MACHINE\\Software\\Classes\\*\\shell\\Old]\n\n")));
}

// The key to delete lies in HKEY_CLASSES_ROOT on each round while the exported one changes its
// hive, so a header that took the hive from the wrong key would be caught in three of the four
// rounds.
TEST_F(ExportRegKeyTest, EveryKeyIsNamedByItsOwnHive)
{
    const struct {
        Hive hive;
        const char* name;
    } hives[] = {{Hive::ClassesRoot, "HKEY_CLASSES_ROOT"},
                 {Hive::CurrentUser, "HKEY_CURRENT_USER"},
                 {Hive::LocalMachine, "HKEY_LOCAL_MACHINE"},
                 {Hive::Users, "HKEY_USERS"}};
    for (const auto& h : hives) {
        SCOPED_TRACE(h.name);
        const String hive = Utf8ToString(h.name);
        // The third field of a fixture entry is the hive the key is written to; the entries in the
        // other tests leave it out.
        WriteFixture(store, {{u"Software\\Classes\\*\\shell\\Old", {{u"", Sz(u"o")}}, h.hive},
                             {u"Software\\Classes\\*\\shell\\Old\\command", {}, h.hive}});
        String text;
        // With ASSERT a failed export ends the test here, before a text that was not produced is
        // compared.
        ASSERT_EQ(ExportRegKey(store, {h.hive, u"Software\\Classes\\*\\shell\\Old"},
                               {{Hive::ClassesRoot, u"*\\shell\\New"}}, text),
                  RegStatus::Ok);
        EXPECT_EQ(StringToUtf8(text),
                  StringToUtf8(Crlf(u"Windows Registry Editor Version 5.00\n\n"
                                    u"[-" + hive + u"\\Software\\Classes\\*\\shell\\Old]\n\n"
                                    u"[-HKEY_CLASSES_ROOT\\*\\shell\\New]\n\n"
                                    u"[" + hive + u"\\Software\\Classes\\*\\shell\\Old]\n"
                                    u"@=\"o\"\n\n"
                                    u"[" + hive + u"\\Software\\Classes\\*\\shell\\Old\\command]\n\n")));
        // One store serves the whole loop, so the keys of this round are removed before the next
        // hive has its turn.
        DeleteTree(store, KeyRef{h.hive, u"Software"});
    }
}

// The tree is written in two passes. The first gives each key its block with the values that end
// properly, the second repeats the header of a key that has unterminated ones and lists only
// those.
TEST_F(ExportRegKeyTest, UnterminatedTextsComeLastInBlocksOfTheirOwn)
{
    // "K" holds two unterminated values around a good one, and "S" one beside a dword. The result
    // is K with b, S with e, then K with a and c, then S with d: both passes keep the order of
    // keys and values, and the deletion line is not repeated.
    WriteFixture(store, {{u"K", {{u"a", Raw(RegType::Sz, {0x61})}, {u"b", Sz(u"b")}, {u"c", Raw(RegType::MultiSz, {0, 0, 0x63, 0})}}},
                         {u"K\\S", {{u"d", Raw(RegType::ExpandSz, {0x64, 0})}, {u"e", Dword(1)}}}});
    EXPECT_EQ(StringToUtf8(Export(u"K")), StringToUtf8(Crlf(u"Windows Registry Editor Version 5.00\n\n"
                                                            u"[-HKEY_LOCAL_MACHINE\\Software\\Classes\\K]\n\n"
                                                            u"[HKEY_LOCAL_MACHINE\\Software\\Classes\\K]\n"
                                                            u"\"b\"=\"b\"\n\n"
                                                            u"[HKEY_LOCAL_MACHINE\\Software\\Classes\\K\\S]\n"
                                                            u"\"e\"=dword:00000001\n\n"
                                                            u"[HKEY_LOCAL_MACHINE\\Software\\Classes\\K]\n"
                                                            u"\"a\"=hex(1):61\n"
                                                            u"\"c\"=hex(7):00,00,63,00\n\n"
                                                            u"[HKEY_LOCAL_MACHINE\\Software\\Classes\\K\\S]\n"
                                                            u"\"d\"=hex(2):64,00\n\n")));
}

// A header line cannot name a key whose path holds a line break: such a key is left
// out with all it holds, and one comment line stands in its place.
TEST_F(ExportRegKeyTest, AKeyWithALineBreakInItsPathIsLeftOut)
{
    // "Deep" holds an unterminated value, so the second pass must pass over the left-out branch as
    // well. "Z" has nothing but such a value and therefore gets an empty block in the first pass
    // and a second block for the value. In the last entry the break is in the parent's name.
    WriteFixture(store, {{u"K", {{u"a", Sz(u"a")}}},
                         {u"K\\A\nB", {{u"v", Dword(1)}}},
                         {u"K\\A\nB\\Deep", {{u"u", Raw(RegType::Sz, {0x61})}}},
                         {u"K\\C\rD", {}},
                         {u"K\\Z", {{u"z", Raw(RegType::Sz, {0x7A})}}},
                         {u"L\r\nM\\Entry", {{u"e", Sz(u"e")}}}});
    // Only the topmost left-out key gets a comment line: "Deep" goes without one. The break is
    // written there as a backslash and a letter, because a real one would end the comment and
    // leave the rest of the name as a line of its own. For the exported key or an extra one, the
    // comment takes the place of the deletion line too, so nothing is deleted that the file could
    // not restore.
    const struct {
        const char* what;
        String path;
        std::vector<KeyRef> alsoDelete;
        String text;  // after the header line and its empty line
    } cases[] = {
        {"subkeys with a line feed and a carriage return", u"K", {},
         u"[-HKEY_LOCAL_MACHINE\\Software\\Classes\\K]\n\n"
         u"[HKEY_LOCAL_MACHINE\\Software\\Classes\\K]\n\"a\"=\"a\"\n\n"
         u"; Klucz HKEY_LOCAL_MACHINE\\Software\\Classes\\K\\A\\nB pominięty: znak nowego wiersza w nazwie.\n\n"
         u"; Klucz HKEY_LOCAL_MACHINE\\Software\\Classes\\K\\C\\rD pominięty: znak nowego wiersza w nazwie.\n\n"
         u"[HKEY_LOCAL_MACHINE\\Software\\Classes\\K\\Z]\n\n"
         u"[HKEY_LOCAL_MACHINE\\Software\\Classes\\K\\Z]\n\"z\"=hex(1):7a\n\n"},
        {"the key itself, and its new name", u"K\\A\nB", {Classes(u"K\\New\r")},
         u"; Klucz HKEY_LOCAL_MACHINE\\Software\\Classes\\K\\A\\nB pominięty: znak nowego wiersza w nazwie.\n\n"
         u"; Klucz HKEY_LOCAL_MACHINE\\Software\\Classes\\K\\New\\r pominięty: znak nowego wiersza w nazwie.\n\n"},
        {"an ancestor", u"L\r\nM\\Entry", {Classes(u"K\\Z")},
         u"; Klucz HKEY_LOCAL_MACHINE\\Software\\Classes\\L\\r\\nM\\Entry pominięty: znak nowego wiersza w nazwie.\n\n"
         u"[-HKEY_LOCAL_MACHINE\\Software\\Classes\\K\\Z]\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Export is called with its default status here: leaving a key out still counts as
        // success, and the comment line is the only sign of it.
        EXPECT_EQ(StringToUtf8(Export(c.path, c.alsoDelete)),
                  StringToUtf8(Crlf(u"Windows Registry Editor Version 5.00\n\n" + c.text)));
    }
}

// A text that broke off halfway would still begin with the deletion line, and importing it would
// remove the whole key and restore just a part. So one unreadable key anywhere below makes the
// export fail as a whole.
TEST_F(ExportRegKeyTest, AKeyThatCannotBeReadGivesNoText)
{
    WriteFixture(store, {{u"K\\Locked\\Deep", {{u"v", Dword(1)}}}});
    // The refusal sits two levels below the exported "K", so the walk has already passed readable
    // keys when it meets it.
    store.DenyAccess(Classes(u"K\\Locked\\Deep"), RegAccess::QueryValue);
    const struct {
        const char* what;
        String path;
        RegStatus status;
    } cases[] = {
        {"missing key", u"K\\Missing", RegStatus::NotFound},
        {"a key below cannot be read", u"K", RegStatus::AccessDenied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Export starts with a filled text, so an empty one proves that the failure cleared it.
        // RegKey follows the opposite rule and leaves its outputs alone when a call fails.
        EXPECT_EQ(Export(c.path, {}, c.status), u"");
    }
}

TEST(RegFileBytes, ByteOrderMarkThenLittleEndianCodeUnits)
{
    // "ż" is U+017C and gives 7C 01, low byte first. The emoji U+1F600 is the pair D83D DE00 and
    // gives 3D D8 00 DE. The parentheses around the vector keep the macro from taking its commas
    // as separators between arguments.
    EXPECT_EQ(RegFileBytes(u"Aż😀\r\n"),
              (std::vector<std::uint8_t>{0xFF, 0xFE, 0x41, 0x00, 0x7C, 0x01, 0x3D, 0xD8, 0x00, 0xDE, 0x0D, 0x00, 0x0A,
                                         0x00}));
    // Even an empty text gets the two bytes of the mark.
    EXPECT_EQ(RegFileBytes(u""), (std::vector<std::uint8_t>{0xFF, 0xFE}));
}

}  // namespace
