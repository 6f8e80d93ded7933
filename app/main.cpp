#include <cstdio>

#include <memory>
#include <string>

#include "engine/platform/app.h"
#include "engine/platform/app_config.h"
#include "engine/render/gl_frame_presenter.h"
#include "engine/ui/widget.h"
#include "game/flow/app_services.h"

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

    eng::App app(config);
    // Headless logic runs draw nothing; the GL presenter is only made when there is a window or a
    // screenshot to render offscreen.
    if (!config.headless || config.screenshot_path.has_value()) {
        auto presenter = std::make_unique<eng::GlFramePresenter>();
        eng::GlFramePresenter* gl = presenter.get();
        gl->renderer().set_clip_query(&eng::Widget::query_clip);
        app.set_presenter(std::move(presenter));
        app.set_screenshot_hook([gl](const std::string& path) { gl->capture(path); });
    }
    if (!app.init()) {
        return 1;
    }
    game::AppServices::start(config.args);
    return app.run();
}
