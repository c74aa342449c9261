// Reading .reg files: tables of good files with what they do, line by line, and of
// bad files with the line and what is wrong; every encoding the editor reads; the
// values the writer writes read back exactly; and random damage that never crashes it.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/registry/MemoryStore.h"
#include "platform/registry/RegFile.h"
#include "platform/registry/RegFileReader.h"
#include "support/FakeSystem.h"
#include "support/RegistryFixture.h"

using Op = RegFileOperation;
using Kind = RegFileOperation::Kind;

// GoogleTest finds this through the namespace of its argument, so it stands in the global
// namespace with RegFileOperation and not in the unnamed one below.
static void PrintTo(const RegFileOperation& op, std::ostream* os)
{
    // Indexed with the numeric value of Kind, so the words must stay in the order of its
    // enumerators. A new kind needs its word here, or the lookup runs past the end.
    static const char* const kinds[] = {"key", "delete key", "set value", "delete value"};
    *os << "{line " << op.line << ", " << kinds[static_cast<int>(op.kind)] << " "
        << StringToUtf8(RegistryEditorPath({op.key.hive, u""})) << " \"" << StringToUtf8(op.key.path) << "\"";
    // Key lines and deletions of keys have no value name, so none is printed for them; data
    // follows just for a value that is set.
    if (op.kind == Kind::SetValue || op.kind == Kind::DeleteValue) *os << " name \"" << StringToUtf8(op.name) << "\"";
    if (op.kind == Kind::SetValue) {
        *os << " type " << op.value.type << ":";
        // A std::uint8_t would be streamed as a character; as an int each byte shows as a number.
        for (const std::uint8_t byte : op.value.data) *os << ' ' << static_cast<int>(byte);
    }
    *os << "}";
}

// A mismatch of line or message then reads as text rather than as a dump of bytes. The message is
// UTF-16 and is converted for the stream.
static void PrintTo(const RegFileError& error, std::ostream* os)
{
    *os << "line " << error.line << ": " << StringToUtf8(error.what);
}

