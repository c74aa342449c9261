#include "util/Shell.h"

#include "platform/system/System.h"

std::intptr_t ShellOpen(void* owner, StringView file, const String* parameters)
{
    return Services().shell->Execute(owner, u"open", file, parameters, nullptr, Win::SwShowNormal);
}

void PlayInfoBeep()
{
    Services().beep->MessageBeep(Win::MbIconInformation);
}
