#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/analytics_sdk.h"
#include "engine/platform/app_config.h"
#include "engine/platform/frame_presenter.h"
#include "engine/platform/haptics.h"
#include "engine/platform/input_mapper.h"
#include "engine/platform/letterbox.h"
#include "engine/platform/os.h"
#include "engine/scene/stage.h"

struct SDL_Window;

namespace eng {

class SdlHaptics;

/// The application: SDL, the window (or none, headless), the stage and the main loop.
///
/// In a window the loop runs real time: fixed 120 Hz physics frames from an accumulator, then
/// one rendered frame. Headless it runs virtual time (Clock in virtual mode): each turn of the
/// loop is exactly one physics frame and one rendered frame of 1/120 s, as fast as the machine
/// allows. app/main.cpp makes one App, lets the game wire itself to `stage()`, and calls `run`.
class App {
public:
    /// At most this many physics frames catch up in one rendered frame; the rest is dropped.
    static constexpr int MAX_PHYSICS_STEPS_PER_FRAME = 8;
    /// Longest real frame time counted; a stall (debugger, drag of the window) is cut to this.
    static constexpr double MAX_FRAME_SECONDS = 0.25;

    explicit App(AppConfig config);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    /// SDL and the window. Falls back to headless when no display can be opened. False only when
    /// SDL itself cannot start. A failed audio device is not a failure.
    ///
    /// In a window, `beside_window` runs on a thread of its own from the moment a display is found
    /// while the window and the renderer open (which keeps this thread waiting on the display and
    /// the driver for tens of milliseconds), and `init` returns once it has ended. Meanwhile `init`
    /// touches neither the stage nor the Os, and the haptics backend is already the one it keeps,
    /// so `beside_window` may build the game into them. It never runs headless or without a
    /// display; should the window still fail, the App runs headless after it has ended.
    bool init(const std::function<void()>& beside_window = {});
    /// Runs until a quit is requested (window closed, `os().request_quit`, `--quit-after`);
    /// returns the exit code. Calls `shutdown` at the end.
    int run();
    /// One turn of the loop (tests): events, physics frames, one rendered frame, present.
    void run_once();
    /// Tears down the presenter, the window and SDL. Safe to call twice.
    void shutdown();

    const AppConfig& config() const { return _config; }
    bool is_headless() const { return _headless; }
    Stage& stage() { return *_stage; }
    Os& os() { return _os; }
    Haptics& haptics() { return *_haptics; }
    AnalyticsSdk& analytics() { return *_analytics; }
    /// The window, or nullptr when headless (unless a screenshot is rendered offscreen).
    SDL_Window* window() const { return _window; }
    const Letterbox& letterbox() const { return _letterbox; }

    /// Takes the renderer; call before `init` (its `before_window` runs there). Without one the
    /// App draws nothing.
    void set_presenter(std::unique_ptr<FramePresenter> presenter) { _presenter = std::move(presenter); }
    FramePresenter* presenter() const { return _presenter.get(); }
    /// Headless, a run that draws nothing and reads no SDL events (no renderer, no injected
    /// pointer) can do without SDL altogether, and starts none when this is set before `init`.
    /// Off by default: tests drive a headless App through SDL's event queue.
    void set_headless_without_sdl(bool without) { _headless_without_sdl = without; }
    /// In a window, the window is made hidden and appears at `show_window`: a start that may yet
    /// end before anything shows opens it meanwhile. Off by default; set before `init`.
    void set_window_hidden_until_shown(bool hidden) { _window_hidden_until_shown = hidden; }
    /// Shows a window made hidden by the above; does nothing otherwise.
    void show_window();
    /// Replaces the haptics or analytics backend (the defaults are SDL rumble and the null SDK).
    void set_haptics(std::unique_ptr<Haptics> haptics);
    /// Looks for the rumble device of a window's SDL haptics, once; the backend does nothing
    /// until then. Called after the first frame is on screen, which never waits for the search.
    void open_haptics();
    void set_analytics(std::unique_ptr<AnalyticsSdk> analytics);

    /// Called once, after the first frame presented at or after `--screenshot`'s time, with its
    /// path. The rendering side installs it, captures the frame and says whether the file was
    /// written.
    void set_screenshot_hook(std::function<bool(const std::string& path)> hook) {
        _screenshot_hook = std::move(hook);
    }

    /// The exit code the loop asked for, except that a run asked for a screenshot it never wrote
    /// (a failed capture, or a time after the run ended) fails with 1 and one error line: a test
    /// that looks at the picture must not pass on a picture that is not there.
    int final_exit_code() const;

    uint64_t physics_frames_run() const { return _physics_frames; }
    uint64_t frames_run() const { return _frames; }
    /// Seconds of game time the loop has run (virtual headless, real in a window).
    double elapsed_seconds() const;

private:
    /// Headless with a screenshot (or "--render-offscreen") and a renderer: a hidden window on the
    /// offscreen driver.
    bool wants_offscreen_gl() const;
    bool init_sdl(bool headless);
    bool create_window();
    /// The SDL rumble a window's App keeps unless one was given; it has no device until
    /// `open_haptics`.
    void keep_rumble();
    void poll_events();
    void handle_window_resize();
    void after_frame();
    void physics_step();

    AppConfig _config;
    bool _headless = false;
    bool _sdl_started = false;
    bool _headless_without_sdl = false;
    bool _window_hidden_until_shown = false;
    bool _initialised = false;
    bool _display_failed = false;
    bool _previous_clock_virtual = false;
    SDL_Window* _window = nullptr;
    bool _presenter_ready = false;
    std::unique_ptr<FramePresenter> _presenter;
    std::unique_ptr<Stage> _stage;
    Os _os;
    std::unique_ptr<Haptics> _haptics;
    bool _haptics_given = false;
    // The SDL rumble `_haptics` holds in a window, until it is replaced.
    SdlHaptics* _rumble = nullptr;
    bool _rumble_opened = false;
    std::unique_ptr<AnalyticsSdk> _analytics;
    Letterbox _letterbox;
    InputMapper _input;
    std::function<bool(const std::string&)> _screenshot_hook;
    bool _screenshot_done = false;
    bool _screenshot_written = false;

    uint64_t _physics_frames = 0;
    uint64_t _frames = 0;
    int64_t _loop_start_usec = 0;
    int64_t _last_frame_usec = 0;
    double _accumulator = 0.0;
    bool _warned_behind = false;
};

}  // namespace eng
