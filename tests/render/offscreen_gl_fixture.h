#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl_backend.h"
#include "engine/render/gl_context.h"
#include "engine/render/screenshot.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/missing_facility.h"

namespace test {

/// A hidden offscreen GL context and backend per test. Skips (not fails) when the machine offers
/// no offscreen GL, so a build host without Mesa's EGL still runs the rest of the suite; under
/// CI=true that is a failure (SKIP_WITHOUT_FACILITY).
class OffscreenGlTest : public ::testing::Test {
protected:
    static constexpr int WIDTH = 360;
    static constexpr int HEIGHT = 640;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!_context.create_offscreen(WIDTH, HEIGHT)) {
            SKIP_WITHOUT_FACILITY("offscreen GL is not available here (SDL_VIDEODRIVER=offscreen)");
        }
        if (!_backend.init()) {
            SKIP_WITHOUT_FACILITY("GL 3.3 core could not be initialised offscreen");
        }
    }

    void TearDown() override {
        _backend.shutdown();
        _context.destroy();
    }

    /// Renders `list` into a frame whose design size equals the window, and reads it back.
    void render(const eng::DrawList& list, eng::Color clear = eng::Color(0, 0, 0, 1)) {
        eng::FrameTarget target;
        target.design_size = {double(WIDTH), double(HEIGHT)};
        target.framebuffer_size = _context.drawable_size();
        target.viewport = eng::Rect(eng::Vector2(), target.framebuffer_size);
        target.clear_color = clear;
        _backend.begin_frame(target);
        _backend.submit(list);
        _backend.end_frame();
        ASSERT_TRUE(_backend.read_pixels(_pixels, _width, _height));
    }

    /// 0xRRGGBBAA of the read frame at (x, y), top-left origin.
    uint32_t pixel(int x, int y) const { return frame().at(x, y); }
    /// The last read frame, for checking that what a test drew is there.
    FramePixels frame() const { return FramePixels(_pixels, _width, _height); }
    int channel(int x, int y, int c) const { return _pixels[(static_cast<size_t>(y) * _width + x) * 4 + c]; }

    /// Writes the read frame under the test's temporary folder and returns the path.
    std::string save(const std::string& name) {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "brimwold_render_tests";
        std::error_code ignored;
        std::filesystem::create_directories(dir, ignored);
        const std::string path = (dir / (name + ".png")).string();
        EXPECT_TRUE(eng::Screenshot::save_png(path, _pixels, _width, _height));
        return path;
    }

    eng::GlContext _context;
    eng::GlBackend _backend;
    std::vector<uint8_t> _pixels;
    int _width = 0;
    int _height = 0;
};

}  // namespace test
