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

// Windows-1252, the ANSI code page of a Western Windows: Latin-1 but for the bytes
// 0x80 to 0x9F, which hold typographic characters (the five it leaves undefined
// become the control characters of the same number, as the system makes them).
class HostAnsiCodePage final : public AnsiCodePageService {
public:
    String DecodeAnsi(std::span<const std::uint8_t> bytes) override
    {
        static constexpr char16_t high[32] = {
            0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
            0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
        String text;
        text.reserve(bytes.size());
        for (const std::uint8_t byte : bytes) text += byte >= 0x80 && byte < 0xA0 ? high[byte - 0x80] : char16_t{byte};
        return text;
    }
};

// No dialog is shown on the host: each is cancelled.
class InertFileDialogs final : public FileDialogService {
public:
    std::optional<String> ChooseFileToSave(void*, StringView, StringView) override { return std::nullopt; }
    std::optional<String> ChooseFileToOpen(void*, StringView) override { return std::nullopt; }
};

class InertPackages final : public PackageService {
public:
    std::optional<String> PackageFolder(StringView) override { return std::nullopt; }
    XmlDocument ReadXmlFile(StringView) override { return {}; }
};

}  // namespace

SystemServices PlatformServices()
{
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
    static HostAnsiCodePage ansiCodePage;
    static InertFileDialogs fileDialogs;
    static InertPackages packages;
    return SystemServices{&mutex, &beep, &shell, &box, &screen, &commandLine,
                          &HostKnownFolders(), &HostFiles(), &HostClock(), &HostProgramSearch(),
                          &version, &shellOwner, &shellRestart, &resourceTexts, &ansiCodePage, &fileDialogs,
                          &packages};
}
