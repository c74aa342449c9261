#pragma once
// The operating-system services the program uses, one small interface each. The
// Windows program runs the Win32 implementations; tests install recording fakes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/String.h"

// Win32 numbers the program passes through these services.
namespace Win {
inline constexpr std::uint32_t MbOk = 0x0;
inline constexpr std::uint32_t MbYesNo = 0x4;
inline constexpr std::uint32_t MbIconError = 0x10;
inline constexpr std::uint32_t MbIconQuestion = 0x20;
inline constexpr std::uint32_t MbIconWarning = 0x30;
inline constexpr std::uint32_t MbIconInformation = 0x40;
inline constexpr int IdOk = 1;
inline constexpr int IdYes = 6;
inline constexpr int IdNo = 7;
inline constexpr std::uint32_t ErrorSuccess = 0;
inline constexpr std::uint32_t ErrorAlreadyExists = 183;
inline constexpr int SmCxScreen = 0;
inline constexpr int SmCyScreen = 1;
inline constexpr int SwShowNormal = 1;
inline constexpr std::uint16_t VkReturn = 0x0D;
inline constexpr std::uint16_t VkEscape = 0x1B;
inline constexpr std::uint16_t VkUp = 0x26;
inline constexpr std::uint16_t VkDown = 0x28;
inline constexpr std::uint16_t VkF = 0x46;
inline constexpr std::uint16_t VkZ = 0x5A;
}  // namespace Win

class MutexService {
public:
    virtual ~MutexService() = default;
    // Creates (or opens) a named mutex and returns the thread's last error right
    // after the call (ERROR_ALREADY_EXISTS when it existed). The handle stays open
    // until the process ends.
    virtual std::uint32_t CreateNamedMutex(StringView name, bool initialOwner) = 0;
};

class BeepService {
public:
    virtual ~BeepService() = default;
    virtual bool MessageBeep(std::uint32_t type) = 0;
};

class ShellService {
public:
    virtual ~ShellService() = default;
    // Starts `file` through the shell (ShellExecuteW); returns its result (greater
    // than 32 on success).
    virtual std::intptr_t Execute(void* owner, StringView verb, StringView file, const String* parameters,
                                       const String* directory, int show) = 0;
    // Tells the shell that file associations changed (SHChangeNotify with
    // SHCNE_ASSOCCHANGED), so Explorer builds its context menus anew.
    virtual void AnnounceAssociationsChanged() = 0;
};

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // A modal message box; returns the button pressed.
    virtual int Show(void* owner, StringView text, StringView caption, std::uint32_t flags) = 0;
};

class ScreenService {
public:
    virtual ~ScreenService() = default;
    virtual int GetSystemMetrics(int index) = 0;
    // The dots per inch of the display scale the program starts with (96: 100
    // percent).
    virtual int SystemDpi() = 0;
};

class CommandLineService {
public:
    virtual ~CommandLineService() = default;
    // The program's arguments, the program name excluded.
    virtual std::vector<String> Arguments() = 0;
};

// Folders and files. Paths are written with "\" on every target (the host build maps
// it to its own separator).
class KnownFolderService {
public:
    virtual ~KnownFolderService() = default;
    // The user's local application-data folder (%LOCALAPPDATA%) without a trailing
    // separator; empty when the system cannot name it.
    virtual String LocalAppData() = 0;
    // The Windows folder ("C:\Windows") and the system folder in it
    // ("C:\Windows\System32"), without a trailing separator; empty when there is
    // none (a build without Windows).
    virtual String WindowsFolder() = 0;
    virtual String SystemFolder() = 0;
    // The user's folder of templates for new files, without a trailing separator;
    // empty when the system cannot name it.
    virtual String Templates() = 0;
};

// What the system answers when a program is looked for by its name: which files
// exist, the folders of this program's PATH, the names registered under "App Paths"
// and the values of environment variables.
class ProgramSearchService {
public:
    virtual ~ProgramSearchService() = default;
    // True when `path` names an existing file (a folder is not one).
    virtual bool FileExists(StringView path) = 0;
    // The folders of this program's PATH, in order, without quotes or empty items.
    virtual std::vector<String> PathFolders() = 0;
    // The default value of "Software\Microsoft\Windows\CurrentVersion\App
    // Paths\<name>", looked for in HKEY_CURRENT_USER first, then in
    // HKEY_LOCAL_MACHINE, with its environment variables expanded (it may stand in
    // quotes); empty when the name is registered in neither.
    virtual String RegisteredAppPath(StringView name) = 0;
    // `text` with each %NAME% of a defined environment variable replaced by its
    // value, as the system expands a REG_EXPAND_SZ value (see ExpandPercentNames).
    virtual String ExpandVariables(StringView text) = 0;
};

enum class FileWriteResult : std::uint8_t {
    Written,
    AlreadyExists,  // a file of that name was there first; it is left as it was
    Failed,
};

