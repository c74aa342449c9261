#include <gtest/gtest.h>

#include <cstdio>

#include "platform/system/System.h"
#include "support/ScopedApplication.h"

namespace {

// Every test leaves the global Application as it found it (a fixture or a
// ScopedApplication does that). One that does not is named, the run fails, and the
// next test still starts from a fresh Application.
class ApplicationLeakCheck final : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        if (ScopedApplication::IsFresh()) return;
        std::fprintf(stderr, "%s.%s left the global Application changed (use a ScopedApplication)\n",
                     test.test_suite_name(), test.name());
        ScopedApplication::Reset();
        leaked = true;
    }

    bool leaked = false;
};

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The services in force, as the program gives them: whatever fakes a test installs.
    Application->SetSystemServices(Services());
    auto* check = new ApplicationLeakCheck;  // owned by the listener list from here on
    ::testing::UnitTest::GetInstance()->listeners().Append(check);
    const int result = RUN_ALL_TESTS();
    return result != 0 || check->leaked ? 1 : 0;
}
