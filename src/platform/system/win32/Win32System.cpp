#include "platform/system/win32/Win32System.h"

#include <windows.h>
#include <commdlg.h>
#include <initguid.h>  // defines the folder ids of <knownfolders.h> here
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>
#include <climits>

#include "platform/UniqueHandle.h"
#include "platform/system/win32/Win32DesktopShell.h"
#include "platform/system/win32/Win32Packages.h"
#include "platform/win32/Handles.h"
#include "platform/win32/WideText.h"

namespace {

// `text` with its environment variables expanded as the system expands them; as it
// stands when the system cannot.
String ExpandEnvironment(StringView text)
{
    // The first call only measures, and its count includes the closing null, which reading back
    // through c_str() drops again.
    const std::wstring source = ToWide(text);
    const DWORD needed = ::ExpandEnvironmentStringsW(source.c_str(), nullptr, 0);
    if (needed == 0) return String(text);  // too long for the system: left as it is
    std::wstring expanded(needed, L'\0');
    const DWORD written = ::ExpandEnvironmentStringsW(source.c_str(), expanded.data(), needed);
    // The environment can change between the two calls: if the text has grown, `written` exceeds
    // the buffer, and the unexpanded text is returned instead of a partial one.
    if (written == 0 || written > needed) return String(text);
    return FromWide(expanded.c_str());
}

class Win32Mutex final : public MutexService {
public:
    // Hands back the system's error code and not a handle. A name already in use is no failure to
    // CreateMutexW: it opens the existing mutex, ignores `initialOwner` and sets
    // ERROR_ALREADY_EXISTS, by which a caller recognises a second start.
    std::uint32_t CreateNamedMutex(StringView name, bool initialOwner) override
    {
        const std::wstring wideName = ToWide(name);
        HANDLE mutex = ::CreateMutexW(nullptr, initialOwner ? TRUE : FALSE, wideName.c_str());
        // Read directly after the creation, because any system call in between could replace the
        // code.
        const DWORD error = ::GetLastError();
        // The handle is left open on purpose and kept by no one: the mutex has to
        // exist for as long as this process runs, so that a second start finds it.
        // Windows closes it when the process ends.
        static_cast<void>(mutex);
        return error;
    }
};

class Win32Beep final : public BeepService {
public:
    bool MessageBeep(std::uint32_t type) override { return ::MessageBeep(type) != FALSE; }
};

class Win32Shell final : public ShellService {
public:
    std::intptr_t Execute(void* owner, StringView verb, StringView file, const String* parameters,
                               const String* directory, int show) override
    {
        const std::wstring wideVerb = ToWide(verb);
        const std::wstring wideFile = ToWide(file);
        // An absent value and an empty one both become an empty wide string here, so the call
        // below tests the pointers again and passes null for the absent one.
        const std::wstring wideParameters = parameters ? ToWide(*parameters) : std::wstring();
        const std::wstring wideDirectory = directory ? ToWide(*directory) : std::wstring();
        HINSTANCE result = ::ShellExecuteW(static_cast<HWND>(owner),
                                           verb.empty() ? nullptr : wideVerb.c_str(),  // the default verb
                                           wideFile.c_str(),
                                           parameters ? wideParameters.c_str() : nullptr,
                                           directory ? wideDirectory.c_str() : nullptr, show);
        // Not a module handle: a status code in the shape of one, above 32 on success.
        return reinterpret_cast<std::intptr_t>(result);
    }
    void AnnounceAssociationsChanged() override
    {
        ::SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    }
};

class Win32MessageBox final : public MessageBoxService {
public:
    int Show(void* owner, StringView text, StringView caption, std::uint32_t flags) override
    {
        const std::wstring wideText = ToWide(text);
        const std::wstring wideCaption = ToWide(caption);
        return ::MessageBoxW(static_cast<HWND>(owner), wideText.c_str(), wideCaption.c_str(), flags);
    }
};

class Win32Screen final : public ScreenService {
public:
    int GetSystemMetrics(int index) override { return ::GetSystemMetrics(index); }
    // The answer depends on the DPI awareness of the caller: a thread that is not DPI aware gets
    // 96 whatever the display is set to.
    int SystemDpi() override { return static_cast<int>(::GetDpiForSystem()); }
};

class Win32CommandLine final : public CommandLineService {
public:
    std::vector<String> Arguments() override
    {
        const String commandLine = FromWide(::GetCommandLineW());
        // The usual start has no arguments: then the system's splitter (and the shell
        // library it lives in, which the program loads only when it needs it) is not
        // asked at start.
        if (NamesOnlyTheProgram(commandLine)) return {};
        std::vector<String> items = SplitCommandLine(commandLine);
        if (!items.empty()) items.erase(items.begin());
        return items;
    }
};

class Win32KnownFolders final : public KnownFolderService {
public:
    String LocalAppData() override { return KnownFolder(FOLDERID_LocalAppData); }
    String WindowsFolder() override { return KnownFolder(FOLDERID_Windows); }
    String Templates() override { return KnownFolder(FOLDERID_Templates); }
    String SystemFolder() override { return KnownFolder(FOLDERID_System); }

private:
    // The system allocates the path and the caller has to free it, so the text is copied into
    // `folder` first. A folder that cannot be found gives an empty string.
    static String KnownFolder(REFKNOWNFOLDERID id)
    {
        PWSTR path = nullptr;
        const HRESULT result = ::SHGetKnownFolderPath(id, 0, nullptr, &path);
        String folder = SUCCEEDED(result) && path ? FromWide(path) : String();
        ::CoTaskMemFree(path);  // also when the call failed
        return folder;
    }
};

class Win32ProgramSearch final : public ProgramSearchService {
public:
    bool FileExists(StringView path) override
    {
        if (path.empty() || path.size() >= 32767) return false;  // the system takes no longer path
        // A StringView need not end in a null, so WidePtr is given a String that does and that
        // outlives the call.
        const String file(path);
        const DWORD attributes = ::GetFileAttributesW(WidePtr(file));
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    }

