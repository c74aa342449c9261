#pragma once
// The program's text type: UTF-16 on every target. Lengths and positions count
// UTF-16 code units. Convert to other encodings only at the edges.
#include <string>
#include <string_view>

using String = std::u16string;
using StringView = std::u16string_view;

// UTF-8 <-> UTF-16, for test output, file names and the command line.
// Ill-formed input never throws: invalid sequences become U+FFFD.
String Utf8ToString(std::string_view utf8);
std::string StringToUtf8(StringView text);
