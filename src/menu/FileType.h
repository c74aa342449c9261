#pragma once
// The file types that have context-menu entries of their own below
// SystemFileAssociations: an extension (".txt") or one of the kinds of file that
// Windows' own entries use there.
#include <array>
#include <optional>

#include "platform/String.h"

namespace FileType {

// The kinds, in the order the type window names them.
inline constexpr std::array<StringView, 7> Kinds = {u"text",     u"image",      u"audio", u"video",
                                                    u"document", u"compressed", u"system"};

// The longest type, counted in UTF-16 code units with its dot.
inline constexpr std::size_t MaxLength = 255;

// The type `typed` names, as it is kept: its ASCII letters lower-cased. A type is an
// extension (a "." followed by at least one character, none of them a space, a
// control character, "." or one of \ / : * ? " < > |, nor half of a surrogate pair
// standing alone; at most MaxLength in all) or one of the Kinds, in any letter case.
// Anything else, an empty text included, names none.
std::optional<String> Parse(StringView typed);
// Whether a type that Parse keeps is an extension (it begins with its dot), not a kind.
bool IsExtension(StringView type);

}  // namespace FileType