    // Cuts PATH at its semicolons, keeping the order and any duplicates, and drops quotes and
    // empty parts: C:\A;;"C:\B" gives C:\A and C:\B.
    std::vector<String> PathFolders() override
    {
        std::vector<String> folders;
        const String path = Variable(L"PATH");
        std::size_t start = 0;
        // `start` may equal the size, which gives an empty last part that is skipped. With a;b the
        // parts begin at 0 and 2; then `start` becomes 4, past the size of 3, and the loop ends.
        while (start <= path.size()) {
            std::size_t end = path.find(u';', start);
            if (end == String::npos) end = path.size();
            String folder = path.substr(start, end - start);
            std::erase(folder, u'"');
            if (!folder.empty()) folders.push_back(std::move(folder));
            start = end + 1;
        }
        return folders;
    }

    // Reads the default value of the program's App Paths key. The user's registration is tried
    // before the machine's, and the result is empty when neither can be read as text.
    String RegisteredAppPath(StringView name) override
    {
        const std::wstring key = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\" + ToWide(name);
        for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
            // RRF_RT_REG_SZ also takes a REG_EXPAND_SZ value, expanded.
            DWORD bytes = 0;
            LSTATUS status = ::RegGetValueW(root, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, nullptr, &bytes);
            std::wstring value;
            // The value can grow between measuring and reading. ERROR_MORE_DATA then brings the
            // new size in `bytes` and the loop tries again with a larger buffer; another error
            // moves on to the next root.
            while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
                // One character more than measured: 20 bytes give 11 characters, and `bytes`
                // becomes 22 for the read.
                value.assign(bytes / sizeof(wchar_t) + 1, L'\0');
                bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
                status = ::RegGetValueW(root, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value.data(), &bytes);
                if (status == ERROR_SUCCESS) return FromWide(value.c_str());
            }
        }
        return {};
    }

    String ExpandVariables(StringView text) override { return ExpandEnvironment(text); }

