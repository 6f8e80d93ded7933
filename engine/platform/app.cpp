#include "engine/platform/app.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <thread>

#include <SDL2/SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/platform/null_analytics_sdk.h"
#include "engine/platform/null_haptics.h"
#include "engine/platform/portrait_window.h"
#include "engine/platform/quit_signal.h"
#include "engine/platform/sdl_haptics.h"

namespace eng {

namespace {

constexpr const char* WINDOW_TITLE = "Brimwold";

// glibc raises its mmap threshold to the size of any large block freed (a picture's CPU copy once
// the GPU holds it, a decode buffer), and its trim threshold to twice that: from then on blocks of
// up to that size come from the main heap, and what they leave behind there stays resident. A fixed
// threshold keeps large blocks in mappings of their own, handed back the moment they are freed.
void keep_large_blocks_apart() {
#if defined(__GLIBC__)
    constexpr int LARGE_BLOCK = 128 * 1024;  // glibc's own starting threshold
    mallopt(M_MMAP_THRESHOLD, LARGE_BLOCK);
    mallopt(M_TRIM_THRESHOLD, LARGE_BLOCK);
#endif
}

}  // namespace

App::App(AppConfig config)
    : _config(std::move(config)),
      _stage(std::make_unique<Stage>()),
      _haptics(std::make_unique<NullHaptics>()),
      _analytics(std::make_unique<NullAnalyticsSdk>()) {
    _os.set_args(_config.args);
}

App::~App() {
    shutdown();
}

void App::set_haptics(std::unique_ptr<Haptics> haptics) {
    _haptics_given = haptics != nullptr;
    _haptics = haptics ? std::move(haptics) : std::make_unique<NullHaptics>();
    _rumble = nullptr;
}

void App::open_haptics() {
    if (_rumble != nullptr && !_rumble_opened) {
        _rumble_opened = true;
        _rumble->open();
    }
}

void App::set_analytics(std::unique_ptr<AnalyticsSdk> analytics) {
    _analytics = analytics ? std::move(analytics) : std::make_unique<NullAnalyticsSdk>();
}

bool App::wants_offscreen_gl() const {
    return (_config.screenshot_path.has_value() || _config.render_offscreen) && _presenter != nullptr;
}

bool App::init_sdl(bool headless) {
    if (headless) {
        // Hints rather than setenv: the choice lasts until SDL_Quit and leaks into nothing else.
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (wants_offscreen_gl()) {
            // A screenshot needs real GL: the offscreen driver renders through EGL without a display.
            if (driver == nullptr || std::string(driver) == "dummy") {
                SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
            }
        } else if (driver == nullptr) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        } else if (_display_failed) {
            // The driver the environment names could not open a display; headless must not fail too.
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        }
        if (std::getenv("SDL_AUDIODRIVER") == nullptr) {
            SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        }
    }
    // One gesture must never arrive twice (touch plus the mouse SDL would make from it).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::warning("App", std::string("SDL video failed to start: ") + SDL_GetError());
        return false;
    }
    _sdl_started = true;
    // In a window the sound card is opened by the mixer once the first frame is on screen: the
    // first frame plays no sound, and would wait for the audio server for nothing.
    if (headless && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        // The game plays on silently; the mixer reports the missing device itself.
        Log::info("App", std::string("no audio device: ") + SDL_GetError());
    }
    return true;
}

