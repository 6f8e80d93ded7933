#include <cstdio>

#include "engine/platform/app.h"
#include "engine/platform/app_config.h"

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
    // The renderer (app.set_presenter), audio and the game's start-up services are wired here,
    // before init, once they exist.
    if (!app.init()) {
        return 1;
    }
    return app.run();
}
