/*
 * Plays a scripted list of player steps against the running game and quits with an exit code that
 * tells how it went. When the node becomes ready, it reads its arguments, loads and checks the
 * whole JSON script, picks the requested part and starts one coroutine. That coroutine plays the
 * steps strictly in turn: a step waits for the state it needs, puts presses and moves into the
 * event queue through the pointer injector, and reports back through a flag and a reason. The
 * first failed step ends the run with a picture and a dump of the visible tree.
 */
#include "game/flow/player_path.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/core/array.h"
#include "engine/core/clock.h"
#include "engine/core/dictionary.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/plain_file.h"
#include "engine/platform/pointer_injector.h"
#include "engine/scene/stage.h"
#include "engine/time/wait.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/widget.h"

namespace game {

namespace {

constexpr const char* REPORTER = "PlayerPath";
// A tree of every node on screen runs to some hundred kilobytes; a text past this is a runaway.
constexpr uint64_t MAX_TREE_BYTES = 16ull << 20;
/// Frames between a press and its lift, and after the lift before the next step looks: events
/// pushed now are read at the start of the next turn of the loop.
constexpr int TAP_FRAMES = 2;
constexpr double DEFAULT_HOLD_SECONDS = 0.8;
constexpr double DEFAULT_DRAG_SECONDS = 0.4;
constexpr double MOVES_PER_SECOND = 60.0;

// A null node reads as not shown, which lets callers pass a failed lookup straight in. A widget
// with no width or no height also counts as hidden, because there is nothing of it to see; nodes
// that are not widgets have no size to test.
bool is_shown(const eng::Node* node) {
    if (node == nullptr || node->is_pending_free() || !node->is_visible_on_stage()) {
        return false;
    }
    const auto* widget = dynamic_cast<const eng::Widget*>(node);
    return widget == nullptr || (widget->get_size().x > 0.0 && widget->get_size().y > 0.0);
}

/// A target a player could press now: shown, opaque enough to see and not a disabled button.
bool is_pressable(const eng::Node* node) {
    // The tint is the one accumulated down the tree, so a button inside a panel that is still
    // fading in is refused until the fade is practically over.
    if (!is_shown(node) || node->get_global_tint().a < 0.99f) {
        return false;
    }
    const auto* button = dynamic_cast<const eng::Button*>(node);
    return button == nullptr || !button->is_disabled();
}

// No value means the node is of a kind that carries no text, which is different from a label whose
// text is empty.
std::optional<std::string> text_of(const eng::Node* node) {
    if (const auto* label = dynamic_cast<const eng::Label*>(node)) {
        return label->get_text();
    }
    if (const auto* rich = dynamic_cast<const eng::RichText*>(node)) {
        return rich->get_text();
    }
    if (const auto* button = dynamic_cast<const eng::Button*>(node)) {
        return button->get_text();
    }
    return std::nullopt;
}

// Turns a step name into part of a file name: "Open Shop 2" becomes "open_shop_2". The cast to
// unsigned char matters, because the character functions are undefined for negative values, which
// bytes of UTF-8 text can be.
std::string slug(const std::string& name) {
    std::string out;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        out += std::isalnum(u) != 0 ? static_cast<char>(std::tolower(u)) : '_';
    }
    return out;
}

// std::to_string writes six decimals, so 2.5 arrives as "2.500000" and leaves as "2.5", while 10
// goes from "10.000000" through "10." to "10". The point stops the trimming from eating the zeros
// of a whole number.
std::string seconds_text(double seconds) {
    std::string text = std::to_string(seconds);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

std::optional<eng::Vector2> read_pair(const eng::Variant& value) {
    if (!value.is_array() || value.as_array().size() != 2 || !value.as_array()[0].is_number() ||
        !value.as_array()[1].is_number()) {
        return std::nullopt;
    }
    return eng::Vector2(value.as_array()[0].as_float(), value.as_array()[1].as_float());
}

// Accepts three forms: a bare string as a node path, an object with "point", or an object with
// "node" and an optional "at" fraction. When "point" is present it decides alone, and a malformed
// one fails instead of falling back to "node".
std::optional<PlayerPath::Target> read_target(const eng::Variant& value) {
    PlayerPath::Target target;
    if (value.is_string()) {
        target.node = value.as_string();
        return target.node.empty() ? std::nullopt : std::optional(target);
    }
    if (!value.is_dictionary()) {
        return std::nullopt;
    }
    const eng::Dictionary& data = value.as_dictionary();
    if (const eng::Variant* point = data.lookup("point")) {
        target.point = read_pair(*point);
        return target.point ? std::optional(target) : std::nullopt;
    }
    const eng::Variant* node = data.lookup("node");
    if (node == nullptr || !node->is_string() || node->as_string().empty()) {
        return std::nullopt;
    }
    target.node = node->as_string();
    if (const eng::Variant* at = data.lookup("at")) {
        const std::optional<eng::Vector2> fraction = read_pair(*at);
        if (!fraction) {
            return std::nullopt;
        }
        target.at = *fraction;
    }
    return target;
}

// Uses the monotonic clock, so a change of the system time cannot stretch or cut a timeout.
double elapsed_since(int64_t start_usec) {
    return static_cast<double>(eng::Clock::monotonic_usec() - start_usec) / 1e6;
}

}  // namespace

PlayerPath::PlayerPath(std::vector<std::string> args, eng::PointerInjector* pointer)
    : eng::Node(NODE_NAME), _args(std::move(args)), _pointer(pointer) {
    // The pause menu stops the game under it; the player's hand does not stop.
    set_pause_behavior(eng::PauseBehavior::ALWAYS);
}

// Searching backwards from position 0 can match only at the very start, so this tests for a prefix
// without scanning the rest of the argument.
bool PlayerPath::is_requested(const std::vector<std::string>& args) {
    return std::any_of(args.begin(), args.end(),
                       [](const std::string& arg) { return arg.rfind(ARG_PREFIX, 0) == 0; });
}

// Keeps a name to a single path component: separators, a drive colon, an embedded zero byte and
// ".." are all refused. The ".." test is a plain search, so "a..b" is refused as well.
bool PlayerPath::is_safe_name(std::string_view name) {
    return !name.empty() && name.find("..") == std::string_view::npos &&
           name.find_first_of("/\\:") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// Checks the whole script before anything is played, and stops at the first error, naming the step
// by its place counted from 1. An empty list is an error too. The action is chosen by the first
// key found in the order of the branches below, so a step with both "wait" and "tap" is a wait.
std::optional<std::vector<PlayerPath::Step>> PlayerPath::parse_steps(const eng::Variant& script,
                                                                     std::string* error) {
    const auto fail = [error](const std::string& why) {
        if (error != nullptr) {
            *error = why;
        }
        return std::nullopt;
    };
    if (!script.is_array() || script.as_array().size() == 0) {
        return fail("the script is not a list of steps");
    }
    std::vector<Step> steps;
    const eng::Array& items = script.as_array();
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string where = "step " + std::to_string(i + 1);
        if (!items[i].is_dictionary()) {
            return fail(where + " is not an object");
        }
        const eng::Dictionary& data = items[i].as_dictionary();
        Step step;
        const eng::Variant* name = data.lookup("step");
        if (name == nullptr || !name->is_string() || name->as_string().empty()) {
            return fail(where + " has no \"step\" name");
        }
        step.name = name->as_string();
        const std::string named = where + " \"" + step.name + "\"";
        if (const eng::Variant* timeout = data.lookup("timeout")) {
            if (!timeout->is_number() || timeout->as_float() <= 0.0) {
                return fail(named + ": bad \"timeout\"");
            }
            step.timeout = timeout->as_float();
        }
        // Keeps a missing value apart from a bad one: a missing "seconds" gives the fallback,
        // while a negative or non-numeric one gives no value, which the caller turns into an
        // error.
        const auto seconds = [&data](double fallback) -> std::optional<double> {
            const eng::Variant* value = data.lookup("seconds");
            if (value == nullptr) {
                return fallback;
            }
            if (!value->is_number() || value->as_float() < 0.0) {
                return std::nullopt;
            }
            return value->as_float();
        };
        // A value of the wrong type becomes an empty string here and is reported by the shared
        // checks at the end of the loop, so the branches need no type check of their own.
        const auto path_of = [](const eng::Variant* value) {
            return value != nullptr && value->is_string() ? value->as_string() : std::string();
        };
        if (const eng::Variant* wait = data.lookup("wait")) {
            step.action = Action::WAIT;
            step.target.node = path_of(wait);
        } else if (const eng::Variant* gone = data.lookup("gone")) {
            step.action = Action::GONE;
            step.target.node = path_of(gone);
        } else if (const eng::Variant* text = data.lookup("text")) {
            step.action = Action::TEXT;
            step.target.node = path_of(text);
            const eng::Variant* equals = data.lookup("equals");
            const eng::Variant* contains = data.lookup("contains");
            // "equals" wins when both keys are given, and the match is then exact.
            const eng::Variant* expected = equals != nullptr ? equals : contains;
            if (expected == nullptr || !expected->is_string()) {
                return fail(named + ": \"text\" needs \"equals\" or \"contains\"");
            }
            step.text = expected->as_string();
            step.contains = equals == nullptr;
        } else if (const eng::Variant* sleep = data.lookup("sleep")) {
            step.action = Action::SLEEP;
            if (!sleep->is_number() || sleep->as_float() < 0.0) {
                return fail(named + ": bad \"sleep\"");
            }
            step.seconds = sleep->as_float();
            step.timeout = std::max(step.timeout, step.seconds + 1.0);
        } else if (const eng::Variant* shot = data.lookup("screenshot")) {
            step.action = Action::SCREENSHOT;
            step.text = path_of(shot);
        } else if (const eng::Variant* dump = data.lookup("dump")) {
            step.action = Action::DUMP;
            step.text = path_of(dump);
        } else if (const eng::Variant* close = data.lookup("close_window")) {
            if (!close->is_bool() || !close->as_bool()) {
                return fail(named + ": \"close_window\" must be true");
            }
            step.action = Action::CLOSE_WINDOW;
        } else {
            const eng::Variant* tap = data.lookup("tap");
            const eng::Variant* hold = data.lookup("hold");
            const eng::Variant* drag = data.lookup("drag");
            // Tap comes before hold and hold before drag; the same order is repeated below when
            // the action is set, so the target and the action come from the same key.
            const eng::Variant* first = tap != nullptr ? tap : hold != nullptr ? hold : drag;
            if (first == nullptr) {
                return fail(named + " has no action");
            }
            std::optional<Target> target = read_target(*first);
            if (!target) {
                return fail(named + ": bad target");
            }
            step.target = *target;
            step.action = tap != nullptr ? Action::TAP : hold != nullptr ? Action::HOLD : Action::DRAG;
            const std::optional<double> held =
                seconds(step.action == Action::HOLD ? DEFAULT_HOLD_SECONDS : DEFAULT_DRAG_SECONDS);
            if (!held) {
                return fail(named + ": bad \"seconds\"");
            }
            // A tap has no duration of its own, though a bad "seconds" on it has already been
            // refused above.
            step.seconds = step.action == Action::TAP ? 0.0 : *held;
            if (step.action == Action::DRAG) {
                const eng::Variant* to = data.lookup("to");
                std::optional<Target> end = to != nullptr ? read_target(*to) : std::nullopt;
                if (!end) {
                    return fail(named + ": \"drag\" needs a \"to\" target");
                }
                step.to = *end;
            }
            // Leaves at least one second beyond the gesture: a hold of 5 seconds with a timeout of
            // 3 ends up with 6.
            step.timeout = std::max(step.timeout, step.seconds + 1.0);
        }
        const bool needs_node =
            step.action == Action::WAIT || step.action == Action::GONE || step.action == Action::TEXT;
        if (needs_node && step.target.node.empty()) {
            return fail(named + ": needs a node path");
        }
        if ((step.action == Action::SCREENSHOT || step.action == Action::DUMP) &&
            (step.text.empty() || !is_safe_name(step.text))) {
            return fail(named + ": needs a plain file name");
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

// Each close step ends a part and still belongs to it. For the steps tap, close, wait, tap, part 0
// is the first two and part 1 the last two, with `first` set to 2. A part past the end, or one
// after a closing last step, has no steps and gives no value.
std::optional<std::vector<PlayerPath::Step>> PlayerPath::part_of(const std::vector<Step>& steps, int64_t part,
                                                                 size_t* first) {
    std::vector<Step> out;
    int64_t current = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        if (current == part) {
            if (out.empty() && first != nullptr) {
                *first = i;
            }
            out.push_back(steps[i]);
        }
        if (steps[i].action == Action::CLOSE_WINDOW) {
            ++current;
        }
    }
    if (out.empty()) {
        return std::nullopt;
    }
    return out;
}

// Every check that can fail comes before the task starts, and each failure logs its cause and ends
// with the exit code for a broken script. Without a path argument the node stays idle and does not
// quit the game. If an argument is repeated, the last one counts.
void PlayerPath::on_ready() {
    std::optional<std::string> name;
    int64_t part = 0;
    for (const std::string& arg : _args) {
        if (arg.rfind(ARG_PREFIX, 0) == 0) {
            name = arg.substr(std::string_view(ARG_PREFIX).size());
        } else if (arg.rfind(SHOTS_ARG_PREFIX, 0) == 0) {
            _shots_dir = arg.substr(std::string_view(SHOTS_ARG_PREFIX).size());
        } else if (arg.rfind(PART_ARG_PREFIX, 0) == 0) {
            const std::string text = arg.substr(std::string_view(PART_ARG_PREFIX).size());
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), part);
            // The end pointer must reach the end of the text, otherwise "2x" would be read as 2.
            // An empty value fails through the error code.
            if (ec != std::errc() || end != text.data() + text.size() || part < 0) {
                eng::Log::error(REPORTER, "bad value for " + std::string(PART_ARG_PREFIX) + ": " + text);
                finish(EXIT_SCRIPT_BROKEN);
                return;
            }
        }
    }
    if (!name) {
        return;
    }
    if (!is_safe_name(*name)) {
        eng::Log::error(REPORTER, "player path name leaves its folder: " + *name);
        finish(EXIT_SCRIPT_BROKEN);
        return;
    }
    const std::string file = eng::Paths::content_path(std::string(PATHS_DIR) + "/" + *name + ".json");
    const std::optional<std::string> text = eng::Files::read_text(file);
    if (!text) {
        eng::Log::error(REPORTER, "player path not found: " + file);
        finish(EXIT_SCRIPT_BROKEN);
        return;
    }
    std::string error;
    const std::optional<eng::Variant> script = eng::Json::parse(*text, &error);
    // Both the JSON parser and the step parser write to the same error text, so the message below
    // fits whichever of them failed.
    std::optional<std::vector<Step>> steps =
        script ? parse_steps(*script, &error) : std::optional<std::vector<Step>>();
    if (!steps) {
        eng::Log::error(REPORTER, file + ": " + error);
        finish(EXIT_SCRIPT_BROKEN);
        return;
    }
    size_t first = 0;
    std::optional<std::vector<Step>> played = part_of(*steps, part, &first);
    if (!played) {
        eng::Log::error(REPORTER, file + ": the path has no part " + std::to_string(part));
        finish(EXIT_SCRIPT_BROKEN);
        return;
    }
    // Checked once here because the gestures use the pointer without testing it again.
    if (_pointer == nullptr) {
        eng::Log::error(REPORTER, "no way to put input into the event queue");
        finish(EXIT_SCRIPT_BROKEN);
        return;
    }
    // The pictures go into a folder that is there; a missing one is a typo, and making its whole
    // chain could put folders anywhere on the disk.
    if (!_shots_dir.empty() && !eng::Files::is_dir(_shots_dir)) {
        eng::Log::error(REPORTER,
                        "bad value for --player-path-shots: no folder " + eng::Log::printable(_shots_dir));
        finish(EXIT_SCRIPT_BROKEN);
        return;
    }
    start_task(run(std::move(*played), first));
}

// Takes the steps by value, so they live in the coroutine's own frame. That is what keeps the
// references handed to `play` valid while it is suspended across many frames.
eng::Task PlayerPath::run(std::vector<Step> steps, size_t first) {
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        // Numbers count through the whole path, not the part: with `first` at 2, the opening step
        // of the part is step 3, and its picture starts with "03". Pictures from several processes
        // therefore sort in order and do not overwrite each other.
        const size_t number_in_path = first + i + 1;
        bool done = false;
        std::string reason;
        eng::Log::info(REPORTER, "step " + std::to_string(number_in_path) + ": " + step.name);
        co_await play(step, &done, &reason);
        char number[8];
        std::snprintf(number, sizeof(number), "%02zu", number_in_path);
        if (!done) {
            _failed_step = step.name;
            eng::Log::error(REPORTER, "step " + std::to_string(number_in_path) + " \"" + step.name +
                                          "\" did not happen within " + seconds_text(step.timeout) +
                                          " s: " + reason);
            // The picture and the tree are taken before quitting, while the screen still shows the
            // state that made the step fail.
            shoot(std::string(number) + "_FAILED_" + slug(step.name) + ".png");
            dump_tree("failed_tree");
            finish(EXIT_STEP_FAILED);
            co_return;
        }
        shoot(std::string(number) + "_" + slug(step.name) + ".png");
        if (step.action == Action::CLOSE_WINDOW) {
            // The window's close button asks the OS loop to quit with 0, as this does: the game
            // leaves its screens and writes what it still holds on the way out.
            eng::Log::info(REPORTER, "the window is closed; the path goes on in a new process");
            finish(0);
            co_return;
        }
    }
    eng::Log::info(REPORTER, "all " + std::to_string(first + steps.size()) + " steps happened");
    finish(0);
}

