#include <gtest/gtest.h>

#include <cstdlib>

// ctest cannot pass environment lists reliably through gtest_discover_tests, so the binary itself
// keeps SDL away from real displays and sound cards unless a test run asks for them.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
