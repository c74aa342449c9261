// The scenario tests' stores under Windows: the registry in memory, and the real
// one only in a throwaway Wine prefix, where the view roots may be wiped: never on
// somebody's own machine.
#include <cstdlib>
#include <string>

#include "platform/registry/win32/SystemStore.h"
#include "support/RegistryFixture.h"
#include "win32/support/KeySecurity.h"

std::vector<StoreKind> ScenarioStores()
{
    std::vector<StoreKind> kinds{MemoryStoreKind()};
    if (const char* flag = std::getenv("KX_THROWAWAY_REGISTRY"); flag && std::string(flag) == "1") {
        kinds.push_back({"Win32", [] { return MakeSystemRegistryStore(); },
                         [](RegistryStore&, StringView path, std::uint32_t rights) {
                             return DenyKeyRights(path, rights);
                         },
                         [](RegistryStore&) { AllowDeniedKeys(); }});
    }
    return kinds;
}
