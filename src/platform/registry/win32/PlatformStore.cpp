// The platform store of the Windows program: the real HKEY_CLASSES_ROOT.
#include "platform/registry/TRegistry.h"
#include "platform/registry/win32/Win32Store.h"

RegistryStore& PlatformRegistryStore()
{
    static Win32Store store(HKEY_CLASSES_ROOT);
    return store;
}
