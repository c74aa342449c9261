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

// Removes the scratch area again however the test ends.
struct ScratchGuard {
    ScratchGuard() { Win32StoreTraits::Wipe(regdiff::Container); }
    ~ScratchGuard() { Win32StoreTraits::Wipe(regdiff::Container); }
    ScratchGuard(const ScratchGuard&) = delete;
    ScratchGuard& operator=(const ScratchGuard&) = delete;
};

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

    const ScratchGuard guard;
    const regdiff::StoreMaker memory = [] { return std::make_unique<MemoryStore>(); };
    const regdiff::StoreMaker real = [] {
        Win32StoreTraits::Wipe(regdiff::Container);
        return Win32StoreTraits::Make();
    };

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

}  // namespace
