#include "platform/system/win32/Win32DesktopShell.h"

#include <windows.h>
#include <restartmanager.h>
#include <sddl.h>

#include <chrono>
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

class Win32ShellRestart final : public ShellRestartService {
public:
    ShellRestartResult RestartShell() override
    {
        const DWORD shell = ShellProcessId();
        if (shell == 0) return ShellRestartResult::NoShell;

        // The Restart Manager names a process by its id and its start time, so
        // that a new process that was given the same id is not taken for it.
        RM_UNIQUE_PROCESS target{};
        target.dwProcessId = shell;
        {
            const UniqueKernelObject process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, shell));
            FILETIME exited{}, kernel{}, user{};
            if (!process || !::GetProcessTimes(process.Get(), &target.ProcessStartTime, &exited, &kernel, &user)) {
                return ShellRestartResult::Failed;
            }
        }

        const RestartSession session;
        if (!session.Started()) return ShellRestartResult::Failed;
        if (::RmRegisterResources(session.Handle(), 0, nullptr, 1, &target, 0, nullptr) != ERROR_SUCCESS ||
            ::RmShutdown(session.Handle(), RmForceShutdown, nullptr) != ERROR_SUCCESS ||
            ::RmRestart(session.Handle(), 0, nullptr) != ERROR_SUCCESS) {
            return ShellRestartResult::Failed;
        }

        // The new shell has its window once it has started; the old process is gone.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ShellRestartWaitMs);
        for (;;) {
            const DWORD back = ShellProcessId();
            if (back != 0 && back != shell) return ShellRestartResult::Restarted;
            if (std::chrono::steady_clock::now() >= deadline) return ShellRestartResult::NotBack;
            ::Sleep(100);
        }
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
