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
