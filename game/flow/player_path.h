#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/variant.h"
#include "engine/scene/node.h"
#include "engine/time/task.h"

namespace eng {
class PointerInjector;
}  // namespace eng

namespace game {

/// The player-path test: given "--player-path=<name>" it reads the steps of
/// content/tests/player_paths/<name>.json and plays them on the running game the way a person
/// would, with pointer input put into the application's own event queue, so nothing is called
/// from inside. Each step finds its target by node path and waits, on game time, for what it
/// expects; the first step that does not happen in its time quits with EXIT_STEP_FAILED and a
/// line naming it. With "--player-path-shots=<folder>" a PNG of the screen is written after
/// every step (and the visible tree beside it when a step fails); the folder must exist (none is
/// made), else the path quits with EXIT_SCRIPT_BROKEN before its first step.
///
/// The script is a JSON list of steps; each has a "step" name, an optional "timeout" in seconds
/// (DEFAULT_TIMEOUT) and one action:
///   {"wait": PATH}                      the node is in the tree and visible
///   {"gone": PATH}                      the node is gone or hidden
///   {"tap": TARGET}                     press and lift on the target once it is visible, enabled
///                                       and still
///   {"hold": TARGET, "seconds": S}      press, hold S seconds, lift
///   {"drag": TARGET, "to": TARGET, "seconds": S}   press, move over S seconds, lift
///   {"text": PATH, "equals": TEXT} or {"text": PATH, "contains": TEXT}   a label's text
///   {"sleep": S}                        lets S seconds of game time pass
///   {"screenshot": NAME}                writes NAME.png into the shots folder
///   {"dump": NAME}                      writes the visible tree as NAME.txt into the shots folder
///   {"close_window": true}              closes the game as the window's close button does; the
///                                       steps after it are the next part of the path, played by a
///                                       new process on the same user data folder
/// TARGET is a node path (its centre), {"node": PATH, "at": [fx, fy]} (a point of its rectangle,
/// in fractions of its size) or {"point": [x, y]} (design space).
///
/// A path with close steps is played in parts, one process each: "--player-path-part=N" (default
/// 0) plays the steps after the N-th close step, up to and including the next one. Screenshots
/// keep the step's number in the whole path.
///
/// One per process, a node named "PlayerPath" at the root made by app start-up, which gives it
/// the pointer injector, the frame capture and the quit. It runs while the stage is paused.
class PlayerPath : public eng::Node {
public:
    static constexpr const char* NODE_NAME = "PlayerPath";
    static constexpr const char* PATHS_DIR = "tests/player_paths";
    static constexpr const char* ARG_PREFIX = "--player-path=";
    static constexpr const char* SHOTS_ARG_PREFIX = "--player-path-shots=";
    static constexpr const char* PART_ARG_PREFIX = "--player-path-part=";
    static constexpr double DEFAULT_TIMEOUT = 10.0;
    /// A tap target must keep its rectangle this many frames first, so a card still flying in
    /// is not tapped where it was a frame ago.
    static constexpr int SETTLE_FRAMES = 6;
    static constexpr int EXIT_STEP_FAILED = 1;
    /// The script cannot be used: not found, unsafe name, or a step it cannot read.
    static constexpr int EXIT_SCRIPT_BROKEN = 2;

    enum class Action { WAIT, GONE, TAP, HOLD, DRAG, TEXT, SLEEP, SCREENSHOT, DUMP, CLOSE_WINDOW };

    struct Target {
        std::string node;
        eng::Vector2 at{0.5, 0.5};
        std::optional<eng::Vector2> point;
    };

    struct Step {
        std::string name;
        Action action = Action::WAIT;
        Target target;
        Target to;
        std::string text;
        bool contains = false;
        double seconds = 0.0;
        double timeout = DEFAULT_TIMEOUT;
    };

    /// `args`: the game's command-line arguments, read when the node becomes ready.
    PlayerPath(std::vector<std::string> args, eng::PointerInjector* pointer);

    /// True when the arguments ask for a player path.
    static bool is_requested(const std::vector<std::string>& args);
    /// Called with the exit code when the path ends or fails.
    void set_quit_handler(std::function<void(int)> handler) { _quit_handler = std::move(handler); }
    /// Writes the last presented frame as a PNG; false when it cannot.
    void set_capture(std::function<bool(const std::string&)> capture) { _capture = std::move(capture); }

    /// The steps of a script's text; nullopt with `*error` naming the step that cannot be read.
    static std::optional<std::vector<Step>> parse_steps(const eng::Variant& script, std::string* error);
    /// The steps of part `part` (see the class comment) and, in `first`, the index of its first
    /// step in the whole path; nullopt when the path has fewer parts.
    static std::optional<std::vector<Step>> part_of(const std::vector<Step>& steps, int64_t part,
                                                    size_t* first);
    /// A bare name that stays inside the player paths folder.
    static bool is_safe_name(std::string_view name);
    /// The name of the step that failed, empty while none has.
    const std::string& failed_step() const { return _failed_step; }

protected:
    void on_ready() override;

private:
    eng::Task run(std::vector<Step> steps, size_t first);
    eng::Task play(const Step& step, bool* done, std::string* reason);
    eng::Task settle(const Target& target, double timeout, bool* found, eng::Vector2* point);
    void finish(int exit_code);
    void shoot(const std::string& file_name) const;
    void dump_tree(const std::string& file_name) const;
    /// Why `path` is not there yet: the deepest part of it that exists.
    std::string describe_missing(const std::string& path) const;

    std::vector<std::string> _args;
    eng::PointerInjector* _pointer = nullptr;
    std::function<void(int)> _quit_handler;
    std::function<bool(const std::string&)> _capture;
    std::string _shots_dir;
    std::string _failed_step;
    bool _finished = false;
};

}  // namespace game
