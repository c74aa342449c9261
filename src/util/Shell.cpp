/*
 * Forwards to the shell and beep services it is given; ShellOpen returns failures as a number,
 * without throwing.
 */
#include "util/Shell.h"

#include "platform/system/System.h"

std::intptr_t ShellOpen(ShellService& shell, void* owner, StringView file, const String* parameters)
{
    return shell.Execute(owner, u"open", file, parameters, nullptr, Win::SwShowNormal);
}

void PlayInfoBeep(BeepService& beep)
{
    beep.MessageBeep(Win::MbIconInformation);
}