namespace {

constexpr char Header[] = "Windows Registry Editor Version 5.00";

// Takes the bytes exactly as given, with no terminator added and no check against the type. That
// allows a dword of two bytes or a string without its null.
RegValue Raw(std::uint32_t type, std::vector<std::uint8_t> data)
{
    return RegValue{type, std::move(data)};
}

// Copies byte by byte without checking that the text is valid UTF-8, so damaged text and single
// stray bytes can be passed on as they are.
std::vector<std::uint8_t> Utf8Bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

// "\n" becomes CRLF, as the editor writes line ends.
std::string Crlf(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        // "a\nb" becomes "a\r\nb". A text that already has "\r\n" would end up with two carriage
        // returns, so the bodies handed in use "\n" alone.
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::vector<std::uint8_t> Utf16File(StringView text, bool mark)
{
    std::vector<std::uint8_t> bytes = RegFileBytes(text);
    // RegFileBytes begins with the two bytes of the byte-order mark; dropping them leaves the same
    // text without a mark.
    if (!mark) bytes.erase(bytes.begin(), bytes.begin() + 2);
    return bytes;
}

// Text bytes of Windows-1250 (the fake's ANSI code page) for the Polish letters used.
std::vector<std::uint8_t> Windows1250(StringView text)
{
    const std::pair<char16_t, std::uint8_t> letters[] = {
        {u'ą', 0xB9}, {u'ć', 0xE6}, {u'ę', 0xEA}, {u'ł', 0xB3}, {u'ń', 0xF1}, {u'ó', 0xF3}, {u'ś', 0x9C},
        {u'ź', 0x9F}, {u'ż', 0xBF}, {u'Ą', 0xA5}, {u'Ć', 0xC6}, {u'Ę', 0xCA}, {u'Ł', 0xA3}, {u'Ń', 0xD1},
        {u'Ó', 0xD3}, {u'Ś', 0x8C}, {u'Ź', 0x8F}, {u'Ż', 0xAF}};
    std::vector<std::uint8_t> bytes;
    for (const char16_t c : text) {
        // ASCII characters have the same value in this code page, so the table is needed just for
        // the Polish letters.
        if (c < 0x80) {
            bytes.push_back(static_cast<std::uint8_t>(c));
            continue;
        }
        bool found = false;
        for (const auto& [letter, byte] : letters) {
            if (letter == c) {
                bytes.push_back(byte);
                found = true;
            }
        }
        // A letter missing from the table is reported and left out. The assertion has to be a
        // non-fatal one, because this function returns a value.
        if (!found) ADD_FAILURE() << "no Windows-1250 byte for U+" << static_cast<int>(c);
    }
    return bytes;
}

// These four helpers build the operations a test expects. Parts that a kind does not use stay
// empty, and they are compared as well, so the reader must leave them empty too.
Op Key(std::size_t line, Hive hive, StringView path)
{
    return {Kind::Key, line, {hive, String(path)}, {}, {}};
}
// Differs from Key in its kind alone: the line and the path are those of the "[-...]" line.
Op DeleteKey(std::size_t line, Hive hive, StringView path)
{
    return {Kind::DeleteKey, line, {hive, String(path)}, {}, {}};
}
// Takes the hive and path from `key` and ignores its line. The same kShellKey can therefore serve
// for values on any line, and even in files where the key itself stands on another line.
Op Set(std::size_t line, const Op& key, StringView name, RegValue value)
{
    return {Kind::SetValue, line, key.key, String(name), std::move(value)};
}
// An empty name stands for the default value, which a file deletes with "@=-".
Op DeleteValue(std::size_t line, const Op& key, StringView name)
{
    return {Kind::DeleteValue, line, key.key, String(name), {}};
}

// Holds a fake system whose ANSI code page the reader is given, and two ways to call the reader:
// Read for files that must be accepted and Refused for those that must not.
class RegFileReaderTest : public ::testing::Test {
protected:
    // Reads the bytes, expecting a document; its operations.
    std::vector<Op> Read(const std::vector<std::uint8_t>& bytes, RegFileFormat format = RegFileFormat::Version5)
    {
        RegFileDocument document;
        const std::optional<RegFileError> error = ReadRegFile(bytes, *Services().ansiCodePage, document);
        // Not fatal, since the function returns a value. If the file was refused, the operations
        // come back empty and the caller's comparison fails as well.
        EXPECT_EQ(error, std::nullopt);
        EXPECT_EQ(document.format, format);
        return document.operations;
    }
    // For tests written as UTF-8 text; the format is then the default one, version 5.
    std::vector<Op> Read(std::string_view utf8) { return Read(Utf8Bytes(utf8)); }

    // Reads the bytes, expecting an error; a document handed in stays as it was.
    RegFileError Refused(const std::vector<std::uint8_t>& bytes)
    {
        RegFileDocument document;
        // The document is filled on purpose with another format and an operation no file here
        // contains. If the reader wrote its result piece by piece, an error halfway would show as
        // a change to this content.
        document.format = RegFileFormat::Regedit4;
        document.operations.push_back(Key(7, Hive::Users, u"left over"));
        const std::optional<RegFileError> error = ReadRegFile(bytes, *Services().ansiCodePage, document);
        EXPECT_EQ(document.format, RegFileFormat::Regedit4);
        EXPECT_EQ(document.operations, std::vector<Op>{Key(7, Hive::Users, u"left over")});
        return error.value_or(RegFileError{0, u"(read without an error)"});
    }

    // Must live as long as the test uses its code page. It also counts how often that code page
    // was asked to decode, which shows whether a file was taken for ANSI text.
    FakeSystem fake;
};

const Op kShellKey = Key(3, Hive::ClassesRoot, u"*\\shell\\Entry");

// `operations` lists what the file must give, in file order, each with the line it starts on.
struct GoodFile {
    const char* what;
    std::string text;  // after the header line; "\n" stands for CRLF
    std::vector<Op> operations;
};

const GoodFile kGoodFiles[] = {
    {"the header alone", "", {}},
    {"an entry as the editor exports it",
     "\n[HKEY_CLASSES_ROOT\\*\\shell\\Entry]\n@=\"Menu\"\n\"CommandFlags\"=dword:00000040\n\n"
     "[HKEY_CLASSES_ROOT\\*\\shell\\Entry\\command]\n@=\"run.exe \\\"%1\\\"\"\n\n",
     {kShellKey, Set(4, kShellKey, u"", Sz(u"Menu")), Set(5, kShellKey, u"CommandFlags", Dword(64)),
      Key(7, Hive::ClassesRoot, u"*\\shell\\Entry\\command"),
      Set(8, Key(7, Hive::ClassesRoot, u"*\\shell\\Entry\\command"), u"", Sz(u"run.exe \"%1\""))}},
    {"every hive, in any letter case, and a hive's root",
     "[HKEY_CURRENT_USER\\Software\\Classes]\n[hkey_local_machine\\Software]\n[HKEY_USERS]\n[Hkey_Classes_Root\\x]\n",
     {Key(2, Hive::CurrentUser, u"Software\\Classes"), Key(3, Hive::LocalMachine, u"Software"),
      Key(4, Hive::Users, u""), Key(5, Hive::ClassesRoot, u"x")}},
    {"a key name holding \"]\", \"[\" and \"\\\": the key runs to the line's last \"]\"",
     "[HKEY_CLASSES_ROOT\\a]b\\[c\\d]]\n[-HKEY_CLASSES_ROOT\\x]]\n",
     {Key(2, Hive::ClassesRoot, u"a]b\\[c\\d]"), DeleteKey(3, Hive::ClassesRoot, u"x]")}},
    {"separator runs are kept as the file writes them",
     "[HKEY_LOCAL_MACHINE\\Software\\\\Classes\\]\n[HKEY_CLASSES_ROOT\\]\n",
     {Key(2, Hive::LocalMachine, u"Software\\\\Classes\\"), Key(3, Hive::ClassesRoot, u"")}},
    {"deletions of keys and of values",
     "[-HKEY_CLASSES_ROOT\\*\\shell\\Old]\n[HKEY_CLASSES_ROOT\\*\\shell\\Entry]\n\"icon\"=-\n@=-\n",
     {DeleteKey(2, Hive::ClassesRoot, u"*\\shell\\Old"), kShellKey, DeleteValue(4, kShellKey, u"icon"),
      DeleteValue(5, kShellKey, u"")}},
    {"escapes in names and texts; any other backslash stands for itself",
     "\n[HKEY_CLASSES_ROOT\\*\\shell\\Entry]\n\"a\\\"b\\\\c\\n\\r\"=\"C:\\\\x \\\"y\\\" \\q C:\\Temp\"\n"
     "\"@\"=\"\"\n\"=\"=\"-\"\n",
     {kShellKey, Set(4, kShellKey, u"a\"b\\c\n\r", Sz(u"C:\\x \"y\" \\q C:\\Temp")), Set(5, kShellKey, u"@", Sz(u"")),
      Set(6, kShellKey, u"=", Sz(u"-"))}},
    {"numbers: dword of one to eight digits in either case",
     "\n[HKEY_CLASSES_ROOT\\*\\shell\\Entry]\n\"a\"=dword:1\n\"b\"=DWORD:ABCDEF01\n\"c\"=dword:ffffffff\n",
     {kShellKey, Set(4, kShellKey, u"a", Dword(1)), Set(5, kShellKey, u"b", Dword(0xABCDEF01)),
      Set(6, kShellKey, u"c", Dword(0xFFFFFFFF))}},
    {"hex data of every type, empty, and continued over lines",
     "\n[HKEY_CLASSES_ROOT\\*\\shell\\Entry]\n\"b\"=hex:00,01,\\\n  FF,fe , 0a\n\"n\"=hex(0):\n\"t\"=hex(1):\n"
     "\"e\"=hex(2):25,00,00,00\n\"q\"=HEX(B):01,02,03,04,05,06,07,08\n\"x\"=hex(ffffffff):7f\n"
     "\"c\"=hex:01,\\\n\\\n  02,\\\n\n\"z\"=hex(4):01,02,\n",
     {kShellKey, Set(4, kShellKey, u"b", Raw(RegType::Binary, {0, 1, 0xFF, 0xFE, 0x0A})),
      Set(6, kShellKey, u"n", Raw(RegType::None, {})), Set(7, kShellKey, u"t", Raw(RegType::Sz, {})),
      Set(8, kShellKey, u"e", Raw(RegType::ExpandSz, {0x25, 0, 0, 0})),
      Set(9, kShellKey, u"q", Raw(RegType::Qword, {1, 2, 3, 4, 5, 6, 7, 8})),
      Set(10, kShellKey, u"x", Raw(0xFFFFFFFF, {0x7F})), Set(11, kShellKey, u"c", Raw(RegType::Binary, {1, 2})),
      Set(15, kShellKey, u"z", Raw(RegType::Dword, {1, 2}))}},
    {"comments, blank lines, indentation and blanks around \"=\"",
     "; a comment\n\n  [HKEY_CLASSES_ROOT\\*\\shell\\Entry]  ; after a key\n\t\"a\" = \"b\" ; after a value\n"
     "   ;\"c\"=\"not a value\"\n@ =hex:01 ; after hex data\n\"d\"=dword:2\t;x\n\"e\"=- ; gone\n",
     {Key(4, Hive::ClassesRoot, u"*\\shell\\Entry"), Set(5, kShellKey, u"a", Sz(u"b")), Set(7, kShellKey, u"", Raw(RegType::Binary, {1})),
      Set(8, kShellKey, u"d", Dword(2)), DeleteValue(9, kShellKey, u"e")}},
    {"a key may come again after a deletion line",
     "\n[HKEY_CLASSES_ROOT\\*\\shell\\Entry]\n[-HKEY_CLASSES_ROOT\\x]\n[HKEY_CLASSES_ROOT\\*\\shell\\Entry]\n@=\"again\"\n",
     {kShellKey, DeleteKey(4, Hive::ClassesRoot, u"x"), Key(5, Hive::ClassesRoot, u"*\\shell\\Entry"),
      Set(6, kShellKey, u"", Sz(u"again"))}},
};

// Each file is read three times, with CRLF, with LF and with CR as its line end. The operations
// include line numbers, so a reader that counted CRLF as two lines would fail here.
TEST_F(RegFileReaderTest, GoodFilesAndWhatTheyDoLineByLine)
{
    for (const GoodFile& file : kGoodFiles) {
        SCOPED_TRACE(file.what);
        EXPECT_EQ(Read(Crlf(std::string(Header) + "\n" + file.text)), file.operations);
        // Line ends of LF alone, and of CR alone, count the same lines.
        std::string lf = std::string(Header) + "\n" + file.text;
        EXPECT_EQ(Read(lf), file.operations) << "LF";
        // One character is exchanged for another, so the text keeps its length and its number of
        // lines.
        for (char& c : lf) {
            if (c == '\n') c = '\r';
        }
        EXPECT_EQ(Read(lf), file.operations) << "CR";
    }
    // Checked after the whole table, because the counter adds up over all the reads.
    EXPECT_EQ(fake.ansiDecodes, 0) << "a file of version 5.00 is no text of the ANSI code page";
}

TEST_F(RegFileReaderTest, EveryEncodingOfVersion5GivesTheSameDocument)
{
    // The emoji lies outside the 16-bit range: two units in UTF-16 and four bytes in UTF-8. The
    // text therefore tests more than letters that fit into one unit.
    const String text = u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CLASSES_ROOT\\Zażółć]\r\n"
                        u"@=\"gęślą jaźń 😀\"\r\n\"Łódź\"=hex(2):41,00,00,00\r\n";
    const Op key = Key(3, Hive::ClassesRoot, u"Zażółć");
    const std::vector<Op> expected = {key, Set(4, key, u"", Sz(u"gęślą jaźń 😀")),
                                      Set(5, key, u"Łódź", Raw(RegType::ExpandSz, {0x41, 0, 0, 0}))};
    const std::string utf8 = StringToUtf8(text);
    // The same text in five forms, which must give one and the same document. A null character at
    // the very end is accepted, while one inside a line is an error in
    // BadFilesGiveTheLineAndWhatIsWrong.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } encodings[] = {
        {"UTF-16LE with its mark", Utf16File(text, true)},
        {"UTF-16LE without its mark", Utf16File(text, false)},
        {"UTF-16LE ending in a null character", Utf16File(text + u'\0', true)},
        {"UTF-8 without a mark", Utf8Bytes(utf8)},
        {"UTF-8 with its mark", Utf8Bytes("\xEF\xBB\xBF" + utf8)},
    };
    for (const auto& encoding : encodings) {
        SCOPED_TRACE(encoding.what);
        EXPECT_EQ(Read(encoding.bytes), expected);
    }
    EXPECT_EQ(fake.ansiDecodes, 0);
}

