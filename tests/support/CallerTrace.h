#pragma once
// Makes the failures inside a test helper name the line that called it, as Wine's
// own tests do with ok_(file, line): the helper takes
// `std::source_location where = std::source_location::current()` as its last
// parameter and starts with `const CallerTrace trace(where);`.
#include <gtest/gtest.h>

#include <source_location>

class CallerTrace {
public:
    explicit CallerTrace(const std::source_location& where)
        : trace_(where.file_name(), static_cast<int>(where.line()), "called from here")
    {
    }

private:
    ::testing::ScopedTrace trace_;
};