class FileService {
public:
    virtual ~FileService() = default;
    // Creates the folder and every missing folder above it; true when it exists
    // afterwards.
    virtual bool CreateFolders(StringView path) = 0;
    // Writes a new file at `path` whole or not at all: the bytes go to a temporary
    // file in the same folder, which is flushed and then renamed to `path`. An
    // existing file is never replaced. The temporary file never stays behind.
    virtual FileWriteResult WriteNewFile(StringView path, const std::vector<std::uint8_t>& bytes) = 0;
    // Writes the file at `path` whole or not at all, as WriteNewFile does, replacing a
    // file of that name (the user chose it in the Save dialog); true when written.
    virtual bool WriteReplacingFile(StringView path, const std::vector<std::uint8_t>& bytes) = 0;
    // Reads the whole file at `path` into `out`, when it is at most `limit` bytes; false
    // (and `out` as it was) when it cannot be read or is larger.
    virtual bool ReadWholeFile(StringView path, std::size_t limit, std::vector<std::uint8_t>& out) = 0;
};

// The system's dialogs that choose a .reg file ("Pliki rejestru (*.reg)", or all
// files), owned by the window `owner`.
class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // The Save dialog, captioned `title`, with `defaultName` filled in: the path
    // chosen (".reg" added when the name has no extension), after the dialog asked
    // before replacing a file; nothing when cancelled.
    virtual std::optional<String> ChooseFileToSave(void* owner, StringView title, StringView defaultName) = 0;
    // The Open dialog: an existing file chosen, or nothing when cancelled.
    virtual std::optional<String> ChooseFileToOpen(void* owner, StringView title) = 0;
};

struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool operator==(const LocalTime&) const = default;
};

class ClockService {
public:
    virtual ~ClockService() = default;
    // The wall-clock time in the user's time zone.
    virtual LocalTime Now() = 0;
};

// The version of the running system, as its kernel reports it.
struct SystemVersion {
    std::uint32_t majorVersion = 0;
    std::uint32_t minorVersion = 0;
    std::uint32_t buildNumber = 0;
    bool operator==(const SystemVersion&) const = default;
};

// Windows 11 calls itself 10.0 and is told apart by its build number.
inline constexpr std::uint32_t Windows11FirstBuild = 22000;
bool IsWindows11OrLater(const SystemVersion& version) noexcept;

class VersionService {
public:
    virtual ~VersionService() = default;
    // The version the system really runs (RtlGetVersion), which compatibility
    // settings cannot change as they change what GetVersionExW tells a program.
    // All zeros when it cannot be read (a build without Windows).
    virtual SystemVersion RealVersion() = 0;
};

// Whose the desktop shell is (the process that owns the shell's window).
enum class ShellOwnerKind : std::uint8_t {
    NoShell,       // no desktop shell runs
    ThisAccount,   // the shell runs under the program's own account
    OtherAccount,  // under another account: the program was elevated with that of an administrator
    Unreadable,    // a shell runs, but its account could not be read
};

struct ShellOwner {
    ShellOwnerKind kind = ShellOwnerKind::NoShell;
    // The owning account's security identifier as text ("S-1-5-21-..."), set for
    // ThisAccount and OtherAccount: that user's classes are the key
    // HKEY_USERS\<sid>_Classes.
    String sid;
    bool operator==(const ShellOwner&) const = default;
};

class ShellOwnerService {
public:
    virtual ~ShellOwnerService() = default;
    virtual ShellOwner DesktopShellOwner() = 0;
    // The user name of the account `sid` names ("jan" of "BIURO\jan"); empty when it
    // cannot be read.
    virtual String AccountNameOf(StringView /*sid*/) { return {}; }
    // The user name of the program's own account; empty when it cannot be read.
    virtual String OwnAccountName() { return {}; }
};

enum class ShellRestartResult : std::uint8_t {
    Restarted,  // the shell was stopped, started again and its window is back
    NoShell,    // the shell had ended before the restart: nothing was done
    Failed,     // the Restart Manager refused or failed to stop it, or it could not be started again
    NotBack,    // started again, but its window was not back within the wait
};

// A restart of the desktop shell made ready while the shell runs: which process it
// is, its program and its own token, duplicated from the process. The program runs
// elevated, and a shell started from its own token would run elevated too; started
// under the shell's token, it comes back as the desktop's user, whichever account
// that is. What it holds is the platform's, and is let go when it ends.
class PreparedShellRestart {
public:
    virtual ~PreparedShellRestart() = default;
    // Stops the shell's process through the Restart Manager and starts its program
    // again under the shell's token, then waits up to ShellRestartWaitMs (the whole
    // restart) for the shell's window. A shell that was not stopped is not started a
    // second time.
    virtual ShellRestartResult Run() = 0;
};

class ShellRestartService {
public:
    virtual ~ShellRestartService() = default;
    // Takes hold of the running desktop shell and its token for a restart; nothing
    // when no shell runs or its token cannot be had, and then none can be tried.
    [[nodiscard]] virtual std::unique_ptr<PreparedShellRestart> PrepareRestart() = 0;
};
inline constexpr int ShellRestartWaitMs = 10000;