// In the older format the bytes of hex(2) and hex(7) are ANSI text and have to become UTF-16. The
// four bytes 25,ea,25,00 are four characters and so give eight bytes. Data of hex(1) and plain hex
// is left as written, and empty data stays empty.
TEST_F(RegFileReaderTest, Regedit4TextAndItsExpandableAndMultiStringsAreInTheAnsiCodePage)
{
    const std::vector<std::uint8_t> bytes = Windows1250(
        u"REGEDIT4\r\n\r\n[HKEY_CLASSES_ROOT\\*\\shell\\Zażółć]\r\n@=\"Gęślą jaźń\"\r\n"
        u"\"e\"=hex(2):25,ea,25,00\r\n\"m\"=hex(7):b3,00,9c,00,00\r\n\"s\"=hex(1):b3,00\r\n\"b\"=hex:b3\r\n"
        u"\"none\"=hex(2):\r\n");
    const Op key = Key(3, Hive::ClassesRoot, u"*\\shell\\Zażółć");
    EXPECT_EQ(Read(bytes, RegFileFormat::Regedit4),
              (std::vector<Op>{
                  key, Set(4, key, u"", Sz(u"Gęślą jaźń")),
                  // "%ę%" and its null, as UTF-16
                  Set(5, key, u"e", Raw(RegType::ExpandSz, {0x25, 0, 0x19, 0x01, 0x25, 0, 0, 0})),
                  // "ł", "ś" and the list's end
                  Set(6, key, u"m", Raw(RegType::MultiSz, {0x42, 0x01, 0, 0, 0x5B, 0x01, 0, 0, 0, 0})),
                  // other types keep their bytes as they are
                  Set(7, key, u"s", Raw(RegType::Sz, {0xB3, 0})), Set(8, key, u"b", Raw(RegType::Binary, {0xB3})),
                  Set(9, key, u"none", Raw(RegType::ExpandSz, {}))}));
    // Shows that the letters really went through the code page of the fake and were not decoded in
    // some other way.
    EXPECT_GT(fake.ansiDecodes, 0);
}

