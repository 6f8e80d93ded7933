#include <cstdio>

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/font_libraries_on_demand.h"
#include "app/sdl_on_demand.h"
#include "engine/audio/mixer.h"
#include "engine/audio/mixer_update_node.h"
#include "engine/core/background_file_writer.h"
#include "engine/core/paths.h"
#include "engine/core/project_settings.h"
#include "engine/platform/app.h"
#include "engine/platform/app_config.h"
#include "engine/platform/child_process.h"
#include "engine/platform/gl_frame_presenter.h"
#include "engine/platform/os.h"
#include "engine/platform/sdl_pointer_injector.h"
#include "engine/render/font_library.h"
#include "engine/render/texture.h"
#include "engine/scene/canvas_renderer.h"
#include "engine/ui/font_library_metrics.h"
#include "engine/ui/theme.h"
#include "engine/ui/widget.h"
#include "engine/ui/widget_input_router.h"
#include "game/flow/analytics_service.h"
#include "game/flow/app_services.h"
#include "game/flow/balance_run.h"
#include "game/flow/game_assembly.h"
#include "game/flow/pause_menu_link.h"
#include "game/flow/player_path.h"
#include "game/flow/scene_controller.h"
#include "game/flow/test_scenario.h"
#include "game/fx/screen/fx_layer.h"

namespace {

// What the first home frame does not show waits until that frame is on screen.
void follow_first_frame(eng::App& app, eng::Mixer& mixer, eng::FontLibrary* fonts) {
    // Headless runs mix on virtual time without a device so they stay deterministic; a window
    // without a sound card plays on silently.
    if (!app.is_headless()) {
        mixer.open_device();
        app.open_haptics();
    }
    // A process that draws makes the glyphs a round will need now, long before the round; one
    // that has drawn no glyph yet makes them just before its first, as the fonts would anyway.
    if (fonts == nullptr) {
        return;
    }
    if (fonts->atlas().glyph_count() > 0) {
        fonts->prewarm_glyphs();
    } else {
        fonts->atlas().set_warm_up([fonts] { fonts->prewarm_glyphs(); });
    }
}

// While one lives, textures made are taken to be drawn soon, as once the renderer runs: a screen
// built while the window opens paints its pictures and reads them from the cache then.
class DrawnSoon {
public:
    DrawnSoon() { eng::Texture::set_release_tracking(true); }
    ~DrawnSoon() { eng::Texture::set_release_tracking(false); }
    DrawnSoon(const DrawnSoon&) = delete;
    DrawnSoon& operator=(const DrawnSoon&) = delete;
};

// The glyphs, pictures and painted textures of the stage's first frame, made before that frame.
void prepare_first_frame(eng::Stage& stage) {
    eng::CanvasRenderer renderer;
    renderer.set_clip_query(&eng::Widget::query_clip);
    renderer.prepare(*stage.get_root());
}

// What the game's start leaves for the loop and the shutdown.
struct StartedGame {
    std::unique_ptr<eng::WidgetInputRouter> router;
    bool fonts_ready = false;
};

// What the game's start wires together; all of it outlives the App's stage.
struct GameParts {
    eng::App& app;
    const eng::AppConfig& config;
    const std::optional<game::BalanceRun::Options>& balance;
    eng::Mixer& mixer;
    eng::FontLibrary& fonts;
    eng::FontLibraryMetrics& metrics;
    eng::PointerInjector& pointer;
    std::function<bool(const std::string&)> capture;
};

// The game on the App's stage, up to its first screen. `headless` is whether the App runs
// without a window; in a window this may run beside the window's opening (see App::init), so it
// asks the App for nothing the opening changes.
StartedGame start_game(GameParts& parts, bool headless) {
    eng::App& app = parts.app;
    const eng::AppConfig& config = parts.config;
    const std::optional<game::BalanceRun::Options>& balance = parts.balance;
    eng::FontLibrary& fonts = parts.fonts;
    StartedGame started;
    // Every FX hub of the process pulses the App's vibration backend unless a test gives it its own.
    game::FxLayer::set_platform_haptics(&app.haptics());

    auto theme = std::make_shared<eng::Theme>();
    theme->metrics = &parts.metrics;
    eng::Theme::set_default(theme);

    eng::Mixer::set_shared(&parts.mixer);
    app.stage().get_root()->add_child(std::make_unique<eng::MixerUpdateNode>(parts.mixer));

    started.router = std::make_unique<eng::WidgetInputRouter>(app.stage());
    // After SDL has tried the display (one that cannot open runs headless) and the clock has its
    // mode, so that the test log's times start where the run does.
    const bool content_ready = game::GameAssembly::start(config.args, headless);
    // Fonts measure without a GPU, so widgets lay out the same headless and in a window. The
    // content names them, so they are looked up once it is known to be there; a headless run
    // without it ends at once with its one line.
    // The glyph warm-up makes glyphs the first home frame does not show; it follows that frame.
    started.fonts_ready = (content_ready || !headless) && fonts.init();
    if (started.fonts_ready) {
        fonts.atlas().set_warm_up(nullptr);
    }

    // The root services exist before the first screen: the scene controller (which the scenario
    // boot uses to start its game) and then the scenario service. The home screens the scenes
    // build navigate through the controller, so it is made before them and joins the stage after.
    auto owned_controller = std::make_unique<game::SceneController>();
    game::SceneController* scene_controller = owned_controller.get();
    game::GameAssembly::register_scenes(app.stage().scenes(), scene_controller);
    // Analytics decides from the project settings, which live in the content folder: without
    // content it stays out, so the one line above remains the only one.
    if (content_ready) {
        eng::Os& os = app.os();
        app.stage().get_root()->add_child(std::make_unique<game::AnalyticsService>(
            &app.analytics(), eng::Os::get_os_name(), [&os] { return os.get_fps(); }));
    }
    app.stage().get_root()->add_child(std::move(owned_controller));
    scene_controller->set_os(&app.os());
    // The play screen's pause menu opens the collection through the flow; the home screen hosts
    // its own panel.
    scene_controller->set_collection_opener(&game::PauseMenuLink::open_collection);
    // Without content there is no script to read either; the one line already says why.
    auto scenario =
        std::make_unique<game::TestScenario>(content_ready ? config.args : std::vector<std::string>{});
    scenario->set_quit_handler([&app](int code) { app.os().request_quit(code); });
    scenario->set_boot_handler([] {
        if (game::SceneController* controller = game::SceneController::instance()) {
            controller->load_game();
        }
    });
    game::TestScenario* scenario_service = app.stage().get_root()->add(std::move(scenario));
    if (balance && content_ready) {
        auto player = std::make_unique<game::BalanceRun>(*balance);
        player->set_quit_handler([&app](int code) { app.os().request_quit(code); });
        app.stage().get_root()->add_child(std::move(player));
    }
    // A description of what this process registered (for the check that the tests and benchmarks
    // assemble alike) ends it at once.
    if (game::GameAssembly::is_describe_requested(config.args)) {
        app.os().request_quit(game::GameAssembly::print_description());
    } else if (headless && scenario_service != nullptr && scenario_service->has_failed_scenario()) {
        app.os().request_quit(game::TestScenario::EXIT_SCENARIO_BROKEN);
    } else if (!balance && (scenario_service == nullptr || !scenario_service->has_active_scenario())) {
        scene_controller->load_main_menu();
    }
    // A player-path test plays from the home screen through the real event queue.
    if (game::PlayerPath::is_requested(config.args)) {
        auto path = std::make_unique<game::PlayerPath>(config.args, &parts.pointer);
        path->set_quit_handler([&app](int code) { app.os().request_quit(code); });
        path->set_capture(parts.capture);
        app.stage().get_root()->add_child(std::move(path));
    }

    return started;
}

}  // namespace

