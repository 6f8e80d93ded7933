#pragma once

#include <string>
#include <vector>

namespace game {

/// The application services that exist before the first screen, for the whole process: the test
/// logger (switched on by "--test-log" or TEST_LOG) and the translation catalogue filled from the
/// three CSV tables. Scene-bound services (scene controller, scenarios) join them with the run flow.
class AppServices {
public:
    /// Call once, after the engine's platform layer is up and before the first scene is made.
    /// `args` are the game's own command-line arguments; `headless` is true without a display.
    static void start(const std::vector<std::string>& args, bool headless);
};

}  // namespace game
