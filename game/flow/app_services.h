#pragma once

#include <string>
#include <vector>

namespace game {

/// The application services that exist before the first screen, for the whole process: the test
/// logger (switched on by "--test-log" or TEST_LOG) and the translation catalogue filled from the
/// three CSV tables. Scene-bound services (scene controller, scenarios) join them with the run flow.
/// Called by GameAssembly::start, after the rules are registered.
class AppServices {
public:
    /// Exit code of a run whose content folder or item manifest cannot be used.
    static constexpr int EXIT_CONTENT_UNUSABLE = 4;

    /// Call once, after the engine's platform layer is up and before the first scene is made.
    /// `args` are the game's own command-line arguments; `headless` is true without a display.
    /// Also sweeps the temporary files a killed write left in the user folder (never one another
    /// instance is still writing). False (with one
    /// error line naming the cause) when the content folder is missing or its item manifest lists
    /// no usable item: no round can start then.
    static bool start(const std::vector<std::string>& args, bool headless);
    /// The content half of `start`, which the process asks before it opens a window: true when the
    /// content folder is there and every item its manifest lists loads. False with one error line
    /// naming the cause (the content folder, the manifest entry or the item file and what is wrong
    /// with it). Needs no window and reads no file of the player.
    static bool check_content();
};

}  // namespace game
