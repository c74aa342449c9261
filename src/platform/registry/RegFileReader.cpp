/*
 * Turns the bytes of a .reg file into a list of operations and carries such a list out on a
 * registry store. ReadRegFile picks the encoding and decodes the bytes to one text, which Reader
 * then takes line by line through Lines, checking the header first and collecting key and value
 * operations in the file's order. The first error ends the reading with its line number, and the
 * caller's document is filled only once the last line has passed. ApplyRegFile works separately on
 * a finished document, keeping one key open across a run of values that belong to it.
 */
#include "platform/registry/RegFileReader.h"

#include <algorithm>
#include <utility>

#include "platform/registry/KeySnapshot.h"
#include "platform/registry/RegFile.h"
#include "platform/registry/RegKey.h"
#include "platform/system/System.h"

namespace {

constexpr StringView Regedit4Header = u"REGEDIT4";

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

StringView TrimLeft(StringView text)
{
    // A text of blanks alone leaves start at its size, where substr still gives a valid empty
    // view.
    std::size_t start = 0;
    while (start < text.size() && IsBlank(text[start])) ++start;
    return text.substr(start);
}

StringView TrimRight(StringView text)
{
    std::size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1])) --end;
    return text.substr(0, end);
}

// Nothing but blanks, or a comment after them.
bool NothingMore(StringView rest)
{
    rest = TrimLeft(rest);
    // The emptiness test must come first, since rest[0] does not exist in an empty view.
    return rest.empty() || rest[0] == u';';
}

// The digit's value from 0 to 15, or -1 for any other character; callers test for >= 0 both to
// find where a run of digits ends and before using the value.
int HexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Only a to z change, so the result does not depend on a locale and letters such as "ż" compare
// exactly.
char16_t AsciiUpper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// True when `text` begins with `prefix`, compared without regard to ASCII case.
bool StartsWithIgnoringCase(StringView text, StringView prefix)
{
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (AsciiUpper(text[i]) != AsciiUpper(prefix[i])) return false;
    }
    return true;
}

// The file's lines, split at CRLF, LF or a lone CR, numbered from 1.
class Lines {
public:
    // Keeps only a view: the text must outlive this object and every line it hands out.
    explicit Lines(StringView text) : text_(text) {}

    // Puts the next line, without its line end, into `line` and returns false when none is left. A
    // line end at the very end of the text starts no further line, so "a\r\n" gives one line,
    // while "a\r\n\r\n" gives "a" and an empty one.
    bool Next(StringView& line)
    {
        if (pos_ >= text_.size()) return false;
        const std::size_t end = text_.find_first_of(u"\r\n", pos_);
        const std::size_t stop = end == StringView::npos ? text_.size() : end;
        line = text_.substr(pos_, stop - pos_);
        pos_ = stop;
        // Steps over two characters for CRLF and one for a lone CR or LF; taking CRLF as two ends
        // would put every later line number out.
        if (pos_ < text_.size()) pos_ += text_[pos_] == u'\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == u'\n' ? 2 : 1;
        ++number_;
        return true;
    }
    // The number of the line last given out, 0 before the first call to Next.
    std::size_t Number() const noexcept { return number_; }

private:
    StringView text_;
    std::size_t pos_ = 0;
    std::size_t number_ = 0;
};

// The line (from 1) on which byte `offset` of a byte text lies.
std::size_t LineOfByte(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    std::size_t line = 1;
    for (std::size_t i = 0; i < offset && i < bytes.size(); ++i) {
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) ++line;
    }
    return line;
}

// Offset 0 is a real position, so "none" needs a value no index can reach.
constexpr std::size_t NoOffset = static_cast<std::size_t>(-1);

