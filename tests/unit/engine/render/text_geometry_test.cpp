#include <gtest/gtest.h>

#include <vector>

#include "engine/render/atlas_packer.h"
#include "engine/render/curve.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/gradient.h"
#include "engine/render/triangulator.h"
#include "engine/render/utf8.h"
#include "tests/support/log_capture.h"

namespace {

using eng::Vector2;

struct Placed {
    int x, y, w, h;
};

// With the padding, rectangles are at least one pixel apart.
void expect_apart(const std::vector<Placed>& placed) {
    for (size_t i = 0; i < placed.size(); ++i) {
        for (size_t j = i + 1; j < placed.size(); ++j) {
            const Placed& a = placed[i];
            const Placed& b = placed[j];
            const bool apart =
                a.x + a.w + 1 <= b.x || b.x + b.w + 1 <= a.x || a.y + a.h + 1 <= b.y || b.y + b.h + 1 <= a.y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
}

TEST(AtlasPacker, PacksWithoutOverlapAndRefusesWhatCannotFit) {
    eng::AtlasPacker packer(64, 64, 1);
    std::vector<Placed> placed;
    const int sizes[][2] = {{10, 12}, {20, 12}, {5, 5}, {30, 20}, {10, 12}, {60, 10}, {12, 12}, {64, 3}};
    for (const auto& s : sizes) {
        const auto slot = packer.insert(s[0], s[1]);
        ASSERT_TRUE(slot.ok);
        EXPECT_LE(slot.x + s[0], 64);
        EXPECT_LE(slot.y + s[1], 64);
        placed.push_back({slot.x, slot.y, s[0], s[1]});
    }
    expect_apart(placed);
    EXPECT_FALSE(packer.insert(65, 1).ok);
    EXPECT_FALSE(packer.insert(0, 5).ok);
    int filled = 0;
    while (packer.insert(8, 8).ok) {
        ++filled;
    }
    EXPECT_GT(filled, 0);
    EXPECT_FALSE(packer.insert(8, 8).ok);
    packer.clear();
    EXPECT_TRUE(packer.insert(64, 64).ok);
}

// A round's text mixes small labels and large outlined numbers in whatever order screens ask for
// them; rows of one height each left most of a page empty under their short glyphs.
TEST(AtlasPacker, MixedHeightsArrivingUnsortedFillMostOfThePage) {
    constexpr int SIDE = 256;
    eng::AtlasPacker packer(SIDE, SIDE, 1);
    std::vector<Placed> placed;
    uint32_t seed = 7;
    auto next = [&seed](int lo, int hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + static_cast<int>((seed >> 8) % static_cast<uint32_t>(hi - lo + 1));
    };
    for (;;) {
        const bool tall = next(0, 3) == 0;
        const int w = tall ? next(20, 36) : next(6, 16);
        const int h = tall ? next(40, 60) : next(10, 24);
        const auto slot = packer.insert(w, h);
        if (!slot.ok) {
            break;
        }
        placed.push_back({slot.x, slot.y, w, h});
    }
    expect_apart(placed);
    EXPECT_GT(static_cast<double>(packer.used_area()) / (SIDE * SIDE), 0.7);
}

TEST(GlyphAtlas, OpensPagesAsNeededAndStoresOversizedGlyphsWithoutPixels) {
    eng::GlyphAtlas atlas;
    const int big = eng::GlyphAtlas::PAGE_SIZE / 2 + 10;  // one per page row and column
    std::vector<uint8_t> image(static_cast<size_t>(big) * big * 4, 200);
    const eng::AtlasGlyph* first = atlas.add(1, U'a', big, big, image.data(), big * 4, Vector2(1, -2));
    const eng::AtlasGlyph* second = atlas.add(1, U'b', big, big, image.data(), big * 4, Vector2());
    ASSERT_NE(first->texture, nullptr);
    EXPECT_EQ(atlas.page_count(), 2u);
    EXPECT_NE(first->texture, second->texture);
    EXPECT_EQ(first->offset, Vector2(1, -2));
    EXPECT_EQ(first->texture->get_pixel(0, 0), 0xC8C8C8C8u);
    EXPECT_EQ(atlas.find(1, U'a'), first);
    EXPECT_EQ(atlas.find(2, U'a'), nullptr);  // another size or outline is another glyph

    test::ScopedLogCapture capture;
    const int huge = eng::GlyphAtlas::PAGE_SIZE + 1;
    std::vector<uint8_t> huge_image(static_cast<size_t>(huge) * 4, 255);
    const eng::AtlasGlyph* refused = atlas.add(1, U'c', huge, 1, huge_image.data(), huge * 4, Vector2());
    EXPECT_EQ(refused->texture, nullptr);
    EXPECT_TRUE(capture.contains("GlyphAtlas: glyph too large"));
    EXPECT_EQ(atlas.page_count(), 2u);
}

// The first page holds a screen's texts; one past it holds what the first had no room for, so
// it is as short as the glyph that opens it allows, each later one twice the last; and a page
// lays itself out from its glyphs only when first read, so one never drawn holds no copy.
TEST(GlyphAtlas, PagesPastTheFirstAreSizedToWhatOpensThemAndLaidOutOnlyWhenRead) {
    constexpr int SIDE = eng::GlyphAtlas::PAGE_SIZE;
    constexpr int EXTRA = eng::GlyphAtlas::FIRST_EXTRA_PAGE_ROWS;
    struct Case {
        int glyph_height;  // each glyph is nearly as wide as a page
        size_t page;
        int rows;
    };
    const std::vector<Case> cases = {
        {SIDE - 1, 0, SIDE},         // fills the first page
        {10, 1, EXTRA},              // the second is short
        {EXTRA + 10, 2, EXTRA * 2},  // too tall for what the second has left: twice as tall
        {EXTRA * 4 + 10, 3, SIDE},   // twice as tall again (EXTRA * 4) is too short
        {10, 1, EXTRA},              // a small one still finds room on the second
    };
    eng::GlyphAtlas atlas;
    std::vector<uint8_t> image(static_cast<size_t>(SIDE - 1) * (SIDE - 1) * 4, 255);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const eng::AtlasGlyph* glyph =
            atlas.add(1, static_cast<char32_t>('a' + i), SIDE - 1, cases[i].glyph_height, image.data(),
                      (SIDE - 1) * 4, Vector2());
        ASSERT_LT(cases[i].page, atlas.page_count());
        EXPECT_EQ(glyph->texture, atlas.page(cases[i].page));
        EXPECT_EQ(glyph->texture->width(), SIDE);
        EXPECT_EQ(glyph->texture->height(), cases[i].rows);
    }
    EXPECT_EQ(atlas.page_count(), 4u);
    EXPECT_EQ(atlas.page(1)->cpu_bytes(), 0u) << "a page nothing read holds no copy of itself";
    EXPECT_EQ(atlas.page(1)->get_pixel(5, 5), 0xFFFFFFFFu);
    EXPECT_EQ(atlas.page(1)->get_pixel(5, 10), 0u) << "the padding between the two glyphs";
    EXPECT_EQ(atlas.page(1)->get_pixel(5, 15), 0xFFFFFFFFu);
}

// White glyphs leave a page grey (a backend may hold it as two channels); the first coloured
// glyph on it takes that back, and only for its own page.
TEST(GlyphAtlas, APageIsGreyUntilAColouredGlyphLandsOnIt) {
    eng::GlyphAtlas atlas;
    std::vector<uint8_t> white(8 * 8 * 4, 255);
    white[3] = 0;  // a clear corner is still white
    std::vector<uint8_t> red = white;
    red[5] = 0;
    const int big = eng::GlyphAtlas::PAGE_SIZE - 4;
    std::vector<uint8_t> filler(static_cast<size_t>(big) * big * 4, 255);
    const eng::AtlasGlyph* glyph = atlas.add(1, U'a', 8, 8, white.data(), 32, Vector2());
    EXPECT_TRUE(glyph->texture->is_grey());
    atlas.add(1, U'b', big, big, filler.data(), big * 4, Vector2());  // fills a second page
    ASSERT_EQ(atlas.page_count(), 2u);
    atlas.add(1, U'c', 8, 8, red.data(), 32, Vector2());
    EXPECT_FALSE(atlas.page(0).get()->is_grey());
    EXPECT_TRUE(atlas.page(1)->is_grey());
}

TEST(Triangulator, CutsConvexAndConcaveOutlinesOfEitherWinding) {
    const std::vector<Vector2> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<Vector2> square_ccw(square.rbegin(), square.rend());
    const std::vector<Vector2> l_shape = {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
    const std::vector<Vector2> with_straight_point = {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (const auto* polygon : {&square, &square_ccw, &l_shape, &with_straight_point}) {
        const auto indices = eng::Triangulator::triangulate(*polygon);
        ASSERT_FALSE(indices.empty());
        double area = 0.0;
        for (size_t i = 0; i < indices.size(); i += 3) {
            const Vector2 a = (*polygon)[indices[i]], b = (*polygon)[indices[i + 1]],
                          c = (*polygon)[indices[i + 2]];
            area += std::abs((b - a).cross(c - a)) * 0.5;
        }
        EXPECT_NEAR(area, std::abs(eng::Triangulator::signed_area(*polygon)) * 0.5, 1e-9);
    }
    const std::vector<Vector2> bow_tie = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    const std::vector<Vector2> flat = {{0, 0}, {5, 0}, {10, 0}};
    EXPECT_TRUE(eng::Triangulator::triangulate(bow_tie).empty());
    EXPECT_TRUE(eng::Triangulator::triangulate(flat).empty());
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    EXPECT_EQ(eng::Utf8::decode("a\xC3\xA9\xE4\xBD\xA0\xF0\x9F\x98\x80"),
              (std::u32string{U'a', 0xE9, 0x4F60, 0x1F600}));
    // Truncated, stray continuation, overlong and surrogate sequences each give one U+FFFD per byte read.
    EXPECT_EQ(eng::Utf8::decode("\xE4\xBD"), (std::u32string{0xFFFD, 0xFFFD}));
    EXPECT_EQ(eng::Utf8::decode("\x80z"), (std::u32string{0xFFFD, U'z'}));
    EXPECT_EQ(eng::Utf8::decode("\xC0\xAF").front(), 0xFFFDu);
    EXPECT_EQ(eng::Utf8::decode("\xED\xA0\x80").front(), 0xFFFDu);
    EXPECT_EQ(eng::Utf8::encode(U"你好!"), "你好!");
    EXPECT_EQ(eng::Utf8::offsets("a你b"), (std::vector<size_t>{0, 1, 4, 5}));
}

TEST(CurveAndGradient, InterpolateBetweenPointsAndHoldOutside) {
    const eng::Curve curve{{0.5, 2.0}, {0.0, 0.0}, {1.0, 1.0}};  // added out of order
    EXPECT_DOUBLE_EQ(curve.sample(-1), 0.0);
    EXPECT_DOUBLE_EQ(curve.sample(0.25), 1.0);
    EXPECT_DOUBLE_EQ(curve.sample(0.75), 1.5);
    EXPECT_DOUBLE_EQ(curve.sample(2), 1.0);
    EXPECT_DOUBLE_EQ(eng::Curve().sample(0.3), 1.0);

    const eng::Gradient gradient{{0.0, eng::Color(0, 0, 0, 0)}, {1.0, eng::Color(1, 1, 1, 1)}};
    EXPECT_FLOAT_EQ(gradient.sample(0.25).r, 0.25f);
    EXPECT_EQ(gradient.sample(3), eng::Color(1, 1, 1, 1));
    EXPECT_EQ(eng::Gradient().sample(0.5), eng::Color());
}

}  // namespace
