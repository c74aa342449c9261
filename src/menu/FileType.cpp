#include "menu/FileType.h"

#include <algorithm>

#include "util/Text.h"

namespace FileType {

namespace {

// A character an extension cannot hold: what a file name cannot, a space, a
// control character (C0, DEL and C1) and a second ".".
bool Forbidden(char16_t c) noexcept
{
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
    return StringView(u" .\\/:*?\"<>|").find(c) != StringView::npos;
}

}  // namespace

std::optional<String> Parse(StringView typed)
{
    String lower = AsciiLower(typed);
    if (std::find(Kinds.begin(), Kinds.end(), StringView(lower)) != Kinds.end()) return lower;
    if (lower.size() < 2 || lower.size() > MaxLength || lower.front() != u'.') return std::nullopt;
    if (std::any_of(lower.begin() + 1, lower.end(), Forbidden) || HasLoneSurrogate(lower)) return std::nullopt;
    return lower;
}

bool IsExtension(StringView type)
{
    return !type.empty() && type.front() == u'.';
}

}  // namespace FileType