bool App::create_window() {
    if (_presenter) {
        _presenter->before_window();
    }
    uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    int width = 405;
    int height = 720;
    if (_headless) {
        flags |= SDL_WINDOW_HIDDEN;
        width = static_cast<int>(Letterbox::DESIGN_SIZE.x);
        height = static_cast<int>(Letterbox::DESIGN_SIZE.y);
    } else {
        flags |= SDL_WINDOW_RESIZABLE;
        if (_window_hidden_until_shown) {
            flags |= SDL_WINDOW_HIDDEN;
        }
        if (_config.window_mode == WindowMode::FULLSCREEN) {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        } else if (_config.window_mode == WindowMode::MAXIMIZED) {
            flags |= SDL_WINDOW_MAXIMIZED;
        }
        SDL_Rect usable;
        const PortraitWindowSize size =
            portrait_window_size(SDL_GetDisplayUsableBounds(0, &usable) == 0 ? usable.h : 0);
        width = size.width;
        height = size.height;
    }
    _window =
        SDL_CreateWindow(WINDOW_TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (_window == nullptr) {
        Log::warning("App", std::string("window could not be made: ") + SDL_GetError());
        return false;
    }
    return true;
}

void App::keep_rumble() {
    if (_haptics_given || _rumble != nullptr) {
        return;
    }
    // Opened once the first frame is up (`open_haptics`): looking for a rumble device walks the
    // system's input devices, and until a round starts nothing pulses. Until then it is a backend
    // without a device, which does nothing.
    auto rumble = std::make_unique<SdlHaptics>();
    _rumble = rumble.get();
    _haptics = std::move(rumble);
}

bool App::init(const std::function<void()>& beside_window) {
    keep_large_blocks_apart();
    _headless = _config.headless;
    _previous_clock_virtual = Clock::is_virtual();
    std::thread beside;
    const auto join_beside = [&beside] {
        if (beside.joinable()) {
            beside.join();
        }
    };
    if (!_headless) {
        // SDL falls back to its offscreen driver when no display exists; that is no window a
        // player can see, so it counts as "no display" too.
        const auto has_display = [] {
            const char* driver = SDL_GetCurrentVideoDriver();
            const std::string name = driver != nullptr ? driver : "";
            return !name.empty() && name != "offscreen" && name != "dummy";
        };
        bool windowed = init_sdl(false) && has_display();
        if (windowed) {
            keep_rumble();
            if (beside_window) {
                try {
                    beside = std::thread(beside_window);
                } catch (const std::system_error&) {
                    // No thread to spare: the same work, only not beside the window.
                    beside_window();
                }
            }
        }
        windowed = windowed && create_window();
        if (!windowed) {
            // No display: the same loop runs headless, with whatever was built beside the window.
            join_beside();
            Log::info("App", "no display, running headless");
            _display_failed = true;
            if (_window != nullptr) {
                SDL_DestroyWindow(_window);
                _window = nullptr;
            }
            if (_sdl_started) {
                SDL_Quit();
                _sdl_started = false;
            }
            _headless = true;
        }
    }
    if (_headless && _headless_without_sdl && !wants_offscreen_gl()) {
        // The game's logic alone: SDL and the libraries it loads are never needed.
        QuitSignal::catch_signals();
        Clock::set_virtual(true);
    } else if (_headless) {
        if (!init_sdl(true)) {
            Log::error("App", "SDL could not start even headless");
            return false;
        }
        if (wants_offscreen_gl() && !create_window()) {
            Log::warning("App", "no offscreen window; the screenshot will not be taken");
        }
        Clock::set_virtual(true);
    }

    if (_window != nullptr && _presenter) {
        _presenter_ready = _presenter->init(_window);
        if (!_presenter_ready) {
            Log::warning("App", "the renderer failed to start; running without drawing");
        }
    }
    join_beside();
    _os.set_headless(_headless);
    handle_window_resize();
    _loop_start_usec = Clock::monotonic_usec();
    _last_frame_usec = _loop_start_usec;
    _initialised = true;
    return true;
}

void App::show_window() {
    if (_window != nullptr && !_headless && _window_hidden_until_shown) {
        _window_hidden_until_shown = false;
        SDL_ShowWindow(_window);
        handle_window_resize();
    }
}

void App::handle_window_resize() {
    if (_window == nullptr) {
        _letterbox = Letterbox(Letterbox::DESIGN_SIZE);
        _os.set_window_size(Letterbox::DESIGN_SIZE);
    } else {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(_window, &w, &h);
        _letterbox = Letterbox(Vector2(w, h));
        _os.set_window_size(Vector2(w, h));
    }
    _input.set_letterbox(_letterbox);
    // Letterboxed: the visible area is always the design size.
    _stage->set_visible_size(Letterbox::DESIGN_SIZE);
}

void App::poll_events() {
    if (!_sdl_started) {
        if (QuitSignal::is_raised()) {
            _os.request_quit(0);
        }
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            _os.request_quit(0);
            continue;
        }
        if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                              event.window.event == SDL_WINDOWEVENT_RESIZED)) {
            handle_window_resize();
            continue;
        }
        if (std::optional<InputEvent> input = _input.map(event)) {
            _stage->push_input(*input);
        }
    }
}

void App::physics_step() {
    _stage->process_physics(Stage::PHYSICS_STEP);
    ++_physics_frames;
}

