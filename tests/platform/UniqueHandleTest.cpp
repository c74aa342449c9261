#include "platform/UniqueHandle.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Handles are small integers here; the deleter records what it released.
std::vector<int>& Released()
{
    static std::vector<int> released;
    return released;
}

struct RecordingDeleter {
    void operator()(int handle) const noexcept { Released().push_back(handle); }
};

using Handle = UniqueHandle<int, RecordingDeleter>;

class UniqueHandleTest : public ::testing::Test {
protected:
    void SetUp() override { Released().clear(); }
};

TEST_F(UniqueHandleTest, ReleasesItsHandleOnceWhenItGoes)
{
    {
        Handle h(7);
        EXPECT_TRUE(h);
        EXPECT_EQ(h.Get(), 7);
    }
    EXPECT_EQ(Released(), std::vector<int>{7});
}

TEST_F(UniqueHandleTest, AnEmptyHandleReleasesNothing)
{
    {
        Handle h;
        EXPECT_FALSE(h);
        h.Reset();
    }
    EXPECT_TRUE(Released().empty());
}

TEST_F(UniqueHandleTest, MovingHandsOverOwnership)
{
    Handle a(1);
    Handle b(std::move(a));
    EXPECT_FALSE(a);  // NOLINT(bugprone-use-after-move): the moved-from state is the point
    EXPECT_EQ(b.Get(), 1);
    EXPECT_TRUE(Released().empty());

    Handle c(2);
    c = std::move(b);  // 2 goes, 1 moves over
    EXPECT_EQ(Released(), std::vector<int>{2});
    EXPECT_EQ(c.Get(), 1);

    Handle& self = c;
    c = std::move(self);  // moving onto itself keeps the handle
    EXPECT_EQ(c.Get(), 1);
    EXPECT_EQ(Released(), std::vector<int>{2});
}

TEST_F(UniqueHandleTest, ResetReleaseAndPut)
{
    Handle h(3);
    h.Reset(4);
    EXPECT_EQ(Released(), std::vector<int>{3});
    EXPECT_EQ(h.Get(), 4);

    const int given = h.Release();
    EXPECT_EQ(given, 4);
    EXPECT_FALSE(h);
    EXPECT_EQ(Released(), std::vector<int>{3});  // released means given up, not deleted

    h.Reset(5);
    int* out = h.Put();  // for an API that writes a new handle
    EXPECT_EQ(Released(), (std::vector<int>{3, 5}));
    *out = 6;
    EXPECT_EQ(h.Get(), 6);
}

}  // namespace
