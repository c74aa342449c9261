/*
 * Starts a command line without a window, waits without limit for the process to end and returns
 * its exit code, trying the start up to three times.
 */
#include "win32/support/RunToEnd.h"

#include <windows.h>

#include <cstdio>

#include "platform/win32/Handles.h"

namespace {

constexpr int StartAttempts = 3;

}  // namespace

int RunToEnd(const std::wstring& commandLine)
{
    for (int attempt = 1; attempt <= StartAttempts; ++attempt) {
        std::wstring line = commandLine;  // CreateProcessW may write into it
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                              &startup, &info)) {
            std::printf("[   NOTE   ] start %d of %ls failed with error %lu\n", attempt, commandLine.c_str(),
                        ::GetLastError());
            // Only a failed start comes round again. Once a process exists, both paths below
            // return, so the program is not run twice.
            continue;
        }
        const UniqueKernelObject thread(info.hThread);
        const UniqueKernelObject process(info.hProcess);
        ::WaitForSingleObject(process.Get(), INFINITE);
        DWORD code = 0;
        if (!::GetExitCodeProcess(process.Get(), &code)) return -1;
        // The cast turns an exit code of 0xFFFFFFFF into -1 as well.
        return static_cast<int>(code);
    }
    return -1;
}