double App::elapsed_seconds() const {
    if (_headless) {
        return static_cast<double>(_physics_frames) * Stage::PHYSICS_STEP;
    }
    return static_cast<double>(Clock::monotonic_usec() - _loop_start_usec) / 1e6;
}

void App::after_frame() {
    if (_presenter_ready) {
        _presenter->present(*_stage);
    }
    _stage->notify_frame_drawn();
    ++_frames;
    if (_frames == 1 && _config.report_first_frame) {
        // Flushed at once: whoever reads it times the start by when the line arrives.
        std::fputs("first-frame\n", stdout);
        std::fflush(stdout);
    }
    _os.count_frame(Clock::monotonic_usec());

    if (_config.screenshot_path && !_screenshot_done &&
        elapsed_seconds() + 1e-9 >= _config.screenshot_seconds) {
        _screenshot_done = true;
        if (_screenshot_hook) {
            _screenshot_written = _screenshot_hook(*_config.screenshot_path);
        } else {
            Log::warning("App", "--screenshot needs a renderer; no screenshot taken");
        }
    }
    if (_config.quit_after_seconds >= 0.0) {
        const bool due =
            _headless ? _physics_frames >= static_cast<uint64_t>(std::llround(
                                               _config.quit_after_seconds * Stage::PHYSICS_TICKS_PER_SECOND))
                      : elapsed_seconds() >= _config.quit_after_seconds;
        if (due) {
            _os.request_quit(0);
        }
    }
}

void App::run_once() {
    poll_events();
    if (_os.is_quit_requested()) {
        return;
    }
    if (_headless) {
        // Virtual time moves in whole microseconds; aim at the exact tick so 120 frames are
        // exactly one second however the 8333.3 µs steps round.
        physics_step();
        const int64_t target = _loop_start_usec + std::llround(static_cast<double>(_physics_frames) * 1e6 /
                                                               Stage::PHYSICS_TICKS_PER_SECOND);
        Clock::advance_virtual_usec(target - Clock::monotonic_usec());
        _stage->process_frame(Stage::PHYSICS_STEP);
        after_frame();
        return;
    }
    const int64_t now = Clock::monotonic_usec();
    const double frame_seconds =
        std::min(static_cast<double>(now - _last_frame_usec) / 1e6, MAX_FRAME_SECONDS);
    _last_frame_usec = now;
    _accumulator += frame_seconds;
    int steps = 0;
    while (_accumulator + 1e-9 >= Stage::PHYSICS_STEP && steps < MAX_PHYSICS_STEPS_PER_FRAME) {
        physics_step();
        _accumulator -= Stage::PHYSICS_STEP;
        ++steps;
    }
    if (_accumulator >= Stage::PHYSICS_STEP) {
        if (!_warned_behind) {
            _warned_behind = true;
            Log::warning("App", "physics fell behind real time; dropping the backlog");
        }
        _accumulator = std::fmod(_accumulator, Stage::PHYSICS_STEP);
    }
    _stage->process_frame(frame_seconds);
    after_frame();
    if (!_presenter_ready) {
        // Nothing waits for vsync; keep an empty window from spinning a core.
        const int64_t spent = Clock::monotonic_usec() - now;
        if (spent < 16000) {
            SDL_Delay(static_cast<uint32_t>((16000 - spent) / 1000));
        }
    }
}

int App::run() {
    if (!_initialised && !init()) {
        return 1;
    }
    while (!_os.is_quit_requested()) {
        run_once();
    }
    const int code = final_exit_code();
    shutdown();
    return code;
}

int App::final_exit_code() const {
    const int code = _os.get_exit_code();
    if (code != 0 || !_config.screenshot_path || _screenshot_written) {
        return code;
    }
    Log::error("App", "the screenshot " + *_config.screenshot_path + " was not written" +
                          (_screenshot_done ? std::string() : " (the run ended before its time)"));
    return 1;
}

void App::shutdown() {
    // The tree goes before the renderer and the window, since nodes may hold GPU resources.
    if (_stage) {
        _stage = std::make_unique<Stage>();
    }
    if (_presenter_ready) {
        _presenter->shutdown();
        _presenter_ready = false;
    }
    _haptics = std::make_unique<NullHaptics>();
    _rumble = nullptr;
    _rumble_opened = false;
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (_sdl_started) {
        SDL_Quit();
        _sdl_started = false;
    }
    if (_initialised) {
        QuitSignal::release_signals();
        Clock::set_virtual(_previous_clock_virtual);
        _initialised = false;
    }
}

}  // namespace eng
