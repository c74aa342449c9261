// The platform store of a build without the Win32 registry: one registry in memory,
// every hive.
#include "platform/registry/MemoryStore.h"
#include "platform/registry/TRegistry.h"

RegistryStore& PlatformRegistryStore()
{
    static MemoryStore store;
    return store;
}
