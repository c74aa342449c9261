#pragma once
// The stores the registry-layer tests run against under Windows: the one in memory,
// and the real registry (Win32Store), only in a throwaway registry
// (KX_THROWAWAY_REGISTRY=1, which wine-run.sh sets for its prefix).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/registry/win32/Win32Store.h"
#include "platform/win32/WideText.h"

struct Win32StoreTraits {
    using Store = Win32Store;
    static constexpr const char* Name = "Win32";
    static constexpr bool IsReal = true;
    static bool Available()
    {
        const char* flag = std::getenv("KX_THROWAWAY_REGISTRY");
        return flag != nullptr && std::string(flag) == "1";
    }
    static std::unique_ptr<Store> Make() { return std::make_unique<Win32Store>(HKEY_CLASSES_ROOT); }
    // Removes the scratch key and everything below it, without going through the store
    // under test; then the common parent when nothing else is left in it.
    static void Wipe(StringView path)
    {
        const String key(path);
        ::RegDeleteTreeW(HKEY_CLASSES_ROOT, WidePtr(key));
        const std::size_t cut = key.find(u'\\');
        if (cut != String::npos) {
            const String parent = key.substr(0, cut);
            ::RegDeleteKeyW(HKEY_CLASSES_ROOT, WidePtr(parent));
        }
    }
};
using StoreTypes = ::testing::Types<MemoryStoreTraits, Win32StoreTraits>;
