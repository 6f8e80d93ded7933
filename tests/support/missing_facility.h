#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace test {

/// True where a missing facility (offscreen GL, EGL, the game's font families) is an error: CI
/// sets CI=true, and its machines are set up with all of them, so a render or font test that
/// would skip there has lost its environment and must say so.
inline bool facilities_required() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) == "true";
}

}  // namespace test

/// Leaves the current test (or its fixture's SetUp) for a facility this machine does not offer:
/// a skip on a developer's machine, a failure under CI=true. `message` may chain `<<` parts.
#define SKIP_WITHOUT_FACILITY(message)                                                  \
    do {                                                                                \
        if (::test::facilities_required()) {                                            \
            GTEST_FAIL() << message << " (CI=true: a missing facility fails the test)"; \
        }                                                                               \
        GTEST_SKIP() << message;                                                        \
    } while (false)
