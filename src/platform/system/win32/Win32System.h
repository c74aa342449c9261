#pragma once
// The system services of the real Windows program (Windows only). This header
// stays free of <windows.h>, so tests can include it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/system/System.h"

// The Win32 services; each one lives until the process ends.
const SystemServices& Win32SystemServices();

// How reading a whole file ended.
enum class WholeFileRead : std::uint8_t {
    Read,
    Unreadable,  // it could not be opened, measured or read to its end
    TooLarge,    // it holds more bytes than asked for at most
};
// Reads the file at `path` whole into `out` when it holds at most `limit` bytes.
WholeFileRead ReadWholeFileAt(StringView path, std::size_t limit, std::vector<std::uint8_t>& out);

// Splits a command line the way Windows splits the program's own
// (CommandLineToArgvW): the first item is the program name.
std::vector<String> SplitCommandLine(StringView commandLine);

// True when the command line names the program and nothing after it, read as
// CommandLineToArgvW reads the program name (up to the next quote after an opening
// one, else up to a space or tab); only blanks may follow.
bool NamesOnlyTheProgram(StringView commandLine);