TEST_F(RegFileReaderTest, AValueOf100000CharactersAndAFileOf10000Keys)
{
    const String longText(100000, u'ł');
    std::vector<std::uint8_t> longHex(100000);
    // Cut to one byte the product wraps around, so i = 20 gives 260 and is stored as 4. As 13 is
    // odd, the pattern runs through all 256 byte values before it repeats.
    for (std::size_t i = 0; i < longHex.size(); ++i) longHex[i] = static_cast<std::uint8_t>(i * 13);
    std::vector<KeyAtPath> keys;
    KeySnapshot big{u"Big", {{u"text", Sz(longText)}, {u"bytes", Raw(RegType::Binary, longHex)}}, {}};
    keys.push_back({ClassesRootKey(u"Big"), big});
    for (int i = 0; i < 10000; ++i) {
        const String name = u"Entry " + Utf8ToString(std::to_string(i));
        keys.push_back({ClassesRootKey(u"*\\shell\\" + name), KeySnapshot{name, {{u"", Sz(name)}}, {}}});
    }
    // The file is made by the writer, so this checks the reader on large input and also that the
    // two agree on it.
    const String text = RegFileText(keys);
    RegFileDocument document;
    ASSERT_EQ(ReadRegFile(RegFileBytes(text), *Services().ansiCodePage, document), std::nullopt);
    // The deletion lines of every key, then each key with its values.
    ASSERT_EQ(document.operations.size(), 10001u + 10001u + 2u + 10000u);
    EXPECT_EQ(document.operations[0], DeleteKey(3, Hive::ClassesRoot, u"Big"));
    const Op bigKey = Key(20005, Hive::ClassesRoot, u"Big");
    // The deletions fill the indexes 0 to 10000, so the first key line has index 10001 and its two
    // values come directly after it.
    EXPECT_EQ(document.operations[10001], bigKey);
    EXPECT_EQ(document.operations[10002], Set(20006, bigKey, u"text", Sz(longText)));
    EXPECT_EQ(document.operations[10003], Set(20007, bigKey, u"bytes", Raw(RegType::Binary, longHex)));
    const Op last = Key(0, Hive::ClassesRoot, u"*\\shell\\Entry 9999");
    EXPECT_EQ(document.operations.back().key, last.key);
    EXPECT_EQ(document.operations.back().value, Sz(u"Entry 9999"));
}

