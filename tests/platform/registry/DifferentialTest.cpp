// The differential runner itself: it must find a planted fault and shrink the
// sequence to the fewest calls that show it.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/registry/Differential.h"
#include "platform/registry/MemoryStore.h"
#include "support/ForwardingStore.h"

namespace {

enum class Fault { ReversedSubkeys, ExpandSzReadAsSz };

// The store in memory that a FaultyStore forwards to, made before the forwarding base.
struct OwnMemory {
    MemoryStore memory;
};

// MemoryStore with one fault planted.
class FaultyStore final : private OwnMemory, public ForwardingStore {
public:
    // OwnMemory has to stay the first base: bases are constructed in the order they are listed,
    // and ForwardingStore is given a reference to the store in it.
    explicit FaultyStore(Fault fault) : ForwardingStore(memory), fault_(fault) {}

    RegStatus EnumKeyNames(Handle key, std::vector<String>& names) override
    {
        const RegStatus status = memory.EnumKeyNames(key, names);
        if (fault_ == Fault::ReversedSubkeys) std::reverse(names.begin(), names.end());
        return status;
    }
    RegStatus QueryValue(Handle key, StringView name, RegValue& out) override
    {
        const RegStatus status = memory.QueryValue(key, name, out);
        // Changes the type and leaves the bytes, so just the type number differs in the dumps.
        if (fault_ == Fault::ExpandSzReadAsSz && out.type == RegType::ExpandSz) out.type = RegType::Sz;
        return status;
    }

private:
    Fault fault_;
};

struct PlantedCase {
    const char* what;
    Fault fault;
    std::size_t shortest;      // calls needed to show it
    regdiff::OpKind lastCall;  // the call after which it shows
};

TEST(RegistryDifferentialRunner, FindsAPlantedFaultAndShrinksItToTheFewestCalls)
{
    const PlantedCase cases[] = {
        // Two sibling keys are the least that an order can be wrong for (the dump lists them).
        {"reversed subkeys", Fault::ReversedSubkeys, 2, regdiff::OpKind::Open},
        {"REG_EXPAND_SZ read as REG_SZ", Fault::ExpandSzReadAsSz, 1, regdiff::OpKind::Set},
    };
    const regdiff::StoreMaker memory = [] { return std::make_unique<MemoryStore>(); };
    for (const PlantedCase& c : cases) {
        SCOPED_TRACE(c.what);
        const regdiff::StoreMaker faulty = [&c] { return std::make_unique<FaultyStore>(c.fault); };
        // Fixed seed and length, so that each run meets the same calls. Among them must be two
        // sibling keys and an ExpandSz value, or the fault is not found.
        const std::vector<regdiff::Op> ops = regdiff::Generate(20240611, 200);
        // Guards the rest of the test: if equal stores could differ, a difference found below
        // would not prove that the planted fault caused it.
        ASSERT_FALSE(regdiff::RunSideBySide(ops, memory, memory).has_value()) << "equal stores never differ";
        const std::optional<regdiff::Divergence> found = regdiff::RunSideBySide(ops, memory, faulty);
        ASSERT_TRUE(found.has_value());

        const auto diverges = [&](const std::vector<regdiff::Op>& candidate) {
            return regdiff::RunSideBySide(candidate, memory, faulty).has_value();
        };
        const std::vector<regdiff::Op> shortest = regdiff::Shrink(ops, diverges);
        // Run again, because the step in found counts calls of the 200 and means nothing in the
        // shortened list.
        const std::optional<regdiff::Divergence> shown = regdiff::RunSideBySide(shortest, memory, faulty);
        ASSERT_TRUE(shown.has_value());
        const std::string report = regdiff::Report(20240611, shortest, *shown, "MemoryStore", "FaultyStore");
        EXPECT_EQ(shortest.size(), c.shortest) << report;
        // Calls after the one that shows the difference are not needed, so shrinking must have cut
        // them all.
        EXPECT_EQ(shown->step + 1, shortest.size()) << "the difference shows at the last call";
        // Both faults show in the dump first: it lists subkeys and queries values after each call,
        // before a later Enum or Query could return them wrongly.
        EXPECT_TRUE(shown->inDump) << report;
        EXPECT_EQ(shortest.back().kind, c.lastCall) << report;
        EXPECT_NE(report.find("seed 20240611"), std::string::npos) << report;
    }
}

TEST(RegistryDifferentialRunner, SameSeedSameCalls)
{
    const std::vector<regdiff::Op> a = regdiff::Generate(7, 50);
    const std::vector<regdiff::Op> b = regdiff::Generate(7, 80);
    const std::vector<regdiff::Op> c = regdiff::Generate(8, 50);
    const auto text = [](const std::vector<regdiff::Op>& ops, std::size_t count) {
        std::string out;
        // The count must not exceed the size of ops, which is why a and b are compared over 50
        // calls although b has 80.
        for (std::size_t i = 0; i < count; ++i) out += regdiff::Describe(ops[i]) + "\n";
        return out;
    };
    EXPECT_EQ(text(a, 50), text(b, 50)) << "a longer run starts with the same calls";
    EXPECT_NE(text(a, 50), text(c, 50));
}

}  // namespace
