#include "platform/registry/RegFile.h"

#include <algorithm>
#include <utility>

#include "platform/registry/RegistryNames.h"

namespace {

constexpr StringView LineEnd = u"\r\n";
// The editor folds hex data once a line has reached this many characters.
constexpr std::size_t HexFoldColumn = 77;

void AppendHexDigits(String& out, std::uint32_t number, int digits)
{
    static constexpr char16_t hex[] = u"0123456789abcdef";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += hex[(number >> shift) & 0xF];
}

// The type as hex(N) writes it: lower-case hexadecimal without leading zeros.
void AppendTypeNumber(String& out, std::uint32_t type)
{
    int digits = 1;
    while (digits < 8 && (type >> (digits * 4)) != 0) ++digits;
    AppendHexDigits(out, type, digits);
}

// Appends `c`, a line feed as \n and a carriage return as \r.
void AppendShowingLineBreaks(String& out, char16_t c)
{
    if (c == u'\n') {
        out += u"\\n";
    } else if (c == u'\r') {
        out += u"\\r";
    } else {
        out += c;
    }
}

void AppendEscaped(String& out, StringView text)
{
    for (const char16_t c : text) {
        if (c == u'\\' || c == u'"') out += u'\\';
        AppendShowingLineBreaks(out, c);
    }
}

// The code units of a REG_SZ that the quoted form carries exactly: the data without
// its one terminating null, or nothing when the quoted form cannot carry it.
bool QuotableText(const RegValue& value, String& text)
{
    const std::vector<std::uint8_t>& data = value.data;
    if (value.type != RegType::Sz || data.size() < 2 || data.size() % 2 != 0) return false;
    const std::size_t units = data.size() / 2 - 1;
    if (data[units * 2] != 0 || data[units * 2 + 1] != 0) return false;
    text.clear();
    text.reserve(units);
    for (std::size_t i = 0; i < units; ++i) {
        const auto unit = static_cast<char16_t>(data[i * 2] | (data[i * 2 + 1] << 8));
        if (unit == 0 || unit == u'\r' || unit == u'\n') return false;
        text += unit;
    }
    return true;
}

void AppendValueName(String& line, StringView name)
{
    if (name.empty()) {
        line += u'@';
    } else {
        line += u'"';
        AppendEscaped(line, name);
        line += u'"';
    }
}

void AppendHexData(String& out, std::size_t lineStart, const std::vector<std::uint8_t>& data)
{
    std::size_t column = out.size() - lineStart;
    for (std::size_t i = 0; i < data.size(); ++i) {
        AppendHexDigits(out, data[i], 2);
        if (i + 1 == data.size()) break;
        out += u',';
        column += 3;
        if (column >= HexFoldColumn) {
            out += u'\\';
            out += LineEnd;
            out += u"  ";
            column = 2;
        }
    }
}

// True when a key path holds a line break, which no header line can carry.
bool BreaksLine(StringView keyPath)
{
    return keyPath.find_first_of(u"\r\n") != StringView::npos;
}

// The comment that stands for a key the file cannot name, with its line breaks
// shown as \r and \n (a key name holds no "\" of its own).
void AppendSkippedKey(String& out, StringView keyPath)
{
    out += u"; Klucz ";
    for (const char16_t c : keyPath) AppendShowingLineBreaks(out, c);
    out += u" pominięty: znak nowego wiersza w nazwie.";
    out += LineEnd;
    out += LineEnd;
}

struct PendingValue {
    String keyPath;  // as the file writes it
    String name;
    RegValue value;
};

const KeySnapshot* FindSubkey(const KeySnapshot& key, StringView name)
{
    const auto found = std::find_if(key.subkeys.begin(), key.subkeys.end(),
                                    [&](const KeySnapshot& subkey) { return SameRegistryName(subkey.name, name); });
    return found == key.subkeys.end() ? nullptr : &*found;
}

bool FindValue(const KeySnapshot& key, StringView name)
{
    return std::any_of(key.values.begin(), key.values.end(),
                       [&](const KeySnapshot::NamedValue& value) { return SameRegistryName(value.name, name); });
}

class Exporter {
public:
    // Writes the block of `key` (shown as `shownAs`) and the blocks below it; a key
    // whose path holds a line break is left out with its subtree, and a comment says so.
    // With `before`, the state the key had, the block also deletes the values it has
    // lost, and deletion lines follow for the keys below it that are gone.
    void Key(const KeySnapshot& key, const String& shownAs, const KeySnapshot* before = nullptr)
    {
        if (BreaksLine(shownAs)) {
            AppendSkippedKey(text_, shownAs);
            return;
        }
        text_ += u"[";
        text_ += shownAs;
        text_ += u"]";
        text_ += LineEnd;
        for (const KeySnapshot::NamedValue& value : key.values) {
            if (IsUnterminatedText(value.value)) {
                pending_.push_back({shownAs, value.name, value.value});
                continue;
            }
            text_ += RegValueLine(value.name, value.value);
            text_ += LineEnd;
        }
        if (before != nullptr) {
            for (const KeySnapshot::NamedValue& old : before->values) {
                if (FindValue(key, old.name)) continue;
                AppendValueName(text_, old.name);
                text_ += u"=-";
                text_ += LineEnd;
            }
        }
        text_ += LineEnd;
        if (before != nullptr) {
            for (const KeySnapshot& old : before->subkeys) {
                if (FindSubkey(key, old.name) == nullptr) Deletion(shownAs + u"\\" + old.name);
            }
        }
        for (const KeySnapshot& subkey : key.subkeys) {
            Key(subkey, shownAs + u"\\" + subkey.name, before != nullptr ? FindSubkey(*before, subkey.name) : nullptr);
        }
    }

