#pragma once
// Runs a console program of the system (reg.exe) to its end, without a window.
#include <string>

// The program's exit code; -1 when it could not be started. A start that fails is
// tried again a few times, each failure reported with the system's error code: under
// a loaded Wine session a start can fail once for no reason of the test's.
int RunToEnd(const std::wstring& commandLine);
