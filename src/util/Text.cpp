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