private:
    static String Variable(const wchar_t* name)
    {
        const DWORD needed = ::GetEnvironmentVariableW(name, nullptr, 0);
        if (needed == 0) return {};
        std::wstring value(needed, L'\0');
        const DWORD length = ::GetEnvironmentVariableW(name, value.data(), needed);
        // On success the length leaves out the null, so it is below `needed`: C:\A needs 5 and
        // returns 4. If the variable grew in between, the call returns the larger size it wants,
        // and the result is empty.
        return length < needed ? FromWide(value.c_str(), length) : String();
    }
};

class Win32Files final : public FileService {
public:
    // Creates missing parent folders too. A path that exists already counts as success only if it
    // is a folder: the accepted codes can also mean a file of that name, so the attributes decide.
    bool CreateFolders(StringView path) override
    {
        const String folder(path);
        const int result = ::SHCreateDirectoryExW(nullptr, WidePtr(folder), nullptr);
        if (result != ERROR_SUCCESS && result != ERROR_ALREADY_EXISTS && result != ERROR_FILE_EXISTS) return false;
        const DWORD attributes = ::GetFileAttributesW(WidePtr(folder));
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    }

    FileWriteResult WriteNewFile(StringView path, const std::vector<std::uint8_t>& bytes) override
    {
        // Without MOVEFILE_REPLACE_EXISTING the move fails when the target exists.
        const Placed placed = PlaceBeside(String(path), bytes, MOVEFILE_WRITE_THROUGH);
        if (placed.Done()) return FileWriteResult::Written;
        if (placed.written && (placed.moveError == ERROR_ALREADY_EXISTS || placed.moveError == ERROR_FILE_EXISTS)) {
            return FileWriteResult::AlreadyExists;
        }
        return FileWriteResult::Failed;
    }

    bool WriteReplacingFile(StringView path, const std::vector<std::uint8_t>& bytes) override
    {
        return PlaceBeside(String(path), bytes, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH).Done();
    }

    bool ReadWholeFile(StringView path, std::size_t limit, std::vector<std::uint8_t>& out) override
    {
        return ReadWholeFileAt(path, limit, out) == WholeFileRead::Read;
    }

private:
    // What became of a file written beside its target and moved onto it.
    struct Placed {
        bool written = false;              // the bytes reached a new file in the target's folder
        DWORD moveError = ERROR_SUCCESS;   // why the move failed, when it did
        bool Done() const noexcept { return written && moveError == ERROR_SUCCESS; }
    };

    // Writes `bytes` into a new file of a name no other file in `target`'s folder has,
    // then moves it onto `target` with `moveFlags`; a file that did not get there is
    // deleted.
    static Placed PlaceBeside(const String& target, const std::vector<std::uint8_t>& bytes, DWORD moveFlags)
    {
        const std::size_t separator = target.find_last_of(u'\\');
        const String folder = separator == String::npos ? String(u".") : target.substr(0, separator);
        wchar_t temporary[MAX_PATH] = {};
        if (::GetTempFileNameW(WidePtr(folder), L"kx", 0, temporary) == 0) return {};
        Placed placed;
        placed.written = WriteAndFlush(temporary, bytes);
        if (placed.written && ::MoveFileExW(temporary, WidePtr(target), moveFlags)) return placed;
        placed.moveError = placed.written ? ::GetLastError() : ERROR_WRITE_FAULT;
        ::DeleteFileW(temporary);
        return placed;
    }

