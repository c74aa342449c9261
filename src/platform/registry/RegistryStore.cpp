/*
 * Supplies the helpers that work without a store: status names and codes, conversion of text and
 * numbers to and from raw little-endian bytes, and the rules for names and paths. They keep no
 * state between calls. Paths are folded first and then judged component by component, so stray
 * separators do not make a path invalid.
 */
#include "platform/registry/RegistryStore.h"

const char* RegStatusName(RegStatus status)
{
    switch (status.Code()) {
    case RegStatus::Ok: return "Ok";
    case RegStatus::NotFound: return "NotFound";
    case RegStatus::AccessDenied: return "AccessDenied";
    case RegStatus::InvalidName: return "InvalidName";
    case RegStatus::HasSubkeys: return "HasSubkeys";
    case RegStatus::AlreadyExists: return "AlreadyExists";
    case RegStatus::InvalidHandle: return "InvalidHandle";
    case RegStatus::KeyDeleted: return "KeyDeleted";
    case RegStatus::NotSupported: return "NotSupported";
    case RegStatus::Failed: return "Failed";
    }
    return "Unknown";
}

std::uint32_t RegStatus::SystemError() const noexcept
{
    // A code the system reported wins over the table below. The table cannot be read backwards:
    // three kinds give 5, so tell them apart by Code().
    if (systemError_ != 0 || kind_ == Ok) return systemError_;
    // The Win32 codes the registry reports for each kind.
    switch (kind_) {
    case Ok: return 0;
    case NotFound: return 2;           // ERROR_FILE_NOT_FOUND
    case AccessDenied: return 5;       // ERROR_ACCESS_DENIED
    case InvalidName: return 123;      // ERROR_INVALID_NAME
    case HasSubkeys: return 5;         // ERROR_ACCESS_DENIED: the registry's answer
    case AlreadyExists: return 5;      // ERROR_ACCESS_DENIED: RegRenameKey's answer to a taken name
    case InvalidHandle: return 6;      // ERROR_INVALID_HANDLE
    case KeyDeleted: return 1018;      // ERROR_KEY_DELETED
    case NotSupported: return 50;      // ERROR_NOT_SUPPORTED
    case Failed: return 31;            // ERROR_GEN_FAILURE
    }
    return 31;
}

// Writes the low byte first: "A" (0x0041) becomes 41 00 00 00, the last two bytes being the
// terminator. Nulls inside `text` are kept, though AsText stops at the first.
RegValue RegValue::String(std::uint32_t type, StringView text)
{
    RegValue value;
    value.type = type;
    value.data.reserve((text.size() + 1) * 2);
    for (const char16_t unit : text) {
        value.data.push_back(static_cast<std::uint8_t>(unit & 0xFFu));
        value.data.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    value.data.push_back(0);
    value.data.push_back(0);
    return value;
}

RegValue RegValue::Dword(std::uint32_t number)
{
    RegValue value;
    value.type = RegType::Dword;
    value.data = {
        static_cast<std::uint8_t>(number & 0xFFu),
        static_cast<std::uint8_t>((number >> 8) & 0xFFu),
        static_cast<std::uint8_t>((number >> 16) & 0xFFu),
        static_cast<std::uint8_t>(number >> 24),
    };
    return value;
}

std::optional<std::uint32_t> RegValue::AsDword() const
{
    if (type != RegType::Dword || data.size() != 4) return std::nullopt;
    // Each byte is widened before its shift, because 0x80 or more shifted by 24 as a plain int
    // would reach the sign bit.
    return static_cast<std::uint32_t>(data[0]) | (static_cast<std::uint32_t>(data[1]) << 8) |
           (static_cast<std::uint32_t>(data[2]) << 16) | (static_cast<std::uint32_t>(data[3]) << 24);
}

std::optional<::String> RegValue::AsText() const
{
    if (type != RegType::Sz && type != RegType::ExpandSz) return std::nullopt;
    ::String text;
    text.reserve(data.size() / 2);
    std::size_t i = 0;
    for (; i + 1 < data.size(); i += 2) {
        const auto unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (unit == u'\0') return text;
        text.push_back(unit);
    }
    // Reached when no null unit was found: 41 00 00 gives "A" and 41 00 42 gives nothing, while 00
    // 00 42 has already returned an empty text above.
    if (i < data.size() && data[i] != 0) return std::nullopt;
    return text;
}

String NormaliseRegistryPath(StringView path)
{
    String out;
    out.reserve(path.size());
    bool pendingSeparator = false;
    for (const char16_t unit : path) {
        if (unit == u'\\') {
            // A separator is held back until another character follows, so a trailing one is never
            // written, and a leading one is dropped because `out` is still empty: "\a\\b\" becomes
            // "a\b".
            pendingSeparator = !out.empty();
            continue;
        }
        if (pendingSeparator) {
            out.push_back(u'\\');
            pendingSeparator = false;
        }
        out.push_back(unit);
    }
    return out;
}

bool IsValidKeyName(StringView name)
{
    return !name.empty() && name.size() <= RegistryStore::MaxKeyNameLength && name.find(u'\0') == StringView::npos &&
           name.find(u'\\') == StringView::npos;
}

bool IsValidKeyPath(StringView path)
{
    const String normalised = NormaliseRegistryPath(path);
    // `rest` is a view into `normalised`, which must stay alive and unchanged through the loop. A
    // path of separators alone folds to nothing and passes.
    const StringView rest(normalised);
    std::size_t start = 0;
    while (start < rest.size()) {
        std::size_t end = rest.find(u'\\', start);
        if (end == StringView::npos) end = rest.size();
        if (!IsValidKeyName(rest.substr(start, end - start))) return false;
        start = end + 1;
    }
    return true;
}

// Unlike a key name, a value name may hold a backslash.
bool IsValidValueName(StringView name)
{
    return name.size() <= RegistryStore::MaxValueNameLength && name.find(u'\0') == StringView::npos;
}
