#include "engine/render/picture_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/background_file_writer.h"
#include "tests/support/scoped_user_dir.h"

namespace {

struct CountingPainter {
    int* paints;
    void operator()(eng::Texture& texture) const {
        ++*paints;
        texture.set_pixel(1, 2, 0x10203040u);
    }
};

// A later start reads the picture its first start painted: same pixels, no painting, and the
// file is only trusted for the same picture size of the same executable. Alike in a process that
// draws, where the file is read on a thread from the moment the picture is made.
class PictureCacheDrawing : public ::testing::TestWithParam<bool> {
protected:
    // A running GPU backend is what says a process draws.
    void SetUp() override {
        if (GetParam()) {
            eng::Texture::set_release_tracking(true);
        }
    }
    void TearDown() override {
        if (GetParam()) {
            eng::Texture::set_release_tracking(false);
        }
    }
};
INSTANTIATE_TEST_SUITE_P(HeadlessAndDrawing, PictureCacheDrawing, ::testing::Bool());

TEST_P(PictureCacheDrawing, ALaterStartReadsWhatTheFirstPainted) {
    test::ScopedUserDir user;
    ASSERT_EQ(eng::Texture::is_drawn_anywhere(), GetParam());
    int paints = 0;
    const eng::TextureRef first = eng::PictureCache::painted("sample", 4, 3, CountingPainter{&paints});
    EXPECT_EQ(paints, 0);  // nothing before the first read
    EXPECT_EQ(first->get_pixel(1, 2), 0x10203040u);
    EXPECT_EQ(paints, 1);
    const std::string file = user.file("cache/pictures/sample.rgba");
    eng::BackgroundFileWriter::flush(eng::Paths::user_path("cache/pictures/sample.rgba"));
    ASSERT_TRUE(std::filesystem::exists(file));

    const int reads = eng::PictureCache::read_count();
    const eng::TextureRef again = eng::PictureCache::painted("sample", 4, 3, CountingPainter{&paints});
    EXPECT_EQ(again->pixels(), first->pixels());
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(eng::PictureCache::read_count(), reads + 1);

    // Another size is another picture; a damaged file is painted over.
    const eng::TextureRef wider = eng::PictureCache::painted("sample", 5, 3, CountingPainter{&paints});
    EXPECT_EQ(wider->get_pixel(1, 2), 0x10203040u);
    EXPECT_EQ(paints, 2);
    eng::BackgroundFileWriter::flush(eng::Paths::user_path("cache/pictures/sample.rgba"));
    std::filesystem::resize_file(file, 20);
    const eng::TextureRef damaged = eng::PictureCache::painted("sample", 5, 3, CountingPainter{&paints});
    EXPECT_EQ(damaged->get_pixel(1, 2), 0x10203040u);
    EXPECT_EQ(paints, 3);
    eng::BackgroundFileWriter::flush_all();
}

TEST(PictureCache, NamesThatCouldLeaveTheFolderAreNeverStored) {
    test::ScopedUserDir user;
    int paints = 0;
    for (const char* name : {"../escape", "a/b", ".hidden", ""}) {
        const eng::TextureRef texture = eng::PictureCache::painted(name, 2, 2, CountingPainter{&paints});
        texture->pixels();
    }
    eng::BackgroundFileWriter::flush_all();
    EXPECT_EQ(paints, 4);
    EXPECT_FALSE(std::filesystem::exists(user.file("cache")));
    EXPECT_FALSE(std::filesystem::exists(user.file("escape.rgba")));
}

}  // namespace
