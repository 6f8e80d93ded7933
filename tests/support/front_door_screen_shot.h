#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/paths.h"
#include "engine/core/translation.h"
#include "engine/render/draw_list.h"
#include "engine/render/font_library.h"
#include "engine/render/gl_backend.h"
#include "engine/render/gl_context.h"
#include "engine/render/screenshot.h"
#include "engine/scene/canvas_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/stage.h"
#include "engine/ui/font_library_metrics.h"
#include "engine/ui/theme.h"
#include "engine/ui/widget.h"
#include "game/flow/csv_translation_loader.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/missing_facility.h"
#include "tests/support/scoped_user_dir.h"

namespace test {

/// A full-size (720 x 1280) offscreen frame of a screen with the game's fonts and texts, for
/// looking at the front-door screens by eye. Skips when the machine has no offscreen GL or no
/// CJK fonts, and fails for it under CI=true. PNGs go to <temp>/brimwold_render_tests/.
class FrontDoorScreenShotTest : public ::testing::Test {
protected:
    static constexpr int WIDTH = 720;
    static constexpr int HEIGHT = 1280;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!_context.create_offscreen(WIDTH, HEIGHT)) {
            SKIP_WITHOUT_FACILITY("offscreen GL is not available here");
        }
        if (!_backend.init()) {
            SKIP_WITHOUT_FACILITY("GL 3.3 core could not be initialised offscreen");
        }
        if (!_fonts.init()) {
            SKIP_WITHOUT_FACILITY("the CJK font family is not installed");
        }
        _metrics = std::make_unique<eng::FontLibraryMetrics>(_fonts);
        _theme = std::make_shared<eng::Theme>();
        _theme->metrics = _metrics.get();
        eng::Theme::set_default(_theme);
        eng::Paths::set_content_dir(BRIMWOLD_SOURCE_DIR "/content");
        game::CsvTranslationLoader().reload_translations();
        _ready = true;
    }

    void TearDown() override {
        _stage.reset();
        eng::Translation::instance().set_locale("en");
        eng::Theme::set_default(nullptr);
        _fonts.shutdown();
        _backend.shutdown();
        _context.destroy();
        eng::Paths::reset();
    }

    eng::Stage& stage() {
        if (!_stage) {
            _stage = std::make_unique<eng::Stage>();
        }
        return *_stage;
    }

    void run_frames(int count) {
        for (int i = 0; i < count; ++i) {
            stage().process_physics(eng::Stage::PHYSICS_STEP);
            stage().process_physics(eng::Stage::PHYSICS_STEP);
            stage().process_frame(1.0 / 60.0);
            stage().notify_frame_drawn();
        }
    }

    /// Renders the whole tree and writes "<name>.png"; returns its path.
    std::string capture(const std::string& name) { return capture_tree(*stage().get_root(), name); }

    /// Renders the tree under `root` (over a full-frame `backdrop` when one is given) into a
    /// black-cleared frame, reads it back for `pixel` and writes "<name>.png"; returns its path,
    /// or empty (a test failure, nothing written) when the frame could not be read back. For
    /// trees on a stage of their own, as a fixture's.
    std::string capture_tree(eng::Node& root, const std::string& name,
                             std::optional<eng::Color> backdrop = std::nullopt) {
        eng::CanvasRenderer renderer;
        renderer.set_clip_query(&eng::Widget::query_clip);
        eng::DrawList list;
        if (backdrop) {
            list.draw_rect(eng::Rect(0, 0, WIDTH, HEIGHT), *backdrop);
        }
        renderer.record(root, list);
        eng::FrameTarget target;
        target.design_size = {double(WIDTH), double(HEIGHT)};
        target.framebuffer_size = _context.drawable_size();
        target.viewport = eng::Rect(eng::Vector2(), target.framebuffer_size);
        target.clear_color = eng::Color(0.0f, 0.0f, 0.0f, 1.0f);
        _backend.begin_frame(target);
        _backend.submit(list);
        _backend.end_frame();
        if (!_backend.read_pixels(_pixels, _width, _height)) {
            ADD_FAILURE() << "the frame for " << name << " could not be read back";
            return {};
        }
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "brimwold_render_tests";
        std::error_code ignored;
        std::filesystem::create_directories(dir, ignored);
        const std::string path = (dir / (name + ".png")).string();
        EXPECT_TRUE(eng::Screenshot::save_png(path, _pixels, _width, _height));
        return path;
    }

    /// 0xRRGGBBAA of the last capture at (x, y).
    uint32_t pixel(int x, int y) const { return frame().at(x, y); }
    /// The last read frame, for checking that what a test drew is there.
    FramePixels frame() const { return FramePixels(_pixels, _width, _height); }

    ScopedUserDir _user_dir;
    eng::GlContext _context;
    eng::GlBackend _backend;
    eng::FontLibrary _fonts;
    std::unique_ptr<eng::FontLibraryMetrics> _metrics;
    std::shared_ptr<eng::Theme> _theme;
    std::unique_ptr<eng::Stage> _stage;
    std::vector<uint8_t> _pixels;
    int _width = 0;
    int _height = 0;
    bool _ready = false;
};

}  // namespace test
