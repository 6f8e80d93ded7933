#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/signal.h"

namespace eng {

/// The operating-system facilities the game reads: command line, environment, OS name, the
/// window and its safe area, headless detection, frames per second and quitting. One per App,
/// which keeps the window fields current; tests make their own and set what they need.
/// Main thread only.
class Os {
public:
    void set_args(std::vector<std::string> args) { _args = std::move(args); }
    /// The arguments after the program name.
    const std::vector<std::string>& get_args() const { return _args; }
    /// True when `flag` ("--test-log") is an argument exactly.
    bool has_arg(std::string_view flag) const;
    /// The text after `prefix` ("--scenario=") of the first argument that starts with it.
    std::optional<std::string> arg_value(std::string_view prefix) const;

    /// Whether the variable is set at all (an empty value counts as set).
    static bool has_env(const std::string& name);
    /// Its value, or `fallback` when it is not set.
    static std::string get_env(const std::string& name, const std::string& fallback = "");

    /// The platform's name as SDL reports it: "Linux", "Windows", "Mac OS X", "Android", "iOS".
    static std::string get_os_name();

    /// Window size in window pixels.
    Vector2 get_window_size() const { return _window_size; }
    /// Emits `window_resized` when the size changes.
    void set_window_size(Vector2 size);
    /// The display's safe area in window pixels. SDL2 reports none, so this is the whole window
    /// unless a platform layer or a test sets one.
    Rect get_safe_area() const;
    void set_safe_area(std::optional<Rect> area) { _safe_area = area; }

    bool is_headless() const { return _headless; }
    void set_headless(bool headless) { _headless = headless; }

    /// Rendered frames per second over the last full second (0 before the first second).
    double get_fps() const { return _fps; }
    /// The App calls this once per rendered frame with the monotonic time in microseconds.
    void count_frame(int64_t now_usec);

    /// Asks the App to stop after the current frame with `exit_code`.
    void request_quit(int exit_code = 0);
    bool is_quit_requested() const { return _quit_requested; }
    int get_exit_code() const { return _exit_code; }

    Signal<Vector2> window_resized;

private:
    std::vector<std::string> _args;
    Vector2 _window_size{720.0, 1280.0};
    std::optional<Rect> _safe_area;
    bool _headless = false;
    double _fps = 0.0;
    int64_t _fps_window_start = -1;
    int _fps_frames = 0;
    bool _quit_requested = false;
    int _exit_code = 0;
};

}  // namespace eng