// The texts that live in resources of files, which the registry names indirectly
// ("@shell32.dll,-8506" for an entry's text).
class ResourceTextService {
public:
    virtual ~ResourceTextService() = default;
    // The string resource `id` of the file `file`, its environment variables expanded
    // first; the file is loaded as data only (its code never runs). Nothing when the
    // file or the string cannot be read.
    virtual std::optional<String> StringResource(StringView file, std::uint32_t id) = 0;
    // A package's indirect text ("@{...}"), as the system reads it
    // (SHLoadIndirectString); nothing when it cannot.
    virtual std::optional<String> PackageText(StringView indirect) = 0;
};

// The system's ANSI code page: the encoding of texts that older programs wrote
// without naming one (a "REGEDIT4" file, the bytes of its hex(2) and hex(7) values).
class AnsiCodePageService {
public:
    virtual ~AnsiCodePageService() = default;
    // `bytes` decoded from the ANSI code page as the system decodes them
    // (MultiByteToWideChar with CP_ACP): null bytes stay null characters, and a byte
    // the code page has no character for becomes what the system makes of it.
    virtual String DecodeAnsi(std::span<const std::uint8_t> bytes) = 0;
};

// An XML file read as data: its elements in document order, each with its name and
// its attributes' names as the file writes them (a namespace prefix included:
// "desktop4:Verb"), their values, the text directly inside it and the element it
// lies in.
struct XmlElement {
    static constexpr std::size_t NoParent = static_cast<std::size_t>(-1);
    String name;
    std::vector<std::pair<String, String>> attributes;
    String text;
    std::size_t parent = NoParent;
};
struct XmlDocument {
    enum class Status : std::uint8_t {
        Read,
        NoFile,     // there is no such file, or it cannot be opened
        TooLarge,   // larger than XmlFileLimit: not read
        Malformed,  // the reader stopped at `line`: no elements
    };
    Status status = Status::NoFile;
    std::uint32_t line = 0;
    std::vector<XmlElement> elements;
};
inline constexpr std::uint64_t XmlFileLimit = 4u * 1024u * 1024u;  // bytes

// What the system knows of installed packages, and the reading of their manifests.
// Nothing of a package's code is loaded.
class PackageService {
public:
    virtual ~PackageService() = default;
    // The folder of the package `fullName` as the system's package query answers it
    // (GetPackagePathByFullName); nothing when the query is missing or answers nothing.
    virtual std::optional<String> PackageFolder(StringView fullName) = 0;
    // The XML file at `path`, read with the system's XML reader (no DTD, no
    // external entity is read).
    virtual XmlDocument ReadXmlFile(StringView path) = 0;
};

struct SystemServices {
    MutexService* mutex = nullptr;
    BeepService* beep = nullptr;
    ShellService* shell = nullptr;
    MessageBoxService* messageBox = nullptr;
    ScreenService* screen = nullptr;
    CommandLineService* commandLine = nullptr;
    KnownFolderService* knownFolders = nullptr;
    FileService* files = nullptr;
    ClockService* clock = nullptr;
    ProgramSearchService* programs = nullptr;
    VersionService* version = nullptr;
    ShellOwnerService* shellOwner = nullptr;
    ShellRestartService* shellRestart = nullptr;
    ResourceTextService* resourceTexts = nullptr;
    AnsiCodePageService* ansiCodePage = nullptr;
    FileDialogService* fileDialogs = nullptr;
    PackageService* packages = nullptr;
};

// The services in force: the platform's own unless a ScopedServices replaced some.
// The program's start gives them to the application and the main window takes them
// when it is made; everything else is handed the services it uses.
SystemServices& Services() noexcept;

// The platform's own services, defined once per platform: the Win32 ones on Windows,
// inert ones on the host (no mutex exists, boxes answer IDOK, the screen is
// 1920 x 1080 at 96 DPI, no arguments, no Windows folder, a version of all zeros,
// no desktop shell, no resource texts, no packages, the ANSI code page of a Western
// system, Windows-1252, file dialogs that are cancelled) except for the files, the
// local data folder, the clock and the program search, which are the host's own.
SystemServices PlatformServices();

// Replaces the services that are set in `replacement` for the lifetime of the scope.
class ScopedServices {
public:
    explicit ScopedServices(const SystemServices& replacement);
    ~ScopedServices();
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    SystemServices previous_;
};

// The first argument, as the program reads its switch; empty when there is none.
String ParamStr1(CommandLineService& commandLine);

// The system's rule for expanding environment variables: each "%" opens a name that
// runs to the next "%"; a name that `lookup` knows is replaced with its value, any
// other "%NAME%" stays as it is and the text goes on after its closing "%"; a "%"
// without a closing one stays with the rest of the text.
String ExpandPercentNames(StringView text, const std::function<std::optional<String>(StringView)>& lookup);
