/*
 * Folds names one code unit at a time and compares the folded units by number, with equality
 * defined as a comparison giving 0, so sameness and sort order cannot disagree.
 */
#include "platform/registry/RegistryNames.h"

#include <algorithm>

char16_t FoldRegistryCase(char16_t c) noexcept
{
    const auto minus = [c](int n) { return static_cast<char16_t>(c - n); };
    if (c < 0x80) return (c >= u'a' && c <= u'z') ? minus(0x20) : c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return minus(0x20);  // Latin-1
    if (c == 0xFF) return 0x178;                                   // ÿ -> Ÿ
    if (c >= 0x100 && c <= 0x17F) {                                // Latin Extended-A
        if (c == 0x131) return c;  // dotless i has no upper-case partner of its own here
        // Letter pairs sit side by side, but the lower-case one is odd in these ranges (0x101
        // becomes 0x100) and even in those below (0x13A becomes 0x139).
        if ((c <= 0x137 || (c >= 0x14A && c <= 0x177)) && (c & 1)) return minus(1);
        if (((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) && !(c & 1)) return minus(1);
        return c;
    }
    // Skips 0x3C2, the final sigma: 0x20 below it is 0x3A2, which is no letter.
    if ((c >= 0x3B1 && c <= 0x3C1) || (c >= 0x3C3 && c <= 0x3CB)) return minus(0x20);  // Greek
    if (c >= 0x430 && c <= 0x44F) return minus(0x20);                                   // Cyrillic
    if (c >= 0x450 && c <= 0x45F) return minus(0x50);
    return c;
}

int CompareRegistryNames(StringView a, StringView b) noexcept
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t x = FoldRegistryCase(a[i]);
        const char16_t y = FoldRegistryCase(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    // The shared length matched, so a prefix sorts first: "ab" before "ABC".
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool SameRegistryName(StringView a, StringView b) noexcept
{
    return CompareRegistryNames(a, b) == 0;
}
