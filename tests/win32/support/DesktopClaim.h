#pragma once
// Held while a test uses the shared desktop (shows windows or boxes, sends input,
// reads screen pixels). CTest never runs two suites that hold its "desktop" lock at
// the same time (CMakeLists.txt); a suite that uses the desktop without that lock
// finds another test program holding the claim and fails, instead of failing now
// and then on stolen input.
#include <windows.h>

#include "platform/UniqueHandle.h"

class DesktopClaim {
public:
    DesktopClaim();
    ~DesktopClaim();
    DesktopClaim(const DesktopClaim&) = delete;
    DesktopClaim& operator=(const DesktopClaim&) = delete;

private:
    struct HandleCloser {
        void operator()(HANDLE h) const noexcept { CloseHandle(h); }
    };
    UniqueHandle<HANDLE, HandleCloser> mutex_;
    bool owned_ = false;
};
