#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "game/flow/game_assembly.h"
#include "tests/support/scoped_temp_dir.h"

// ctest cannot pass environment lists reliably through gtest_discover_tests, so the binary itself
// keeps SDL away from real displays and sound cards unless a test run asks for them, and points the
// user data folder at a throwaway folder so no test can ever touch a player's saves.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    test::ScopedTempDir user_dir;
    setenv("BRIMWOLD_USER_DIR", user_dir.path().c_str(), 0);
    // The rules the game registers at start-up, so every test plays the shipped rule families.
    game::GameAssembly::register_rules();
    if (game::GameAssembly::is_describe_requested(std::vector<std::string>(argv + 1, argv + argc))) {
        return game::GameAssembly::print_description();
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