// The file is given as bytes, not as text, because several rows are broken in their encoding.
// `wrong` is the full message, compared letter by letter, so a reworded message has to be changed
// here too.
struct BadFile {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::size_t line;
    String wrong;
};

std::vector<std::uint8_t> Version5(std::string_view body)
{
    return Utf8Bytes(Crlf(std::string(Header) + "\n" + std::string(body)));
}

TEST_F(RegFileReaderTest, BadFilesGiveTheLineAndWhatIsWrong)
{
    const BadFile files[] = {
        {"no bytes", {}, 1, u"plik jest pusty"},
        {"only a byte-order mark", {0xFF, 0xFE}, 1, u"plik jest pusty"},
        {"only blank lines", Utf8Bytes("\r\n  \r\n\t\r\n"), 1, u"plik jest pusty"},
        {"no header", Utf8Bytes("[HKEY_CLASSES_ROOT\\x]\r\n@=\"a\"\r\n"), 1, u"brak nagłówka pliku rejestru"},
        {"a blank line before the header", Utf8Bytes(Crlf(std::string("\n") + Header + "\n")), 1,
         u"brak nagłówka pliku rejestru"},
        {"another version", Utf8Bytes("Windows Registry Editor Version 4.00\r\n"), 1, u"brak nagłówka pliku rejestru"},
        {"UTF-16 big-endian", {0xFE, 0xFF, 0, 'W'}, 1, u"kodowanie UTF-16 big-endian nie jest obsługiwane"},
        {"UTF-16 with half a character at its end",
         [] {
             auto bytes = Utf16File(u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_USERS]", true);
             bytes.push_back('x');
             return bytes;
         }(),
         3, u"plik UTF-16 kończy się połową znaku"},
        {"a null character inside a line", Utf16File(String(u"Windows Registry Editor Version 5.00\r\n[HKEY_USERS\\a") + u'\0' + u"b]\r\n", true),
         2, u"znak zerowy w wierszu"},
        {"Windows-1250 text under the header of UTF-8", [] {
             auto bytes = Version5("[HKEY_CLASSES_ROOT\\x]\n");
             const auto more = Windows1250(u"@=\"Zażółć\"\r\n");
             bytes.insert(bytes.end(), more.begin(), more.end());
             return bytes;
         }(),
         3, u"znak, który nie jest znakiem UTF-8"},
        {"a line that is neither key nor value", Version5("[HKEY_CLASSES_ROOT\\x]\nfoo=bar\n"), 3,
         u"wiersz, który nie jest ani kluczem, ani wartością"},
        {"a key line without its \"]\"", Version5("\n[HKEY_CLASSES_ROOT\\x\n"), 3, u"brak nawiasu ] na końcu nazwy klucza"},
        {"text after a key line", Version5("[HKEY_CLASSES_ROOT\\x] y\n"), 2, u"tekst po nawiasie ] nazwy klucza"},
        {"an empty key name", Version5("[]\n"), 2, u"pusta nazwa klucza"},
        {"an empty deletion", Version5("[-]\n"), 2, u"pusta nazwa klucza"},
        {"a short hive name, which the editor does not read", Version5("[HKLM\\Software]\n"), 2,
         u"nieznany klucz główny: HKLM"},
        {"a hive the program does not name", Version5("[-HKEY_CURRENT_CONFIG\\x]\n"), 2,
         u"nieznany klucz główny: HKEY_CURRENT_CONFIG"},
        {"a hive name run on", Version5("[HKEY_USERSX\\x]\n"), 2, u"nieznany klucz główny: HKEY_USERSX"},
        {"a value before the first key", Version5("@=\"a\"\n"), 2, u"wartość przed pierwszym kluczem"},
        {"a value after a deletion line", Version5("[HKEY_USERS\\a]\n[-HKEY_USERS\\b]\n\"v\"=dword:1\n"), 4,
         u"wartość po wierszu usuwającym klucz"},
        {"a name without its closing quote", Version5("[HKEY_USERS\\a]\n\"abc=\\\"x\\\"\n"), 3,
         u"brak cudzysłowu zamykającego nazwę wartości"},
        {"a name without \"=\"", Version5("[HKEY_USERS\\a]\n\"a\" \"b\"\n"), 3, u"brak znaku = po nazwie wartości"},
        {"the default value without \"=\"", Version5("[HKEY_USERS\\a]\n@\n"), 3, u"brak znaku = po nazwie wartości"},
        {"a text without its closing quote", Version5("[HKEY_USERS\\a]\n\"a\"=\"abc\\\"\n"), 3,
         u"brak cudzysłowu zamykającego tekst wartości"},
        {"text after a text", Version5("[HKEY_USERS\\a]\n\"a\"=\"b\" c\n"), 3, u"tekst po danych wartości"},
        {"text after a deletion", Version5("[HKEY_USERS\\a]\n\"a\"=-1\n"), 3, u"tekst po danych wartości"},
        {"no data", Version5("[HKEY_USERS\\a]\n\"a\"=\n"), 3, u"nieznany rodzaj danych wartości"},
        {"a kind of data the editor does not write", Version5("[HKEY_USERS\\a]\n\"a\"=str(2):\"x\"\n"), 3,
         u"nieznany rodzaj danych wartości"},
        {"a dword of nine digits", Version5("[HKEY_USERS\\a]\n\"a\"=dword:123456789\n"), 3,
         u"dword: wymaga od 1 do 8 cyfr szesnastkowych"},
        {"a dword without digits", Version5("[HKEY_USERS\\a]\n\"a\"=dword:\n"), 3,
         u"dword: wymaga od 1 do 8 cyfr szesnastkowych"},
        {"a dword with a letter", Version5("[HKEY_USERS\\a]\n\"a\"=dword:0000000g\n"), 3,
         u"dword: wymaga od 1 do 8 cyfr szesnastkowych"},
        {"an odd number of hex digits", Version5("[HKEY_USERS\\a]\n\"a\"=hex:00,1,02\n"), 3,
         u"nieparzysta liczba cyfr szesnastkowych"},
        {"three hex digits together", Version5("[HKEY_USERS\\a]\n\"a\"=hex:001\n"), 3,
         u"nieparzysta liczba cyfr szesnastkowych"},
        {"an odd number of hex digits on a continued line", Version5("[HKEY_USERS\\a]\n\"a\"=hex:00,\\\n  0a,b\n"), 4,
         u"nieparzysta liczba cyfr szesnastkowych"},
        {"two bytes without a comma", Version5("[HKEY_USERS\\a]\n\"a\"=hex:0001\n"), 3, u"brak przecinka między bajtami"},
        {"two bytes parted by a blank", Version5("[HKEY_USERS\\a]\n\"a\"=hex:00 01\n"), 3,
         u"brak przecinka między bajtami"},
        {"two commas", Version5("[HKEY_USERS\\a]\n\"a\"=hex:00,,01\n"), 3, u"brak bajtu przed przecinkiem"},
        {"a comma first", Version5("[HKEY_USERS\\a]\n\"a\"=hex:,01\n"), 3, u"brak bajtu przed przecinkiem"},
        {"a letter that is no hex digit", Version5("[HKEY_USERS\\a]\n\"a\"=hex:00,zz\n"), 3,
         u"znak, który nie jest cyfrą szesnastkową"},
        {"a truncated line continuation", Version5("[HKEY_USERS\\a]\n\"a\"=hex:00,01,\\"), 3,
         u"niedokończona kontynuacja wiersza"},
        {"a continuation into the next key", Version5("[HKEY_USERS\\a]\n\"a\"=hex:00,\\\n[HKEY_USERS\\b]\n"), 4,
         u"znak, który nie jest cyfrą szesnastkową"},
        {"text after the continuation's \"\\\"", Version5("[HKEY_USERS\\a]\n\"a\"=hex:00,\\ 01\n"), 3,
         u"tekst po znaku kontynuacji \\"},
        {"hex( without its type", Version5("[HKEY_USERS\\a]\n\"a\"=hex():00\n"), 3, u"błędny typ wartości w hex(...)"},
        {"a type of nine digits", Version5("[HKEY_USERS\\a]\n\"a\"=hex(123456789):00\n"), 3,
         u"błędny typ wartości w hex(...)"},
        {"hex( not closed", Version5("[HKEY_USERS\\a]\n\"a\"=hex(2:00\n"), 3, u"błędny typ wartości w hex(...)"},
        {"hex without its colon", Version5("[HKEY_USERS\\a]\n\"a\"=hex 00\n"), 3, u"brak dwukropka po hex"},
    };
    for (const BadFile& file : files) {
        SCOPED_TRACE(file.what);
        // Refused has also checked that the document handed in was left alone, so each row tests
        // that as well.
        EXPECT_EQ(Refused(file.bytes), (RegFileError{file.line, file.wrong}));
    }
}