// Where the first byte that is no part of well-formed UTF-8 lies; NoOffset when none.
std::size_t FirstInvalidUtf8(std::span<const std::uint8_t> bytes)
{
    // Each pass starts at a lead byte, which fixes how many continuation bytes follow and the
    // range of the first; E2 82 AC has more = 2 and moves i on by 3. On a bad or cut-off sequence
    // the offset of its lead byte is returned, not that of the byte that broke it.
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::uint8_t lead = bytes[i];
        std::size_t more = 0;
        std::uint8_t low = 0x80, high = 0xBF;  // the range of the first continuation byte
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            // A lower byte here would spell a character below U+0800, which has a shorter form;
            // the 0x90 after F0 does the same for characters below U+10000.
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;  // no surrogate halves
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            if (lead == 0xF0) low = 0x90;
            // Keeps the character within U+10FFFF, the last one Unicode has.
            if (lead == 0xF4) high = 0x8F;
        } else {
            // Reached by a continuation byte with no lead, by C0 and C1, which could only start
            // overlong forms, and by F5 and above.
            return i;
        }
        for (std::size_t k = 1; k <= more; ++k) {
            if (i + k >= bytes.size()) return i;
            const std::uint8_t next = bytes[i + k];
            if (k == 1 ? (next < low || next > high) : (next < 0x80 || next > 0xBF)) return i;
        }
        i += more + 1;
    }
    return NoOffset;
}

String FromUtf16Le(std::span<const std::uint8_t> bytes)
{
    String text;
    text.reserve(bytes.size() / 2);
    // The low byte comes first: 41 00 becomes "A". An odd last byte is left out here, and
    // DecodeFile reports it from the size.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        text += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    }
    return text;
}

// True when the first line of the bytes, read as ASCII, is `header` (blanks after it
// allowed).
bool FirstLineIs(std::span<const std::uint8_t> bytes, StringView header)
{
    std::size_t i = 0;
    for (; i < header.size(); ++i) {
        // Running out of bytes before the header ends counts as a mismatch, so short files need no
        // check by the caller.
        if (i >= bytes.size() || bytes[i] != header[i]) return false;
    }
    for (; i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n'; ++i) {
        if (bytes[i] != ' ' && bytes[i] != '\t') return false;
    }
    return true;
}

// The file's text, whatever its encoding; an error for bytes that hold none.
std::optional<RegFileError> DecodeFile(std::span<const std::uint8_t> bytes, AnsiCodePageService& ansi, String& text)
{
    // Tested before any decoding, so an oversized file costs no second copy as text.
    if (bytes.size() > MaxRegFileBytes) return RegFileError{1, u"plik jest za duży"};
    if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        return RegFileError{1, u"kodowanie UTF-16 big-endian nie jest obsługiwane"};
    }
    const bool marked16 = bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
    // Without its mark, a UTF-16LE file shows itself by the zero after its first letter.
    const bool unmarked16 = !marked16 && bytes.size() >= 2 && bytes[0] != 0 && bytes[1] == 0;
    if (marked16 || unmarked16) {
        const std::span<const std::uint8_t> body = bytes.subspan(marked16 ? 2 : 0);
        text = FromUtf16Le(body);
        if (body.size() % 2 != 0) {
            // Walks the whole decoded text only to learn the number of its last line, where the
            // half character lies.
            Lines lines(text);
            for (StringView line; lines.Next(line);) {
            }
            // A byte-order mark followed by a single byte decodes to an empty text and a line
            // number of 0, which is raised to 1 because lines count from 1.
            return RegFileError{std::max<std::size_t>(lines.Number(), 1), u"plik UTF-16 kończy się połową znaku"};
        }
        return std::nullopt;
    }
    const bool marked8 = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
    const std::span<const std::uint8_t> body = bytes.subspan(marked8 ? 3 : 0);
    // Must come before the UTF-8 check: letters beyond ASCII in an ANSI code page are seldom
    // well-formed UTF-8, and such a file would be refused.
    if (!marked8 && FirstLineIs(body, Regedit4Header)) {
        text = ansi.DecodeAnsi(body);
        return std::nullopt;
    }
    // Checked on the raw bytes, so that the error can name the line; the offset counts from the
    // start of `body`, after any mark, and so does LineOfByte.
    if (const std::size_t bad = FirstInvalidUtf8(body); bad != NoOffset) {
        return RegFileError{LineOfByte(body, bad), u"znak, który nie jest znakiem UTF-8"};
    }
    text = Utf8ToString(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
    return std::nullopt;
}