    // A deletion line for the key `shownAs`, or the comment for one the file cannot name.
    void Deletion(const String& shownAs)
    {
        if (BreaksLine(shownAs)) {
            AppendSkippedKey(text_, shownAs);
            return;
        }
        text_ += u"[-" + shownAs + u"]";
        text_ += LineEnd;
        text_ += LineEnd;
    }

    // The values held back, one block per run of values of the same key.
    void PendingValues()
    {
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            if (i == 0 || pending_[i].keyPath != pending_[i - 1].keyPath) {
                if (i != 0) text_ += LineEnd;
                text_ += u"[" + pending_[i].keyPath + u"]";
                text_ += LineEnd;
            }
            text_ += RegValueLine(pending_[i].name, pending_[i].value);
            text_ += LineEnd;
        }
        if (!pending_.empty()) text_ += LineEnd;
    }

    // The file's first lines: the header and an empty line.
    void Header()
    {
        text_ += RegFileHeader;
        text_ += LineEnd;
        text_ += LineEnd;
    }
    // The whole text, once every key is written: the held-back values at its end.
    String Finish()
    {
        PendingValues();
        return std::move(text_);
    }

private:
    String text_;
    std::vector<PendingValue> pending_;
};

}  // namespace

bool IsUnterminatedText(const RegValue& value)
{
    if (value.type != RegType::Sz && value.type != RegType::ExpandSz && value.type != RegType::MultiSz) return false;
    const std::vector<std::uint8_t>& data = value.data;
    if (data.empty()) return false;  // empty data is written and read back as it is
    return data.size() % 2 != 0 || data[data.size() - 2] != 0 || data[data.size() - 1] != 0;
}

String RegValueLine(StringView name, const RegValue& value)
{
    String line;
    AppendValueName(line, name);
    line += u'=';

    String text;
    if (QuotableText(value, text)) {
        line += u'"';
        AppendEscaped(line, text);
        line += u'"';
        return line;
    }
    if (const std::optional<std::uint32_t> number = value.AsDword()) {
        line += u"dword:";
        AppendHexDigits(line, *number, 8);
        return line;
    }
    if (value.type == RegType::Binary) {
        line += u"hex:";
    } else {
        line += u"hex(";
        AppendTypeNumber(line, value.type);
        line += u"):";
    }
    AppendHexData(line, 0, value.data);
    return line;
}

String RegFileText(const std::vector<KeyAtPath>& keys)
{
    Exporter exporter;
    exporter.Header();
    // A key the file cannot name is left out whole: the comment stands in place of its
    // deletion line.
    for (const KeyAtPath& key : keys) exporter.Deletion(RegistryEditorPath(key.key));
    for (const KeyAtPath& key : keys) {
        const String path = RegistryEditorPath(key.key);
        if (key.state && !BreaksLine(path)) exporter.Key(*key.state, path);
    }
    return exporter.Finish();
}

String RegExportText(const std::vector<KeyAtPath>& keys)
{
    Exporter exporter;
    exporter.Header();
    for (const KeyAtPath& key : keys) {
        if (key.state) exporter.Key(*key.state, RegistryEditorPath(key.key));
    }
    return exporter.Finish();
}

String RegChangesText(const std::vector<KeyChange>& changes)
{
    Exporter exporter;
    exporter.Header();
    for (const KeyChange& change : changes) {
        const String path = RegistryEditorPath(change.key);
        if (change.now) {
            exporter.Key(*change.now, path, change.before ? &*change.before : nullptr);
        } else if (change.before) {
            exporter.Deletion(path);
        }
    }
    return exporter.Finish();
}

RegStatus ExportRegKey(RegistryStore& store, const KeyRef& key, const std::vector<KeyRef>& alsoDelete, String& text)
{
    text.clear();
    std::vector<KeyAtPath> keys(1);
    keys[0].key = key;
    if (const RegStatus s = ReadKeyState(store, key, keys[0].state); s != RegStatus::Ok) return s;
    if (!keys[0].state) return RegStatus::NotFound;
    for (const KeyRef& other : alsoDelete) keys.push_back({other, std::nullopt});
    text = RegFileText(keys);
    return RegStatus::Ok;
}

std::vector<std::uint8_t> Utf16LeBytes(StringView text)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() * 2);
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

std::vector<std::uint8_t> RegFileBytes(StringView text)
{
    std::vector<std::uint8_t> bytes{0xFF, 0xFE};
    const std::vector<std::uint8_t> units = Utf16LeBytes(text);
    bytes.insert(bytes.end(), units.begin(), units.end());
    return bytes;
}
