#pragma once
// How the registry compares key and value names: without regard to case, by its own
// simple upper-casing, and in that order when it lists subkeys.
#include "platform/String.h"

// Case folding of one code unit as the registry does it: simple upper-casing of
// ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic letters.
char16_t FoldRegistryCase(char16_t unit) noexcept;

// <0, 0, >0 as `a` sorts before, with or after `b` among a key's subkeys.
int CompareRegistryNames(StringView a, StringView b) noexcept;

// True when two key or value names are the same name to the registry.
bool SameRegistryName(StringView a, StringView b) noexcept;