// Reads a quoted name or text starting at the quote at `pos`, its escapes undone;
// `pos` ends after the closing quote. False when the line ends first.
bool ReadQuoted(StringView line, std::size_t& pos, String& out)
{
    // Skips the opening quote, which the caller has already seen. Text is appended to `out`, so
    // `out` should come in empty, and after a false return it holds what was read so far.
    ++pos;
    while (pos < line.size()) {
        const char16_t c = line[pos++];
        if (c == u'"') return true;
        // A "\" as the last character of the line has nothing to escape; it is taken as it is, and
        // the function then returns false for want of a closing quote.
        if (c == u'\\' && pos < line.size()) {
            const char16_t escaped = line[pos++];
            switch (escaped) {
            case u'\\': out += u'\\'; break;
            case u'"': out += u'"'; break;
            case u'n': out += u'\n'; break;
            case u'r': out += u'\r'; break;
            default:
                // Both characters are kept, so "a\qb" stays a\qb.
                out += u'\\';
                out += escaped;
                break;
            }
            continue;
        }
        out += c;
    }
    return false;
}

// Parses one decoded text, once: Read uses up the lines and moves the document out. Key lines set
// `current_`, which the value lines after them take as their key. Lines are drawn both by Read and
// by HexBytes, which fetches the continuation lines itself, so Read resumes after the whole value.
class Reader {
public:
    Reader(StringView text, AnsiCodePageService& ansi) : lines_(text), ansi_(ansi) {}

    std::optional<RegFileError> Read(RegFileDocument& out)
    {
        StringView line;
        static_cast<void>(lines_.Next(line));  // the caller has seen that the text holds a line
        if (line.find(u'\0') != StringView::npos) return Error(u"znak zerowy w wierszu");
        // Blanks after the header are dropped, but blanks before it, a comment behind it or other
        // letter case make the file fail.
        const StringView header = TrimRight(line);
        if (header == RegFileHeader) {
            document_.format = RegFileFormat::Version5;
        } else if (header == Regedit4Header) {
            document_.format = RegFileFormat::Regedit4;
        } else {
            return Error(u"brak nagłówka pliku rejestru");
        }
        while (lines_.Next(line)) {
            // Nulls at the end of the text are gone by now, so one found here lies inside the
            // file.
            if (line.find(u'\0') != StringView::npos) return Error(u"znak zerowy w wierszu");
            const StringView rest = TrimLeft(line);
            std::optional<RegFileError> error;
            if (rest.empty() || rest[0] == u';') continue;
            if (rest[0] == u'[') {
                error = KeyLine(TrimRight(rest));
            } else if (rest[0] == u'"' || rest[0] == u'@') {
                error = ValueLine(rest);
            } else {
                error = Error(u"wiersz, który nie jest ani kluczem, ani wartością");
            }
            if (error) return error;
        }
        // The only place where `out` is touched, so every earlier return leaves the caller's
        // document alone.
        out = std::move(document_);
        return std::nullopt;
    }

private:
    RegFileError Error(String what) const { return {lines_.Number(), std::move(what)}; }

    // The reference points into the vector and holds only until the next Add, which may move the
    // elements.
    RegFileOperation& Add(RegFileOperation::Kind kind, std::size_t line)
    {
        RegFileOperation& op = document_.operations.emplace_back();
        op.kind = kind;
        op.line = line;
        return op;
    }