// Waits until the target can be pressed and has stopped moving, then gives the spot to press. A
// fixed point is returned at once, without looking at the tree. On timeout `found` stays false and
// `point` is left untouched.
eng::Task PlayerPath::settle(const Target& target, double timeout, bool* found, eng::Vector2* point) {
    *found = false;
    if (target.point) {
        *point = *target.point;
        *found = true;
        co_return;
    }
    const int64_t start = eng::Clock::monotonic_usec();
    std::optional<eng::Rect> last;
    int still = 0;
    while (elapsed_since(start) <= timeout) {
        // Looked up again each frame, because the node may be freed or replaced while this
        // coroutine is suspended.
        eng::Node* node = get_node_or_null(target.node);
        if (is_pressable(node)) {
            eng::Rect rect(node->get_global_position(), eng::Vector2());
            if (const auto* widget = dynamic_cast<const eng::Widget*>(node)) {
                rect = widget->get_global_rect();
            }
            // The comparison is exact, so even a slight slide or scale restarts the count. The
            // first sighting counts as 0, which means the rectangle must then repeat for
            // SETTLE_FRAMES further frames.
            const bool same = last && last->position == rect.position && last->size == rect.size;
            still = same ? still + 1 : 0;
            last = rect;
            if (still >= SETTLE_FRAMES) {
                *point = rect.position + eng::Vector2(rect.size.x * target.at.x, rect.size.y * target.at.y);
                *found = true;
                co_return;
            }
        } else {
            // A target that disappears for a moment must prove itself still from the beginning,
            // even if it returns to the same place.
            last.reset();
            still = 0;
        }
        co_await eng::Wait::next_frame();
    }
}

