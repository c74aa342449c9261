#include "platform/system/win32/Win32DesktopShell.h"

#include <windows.h>
#include <restartmanager.h>
#include <sddl.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/Handles.h"
#include "platform/win32/WideText.h"

namespace {

class Win32Version final : public VersionService {
public:
    SystemVersion RealVersion() override
    {
        // GetVersionExW answers what the program's manifest and compatibility
        // settings allow it to see; the kernel's own call answers the truth. It is
        // looked up by name: the import libraries do not declare it.
        using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
        const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
        const FARPROC found = ntdll ? ::GetProcAddress(ntdll, "RtlGetVersion") : nullptr;
        if (!found) return {};
        const auto rtlGetVersion = reinterpret_cast<RtlGetVersionFunction>(reinterpret_cast<void (*)()>(found));
        OSVERSIONINFOW info{};
        info.dwOSVersionInfoSize = sizeof(info);
        if (rtlGetVersion(&info) != 0) return {};  // not STATUS_SUCCESS
        return {info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber};
    }
};

// The id of the process that owns the desktop shell's window; 0 without a shell.
DWORD ShellProcessId()
{
    DWORD id = 0;
    if (const HWND window = ::GetShellWindow()) ::GetWindowThreadProcessId(window, &id);
    return id;
}

// The account a process runs under: the TOKEN_USER of its token, kept whole
// because the SID it points to lives in the same buffer.
class TokenAccount {
public:
    explicit TokenAccount(HANDLE process)
    {
        UniqueKernelObject token;
        if (!::OpenProcessToken(process, TOKEN_QUERY, token.Put())) return;
        DWORD size = 0;
        ::GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
        if (size < sizeof(TOKEN_USER)) return;
        // Whole pointers, so the TOKEN_USER at the start is aligned.
        std::vector<void*> buffer((size + sizeof(void*) - 1) / sizeof(void*));
        if (!::GetTokenInformation(token.Get(), TokenUser, buffer.data(), size, &size)) return;
        buffer_ = std::move(buffer);
    }

    PSID Sid() const noexcept
    {
        return buffer_.empty() ? nullptr : reinterpret_cast<const TOKEN_USER*>(buffer_.data())->User.Sid;
    }

private:
    std::vector<void*> buffer_;
};

struct LocalTextDeleter {
    void operator()(LPWSTR text) const noexcept { ::LocalFree(text); }
};
using UniqueLocalText = UniqueHandle<LPWSTR, LocalTextDeleter>;

String SidText(PSID sid)
{
    UniqueLocalText text;
    if (!::ConvertSidToStringSidW(sid, text.Put())) return {};
    return FromWide(text.Get());
}

class Win32ShellOwner final : public ShellOwnerService {
public:
    ShellOwner DesktopShellOwner() override
    {
        const DWORD shell = ShellProcessId();
        if (shell == 0) return {ShellOwnerKind::NoShell, {}};
        const ShellOwner unreadable{ShellOwnerKind::Unreadable, {}};
        const UniqueKernelObject process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, shell));
        if (!process) return unreadable;
        const TokenAccount owner(process.Get());
        const TokenAccount self(::GetCurrentProcess());
        if (!owner.Sid() || !self.Sid()) return unreadable;
        String sid = SidText(owner.Sid());
        if (sid.empty()) return unreadable;
        const bool same = ::EqualSid(owner.Sid(), self.Sid()) != FALSE;
        return {same ? ShellOwnerKind::ThisAccount : ShellOwnerKind::OtherAccount, std::move(sid)};
    }

    String AccountNameOf(StringView sidText) override
    {
        struct SidDeleter {
            void operator()(PSID sid) const noexcept { ::LocalFree(sid); }
        };
        UniqueHandle<PSID, SidDeleter> sid;
        if (!::ConvertStringSidToSidW(ToWide(sidText).c_str(), sid.Put())) return {};
        WCHAR name[256];
        WCHAR domain[256];
        DWORD nameLength = 256;
        DWORD domainLength = 256;
        SID_NAME_USE use;
        if (!::LookupAccountSidW(nullptr, sid.Get(), name, &nameLength, domain, &domainLength, &use)) return {};
        return FromWide(name, nameLength);
    }

    String OwnAccountName() override
    {
        WCHAR name[257];
        DWORD length = 257;  // with the terminating null
        if (!::GetUserNameW(name, &length) || length == 0) return {};
        return FromWide(name, length - 1);
    }
};

// A Restart Manager session, ended when the scope ends.
class RestartSession {
public:
    RestartSession() noexcept
    {
        WCHAR key[CCH_RM_SESSION_KEY + 1] = {};
        started_ = ::RmStartSession(&handle_, 0, key) == ERROR_SUCCESS;
    }
    ~RestartSession()
    {
        if (started_) ::RmEndSession(handle_);
    }
    RestartSession(const RestartSession&) = delete;
    RestartSession& operator=(const RestartSession&) = delete;

    bool Started() const noexcept { return started_; }
    DWORD Handle() const noexcept { return handle_; }

private:
    DWORD handle_ = 0;
    bool started_ = false;
};

// The program file of a process ("C:\Windows\explorer.exe"); empty when it cannot
// be read.
std::wstring ProcessProgram(HANDLE process)
{
    std::wstring path(32768, L'\0');
    DWORD size = static_cast<DWORD>(path.size());
    if (!::QueryFullProcessImageNameW(process, 0, path.data(), &size)) return {};
    path.resize(size);
    return path;
}

