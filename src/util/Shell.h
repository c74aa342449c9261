#pragma once
// Starting programs and playing the system's sounds.
#include <cstdint>

#include "platform/String.h"

class BeepService;
class ShellService;

// Opens `file` through `shell` with the verb "open", no working directory and
// SW_SHOWNORMAL. `parameters` may be null. Returns the shell's result (32 or less
// means it failed; nothing is reported here).
std::intptr_t ShellOpen(ShellService& shell, void* owner, StringView file, const String* parameters);

// The system's information sound (MB_ICONINFORMATION); its result is ignored.
void PlayInfoBeep(BeepService& beep);