// Sets `done` only when the step has happened; otherwise `reason` says what was seen instead.
// Steps that only wait or write return from the switch, while the three gestures leave it and
// share the code below.
eng::Task PlayerPath::play(const Step& step, bool* done, std::string* reason) {
    *done = false;
    const std::string& path = step.target.node;
    switch (step.action) {
        case Action::WAIT:
        case Action::GONE: {
            const bool want_shown = step.action == Action::WAIT;
            // The lambda captures copies of the path and the wanted state and looks the node up on
            // each check. For a "gone" step a node missing from the tree satisfies the wait just
            // as a hidden one does.
            auto as_wanted = [this, path, want_shown] {
                return is_shown(get_node_or_null(path)) == want_shown;
            };
            *done = co_await eng::Wait::until(as_wanted, step.timeout);
            if (!*done) {
                *reason = want_shown ? describe_missing(path) : path + " is still shown";
            }
            co_return;
        }
        case Action::TEXT: {
            const std::string expected = step.text;
            const bool contains = step.contains;
            auto text_matches = [this, path, expected, contains] {
                eng::Node* node = get_node_or_null(path);
                // Text on a hidden node does not count, so a label that is filled in before its
                // panel opens cannot satisfy the step early.
                const std::optional<std::string> text = is_shown(node) ? text_of(node) : std::nullopt;
                return text && (contains ? text->find(expected) != std::string::npos : *text == expected);
            };
            *done = co_await eng::Wait::until(text_matches, step.timeout);
            if (!*done) {
                eng::Node* node = get_node_or_null(path);
                // Here the text is read even from a hidden node, so the message can show what it
                // held.
                const std::optional<std::string> text = node != nullptr ? text_of(node) : std::nullopt;
                *reason = node == nullptr ? describe_missing(path)
                          : !text         ? path + " shows no text"
                                          : path + " shows \"" + *text + "\", not \"" + expected + "\"";
            }
            co_return;
        }
        case Action::SLEEP:
            co_await eng::Wait::seconds(step.seconds);
            *done = true;
            co_return;
        case Action::SCREENSHOT:
            shoot(step.text + ".png");
            *done = true;
            co_return;
        case Action::DUMP:
            dump_tree(step.text);
            *done = true;
            co_return;
        case Action::CLOSE_WINDOW:
            *done = true;
            co_return;
        case Action::TAP:
        case Action::HOLD:
        case Action::DRAG:
            break;
    }
    bool found = false;
    eng::Vector2 from;
    // The timeout applies to each target separately, so a drag may wait once for its start and
    // once more for its end.
    co_await settle(step.target, step.timeout, &found, &from);
    if (!found) {
        eng::Node* node = get_node_or_null(path);
        *reason =
            node == nullptr ? describe_missing(path) : path + " never became visible, enabled and still";
        co_return;
    }
    eng::Vector2 to = from;
    if (step.action == Action::DRAG) {
        // The end is settled before the press, so a missing one fails the step without leaving the
        // pointer down.
        co_await settle(step.to, step.timeout, &found, &to);
        if (!found) {
            *reason = "the drag's end " + describe_missing(step.to.node);
            co_return;
        }
    }
    _pointer->press(from);
    if (step.action == Action::HOLD) {
        co_await eng::Wait::seconds(step.seconds);
    } else if (step.action == Action::DRAG) {
        // At 60 moves a second the default drag of 0.4 seconds makes 24 moves. The lower bound of
        // 1 covers a drag of 0 seconds: it keeps the division below valid and still sends one move
        // to the end point.
        const int moves = std::max(1, static_cast<int>(std::lround(step.seconds * MOVES_PER_SECOND)));
        // Gives the press a frame of its own before the first move follows.
        co_await eng::Wait::next_frame();
        for (int i = 1; i <= moves; ++i) {
            // Runs from 1/moves up to exactly 1, so the last move lands on the end point before
            // the release.
            const double t = static_cast<double>(i) / moves;
            _pointer->move(from + (to - from) * t);
            co_await eng::Wait::seconds(1.0 / MOVES_PER_SECOND);
        }
    } else {
        for (int i = 0; i < TAP_FRAMES; ++i) {
            co_await eng::Wait::next_frame();
        }
    }
    // For a tap or a hold this is the point that was pressed, since `to` starts as a copy of
    // `from`.
    _pointer->release(to);
    for (int i = 0; i < TAP_FRAMES; ++i) {
        co_await eng::Wait::next_frame();
    }
    *done = true;
}

