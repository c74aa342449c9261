// MemoryStore against the real registry (Win32Store, under Wine in a throwaway
// prefix): random call sequences on both, side by side, compared after every call.
//
// KX_DIFF_OPS sets the number of calls (default 600), KX_DIFF_SEED the seed (default:
// a new one, printed), KX_DIFF_LENGTH the calls per sequence (default 200; each
// sequence starts from an empty scratch key, with the seed plus its number).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

#include "platform/ScopeExit.h"
#include "platform/registry/Differential.h"
#include "platform/registry/StoreTraits.h"

namespace {

std::uint64_t Setting(const char* name, std::uint64_t fallback)
{
    const char* text = std::getenv(name);
    return (text != nullptr && *text != '\0') ? std::strtoull(text, nullptr, 10) : fallback;
}

std::uint64_t FreshSeed()
{
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32 ^ device()) % 1000000000000ull;
}

void WipeScratch(HKEY hive)
{
    Win32StoreTraits::WipeIn(hive, regdiff::Container);
}

std::unique_ptr<RegistryStore> MakeMemory()
{
    return std::make_unique<MemoryStore>();
}

// The store the program uses (renaming by copy under Wine), on an empty scratch area.
std::unique_ptr<RegistryStore> MakeReal()
{
    WipeScratch(HKEY_CLASSES_ROOT);
    return Win32StoreTraits::Make();
}

TEST(RegistryDifferential, MemoryStoreDoesWhatTheRealRegistryDoes)
{
    if (!Win32StoreTraits::Available()) {
        GTEST_SKIP() << "the real registry is written only in a throwaway prefix (KX_THROWAWAY_REGISTRY=1)";
    }
    const std::uint64_t seed = Setting("KX_DIFF_SEED", FreshSeed());
    const std::uint64_t total = Setting("KX_DIFF_OPS", 600);
    const std::uint64_t length = std::max<std::uint64_t>(Setting("KX_DIFF_LENGTH", 200), 1);
    std::cout << "differential: seed " << seed << ", " << total << " calls in sequences of " << length
              << " (KX_DIFF_SEED=" << seed << " repeats this run)" << std::endl;
    RecordProperty("seed", std::to_string(seed));

    WipeScratch(HKEY_CLASSES_ROOT);
    const auto wipe = OnScopeExit([] { WipeScratch(HKEY_CLASSES_ROOT); });  // however the test ends
    const regdiff::StoreMaker memory = MakeMemory;
    const regdiff::StoreMaker real = MakeReal;

    const auto started = std::chrono::steady_clock::now();
    std::uint64_t done = 0;
    regdiff::Tally tally;
    for (std::uint64_t sequence = 0; done < total; ++sequence) {
        const std::uint64_t sequenceSeed = seed + sequence;
        const std::size_t count = static_cast<std::size_t>(std::min(length, total - done));
        std::vector<regdiff::Op> ops = regdiff::Generate(sequenceSeed, count);
        const std::optional<regdiff::Divergence> found = regdiff::RunSideBySide(ops, memory, real, &tally);
        if (!found) {
            done += count;
            continue;
        }
        done += found->step + 1;
        ops.resize(std::min(ops.size(), found->step + 1));
        const auto diverges = [&](const std::vector<regdiff::Op>& candidate) {
            return regdiff::RunSideBySide(candidate, memory, real).has_value();
        };
        const std::vector<regdiff::Op> shortest = regdiff::Shrink(ops, diverges);
        const std::optional<regdiff::Divergence> shown = regdiff::RunSideBySide(shortest, memory, real);
        ASSERT_TRUE(shown.has_value());
        ADD_FAILURE() << regdiff::Report(sequenceSeed, shortest, *shown, "MemoryStore", "Win32Store")
                      << "Repeat it with KX_DIFF_SEED=" << sequenceSeed << " KX_DIFF_OPS=" << count << ".";
        break;
    }
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "differential: " << done << " calls compared in " << seconds << " s; outcomes:";
    for (const auto& [outcome, count] : tally) std::cout << "\n  " << outcome << ": " << count;
    std::cout << std::endl;
}