    static bool WriteAndFlush(const wchar_t* path, const std::vector<std::uint8_t>& bytes)
    {
        // TRUNCATE_EXISTING opens only a file that is already there, here the empty one
        // GetTempFileNameW made.
        HANDLE opened = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                      nullptr);
        const UniqueKernelObject file(opened == INVALID_HANDLE_VALUE ? nullptr : opened);
        if (!file) return false;
        std::size_t done = 0;
        while (done < bytes.size()) {
            // WriteFile takes a 32-bit count, so the data goes in pieces of at most 1,048,576
            // bytes: 2,500,000 bytes go as two full pieces and one of 402,848.
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
            DWORD wrote = 0;
            // A write that succeeds with no bytes counts as failure, as the loop would otherwise
            // never advance.
            if (!::WriteFile(file.Get(), bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0) return false;
            done += wrote;
        }
        return ::FlushFileBuffers(file.Get()) != FALSE;
    }
};

// GetSaveFileNameW and GetOpenFileNameW, for .reg files.
class Win32FileDialogs final : public FileDialogService {
public:
    std::optional<String> ChooseFileToSave(void* owner, StringView title, StringView defaultName) override
    {
        return Choose(owner, title, defaultName, true);
    }
    std::optional<String> ChooseFileToOpen(void* owner, StringView title) override
    {
        return Choose(owner, title, {}, false);
    }

private:
    static std::optional<String> Choose(void* owner, StringView title, StringView defaultName, bool save)
    {
        static constexpr wchar_t filter[] = L"Pliki rejestru (*.reg)\0*.reg\0Wszystkie pliki (*.*)\0*.*\0";
        std::wstring file = ToWide(defaultName);
        file.resize(std::max<std::size_t>(file.size() + 1, 32768), L'\0');
        const std::wstring caption = ToWide(title);
        OPENFILENAMEW dialog = {};
        dialog.lStructSize = sizeof dialog;
        dialog.hwndOwner = static_cast<HWND>(owner);
        dialog.lpstrFilter = filter;
        dialog.nFilterIndex = 1;
        dialog.lpstrFile = file.data();
        dialog.nMaxFile = static_cast<DWORD>(file.size());
        dialog.lpstrTitle = caption.c_str();
        dialog.lpstrDefExt = L"reg";
        dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST |
                       (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
        const BOOL chosen = save ? ::GetSaveFileNameW(&dialog) : ::GetOpenFileNameW(&dialog);
        if (!chosen) return std::nullopt;
        return FromWide(file.c_str());
    }
};

class Win32Clock final : public ClockService {
public:
    LocalTime Now() override
    {
        SYSTEMTIME now = {};
        ::GetLocalTime(&now);
        return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
    }
};

class Win32ResourceTexts final : public ResourceTextService {
public:
    // Expands variables in `file` before loading it. The expanded String is a temporary that lasts
    // until the end of the whole declaration, so its pointer holds through the load.
    std::optional<String> StringResource(StringView file, std::uint32_t id) override
    {
        if (id > 0xFFFF) return std::nullopt;  // string ids are 16 bits
        // As data: no code of the file runs, and no file it depends on is loaded.
        const UniqueModule module(::LoadLibraryExW(WidePtr(ExpandEnvironment(file)), nullptr,
                                                   LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
        if (!module) return std::nullopt;
        // With no buffer, LoadStringW hands out where the string lies in the
        // resource and its length (the string need not end in a null).
        const wchar_t* text = nullptr;
        const int length = ::LoadStringW(module.Get(), id, reinterpret_cast<LPWSTR>(&text), 0);
        if (length <= 0 || !text) return std::nullopt;
        // Copied while `module` still holds the file, since the text lies in its mapping and goes
        // away with it.
        return FromWide(text, static_cast<std::size_t>(length));
    }

    std::optional<String> PackageText(StringView indirect) override
    {
        // Room for 1023 characters and the null.
        wchar_t buffer[1024] = {};
        if (FAILED(::SHLoadIndirectString(WidePtr(String(indirect)), buffer, ARRAYSIZE(buffer), nullptr))) {
            return std::nullopt;
        }
        return FromWide(buffer);
    }
};

class Win32AnsiCodePage final : public AnsiCodePageService {
public:
    String DecodeAnsi(std::span<const std::uint8_t> bytes) override
    {
        // The system takes the length as an int; nothing longer is decoded.
        if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return {};
        const auto* source = reinterpret_cast<const char*>(bytes.data());
        const int length = static_cast<int>(bytes.size());
        const int needed = ::MultiByteToWideChar(CP_ACP, 0, source, length, nullptr, 0);
        if (needed <= 0) return {};
        std::wstring wide(static_cast<std::size_t>(needed), L'\0');
        const int written = ::MultiByteToWideChar(CP_ACP, 0, source, length, wide.data(), needed);
        return FromWide(wide.data(), static_cast<std::size_t>(written > 0 ? written : 0));
    }
};

// CommandLineToArgvW returns the pointer array and its strings in a single block, so one LocalFree
// releases them all.
struct LocalMemoryDeleter {
    void operator()(LPWSTR* block) const noexcept { ::LocalFree(block); }
};
using UniqueArgv = UniqueHandle<LPWSTR*, LocalMemoryDeleter>;

}  // namespace

WholeFileRead ReadWholeFileAt(StringView path, std::size_t limit, std::vector<std::uint8_t>& out)
{
    HANDLE opened = ::CreateFileW(WidePtr(String(path)), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    const UniqueKernelObject file(opened == INVALID_HANDLE_VALUE ? nullptr : opened);
    LARGE_INTEGER size = {};
    if (!file || !::GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0) return WholeFileRead::Unreadable;
    if (static_cast<unsigned long long>(size.QuadPart) > limit) return WholeFileRead::TooLarge;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        DWORD read = 0;
        if (!::ReadFile(file.Get(), bytes.data() + done, chunk, &read, nullptr) || read == 0) {
            return WholeFileRead::Unreadable;
        }
        done += read;
    }
    out = std::move(bytes);
    return WholeFileRead::Read;
}

const SystemServices& Win32SystemServices()
{
    static Win32Mutex mutex;
    static Win32Beep beep;
    static Win32Shell shell;
    static Win32MessageBox messageBox;
    static Win32Screen screen;
    static Win32CommandLine commandLine;
    static Win32KnownFolders knownFolders;
    static Win32Files files;
    static Win32Clock clock;
    static Win32ProgramSearch programs;
    static Win32ResourceTexts resourceTexts;
    static Win32AnsiCodePage ansiCodePage;
    static Win32FileDialogs fileDialogs;
    static const SystemServices services{&mutex,
                                         &beep,
                                         &shell,
                                         &messageBox,
                                         &screen,
                                         &commandLine,
                                         &knownFolders,
                                         &files,
                                         &clock,
                                         &programs,
                                         &Win32VersionService(),
                                         &Win32ShellOwnerService(),
                                         &Win32ShellRestartService(),
                                         &resourceTexts,
                                         &ansiCodePage,
                                         &fileDialogs,
                                         &Win32PackageService()};
    return services;
}

// Quotes group words: app.exe "a b" c gives app.exe, a b and c. A failed split gives an empty
// list, but an empty command line does not: for it the system returns the path of the running
// program.
std::vector<String> SplitCommandLine(StringView commandLine)
{
    const std::wstring wide = ToWide(commandLine);
    int count = 0;
    const UniqueArgv argv(::CommandLineToArgvW(wide.c_str(), &count));
    std::vector<String> items;
    if (!argv) return items;
    items.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) items.push_back(FromWide(argv.Get()[i]));
    return items;
}

bool NamesOnlyTheProgram(StringView commandLine)
{
    std::size_t at = 0;
    if (!commandLine.empty() && commandLine[0] == u'"') {
        const std::size_t closing = commandLine.find(u'"', 1);
        at = closing == StringView::npos ? commandLine.size() : closing + 1;
    } else {
        at = std::min(commandLine.find_first_of(u" \t"), commandLine.size());
    }
    return commandLine.find_first_not_of(u" \t", at) == StringView::npos;
}

SystemServices PlatformServices()
{
    // Returns a copy of the table, whose pointers still lead to the same static services.
    return Win32SystemServices();
}