// Tells a hidden node from an absent one, and for an absent one finds how far its path does exist.
// If "UI" is there but "UI/Menu" is not, then "UI/Menu/Play" is reported as stopping after "UI".
std::string PlayerPath::describe_missing(const std::string& path) const {
    eng::Node* node = get_node_or_null(path);
    if (node != nullptr) {
        return path + " is there but not shown";
    }
    std::string known;
    size_t cut = 0;
    // The search starts one past the last cut, so a leading slash is not taken for an empty first
    // part. The full path is not tried again, because it is already known to be missing.
    while ((cut = path.find('/', cut + 1)) != std::string::npos) {
        const std::string part = path.substr(0, cut);
        if (get_node_or_null(part) == nullptr) {
            break;
        }
        known = part;
    }
    return path + " is not in the tree" + (known.empty() ? std::string() : " (it stops after " + known + ")");
}

// Pictures are optional: without a folder or a capture function nothing happens, and a failed
// capture is only logged, so it does not change the outcome of the step.
void PlayerPath::shoot(const std::string& file_name) const {
    if (_shots_dir.empty() || !_capture) {
        return;
    }
    if (!_capture(_shots_dir + "/" + file_name)) {
        eng::Log::warning(REPORTER, "no screenshot written: " + file_name);
    }
}

