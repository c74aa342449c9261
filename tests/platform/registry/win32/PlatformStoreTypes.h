#pragma once
// The stores the registry-layer tests run against under Windows: the one in memory,
// the copying rename over it, and the real registry through the program's own store
// (Win32Store; under Wine inside a CopyingRenameStore, MakeSystemRegistryStore), only
// in a throwaway registry (KX_THROWAWAY_REGISTRY=1, which wine-run.sh sets for its
// prefix).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/registry/win32/SystemStore.h"
#include "platform/win32/WideText.h"

struct Win32StoreTraits {
    using Store = RegistryStore;
    static constexpr const char* Name = "Win32";
    static constexpr bool IsReal = true;
    static bool Available()
    {
        const char* flag = std::getenv("KX_THROWAWAY_REGISTRY");
        return flag != nullptr && std::string(flag) == "1";
    }
    static std::unique_ptr<Store> Make() { return MakeSystemRegistryStore(); }
    // Removes the scratch key and everything below it, without going through the store
    // under test; then the common parent when nothing else is left in it.
    static void Wipe(StringView path) { WipeIn(HKEY_CLASSES_ROOT, path); }
    static void WipeIn(HKEY hive, StringView path)
    {
        const String key(path);
        ::RegDeleteTreeW(hive, WidePtr(key));
        const std::size_t cut = key.find(u'\\');
        if (cut != String::npos) {
            const String parent = key.substr(0, cut);
            ::RegDeleteKeyW(hive, WidePtr(parent));
        }
    }
};
using StoreTypes = ::testing::Types<MemoryStoreTraits, CopyingRenameStoreTraits, Win32StoreTraits>;