// Milliseconds left until `deadline`, none when it has passed.
DWORD MillisecondsUntil(std::chrono::steady_clock::time_point deadline)
{
    using std::chrono::milliseconds;
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<DWORD>(left.count()) : 0;
}

// The shell taken hold of while it runs: its process (kept open, so that its end can
// be waited for and its id is not given to another), the Restart Manager's name for
// it, its program and a primary token duplicated from its own.
class Win32PreparedRestart final : public PreparedShellRestart {
public:
    Win32PreparedRestart(const RM_UNIQUE_PROCESS& target, UniqueKernelObject process, UniqueKernelObject token,
                         std::wstring program) noexcept
        : target_(target), process_(std::move(process)), token_(std::move(token)), program_(std::move(program))
    {
    }

    ShellRestartResult Run() override
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ShellRestartWaitMs);
        if (::WaitForSingleObject(process_.Get(), 0) == WAIT_OBJECT_0) return ShellRestartResult::NoShell;
        if (!Stop()) return ShellRestartResult::Failed;
        // A second Explorer beside a shell that still runs would only open a folder
        // window: the shell is started again only once its process has ended.
        if (::WaitForSingleObject(process_.Get(), MillisecondsUntil(deadline)) != WAIT_OBJECT_0) {
            return ShellRestartResult::Failed;
        }
        // The system may have brought a shell back of its own accord meanwhile.
        if (!NewShellIsBack() && !StartUnderToken()) return ShellRestartResult::Failed;
        for (;;) {
            if (NewShellIsBack()) return ShellRestartResult::Restarted;
            if (MillisecondsUntil(deadline) == 0) return ShellRestartResult::NotBack;
            ::Sleep(100);
        }
    }

private:
    // The shell's process stopped through the Restart Manager, which closes it as
    // the system closes it for an update (open folder windows close).
    bool Stop() noexcept
    {
        const RestartSession session;
        if (!session.Started()) return false;
        RM_UNIQUE_PROCESS target = target_;
        return ::RmRegisterResources(session.Handle(), 0, nullptr, 1, &target, 0, nullptr) == ERROR_SUCCESS &&
               ::RmShutdown(session.Handle(), RmForceShutdown, nullptr) == ERROR_SUCCESS;
    }

    bool NewShellIsBack() const noexcept
    {
        const DWORD back = ShellProcessId();
        return back != 0 && back != target_.dwProcessId;
    }

    // The shell's program started under the shell's token, on the interactive
    // desktop, in the program's folder, with the environment of the token's user.
    bool StartUnderToken()
    {
        std::wstring commandLine = L"\"" + program_ + L"\"";
        const std::wstring folder = program_.substr(0, program_.find_last_of(L'\\'));
        std::wstring desktop = L"winsta0\\default";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        startup.lpDesktop = desktop.data();
        PROCESS_INFORMATION started{};
        if (!::CreateProcessWithTokenW(token_.Get(), 0, program_.c_str(), commandLine.data(), 0, nullptr,
                                       folder.c_str(), &startup, &started)) {
            return false;
        }
        const UniqueKernelObject thread(started.hThread);
        const UniqueKernelObject process(started.hProcess);
        return true;
    }

    RM_UNIQUE_PROCESS target_;
    UniqueKernelObject process_;
    UniqueKernelObject token_;
    std::wstring program_;
};

class Win32ShellRestart final : public ShellRestartService {
public:
    std::unique_ptr<PreparedShellRestart> PrepareRestart() override
    {
        const DWORD shell = ShellProcessId();
        if (shell == 0) return nullptr;
        UniqueKernelObject process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, shell));
        if (!process) return nullptr;
        // The Restart Manager names a process by its id and its start time, so that
        // a new process that was given the same id is not taken for it.
        RM_UNIQUE_PROCESS target{};
        target.dwProcessId = shell;
        FILETIME exited{}, kernel{}, user{};
        if (!::GetProcessTimes(process.Get(), &target.ProcessStartTime, &exited, &kernel, &user)) return nullptr;
        std::wstring program = ProcessProgram(process.Get());
        if (program.empty()) return nullptr;
        // A primary token of the shell's own, with the rights a process is started
        // with. Another account's shell may refuse it: then no restart is tried.
        UniqueKernelObject own;
        if (!::OpenProcessToken(process.Get(), TOKEN_DUPLICATE | TOKEN_QUERY, own.Put())) return nullptr;
        UniqueKernelObject token;
        if (!::DuplicateTokenEx(own.Get(),
                                TOKEN_ASSIGN_PRIMARY | TOKEN_DUPLICATE | TOKEN_QUERY | TOKEN_ADJUST_DEFAULT |
                                    TOKEN_ADJUST_SESSIONID,
                                nullptr, SecurityImpersonation, TokenPrimary, token.Put())) {
            return nullptr;
        }
        return std::make_unique<Win32PreparedRestart>(target, std::move(process), std::move(token),
                                                      std::move(program));
    }
};

}  // namespace

VersionService& Win32VersionService()
{
    static Win32Version service;
    return service;
}

ShellOwnerService& Win32ShellOwnerService()
{
    static Win32ShellOwner service;
    return service;
}

ShellRestartService& Win32ShellRestartService()
{
    static Win32ShellRestart service;
    return service;
}