// Writes one line per visible node, parents before children: its path, then position and size for
// a widget, then its text if it has any.
void PlayerPath::dump_tree(const std::string& name) const {
    eng::Stage* stage = get_stage();
    if (stage == nullptr) {
        return;
    }
    std::string text;
    // A named std::function, because the visitor has to call itself. Returning at a hidden node
    // skips its whole subtree.
    std::function<void(const eng::Node&)> visit = [&](const eng::Node& node) {
        if (!node.is_visible_on_stage()) {
            return;
        }
        text += node.get_path();
        if (const auto* widget = dynamic_cast<const eng::Widget*>(&node)) {
            const eng::Rect rect = widget->get_global_rect();
            text += "  [" + seconds_text(rect.position.x) + ", " + seconds_text(rect.position.y) + " " +
                    seconds_text(rect.size.x) + "x" + seconds_text(rect.size.y) + "]";
        }
        if (const std::optional<std::string> label = text_of(&node)) {
            text += "  \"" + *label + "\"";
        }
        text += "\n";
        for (const auto& child : node.get_children()) {
            visit(*child);
        }
    };
    visit(*stage->get_root());
    // Through the one writer of what the game keeps: inside the user folder by its rules, and in
    // the shots folder the switch named as a plain file of a folder that is there.
    bool written = false;
    // Without a shots folder the dump goes to the user folder. With one, the target is first
    // checked for a refusal, whose text is logged in place of the general warning below.
    if (_shots_dir.empty()) {
        written = eng::Paths::write_user_file(eng::Paths::user_path(name + ".txt"), text, MAX_TREE_BYTES);
    } else if (const std::string file = _shots_dir + "/" + name + ".txt";
               std::optional<std::string> refusal = eng::Files::output_refusal(file)) {
        eng::Log::warning(REPORTER, "no tree written: " + *refusal);
        return;
    } else {
        written = eng::PlainFile::write(file, text, MAX_TREE_BYTES);
    }
    if (!written) {
        eng::Log::warning(REPORTER, "no tree written: " + name);
    }
}

// Only the first call has an effect, so the first exit code is the one that stands. Without a quit
// handler the path merely counts as finished and the game runs on.
void PlayerPath::finish(int exit_code) {
    if (_finished) {
        return;
    }
    _finished = true;
    if (_quit_handler) {
        _quit_handler(exit_code);
    }
}

}  // namespace game