    // "[KEY]" or "[-KEY]", blanks after it trimmed: the key runs to the last "]" of
    // the line (a key name may hold "]"), and only a comment may follow.
    std::optional<RegFileError> KeyLine(StringView rest)
    {
        const std::size_t close = rest.rfind(u']');
        if (close == StringView::npos) return Error(u"brak nawiasu ] na końcu nazwy klucza");
        if (!NothingMore(rest.substr(close + 1))) return Error(u"tekst po nawiasie ] nazwy klucza");
        // The name lies between the brackets: rest[0] is "[", so close is at least 1, and "[]"
        // gives an empty name, refused below.
        StringView name = rest.substr(1, close - 1);
        const bool deletion = !name.empty() && name[0] == u'-';
        if (deletion) name.remove_prefix(1);
        if (name.empty()) return Error(u"pusta nazwa klucza");
        // Splits at the first "\": HKEY_CLASSES_ROOT\a\b gives the hive name and the path a\b.
        // Without a "\" the whole name is the hive, and the empty path stands for its root.
        const std::size_t cut = name.find(u'\\');
        const StringView hiveName = name.substr(0, cut);
        std::optional<Hive> hive;
        for (const Hive candidate : AllHives) {
            if (SameRegistryName(hiveName, HiveName(candidate))) hive = candidate;
        }
        // At most 64 characters of the unknown name go into the message, since the line may be of
        // any length.
        if (!hive) return Error(u"nieznany klucz główny: " + String(hiveName.substr(0, 64)));
        RegFileOperation& op = Add(deletion ? RegFileOperation::Kind::DeleteKey : RegFileOperation::Kind::Key,
                                   lines_.Number());
        op.key = {*hive, cut == StringView::npos ? String() : String(name.substr(cut + 1))};
        // A copy rather than a pointer to op.key, because the operations move as the vector grows.
        current_ = deletion ? std::nullopt : std::optional<KeyRef>(op.key);
        afterDeletion_ = deletion;
        return std::nullopt;
    }

    std::optional<RegFileError> ValueLine(StringView rest)
    {
        // A deletion also clears `current_`, so this test must precede the next one for the
        // message to fit the cause.
        if (afterDeletion_) return Error(u"wartość po wierszu usuwającym klucz");
        if (!current_) return Error(u"wartość przed pierwszym kluczem");
        // Taken before the data is read, because a hex value may run over several lines and the
        // operation carries the line it starts on.
        const std::size_t line = lines_.Number();
        String name;
        // Position 1 lies just past "@", whose name stays empty; a quoted name starts again from 0
        // and is left behind by ReadQuoted.
        std::size_t pos = 1;
        if (rest[0] == u'"') {
            pos = 0;
            if (!ReadQuoted(rest, pos, name)) return Error(u"brak cudzysłowu zamykającego nazwę wartości");
        }
        while (pos < rest.size() && IsBlank(rest[pos])) ++pos;
        if (pos >= rest.size() || rest[pos] != u'=') return Error(u"brak znaku = po nazwie wartości");
        const StringView data = TrimLeft(rest.substr(pos + 1));

        RegValue value;
        // Only a bare "-" means deletion; a quoted "-" starts with the quote and is an ordinary
        // text.
        if (!data.empty() && data[0] == u'-') {
            if (!NothingMore(data.substr(1))) return Error(u"tekst po danych wartości");
            RegFileOperation& op = Add(RegFileOperation::Kind::DeleteValue, line);
            op.key = *current_;
            op.name = std::move(name);
            return std::nullopt;
        }
        if (!data.empty() && data[0] == u'"') {
            std::size_t end = 0;
            String text;
            if (!ReadQuoted(data, end, text)) return Error(u"brak cudzysłowu zamykającego tekst wartości");
            if (!NothingMore(data.substr(end))) return Error(u"tekst po danych wartości");
            value = RegValue::String(RegType::Sz, text);
        } else if (StartsWithIgnoringCase(data, u"dword:")) {
            if (auto error = Dword(data.substr(6), value)) return error;
        } else if (StartsWithIgnoringCase(data, u"hex")) {
            if (auto error = Hex(data.substr(3), value)) return error;
        } else {
            return Error(u"nieznany rodzaj danych wartości");
        }
        // Added only after the data has been read without error, so no operation with half a value
        // enters the list.
        RegFileOperation& op = Add(RegFileOperation::Kind::SetValue, line);
        op.key = *current_;
        op.name = std::move(name);
        op.value = std::move(value);
        return std::nullopt;
    }

