#pragma once
// Text helpers shared by the tree, the entry view and the editing operations.
#include "platform/String.h"

// Reverses `text` in place, one UTF-16 code unit at a time (a surrogate pair has its
// halves swapped; reversing twice restores it).
void ReverseText(String& text);

// The part of `path` after its last "\" (the key name at the end of a registry path);
// the whole text when it holds none; empty when it ends with one. "/" is an ordinary
// character of a key name and separates nothing.
String LastPathComponent(StringView path);

// Lower-cases the ASCII letters "A" to "Z" only, as the key-name comparisons do.
String AsciiLower(StringView text);

// The halves of a surrogate pair: a character beyond the Basic Multilingual Plane is
// a high surrogate followed by a low one.
constexpr bool IsHighSurrogate(char16_t c) noexcept
{
    return c >= 0xD800 && c <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char16_t c) noexcept
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The first `count` characters of `text`, a surrogate pair counting as one character
// (a half standing alone counts as one too); never ends inside a pair. The whole text
// when it has no more.
StringView FirstCharacters(StringView text, std::size_t count);

// True when `text` holds half of a surrogate pair standing alone.
bool HasLoneSurrogate(StringView text);