// Renames among siblings that Wine's own RegRenameKey gets wrong, of the last sibling,
// of a handle's own key and below an entry, with handles open on the keys that move:
// the program's store (which renames by copying under Wine) and the store in memory
// side by side.
TEST(RegistryDifferential, RenamesAmongSiblingsAgree)
{
    if (!Win32StoreTraits::Available()) {
        GTEST_SKIP() << "the real registry is written only in a throwaway prefix (KX_THROWAWAY_REGISTRY=1)";
    }
    using K = regdiff::OpKind;
    constexpr std::uint32_t All = RegAccess::AllAccess;
    constexpr int Root = regdiff::FromHiveRoot;
    const std::vector<regdiff::Op> ops = {
        {.kind = K::Open, .slot = 1, .parent = 0, .path = u"a\\c", .access = All, .create = true},
        {.kind = K::Set, .slot = 1, .name = u"v", .value = RegValue::Dword(1)},
        {.kind = K::Open, .slot = 2, .parent = 0, .path = u"b\\command", .access = All, .create = true},
        {.kind = K::Set, .slot = 2, .name = u"", .value = RegValue::String(RegType::Sz, u"b.exe")},
        {.kind = K::Open, .slot = 3, .parent = 0, .path = u"c", .access = RegAccess::Read, .create = true},
        // Between itself and its next sibling; the handle below it follows.
        {.kind = K::Rename, .parent = 0, .path = u"a", .name = u"aa"},
        {.kind = K::Query, .slot = 1, .name = u"v"},
        // The last sibling, further on, from the hive root.
        {.kind = K::Rename, .parent = Root, .path = u"c", .name = u"d"},
        {.kind = K::Enum, .slot = 3},
        // A handle's own key: refused without write access on it, renamed with it.
        {.kind = K::Rename, .parent = 3, .path = u"", .name = u"cc"},
        {.kind = K::Rename, .parent = 2, .path = u"", .name = u"x"},
        {.kind = K::Set, .slot = 2, .name = u"w", .value = RegValue::Dword(2)},
        // To the front, with a handle two levels down; then below an entry.
        {.kind = K::Rename, .parent = 0, .path = u"b", .name = u"0"},
        {.kind = K::Query, .slot = 2, .name = u""},
        {.kind = K::Rename, .parent = 1, .path = u"\\", .name = u"z"},
        {.kind = K::Rename, .parent = 0, .path = u"0\\x", .name = u"a"},
        // Refused: only the letter case, and a name taken.
        {.kind = K::Rename, .parent = 0, .path = u"d", .name = u"D"},
        {.kind = K::Rename, .parent = 0, .path = u"aa", .name = u"0"},
        {.kind = K::Enum, .slot = 0},
        {.kind = K::Close, .slot = 1},
        {.kind = K::Close, .slot = 2},
        {.kind = K::Close, .slot = 3},
    };
    WipeScratch(HKEY_CLASSES_ROOT);
    const auto wipe = OnScopeExit([] { WipeScratch(HKEY_CLASSES_ROOT); });
    regdiff::Tally tally;
    const std::optional<regdiff::Divergence> found = regdiff::RunSideBySide(ops, MakeMemory, MakeReal, &tally);
    ASSERT_FALSE(found.has_value()) << regdiff::Report(0, ops, *found, "MemoryStore", "Win32Store");
    EXPECT_EQ(tally["RenameKey Ok"], 6u);
    EXPECT_EQ(tally["RenameKey AccessDenied"], 1u);
    EXPECT_EQ(tally["RenameKey AlreadyExists"], 2u);
}

// Random calls in another hive: HKEY_CURRENT_USER, outside its classes (which
// HKEY_CLASSES_ROOT shows, and which the store in memory keeps apart), so the store
// reaches more than the classes root and agrees with the registry there too.
TEST(RegistryDifferential, TheCurrentUsersHiveAgreesToo)
{
    if (!Win32StoreTraits::Available()) {
        GTEST_SKIP() << "the real registry is written only in a throwaway prefix (KX_THROWAWAY_REGISTRY=1)";
    }
    const std::uint64_t seed = Setting("KX_DIFF_SEED", FreshSeed());
    std::cout << "differential in HKEY_CURRENT_USER: seed " << seed << std::endl;
    RecordProperty("seed", std::to_string(seed));
    WipeScratch(HKEY_CURRENT_USER);
    const auto wipe = OnScopeExit([] { WipeScratch(HKEY_CURRENT_USER); });
    const regdiff::StoreMaker real = [] {
        WipeScratch(HKEY_CURRENT_USER);
        return Win32StoreTraits::Make();
    };
    std::vector<regdiff::Op> ops = regdiff::Generate(seed, 200);
    regdiff::Tally tally;
    const std::optional<regdiff::Divergence> found =
        regdiff::RunSideBySide(ops, MakeMemory, real, &tally, Hive::CurrentUser);
    if (found) {
        ops.resize(std::min(ops.size(), found->step + 1));
        const auto diverges = [&](const std::vector<regdiff::Op>& candidate) {
            return regdiff::RunSideBySide(candidate, MakeMemory, real, nullptr, Hive::CurrentUser).has_value();
        };
        const std::vector<regdiff::Op> shortest = regdiff::Shrink(ops, diverges);
        const std::optional<regdiff::Divergence> shown =
            regdiff::RunSideBySide(shortest, MakeMemory, real, nullptr, Hive::CurrentUser);
        ASSERT_TRUE(shown.has_value());
        ADD_FAILURE() << regdiff::Report(seed, shortest, *shown, "MemoryStore", "Win32Store")
                      << "Repeat it with KX_DIFF_SEED=" << seed << ".";
    }
    EXPECT_GT(tally["Create Ok"], 0u) << "keys were made in the hive";
}

}  // namespace