int main(int argc, char** argv) {
    eng::AppConfig config = eng::AppConfig::parse(argc, argv);
    if (config.show_version) {
        std::printf("brimwold %s\n", BRIMWOLD_VERSION);
        return 0;
    }
    if (!config.errors.empty()) {
        // A misread test switch would make a run hang or pass for the wrong reason; refuse it.
        for (const std::string& error : config.errors) {
            std::fprintf(stderr, "brimwold: %s\n", error.c_str());
        }
        return 2;
    }
    std::string balance_error;
    const std::optional<game::BalanceRun::Options> balance =
        game::BalanceRun::parse(config.args, balance_error);
    if (!balance_error.empty()) {
        std::fprintf(stderr, "brimwold: %s\n", balance_error.c_str());
        return game::BalanceRun::EXIT_BAD_SWITCH;
    }
    if (balance && balance->jobs > 1) {
        // The runs are played by workers, each a headless game of its own; this one only adds up.
        return game::BalanceRun::fan_out(*balance, eng::ChildProcess::self_executable(argv[0]), config.args);
    }
    if (balance) {
        config.headless = true;
    }
    // The content check below takes longer than loading the font libraries beside it, and than
    // loading SDL for a run that will draw or read SDL's events.
    app::open_font_libraries_beside();
    if (!config.headless || config.screenshot_path.has_value() || config.render_offscreen ||
        game::PlayerPath::is_requested(config.args)) {
        app::load_sdl_beside();
    }

    // Content that cannot be played is a dead end before anything shows, in a window as headless:
    // the one line already says why, and a home screen would only lead to a run without its items.
    // In a window the check runs on a thread of its own while this one opens the window, which
    // takes longer; the window stays hidden until the check has passed, and nothing of the game
    // is touched here until then.
    const bool describe = game::GameAssembly::is_describe_requested(config.args);
    const bool check_beside_window = !config.headless && !describe;
    std::future<bool> content_checked;
    if (check_beside_window) {
        // Found and read here, so that no two threads (the check, the game built beside the
        // window, the renderer's stored programs) ever do it for the first time together.
        eng::Paths::content_dir();
        eng::Paths::user_dir();
        eng::ProjectSettings::ensure_loaded();
        content_checked = std::async(std::launch::async, [] { return game::GameAssembly::check_content(); });
    } else if (!game::GameAssembly::check_content() && !describe) {
        eng::BackgroundFileWriter::shutdown();
        return game::AppServices::EXIT_CONTENT_UNUSABLE;
    }

    // These outlive the App so that nodes freed with its stage may still talk to them.
    eng::Mixer mixer;
    eng::FontLibrary fonts;
    eng::FontLibraryMetrics metrics(fonts);

    eng::App app(config);
    // A headless run that is not driven through SDL's event queue never loads SDL (see
    // app/sdl_on_demand.cpp); a player path pushes its pointer through that queue.
    app.set_headless_without_sdl(config.headless && !game::PlayerPath::is_requested(config.args));
    // Headless logic runs draw nothing; the GL presenter is only made when there is a window or a
    // screenshot to render offscreen.
    std::function<bool(const std::string&)> capture;
    if (!config.headless || config.screenshot_path.has_value() || config.render_offscreen) {
        auto presenter = std::make_unique<eng::GlFramePresenter>();
        eng::GlFramePresenter* gl = presenter.get();
        gl->renderer().set_clip_query(&eng::Widget::query_clip);
        app.set_presenter(std::move(presenter));
        app.set_screenshot_hook([gl](const std::string& path) { return gl->capture(path); });
        capture = [gl](const std::string& path) { return gl->capture(path); };
    }
    // What a player-path test presses with, through the real event queue.
    eng::SdlPointerInjector pointer(app.letterbox());
    GameParts parts{app, config, balance, mixer, fonts, metrics, pointer, capture};

    // In a window the game is built beside the window's opening, once the content check has
    // passed, and its first frame made ready there but for the GPU's part: opening the window
    // keeps this thread waiting on the display and the driver far longer.
    StartedGame started;
    bool content_usable = false;
    bool started_beside = false;
    const auto start_beside_window = [&] {
        content_usable = content_checked.get();
        if (!content_usable) {
            return;
        }
        const DrawnSoon drawn;
        started = start_game(parts, false);
        prepare_first_frame(app.stage());
        started_beside = true;
    };
    app.set_window_hidden_until_shown(check_beside_window);
    const bool app_ready =
        app.init(check_beside_window ? std::function<void()>(start_beside_window) : std::function<void()>());
    if (check_beside_window) {
        if (content_checked.valid()) {
            content_usable = content_checked.get();
        }
        if (!content_usable) {
            eng::BackgroundFileWriter::shutdown();
            return game::AppServices::EXIT_CONTENT_UNUSABLE;
        }
        app.show_window();
    }
    if (!app_ready) {
        return 1;
    }
    if (!started_beside) {
        started = start_game(parts, app.is_headless());
    } else if (app.is_headless()) {
        // Built for a window that then failed to open.
        game::GameAssembly::set_headless(true);
    }
    const bool fonts_ready = started.fonts_ready;
    std::unique_ptr<eng::WidgetInputRouter> router = std::move(started.router);

    // The loop is run here rather than through App::run so that the widget router, which is
    // bound to this stage, goes before App::shutdown replaces the stage.
    bool first_frame_followed = false;
    while (!app.os().is_quit_requested()) {
        app.run_once();
        // A run that ends with its first frame has nothing to follow it with.
        if (!first_frame_followed && app.frames_run() > 0 && !app.os().is_quit_requested()) {
            first_frame_followed = true;
            follow_first_frame(app, mixer, fonts_ready ? &fonts : nullptr);
        }
    }
    const int exit_code = app.final_exit_code();
    router.reset();
    game::FxLayer::set_platform_haptics(nullptr);
    // The mixer opened the sound card itself, so it closes it, before SDL goes.
    mixer.close_device();
    app.shutdown();
    // Saves and the best score still queued are written before the process ends.
    eng::BackgroundFileWriter::shutdown();
    eng::Mixer::set_shared(nullptr);
    eng::Theme::set_default(nullptr);
    return exit_code;
}