// The writer's every kind of value, in the notation it writes, reads back as it was.
TEST_F(RegFileReaderTest, WhatTheWriterWritesReadsBackExactly)
{
    std::vector<std::uint8_t> counting(300);
    // Past 255 the cast starts again at 0, so the 300 bytes contain each byte value at least once
    // and are long enough for a long hex value.
    for (std::size_t i = 0; i < counting.size(); ++i) counting[i] = static_cast<std::uint8_t>(i);
    // Many of these values do not fit the plain notation: strings without a null, with an odd
    // length, or with a null or a line break inside. The names hold quotes, backslashes and line
    // ends, which would break the line if they were not escaped. Whatever notation the writer
    // picks, the type and bytes must return unchanged.
    const std::pair<String, RegValue> values[] = {
        {u"", Sz(u"cmd.exe /k")},
        {u"a\"b\\c\\", Sz(u"C:\\x \"y\"\\")},
        {u"\\\r\n", Sz(u"")},
        {u"]", Sz(u"[x]")},
        {u"@", Sz(u"-")},
        {u"Zażółć", Sz(u"gęślą 😀")},
        {u"d", Dword(0x12AB)},
        {u"short dword", Raw(RegType::Dword, {1, 2})},
        {u"no null", Raw(RegType::Sz, {0x61, 0, 0x62, 0})},
        {u"odd", Raw(RegType::Sz, {0x61})},
        {u"empty", Raw(RegType::Sz, {})},
        {u"null inside", Raw(RegType::Sz, {0x61, 0, 0, 0, 0x62, 0, 0, 0})},
        {u"line break", Raw(RegType::Sz, {0x0D, 0, 0x0A, 0, 0, 0})},
        {u"e", ExpandSz(u"%SystemRoot%\\x")},
        {u"m", Raw(RegType::MultiSz, {0x6F, 0, 0, 0, 0, 0})},
        {u"b", Raw(RegType::Binary, counting)},
        {String(300, u'n'), Raw(RegType::Binary, counting)},
        {u"q", Raw(RegType::Qword, {1, 2, 3, 4, 5, 6, 7, 8})},
        {u"t", Raw(0x4711, {2})},
    };
    for (const auto& [name, value] : values) {
        // The trace shows the written line itself, so a failure tells at once which notation was
        // misread.
        SCOPED_TRACE(StringToUtf8(RegValueLine(name, value)));
        const String text = String(RegFileHeader) + u"\r\n[HKEY_USERS\\k]\r\n" + RegValueLine(name, value) + u"\r\n";
        const Op key = Key(2, Hive::Users, u"k");
        EXPECT_EQ(Read(RegFileBytes(text)), (std::vector<Op>{key, Set(3, key, name, value)}));
    }
}

