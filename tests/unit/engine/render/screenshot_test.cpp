/*
 * Saves small pictures as PNG and checks both outcomes: a good save reads back through the texture
 * loader with the same bytes, and each refused save returns false and logs its reason. Real files
 * in a scoped temp folder are used, so the checks cover what is on disk as well as the return
 * value.
 */
#include "engine/render/screenshot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "engine/core/files.h"
#include "engine/render/null_backend.h"
#include "engine/render/texture_cache.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

TEST(Screenshot, WritesAPngThatReadsBackPixelForPixel) {
    test::ScopedTempDir dir;
    // Four RGBA pixels with alpha 255, 128, 255 and 0. The last keeps colour 10, 20, 30 under zero
    // alpha, so a save that premultiplied or cleared hidden colour would fail the comparison.
    std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 10, 20, 30, 0};
    const std::string path = dir.file("shot.png");
    ASSERT_TRUE(eng::Files::write_text_atomic(path, "an older picture"));
    ASSERT_TRUE(eng::Screenshot::save_png(path, rgba, 2, 2));
    std::string error;
    auto texture = eng::TextureCache::load_file(path, &error);
    ASSERT_NE(texture, nullptr) << error;
    EXPECT_EQ(std::vector<uint8_t>(texture->pixels().begin(), texture->pixels().end()), rgba);
}

TEST(Screenshot, FailuresAreReportedNotSwallowed) {
    test::ScopedTempDir dir;
    test::ScopedLogCapture capture;
    const std::vector<uint8_t> rgba(16, 255);
    // Opening a FIFO to write blocks until a reader opens it, so a save that simply opened this
    // path would hang here.
    ASSERT_EQ(::mkfifo(dir.file("fifo.png").c_str(), 0600), 0);
    EXPECT_FALSE(eng::Screenshot::save_png(dir.file("missing/shot.png"), rgba, 2, 2));
    EXPECT_FALSE(eng::Screenshot::save_png(dir.file("fifo.png"), rgba, 2, 2));
    // 16 bytes are four pixels; 4 by 4 needs 64.
    EXPECT_FALSE(eng::Screenshot::save_png("/tmp/too_small.png", rgba, 4, 4));
    eng::NullBackend null_backend;
    EXPECT_FALSE(eng::Screenshot::capture(null_backend, "/tmp/headless.png"));
    ASSERT_EQ(capture.lines.size(), 4u);
    EXPECT_TRUE(capture.contains("Screenshot: cannot write " + dir.file("missing/shot.png") + ": no folder " +
                                 dir.file("missing")));
    EXPECT_TRUE(capture.contains(dir.file("fifo.png") + " is not a regular file"));
    EXPECT_TRUE(capture.contains("Screenshot: cannot write /tmp/too_small.png: no pixels"));
    EXPECT_TRUE(capture.contains("the renderer has no pixels to read"));
    EXPECT_FALSE(eng::Files::exists(dir.file("missing"))) << "no folder is made for a picture";
    struct stat info {};
    ASSERT_EQ(::lstat(dir.file("fifo.png").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the FIFO is still there";
}

}  // namespace
