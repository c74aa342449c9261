#include "win32/support/DesktopClaim.h"

#include <gtest/gtest.h>

DesktopClaim::DesktopClaim() : mutex_(CreateMutexW(nullptr, FALSE, L"KontekstorTests.Desktop"))
{
    if (!mutex_) {
        ADD_FAILURE() << "the desktop claim could not be made (error " << GetLastError() << ")";
        return;
    }
    // A claim of this thread is taken again; one of a program that died is free.
    const DWORD waited = WaitForSingleObject(mutex_.Get(), 0);
    owned_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    if (!owned_) {
        ADD_FAILURE() << "another test program is using the desktop: a suite that shows windows or sends "
                         "input needs the CTest lock \"desktop\" (see KX_WIN_SUITE_LOCKS in CMakeLists.txt)";
    }
}

DesktopClaim::~DesktopClaim()
{
    if (owned_) ReleaseMutex(mutex_.Get());
}
