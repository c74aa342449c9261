// The platform store of the Windows program: the real registry, every hive.
#include "platform/registry/CopyingRenameStore.h"
#include "platform/registry/TRegistry.h"
#include "platform/registry/win32/SystemStore.h"
#include "platform/registry/win32/Win32Store.h"
#include "platform/win32/Wine.h"

std::unique_ptr<RegistryStore> MakeSystemRegistryStore()
{
    auto system = std::make_unique<Win32Store>();
    if (!RunningUnderWine()) return system;
    return std::make_unique<CopyingRenameStore>(std::move(system));
}

RegistryStore& PlatformRegistryStore()
{
    static const std::unique_ptr<RegistryStore> store = MakeSystemRegistryStore();
    return *store;
}
