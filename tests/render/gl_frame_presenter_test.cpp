#include "engine/platform/gl_frame_presenter.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/texture_cache.h"
#include "engine/scene/layer.h"
#include "engine/scene/stage.h"
#include "tests/support/log_capture.h"
#include "tests/support/missing_facility.h"

namespace {

using eng::Color;
using eng::Rect;

class Box : public eng::Node {
public:
    Box(Rect rect, Color color) : eng::Node("Box"), _rect(rect), _color(color) {}
    void draw(eng::DrawList& list) override { list.draw_rect(_rect, _color); }

private:
    Rect _rect;
    Color _color;
};

// The presenter as the App drives it: a window it does not own, letterboxed design space, and a
// screenshot taken after the frame was swapped.
class GlFramePresenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            SKIP_WITHOUT_FACILITY("no offscreen video driver: " << SDL_GetError());
        }
        _presenter.before_window();
        // Wider than the design's shape, so the frame is pillarboxed: 180 x 320 at x 60.
        _window = SDL_CreateWindow("test", 0, 0, 300, 320, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (_window == nullptr || !_presenter.init(_window)) {
            SKIP_WITHOUT_FACILITY("offscreen GL is not available here");
        }
    }
    void TearDown() override {
        _presenter.shutdown();
        if (_window != nullptr) {
            SDL_DestroyWindow(_window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    SDL_Window* _window = nullptr;
    eng::GlFramePresenter _presenter;
};

TEST_F(GlFramePresenterTest, PresentsTheStageLetterboxedAndCapturesAfterTheSwap) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "brimwold_render_tests";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "presented.png").string();
    std::filesystem::remove(path);
    {
        test::ScopedLogCapture capture;
        EXPECT_FALSE(_presenter.capture(path));
        EXPECT_TRUE(capture.contains("GlFramePresenter: cannot capture"));
    }

    eng::Stage stage;
    _presenter.set_clear_color(Color(0, 0, 1));
    stage.get_root()->add_child(std::make_unique<Box>(Rect(0, 0, 720, 1280), Color(0.2f, 0.2f, 0.2f)));
    stage.get_root()->add_child(std::make_unique<Box>(Rect(0, 0, 360, 640), Color(1, 0, 0)));
    auto* hud = stage.get_root()->add(std::make_unique<eng::Layer>("Hud", 4));
    hud->add_child(std::make_unique<Box>(Rect(0, 0, 720, 64), Color(0, 1, 0)));
    // Drawn earlier in the tree but on a higher layer than the board, so it stays on top.
    stage.get_root()->move_child(hud, 0);

    _presenter.present(stage);
    EXPECT_EQ(_presenter.last_target().viewport, Rect(60, 0, 180, 320));
    ASSERT_TRUE(_presenter.capture(path));

    std::string error;
    eng::TextureRef shot = eng::TextureCache::load_file(path, &error);
    ASSERT_NE(shot, nullptr) << error;
    EXPECT_EQ(shot->width(), 300);
    EXPECT_EQ(shot->height(), 320);
    EXPECT_EQ(shot->get_pixel(30, 100), 0x0000FFFFu);   // the bar left of the design area
    EXPECT_EQ(shot->get_pixel(100, 100), 0xFF0000FFu);  // board, top-left quarter
    EXPECT_EQ(shot->get_pixel(200, 200), 0x333333FFu);
    EXPECT_EQ(shot->get_pixel(100, 8), 0x00FF00FFu);  // the HUD layer over the board
    EXPECT_EQ(shot->get_pixel(100, 20), 0xFF0000FFu);
}

}  // namespace