// Random damage to a good file: every result is a document or an error on a line of
// the file, and nothing crashes (the host build runs under the sanitizers).
TEST_F(RegFileReaderTest, DamagedFilesNeverCrashIt)
{
    const std::string good = Crlf(std::string(Header) +
                                  "\n\n[-HKEY_CLASSES_ROOT\\*\\shell\\Old]\n\n[HKEY_CLASSES_ROOT\\*\\shell\\a]b]\n"
                                  "@=\"Menu \\\"x\\\"\"\n\"CommandFlags\"=dword:00000040\n\"b\"=hex:00,01,\\\n  02,03\n"
                                  "\"e\"=hex(2):25,00,00,00\n\"gone\"=-\n; comment\n");
    // A new seed for each run. It goes into the trace, and setting it here by hand repeats the
    // same damage.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Made of the characters the format itself uses, along with bytes of the byte-order marks.
    // Damage of this kind gets deeper into the reader than random letters would.
    const char alphabet[] = "[]\\\"@=-;:,(),0123456789abcdefxhHKEY_\r\n \t\xEF\xBB\xBF\xFF\xFE";
    int documents = 0;
    for (int round = 0; round < 4000; ++round) {
        for (const bool ansi : {false, true}) {
            // Exchanges the first line for the older header and keeps the rest, so both formats
            // suffer the same sort of damage.
            std::string text = ansi ? "REGEDIT4\r\n" + good.substr(good.find('\n') + 1) : good;
            const int damages = 1 + static_cast<int>(random() % 4);
            // The test for empty text is needed because cutting or erasing can use it up, and the
            // next position would then be a remainder of division by zero.
            for (int d = 0; d < damages && !text.empty(); ++d) {
                const std::size_t at = random() % text.size();
                // One less than the size of the array leaves out the terminating null of the
                // literal.
                const char c = alphabet[random() % (sizeof(alphabet) - 1)];
                switch (random() % 4) {
                case 0: text[at] = c; break;
                case 1: text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), c); break;
                // Takes out one to eight bytes; near the end of the text `erase` stops at the last
                // byte.
                case 2: text.erase(at, 1 + random() % 8); break;
                // Cuts the file off at this point, which may leave nothing of it.
                default: text.resize(at); break;
                }
            }
            std::vector<std::uint8_t> bytes = Utf8Bytes(text);
            // Every third round turns the text into UTF-16, with a mark in even rounds and without
            // one in odd rounds: round 0 has a mark, round 3 has none.
            if (round % 3 == 0) bytes = Utf16File(Utf8ToString(text), round % 2 == 0);
            RegFileDocument document;
            const std::optional<RegFileError> error = ReadRegFile(bytes, *Services().ansiCodePage, document);
            if (!error) {
                ++documents;
                continue;
            }
            std::size_t lines = 1;
            // An upper limit, not an exact count: CRLF counts twice here, and in UTF-16 a byte of
            // another character can count too. The number may be too large but not too small,
            // which is all the check below needs.
            for (std::size_t i = 0; i < bytes.size(); ++i) lines += bytes[i] == '\n' || bytes[i] == '\r';
            EXPECT_GE(error->line, 1u) << text;
            EXPECT_LE(error->line, lines) << text;
            EXPECT_FALSE(error->what.empty());
        }
    }
    // If no damaged file were accepted, the loop would have tested just the error paths.
    EXPECT_GT(documents, 0) << "some damage leaves a file that still reads";
}

