#pragma once

#include <string>
#include <vector>

#include "engine/core/dictionary.h"

namespace eng {
class SceneRegistry;
}

namespace game {

class HomeScreenNavigator;

/// Everything the game registers before its first screen, in one place, so that the game, its
/// tests and its benchmarks play the same rules: a board built anywhere else with fewer rule
/// families or without the keyword rules would measure or test a game nobody ships.
///
/// The process-wide half (`register_rules`) fills the catalogue's rule factory with every rule
/// family and hands that factory to the keyword registry; the game, the test main and the
/// benchmark main call it before anything loads. The stage half (`register_scenes`) gives one
/// stage the play screen, the run flow, the shop, the home screen and the world effect scenes.
/// The board's command handlers need no registration: each board makes its dispatcher through
/// CommandHandlerRegistry, and `describe` lists what that dispatcher holds.
class GameAssembly {
public:
    GameAssembly() = delete;

    /// The switch that makes a process print `describe()` as JSON on standard output and end.
    static constexpr const char* ARG_DESCRIBE = "--describe-assembly";

    /// Every rule family into `ItemsDatabase::rule_factory()` and that factory to the keyword
    /// registry. Reads no content; calling it again changes nothing. Main thread, before the
    /// first item or keyword definition loads.
    static void register_rules();

    /// The game process's start-up: `register_rules`, then the application services
    /// (`AppServices::start`). True when the content can be played; false with one error line
    /// naming the cause.
    static bool start(const std::vector<std::string>& args, bool headless);
    /// A game started for a window that then runs headless (the window failed to open) keeps to
    /// what a headless run does: it writes no collection progress, for one.
    static void set_headless(bool headless);
    /// `register_rules`, then whether the content can be played (`AppServices::check_content`):
    /// what the process asks before it opens a window, so broken content ends it before anything
    /// shows.
    static bool check_content();

    /// The scenes of one stage. `navigator` is handed to every home screen built (null: a home
    /// screen that cannot start a run); it is not owned and must outlive the registry's use. Once
    /// per stage, before the scene controller joins it (it looks for its background there).
    static void register_scenes(eng::SceneRegistry& registry, HomeScreenNavigator* navigator);

    /// What this process has registered, as plain data: the rule classes, where the keyword
    /// registry's rules come from, each keyword with its registration flags and rule classes, and
    /// the command types of the board's and the loadout's dispatchers. Loads the keyword
    /// definitions from the content folder when they are not loaded yet.
    static eng::Dictionary describe();

    /// True when `args` ask for `ARG_DESCRIBE`.
    static bool is_describe_requested(const std::vector<std::string>& args);
    /// Prints `describe()` as one JSON line; the exit code for the process (0).
    static int print_description();
};

}  // namespace game
