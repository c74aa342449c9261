#pragma once
// The system services of the real Windows program (Windows only). This header
// stays free of <windows.h>, so tests can include it.
#include <vector>

#include "platform/system/System.h"

// The Win32 services; each one lives until the process ends.
const SystemServices& Win32SystemServices();

// Splits a command line the way Windows splits the program's own
// (CommandLineToArgvW): the first item is the program name.
std::vector<String> SplitCommandLine(StringView commandLine);

// True when the command line names the program and nothing after it, read as
// CommandLineToArgvW reads the program name (up to the next quote after an opening
// one, else up to a space or tab); only blanks may follow.
bool NamesOnlyTheProgram(StringView commandLine);
