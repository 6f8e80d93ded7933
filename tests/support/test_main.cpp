#include <gtest/gtest.h>

#include <cstdlib>

#include "game/items/keywords/keyword_registry.h"
#include "game/run/items_database.h"
#include "tests/support/scoped_temp_dir.h"

// ctest cannot pass environment lists reliably through gtest_discover_tests, so the binary itself
// keeps SDL away from real displays and sound cards unless a test run asks for them, and points the
// user data folder at a throwaway folder so no test can ever touch a player's saves.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    test::ScopedTempDir user_dir;
    setenv("BRIMWOLD_USER_DIR", user_dir.path().c_str(), 0);
    // As start-up does: keyword rules come from the catalogue's factory, every family registered.
    game::KeywordRegistry::set_rule_factory(&game::ItemsDatabase::rule_factory());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
