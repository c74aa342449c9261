#include "util/Text.h"

#include <algorithm>

void ReverseText(String& text)
{
    std::reverse(text.begin(), text.end());
}

String LastPathComponent(StringView path)
{
    // Scanning back from the end to the first separator gives the same text as
    // reversing, collecting up to the separator and reversing back. Only the
    // backslash separates: "/" is an ordinary character of a key name, as in the registry.
    const std::size_t separator = path.rfind(u'\\');
    return String(separator == StringView::npos ? path : path.substr(separator + 1));
}

String AsciiLower(StringView text)
{
    String lower(text);
    for (char16_t& c : lower) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return lower;
}

namespace {

// True when a surrogate pair begins at `at`.
bool PairAt(StringView text, std::size_t at)
{
    return at + 1 < text.size() && IsHighSurrogate(text[at]) && IsLowSurrogate(text[at + 1]);
}

}  // namespace

StringView FirstCharacters(StringView text, std::size_t count)
{
    std::size_t end = 0;
    for (std::size_t taken = 0; taken < count && end < text.size(); ++taken) end += PairAt(text, end) ? 2 : 1;
    return text.substr(0, end);
}

bool HasLoneSurrogate(StringView text)
{
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (PairAt(text, at)) {
            ++at;
        } else if (IsHighSurrogate(text[at]) || IsLowSurrogate(text[at])) {
            return true;
        }
    }
    return false;
}
