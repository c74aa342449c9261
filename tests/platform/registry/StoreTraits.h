#pragma once
// The stores the registry-layer tests run against, as types for typed test suites:
// MemoryStore and a CopyingRenameStore over it everywhere, and the real registry on
// Windows, only in a throwaway registry (KX_THROWAWAY_REGISTRY=1, which wine-run.sh
// sets for its prefix).
//
// Each test works in its own scratch key below the hive root, named after the suite
// and the test; the fixture wipes it before and after the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/registry/CopyingRenameStore.h"
#include "platform/registry/MemoryStore.h"

struct MemoryStoreTraits {
    using Store = MemoryStore;
    static constexpr const char* Name = "Memory";
    static constexpr bool IsReal = false;
    static bool Available() { return true; }
    static std::unique_ptr<Store> Make() { return std::make_unique<MemoryStore>(); }
    static void Wipe(StringView) {}  // every test has a store of its own
};

// The store that renames by copying, over one in memory: the same contract, with the
// renames made of the ordinary calls.
struct CopyingRenameStoreTraits {
    using Store = CopyingRenameStore;
    static constexpr const char* Name = "CopyingRename";
    static constexpr bool IsReal = false;
    static bool Available() { return true; }
    static std::unique_ptr<Store> Make() { return std::make_unique<CopyingRenameStore>(std::make_unique<MemoryStore>()); }
    static void Wipe(StringView) {}
};

// StoreTypes: the stores of this target (chosen by the build).
#include "PlatformStoreTypes.h"

struct StoreTypeNames {
    template <class T>
    static std::string GetName(int) { return T::Name; }
};

// "<Suite>_<Test>" of the running test, usable as a key name.
inline String CurrentTestKeyName()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
        if (c == '/' || c == '\\') c = '_';
    }
    return Utf8ToString(name);
}

inline void PrintTo(RegStatus status, std::ostream* os)
{
    *os << RegStatusName(status);
}

inline void PrintTo(const RegValue& value, std::ostream* os)
{
    *os << "{type " << value.type << ", " << value.data.size() << " bytes:";
    static const char* const hex = "0123456789abcdef";
    for (const std::uint8_t byte : value.data) *os << ' ' << hex[byte >> 4] << hex[byte & 15];
    *os << '}';
}

inline RegValue Raw(std::uint32_t type, std::vector<std::uint8_t> bytes)
{
    RegValue value;
    value.type = type;
    value.data = std::move(bytes);
    return value;
}
