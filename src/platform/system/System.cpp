#include "platform/system/System.h"

SystemServices& Services() noexcept
{
    static SystemServices services = PlatformServices();
    return services;
}

ScopedServices::ScopedServices(const SystemServices& replacement) : previous_(Services())
{
    SystemServices& s = Services();
    if (replacement.mutex) s.mutex = replacement.mutex;
    if (replacement.beep) s.beep = replacement.beep;
    if (replacement.shell) s.shell = replacement.shell;
    if (replacement.messageBox) s.messageBox = replacement.messageBox;
    if (replacement.screen) s.screen = replacement.screen;
    if (replacement.commandLine) s.commandLine = replacement.commandLine;
    if (replacement.knownFolders) s.knownFolders = replacement.knownFolders;
    if (replacement.files) s.files = replacement.files;
    if (replacement.clock) s.clock = replacement.clock;
}

ScopedServices::~ScopedServices()
{
    Services() = previous_;
}

String ParamStr1()
{
    std::vector<String> args = Services().commandLine->Arguments();
    return args.empty() ? String() : args.front();
}
