#include "platform/system/System.h"

#ifdef _WIN32
#include "platform/system/win32/Win32System.h"
#endif

namespace {

// Inert services for the host build, where nothing is shown and nothing is started.
class InertMutex final : public MutexService {
public:
    std::uint32_t CreateNamedMutex(StringView, bool) override { return Win::ErrorSuccess; }
};
class InertBeep final : public BeepService {
public:
    bool MessageBeep(std::uint32_t) override { return true; }
};
class InertShell final : public ShellService {
public:
    std::intptr_t ShellExecute(void*, StringView, StringView, const String*, const String*, int) override
    {
        return 2;  // SE_ERR_FNF: nothing can be started here
    }
};
class InertMessageBox final : public MessageBoxService {
public:
    int Show(void*, StringView, StringView, std::uint32_t) override { return Win::IdOk; }
};
class InertScreen final : public ScreenService {
public:
    int GetSystemMetrics(int index) override
    {
        return index == Win::SmCxScreen ? 1920 : index == Win::SmCyScreen ? 1080 : 0;
    }
};
class InertCommandLine final : public CommandLineService {
public:
    std::vector<String> Arguments() override { return {}; }
};

SystemServices MakeDefaults()
{
#ifdef _WIN32
    return Win32SystemServices();
#else
    static InertMutex mutex;
    static InertBeep beep;
    static InertShell shell;
    static InertMessageBox box;
    static InertScreen screen;
    static InertCommandLine commandLine;
    return SystemServices{&mutex, &beep, &shell, &box, &screen, &commandLine};
#endif
}

}  // namespace

SystemServices& Services() noexcept
{
    static SystemServices services = MakeDefaults();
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
