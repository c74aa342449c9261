#include "platform/system/win32/Win32System.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/UniqueHandle.h"
#include "platform/win32/WideText.h"

namespace {

class Win32Mutex final : public MutexService {
public:
    std::uint32_t CreateNamedMutex(StringView name, bool initialOwner) override
    {
        const std::wstring wideName = ToWide(name);
        HANDLE mutex = ::CreateMutexW(nullptr, initialOwner ? TRUE : FALSE, wideName.c_str());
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
};

class Win32CommandLine final : public CommandLineService {
public:
    std::vector<String> Arguments() override
    {
        std::vector<String> items = SplitCommandLine(FromWide(::GetCommandLineW()));
        if (!items.empty()) items.erase(items.begin());
        return items;
    }
};

struct LocalMemoryDeleter {
    void operator()(LPWSTR* block) const noexcept { ::LocalFree(block); }
};
using UniqueArgv = UniqueHandle<LPWSTR*, LocalMemoryDeleter>;

}  // namespace

const SystemServices& Win32SystemServices()
{
    static Win32Mutex mutex;
    static Win32Beep beep;
    static Win32Shell shell;
    static Win32MessageBox messageBox;
    static Win32Screen screen;
    static Win32CommandLine commandLine;
    static const SystemServices services{&mutex, &beep, &shell, &messageBox, &screen, &commandLine};
    return services;
}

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

SystemServices PlatformServices()
{
    return Win32SystemServices();
}