    std::optional<RegFileError> Dword(StringView digits, RegValue& value)
    {
        std::uint32_t number = 0;
        std::size_t count = 0;
        for (; count < digits.size() && HexDigit(digits[count]) >= 0; ++count) {
            // With more than eight digits the top bits drop out of the unsigned number, which does
            // no harm as the count is checked next. "1F" gives 1 * 16 + 15 = 31.
            number = (number << 4) | static_cast<std::uint32_t>(HexDigit(digits[count]));
        }
        if (count == 0 || count > 8 || !NothingMore(digits.substr(count))) {
            return Error(u"dword: wymaga od 1 do 8 cyfr szesnastkowych");
        }
        value = RegValue::Dword(number);
        return std::nullopt;
    }

    // After "hex": ":" (binary) or "(N):" with the type N, then the bytes.
    std::optional<RegFileError> Hex(StringView rest, RegValue& value)
    {
        value.type = RegType::Binary;
        if (!rest.empty() && rest[0] == u'(') {
            std::size_t count = 1;
            std::uint32_t type = 0;
            for (; count < rest.size() && HexDigit(rest[count]) >= 0; ++count) {
                type = (type << 4) | static_cast<std::uint32_t>(HexDigit(rest[count]));
            }
            // Digits start at index 1, so count is one more than their number: 1 means none, and
            // above 9 means more than eight, too many for 32 bits. For "(2):" count is 2, the
            // index of ")", and removing count + 1 characters leaves ":".
            if (count == 1 || count > 9 || count >= rest.size() || rest[count] != u')') {
                return Error(u"błędny typ wartości w hex(...)");
            }
            value.type = type;
            rest.remove_prefix(count + 1);
        }
        if (rest.empty() || rest[0] != u':') return Error(u"brak dwukropka po hex");
        if (auto error = HexBytes(rest.substr(1), value.data)) return error;
        // A REGEDIT4 file writes these texts in the ANSI code page; the registry
        // holds them in UTF-16.
        if (document_.format == RegFileFormat::Regedit4 && !value.data.empty() &&
            (value.type == RegType::ExpandSz || value.type == RegType::MultiSz)) {
            // Only now, with all continuation lines joined, since a character of several bytes may
            // be split between two lines. Empty data stays empty.
            value.data = Utf16LeBytes(ansi_.DecodeAnsi(value.data));
        }
        return std::nullopt;
    }

