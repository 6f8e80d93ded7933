#include "engine/render/texture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/texture_cache.h"
#include "engine/render/texture_generator.h"
#include "tests/support/log_capture.h"

namespace {

using eng::Color;

int alpha(const eng::Texture& t, int x, int y) {
    return static_cast<int>(t.get_pixel(x, y) & 0xFF);
}

TEST(Texture, PixelsBlitAndVersions) {
    eng::Texture texture(4, 3);
    EXPECT_EQ(texture.get_pixel(0, 0), 0u);
    const uint64_t v0 = texture.version();
    texture.set_pixel(1, 2, 0x11223344u);
    EXPECT_EQ(texture.get_pixel(1, 2), 0x11223344u);
    EXPECT_GT(texture.version(), v0);
    texture.set_pixel(9, 9, 0xFFFFFFFFu);  // outside: ignored
    EXPECT_EQ(texture.get_pixel(9, 9), 0u);
    // A blit hanging over the edge is clipped, not written past the buffer.
    const uint8_t block[2 * 2 * 4] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    texture.blit(3, 2, 2, 2, block, 8);
    EXPECT_EQ(texture.get_pixel(3, 2), 0x01020304u);
    EXPECT_EQ(eng::Texture(0, -5).width(), 1);
    EXPECT_NE(eng::Texture(1, 1).id(), eng::Texture(1, 1).id());
}

TEST(Texture, PaintedPixelsAreMadeOnceAtTheFirstReadOrEdit) {
    int paints = 0;
    auto painted = eng::Texture::painted(3, 2, [&paints](eng::Texture& texture) {
        ++paints;
        texture.fill(Color(1, 0, 0, 1));
    });
    EXPECT_EQ(painted->size(), eng::Vector2(3, 2));  // known without painting
    EXPECT_FALSE(painted->is_painted());
    EXPECT_EQ(paints, 0);
    // An edit first paints, then applies on top; the version a backend reads already counts both.
    painted->set_pixel(0, 0, 0x00FF00FFu);
    EXPECT_TRUE(painted->is_painted());
    const uint64_t version = painted->version();
    EXPECT_EQ(painted->get_pixel(0, 0), 0x00FF00FFu);
    EXPECT_EQ(painted->get_pixel(2, 1), 0xFF0000FFu);
    EXPECT_EQ(painted->pixels().size(), 3u * 2u * 4u);
    EXPECT_EQ(painted->version(), version);
    EXPECT_EQ(paints, 1);

    // Read first through the upload path: the pixels and the version agree at once.
    auto uploaded =
        eng::Texture::painted(2, 2, [](eng::Texture& texture) { texture.set_pixel(1, 1, 0xABu); });
    const uint64_t first = uploaded->version();
    EXPECT_EQ(uploaded->pixels()[(1 * 2 + 1) * 4 + 3], 0xAB);
    EXPECT_EQ(uploaded->version(), first);
}

TEST(Texture, ChangedRowsAreKnownOnlySinceTheLastUpload) {
    eng::Texture texture(8, 8);
    int y0 = -1, y1 = -1;
    EXPECT_FALSE(texture.changed_rows_since(0, y0, y1));  // never uploaded: everything goes
    texture.mark_uploaded();
    const uint64_t uploaded = texture.version();
    const uint8_t block[2 * 2 * 4] = {};
    texture.blit(0, 5, 2, 2, block, 8);
    texture.set_pixel(3, 2, 0xFFu);
    ASSERT_TRUE(texture.changed_rows_since(uploaded, y0, y1));
    EXPECT_EQ(y0, 2);
    EXPECT_EQ(y1, 7);
    EXPECT_FALSE(texture.changed_rows_since(uploaded - 1, y0, y1));  // an older copy needs all rows
    texture.mark_uploaded();
    EXPECT_FALSE(texture.changed_rows_since(texture.version(), y0, y1));  // nothing pending
}

// The rows written since the pixels were made say what is still clear, so an upload may send the
// rest as clear rows; a copy made again starts clear whatever the last copy held, large or small.
TEST(Texture, WrittenRowsSayWhatIsStillClear) {
    eng::Texture fresh(4, 4);
    int y0 = -1;
    int y1 = -1;
    ASSERT_TRUE(fresh.written_rows(y0, y1));
    EXPECT_EQ(y1 - y0, 0);

    for (const int size : {8, 512}) {  // a small block from the heap and a large one of fresh pages
        int paints = 0;
        auto page = eng::Texture::painted(size, size, [&paints, size](eng::Texture& t) {
            if (++paints == 1) {
                t.fill(Color(1, 0, 0, 1));
                return;
            }
            t.set_pixel(1, 5, 0xFFFFFFFFu);
            t.set_pixel(0, 3, 0xFFFFFFFFu);
        });
        ASSERT_TRUE(page->written_rows(y0, y1));
        EXPECT_EQ(y0, 0);
        EXPECT_EQ(y1, size);
        page->mark_uploaded();  // dropped: the painter can make it again
        EXPECT_EQ(page->get_pixel(1, 1), 0u) << size << ": the copy made again is not clear";
        EXPECT_EQ(page->get_pixel(size - 1, size - 1), 0u) << size;
        ASSERT_TRUE(page->written_rows(y0, y1));
        EXPECT_EQ(y0, 3);
        EXPECT_EQ(y1, 6);
        page->mutable_pixels()[0] = 7;
        EXPECT_FALSE(page->written_rows(y0, y1)) << "pixels handed out for editing may be anywhere";
    }
}

// A picture that can be made again gives its CPU copy up once a GPU holds it; reading it later
// makes the same pixels at the same version (so nothing uploads twice), and an edit keeps them.
TEST(Texture, CopyWithASourceIsDroppedAfterUploadAndMadeAgainOnRead) {
    int paints = 0;
    auto texture = eng::Texture::painted(8, 4, [&paints](eng::Texture& t) {
        ++paints;
        t.set_pixel(3, 2, 0x11223344u);
    });
    const uint64_t version = texture->version();
    EXPECT_EQ(texture->cpu_bytes(), 8u * 4u * 4u);
    const size_t total = eng::Texture::total_cpu_bytes();
    texture->mark_uploaded();
    EXPECT_EQ(texture->cpu_bytes(), 0u);
    EXPECT_EQ(eng::Texture::total_cpu_bytes(), total - 8u * 4u * 4u);
    EXPECT_EQ(texture->version(), version);
    EXPECT_EQ(paints, 1);
    // A warm-up painting ahead of a round finds the GPU holding it: nothing to make.
    texture->ensure_painted();
    EXPECT_EQ(texture->cpu_bytes(), 0u);
    EXPECT_EQ(paints, 1);

    EXPECT_EQ(texture->get_pixel(3, 2), 0x11223344u);
    EXPECT_EQ(paints, 2);
    EXPECT_EQ(texture->version(), version);
    int y0 = -1, y1 = -1;
    EXPECT_FALSE(texture->changed_rows_since(version, y0, y1));  // nothing to send again

    texture->set_pixel(0, 0, 0xFFFFFFFFu);
    texture->mark_uploaded();
    EXPECT_EQ(texture->cpu_bytes(), 8u * 4u * 4u);  // edited: the copy is the only truth now
    EXPECT_EQ(texture->get_pixel(0, 0), 0xFFFFFFFFu);

    eng::Texture plain(2, 2);
    plain.mark_uploaded();
    EXPECT_EQ(plain.cpu_bytes(), 2u * 2u * 4u);  // nothing could make it again
}

TEST(TextureGenerator, SoftDotRingAndGradientShapes) {
    auto dot = eng::TextureGenerator::soft_dot(16);
    EXPECT_NEAR(alpha(*dot, 7, 7), 212, 2);  // (1 - d)^2 with d = 0.707 / 8
    EXPECT_EQ(alpha(*dot, 0, 0), 0);
    EXPECT_LT(alpha(*dot, 3, 7), alpha(*dot, 6, 7));
    auto ring = eng::TextureGenerator::ring(32, 4);
    EXPECT_EQ(alpha(*ring, 16, 16), 0);
    EXPECT_GT(alpha(*ring, 16, 2), 200);
    auto gradient = eng::TextureGenerator::gradient(2, 5, Color(0, 0, 0), Color(1, 1, 1), true);
    EXPECT_EQ(gradient->get_pixel(0, 0) >> 24, 0u);
    EXPECT_EQ(gradient->get_pixel(1, 4) >> 24, 255u);
}

TEST(TextureCache, LoadsOnceAndMissingFilesLogOnce) {
    eng::TextureCache cache;
    auto made = eng::TextureGenerator::solid(2, 2, Color());
    cache.insert("generated/white", made);
    EXPECT_EQ(cache.load("generated/white"), made);
    test::ScopedLogCapture capture;
    EXPECT_EQ(cache.load("/nonexistent/peg.png"), nullptr);
    EXPECT_EQ(cache.load("/nonexistent/peg.png"), nullptr);
    EXPECT_EQ(capture.lines.size(), 1u);
    EXPECT_TRUE(capture.contains("TextureCache: cannot load /nonexistent/peg.png"));
    EXPECT_FALSE(cache.has("/nonexistent/peg.png"));
}

}  // namespace
