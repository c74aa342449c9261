// The system services of a build without Windows: nothing is shown and nothing is
// started. Tests that care install recording fakes over these.
#include "platform/system/System.h"
#include "platform/system/host/HostFiles.h"

namespace {

class InertMutex final : public MutexService {
public:
    // The answer is never ErrorAlreadyExists, so a caller looking for an earlier holder of the
    // name finds none.
    std::uint32_t CreateNamedMutex(StringView, bool) override { return Win::ErrorSuccess; }
};
class InertBeep final : public BeepService {
public:
    bool MessageBeep(std::uint32_t) override { return true; }
};
class InertShell final : public ShellService {
public:
    // Any result up to 32 is a failure to the caller, so a start is always reported as failed.
    std::intptr_t Execute(void*, StringView, StringView, const String*, const String*, int) override
    {
        return 2;  // SE_ERR_FNF: nothing can be started here
    }
    void AnnounceAssociationsChanged() override {}
};
class InertMessageBox final : public MessageBoxService {
public:
    // The flags are not looked at: even a box with MbYesNo answers IdOk (1), which is neither
    // IdYes (6) nor IdNo (7).
    int Show(void*, StringView, StringView, std::uint32_t) override { return Win::IdOk; }
};
class InertScreen final : public ScreenService {
public:
    int GetSystemMetrics(int index) override
    {
        // Any other index gives 0.
        return index == Win::SmCxScreen ? 1920 : index == Win::SmCyScreen ? 1080 : 0;
    }
    int SystemDpi() override { return 96; }
};
class InertCommandLine final : public CommandLineService {
public:
    std::vector<String> Arguments() override { return {}; }
};

class InertVersion final : public VersionService {
public:
    // All zeros makes IsWindows11OrLater answer false.
    SystemVersion RealVersion() override { return {}; }
};
class InertShellOwner final : public ShellOwnerService {
public:
    // A default ShellOwner has the kind NoShell and no sid; the account names come from the base
    // class and are empty.
    ShellOwner DesktopShellOwner() override { return {}; }
};
class InertShellRestart final : public ShellRestartService {
public:
    // Null means that no restart can be tried, so callers must test it before Run.
    std::unique_ptr<PreparedShellRestart> PrepareRestart() override { return nullptr; }
};

class InertResourceTexts final : public ResourceTextService {
public:
    std::optional<String> StringResource(StringView, std::uint32_t) override { return std::nullopt; }
    std::optional<String> PackageText(StringView) override { return std::nullopt; }
};

}  // namespace

SystemServices PlatformServices()
{
    // The table holds bare pointers to these objects; being static, they outlive the call and each
    // copy a ScopedServices keeps.
    static InertMutex mutex;
    static InertBeep beep;
    static InertShell shell;
    static InertMessageBox box;
    static InertScreen screen;
    static InertCommandLine commandLine;
    static InertVersion version;
    static InertShellOwner shellOwner;
    static InertShellRestart shellRestart;
    static InertResourceTexts resourceTexts;
    // The entries are matched by position and must follow the order of the fields in
    // SystemServices; one left off at the end would stay null.
    return SystemServices{&mutex, &beep, &shell, &box, &screen, &commandLine,
                          &HostKnownFolders(), &HostFiles(), &HostClock(), &HostProgramSearch(),
                          &version, &shellOwner, &shellRestart, &resourceTexts};
}
