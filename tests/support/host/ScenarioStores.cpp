// The scenario tests' stores on the host: the registry in memory.
#include "support/RegistryFixture.h"

std::vector<StoreKind> ScenarioStores()
{
    return {MemoryStoreKind()};
}