    // Bytes of two hexadecimal digits each, separated by commas, continued on the
    // next line after a "\" that ends a line.
    std::optional<RegFileError> HexBytes(StringView rest, std::vector<std::uint8_t>& bytes)
    {
        // True after a byte and false after a comma, and kept across continuation lines: "01,\"
        // may go on with "02", but "01\" may not.
        bool needComma = false;
        std::size_t pos = 0;
        for (;;) {
            while (pos < rest.size() && IsBlank(rest[pos])) ++pos;
            // The end of the line or a comment ends the data, also straight after a comma or with
            // no byte at all, so "hex:" gives an empty value.
            if (pos >= rest.size() || rest[pos] == u';') return std::nullopt;
            const char16_t c = rest[pos];
            if (c == u'\\') {
                if (!TrimLeft(rest.substr(pos + 1)).empty()) return Error(u"tekst po znaku kontynuacji \\");
                StringView next;
                // Moves the line count on as well, so an error in a continuation line names that
                // line and not the one where the value began.
                if (!lines_.Next(next)) return Error(u"niedokończona kontynuacja wiersza");
                if (next.find(u'\0') != StringView::npos) return Error(u"znak zerowy w wierszu");
                rest = next;
                pos = 0;
            } else if (c == u',') {
                if (!needComma) return Error(u"brak bajtu przed przecinkiem");
                needComma = false;
                ++pos;
            } else if (HexDigit(c) >= 0) {
                if (needComma) return Error(u"brak przecinka między bajtami");
                std::size_t end = pos;
                while (end < rest.size() && HexDigit(rest[end]) >= 0) ++end;
                // An odd run is reported first: "abc" is an odd number of digits, while "abcd"
                // counts as two bytes with no comma between them.
                if ((end - pos) % 2 != 0) return Error(u"nieparzysta liczba cyfr szesnastkowych");
                if (end - pos > 2) return Error(u"brak przecinka między bajtami");
                bytes.push_back(static_cast<std::uint8_t>(HexDigit(rest[pos]) * 16 + HexDigit(rest[pos + 1])));
                needComma = true;
                pos = end;
            } else {
                return Error(u"znak, który nie jest cyfrą szesnastkową");
            }
        }
    }

    Lines lines_;
    AnsiCodePageService& ansi_;
    RegFileDocument document_;
    std::optional<KeyRef> current_;  // the key of the last key line
    bool afterDeletion_ = false;     // the last key line deleted its key
};

}  // namespace

std::optional<RegFileError> ReadRegFile(std::span<const std::uint8_t> bytes, AnsiCodePageService& ansi,
                                        RegFileDocument& out)
{
    String text;
    if (auto error = DecodeFile(bytes, ansi, text)) return error;
    // Some editors end a UTF-16 file with a null character.
    while (!text.empty() && text.back() == u'\0') text.pop_back();
    // Guarantees that at least one line exists, which Reader::Read relies on for its header.
    if (text.find_first_not_of(u" \t\r\n") == String::npos) return RegFileError{1, u"plik jest pusty"};
    // `text` lives until Read returns, as the views inside Reader require; the document holds
    // copies.
    return Reader(text, ansi).Read(out);
}

RegStatus ApplyRegFile(RegistryStore& store, const RegFileDocument& document, std::size_t* failedAt)
{
    using Kind = RegFileOperation::Kind;
    RegKey key;
    // Points into `document`, which does not change during the loop; null means the next operation
    // must open its key anew.
    const KeyRef* opened = nullptr;  // the key `key` holds
    for (std::size_t i = 0; i < document.operations.size(); ++i) {
        const RegFileOperation& op = document.operations[i];
        RegStatus status = RegStatus::Ok;
        if (op.kind == Kind::DeleteKey) {
            // The open key may be the one deleted or lie below it, so it is let go first, and a
            // later value for the same path makes the key again.
            key.Close();
            opened = nullptr;
            status = DeleteKeyTree(store, op.key);
        } else if (op.kind == Kind::Key || !opened || !(*opened == op.key)) {
            // A key line always comes here, even for the key already open, and so does a value
            // whose key differs from it. Further values of the same block skip this and use the
            // open key.
            status = RegKey::Create(store, op.key, RegAccess::Write, key);
            opened = status == RegStatus::Ok ? &op.key : nullptr;
        }
        if (status == RegStatus::Ok && op.kind == Kind::SetValue) status = key.Write(op.name, op.value);
        if (status == RegStatus::Ok && op.kind == Kind::DeleteValue) {
            status = key.Delete(op.name);
            // The value is already gone, which is what the line asks for, so the loop goes on.
            if (status == RegStatus::NotFound) status = RegStatus::Ok;
        }
        if (status != RegStatus::Ok) {
            // Set only on failure; after Ok the caller's variable keeps what it held.
            if (failedAt) *failedAt = i;
            return status;
        }
    }
    return RegStatus::Ok;
}
