#include "engine/render/screenshot.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/null_backend.h"
#include "engine/render/texture_cache.h"
#include "tests/support/log_capture.h"

namespace {

TEST(Screenshot, WritesAPngThatReadsBackPixelForPixel) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "brimwold_screenshot_test" / "nested";
    std::filesystem::remove_all(dir.parent_path());
    std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 10, 20, 30, 0};
    const std::string path = (dir / "shot.png").string();
    ASSERT_TRUE(eng::Screenshot::save_png(path, rgba, 2, 2));  // missing folders are made
    std::string error;
    auto texture = eng::TextureCache::load_file(path, &error);
    ASSERT_NE(texture, nullptr) << error;
    EXPECT_EQ(texture->pixels(), rgba);
    std::filesystem::remove_all(dir.parent_path());
}

TEST(Screenshot, FailuresAreReportedNotSwallowed) {
    test::ScopedLogCapture capture;
    const std::vector<uint8_t> rgba(16, 255);
    EXPECT_FALSE(eng::Screenshot::save_png("/proc/no_such_dir/shot.png", rgba, 2, 2));
    EXPECT_FALSE(eng::Screenshot::save_png("/tmp/too_small.png", rgba, 4, 4));
    eng::NullBackend null_backend;
    EXPECT_FALSE(eng::Screenshot::capture(null_backend, "/tmp/headless.png"));
    ASSERT_EQ(capture.lines.size(), 3u);
    EXPECT_TRUE(capture.contains("Screenshot: cannot write /proc/no_such_dir/shot.png"));
    EXPECT_TRUE(capture.contains("Screenshot: cannot write /tmp/too_small.png: no pixels"));
    EXPECT_TRUE(capture.contains("the renderer has no pixels to read"));
}

}  // namespace