// The key in a registry that holds the fixture only.
std::string DumpOf(const KeyRef& key, const std::vector<FixtureKey>& keys)
{
    // The expected text comes from the same DumpKey as the actual one, out of a store that holds
    // nothing but the fixture. The tests therefore do not depend on how a dump looks.
    MemoryStore store;
    WriteFixture(store, keys);
    return DumpKey(store, key);
}

// Applying a document: file order, deletions of keys and values, and the first
// failure stops it with the operation's index.
TEST(ApplyRegFile, DoesWhatTheFileSaysInItsOrder)
{
    MemoryStore store;
    WriteFixture(store, {{u"Old\\sub", {{u"x", Sz(u"x")}}, Hive::ClassesRoot},
                         {u"Keep", {{u"gone", Sz(u"g")}, {u"stays", Sz(u"s")}}, Hive::CurrentUser}});
    FakeSystem fake;
    RegFileDocument document;
    // Deleting the value "never", which is not there, must pass without an error. "New\Deep" is
    // reached once with doubled separators, deleted, and made again. Its value "n" must then be
    // gone, which it would not be if the deletion were done out of order.
    ASSERT_EQ(ReadRegFile(Version5("[-HKEY_CLASSES_ROOT\\Old]\n[HKEY_CURRENT_USER\\Keep]\n\"gone\"=-\n\"never\"=-\n"
                                   "[HKEY_CLASSES_ROOT\\\\New\\\\Deep]\n@=\"first\"\n\"n\"=dword:5\n"
                                   "[-HKEY_CLASSES_ROOT\\New\\Deep]\n[HKEY_CLASSES_ROOT\\New\\Deep]\n@=\"second\"\n"),
                          *Services().ansiCodePage, document),
              std::nullopt);
    // A number that no operation in this document has, so any write to it would be noticed.
    std::size_t failedAt = 99;
    ASSERT_EQ(ApplyRegFile(store, document, &failedAt), RegStatus::Ok);
    EXPECT_EQ(failedAt, 99u) << "untouched when nothing failed";
    EXPECT_FALSE(KeyPresent(store, ClassesRootKey(u"Old")));
    const KeyRef keep{Hive::CurrentUser, u"Keep"};
    EXPECT_EQ(DumpKey(store, keep), DumpOf(keep, {{u"Keep", {{u"stays", Sz(u"s")}}, Hive::CurrentUser}}));
    EXPECT_EQ(DumpKey(store, ClassesRootKey(u"New")),
              DumpOf(ClassesRootKey(u"New"), {{u"New\\Deep", {{u"", Sz(u"second")}}, Hive::ClassesRoot}}));
    EXPECT_EQ(store.OpenHandleCount(), 0u);
}

// Makes each change of the document fail in turn and checks the status, the index reported, and
// that the operations before the fault stay done. Unlike a rename by copy, nothing is taken back.
TEST(ApplyRegFile, TheFirstFailureStopsItAndNamesTheOperation)
{
    FakeSystem fake;
    RegFileDocument document;
    ASSERT_EQ(ReadRegFile(Version5("[HKEY_USERS\\a]\n@=\"1\"\n[-HKEY_USERS\\b]\n[HKEY_USERS\\c]\n[HKEY_USERS\\d]\n"
                                   "\"v\"=-\n\"w\"=dword:2\n"),
                          *Services().ansiCodePage, document),
              std::nullopt);
    // "b" has to exist so that its deletion is a change, and "d" so that its key line is none. "a"
    // and "c" are missing and get created.
    const std::vector<FixtureKey> before = {{u"b", {}, Hive::Users}, {u"d", {{u"v", Dword(1)}}, Hive::Users}};
    const KeyRef users{Hive::Users, u""};
    // The changes the document makes: a made, @ set, b deleted, c made, (d only
    // opened), v deleted, w set.
    const struct {
        std::size_t change;
        std::size_t failedAt;
    } cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 5}, {6, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        MemoryStore store;
        WriteFixture(store, before);
        // Set after the fixture is written, so that change 1 is the first one the document makes.
        store.FailChange(c.change);
        std::size_t failedAt = 99;
        EXPECT_EQ(ApplyRegFile(store, document, &failedAt), RegStatus::Failed);
        EXPECT_EQ(failedAt, c.failedAt);
        EXPECT_EQ(store.OpenHandleCount(), 0u);
        // What is there is what the operations before the failed one make.
        MemoryStore expected;
        WriteFixture(expected, before);
        RegFileDocument done = document;
        // Cuts the copy down to the operations before the failed one. With failedAt 2 the first
        // two remain, making "a" and setting its default value, and applying them gives the tree
        // to compare with.
        done.operations.resize(c.failedAt);
        ASSERT_EQ(ApplyRegFile(expected, done), RegStatus::Ok);
        EXPECT_EQ(DumpKey(store, users), DumpKey(expected, users));
    }
    // A hive's root is never deleted.
    MemoryStore store;
    // The earlier document is used again here; a successful read replaces its operations. The line
    // itself is a valid one, so the refusal comes when it is applied, not when it is read.
    ASSERT_EQ(ReadRegFile(Version5("[-HKEY_USERS]\n"), *Services().ansiCodePage, document), std::nullopt);
    EXPECT_EQ(ApplyRegFile(store, document), RegStatus::AccessDenied);
}

}  // namespace
