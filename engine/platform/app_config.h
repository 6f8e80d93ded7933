#pragma once

#include <optional>
#include <string>
#include <vector>

namespace eng {

enum class WindowMode { WINDOWED, MAXIMIZED, FULLSCREEN };

/// What the command line asks of the App. Plain value, made by `parse`; unknown arguments are
/// kept in `args` for the game (its own switches such as "--scenario=" and "--test-log").
struct AppConfig {
    /// The longest time a switch may name: a day. A run asked to wait longer would, headless, not
    /// end in any useful time, so the value is taken for a typo and refused.
    static constexpr double MAX_SWITCH_SECONDS = 86400.0;

    bool show_version = false;
    /// "--headless": no window, virtual time, null renderer, dummy audio.
    bool headless = false;
    /// "--quit-after=SECONDS": virtual seconds headless, real seconds in a window; < 0 = never.
    /// At most MAX_SWITCH_SECONDS, like the screenshot's time.
    double quit_after_seconds = -1.0;
    /// "--screenshot=PATH@SECONDS": render offscreen and capture at that (virtual) time.
    std::optional<std::string> screenshot_path;
    double screenshot_seconds = 0.0;
    /// "--render-offscreen": headless, yet every frame is drawn offscreen as for "--screenshot",
    /// so a test may capture any of them.
    bool render_offscreen = false;
    /// "--report-first-frame": writes the line "first-frame" on standard output once the first
    /// frame is presented, so that a process watching the game can time its start without its exit.
    bool report_first_frame = false;
    /// "--fullscreen", "--maximized"; windowed otherwise.
    WindowMode window_mode = WindowMode::WINDOWED;
    /// Every argument after the program name, the App's own included.
    std::vector<std::string> args;
    /// One message per malformed switch ("bad value for --quit-after: abc"); the program should
    /// report them and exit rather than run with a switch it misread.
    std::vector<std::string> errors;

    /// The process's own command line, checked against the process's surroundings too (see
    /// `check_environment`).
    static AppConfig parse(int argc, const char* const* argv);
    /// The switches alone; reads neither the environment nor the disk.
    static AppConfig parse(const std::vector<std::string>& args);
    /// Adds an error for a malformed $BRIMWOLD_TEST_SEED and for a `--screenshot` path that may not
    /// be written (`Files::output_refusal`: no folder, or a link, FIFO, device or folder there).
    void check_environment();
};

}  // namespace eng
