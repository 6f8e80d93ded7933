/*
 * Checks that small pictures placed on a shared PicturePage are drawn from that one texture, so a
 * DrawList can join them into a single command. Placing a picture only reserves room; its pixels
 * are painted and copied over when it is first drawn through the list. The tests then follow what
 * happens on a full page, under a material, after an edit and once the page's own pixels have been
 * dropped. A last test covers the custom numbers a DrawList writes into its vertices.
 */
#include "engine/render/picture_page.h"

#include <gtest/gtest.h>

#include "engine/render/draw_list.h"
#include "engine/render/material.h"

namespace {

using eng::Color;
using eng::DrawList;
using eng::Rect;
using eng::Texture;
using eng::TextureRef;
using eng::Vector2;

// A 4 x 4 picture of one colour, painted only when something reads it; `paints` counts how often.
TextureRef lazy_picture(uint32_t rgba, int& paints) {
    // The painter keeps a reference to the counter, so the caller's int must outlive any read that
    // could still trigger painting.
    return Texture::painted(4, 4, [rgba, &paints](Texture& into) {
        ++paints;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                into.set_pixel(x, y, rgba);
            }
        }
    });
}

TEST(PicturePage, PicturesOfOnePageDrawInOneCommandFromTheirOwnPlaces) {
    auto page = std::make_shared<eng::PicturePage>(16);
    int red_paints = 0;
    int blue_paints = 0;
    const TextureRef red = lazy_picture(0xFF0000FF, red_paints);
    const TextureRef blue = lazy_picture(0x0000FFFF, blue_paints);
    ASSERT_TRUE(page->place(red));
    ASSERT_TRUE(page->place(blue));
    EXPECT_EQ(red_paints + blue_paints, 0) << "room is kept, nothing painted";

    DrawList list;
    list.draw_texture_rect(red, Rect(0, 0, 8, 8));
    list.draw_texture_rect(blue, Rect(20, 0, 8, 8));
    // Third quad, second use of blue: the source rectangle is relative to the picture, not to the
    // page.
    list.draw_texture_region(blue, Rect(40, 0, 4, 4), Rect(2, 2, 2, 2));
    ASSERT_EQ(list.command_count(), 1u);
    EXPECT_EQ(list.commands()[0].texture, page->texture());
    // Three quads were drawn, but the count is of pictures, so blue counts once.
    EXPECT_EQ(page->drawn_count(), 2);

    // Each quad samples its own picture's place on the page, a region within it.
    const auto page_pixel = [&](const eng::DrawVertex& corner) {
        // The coordinates run from 0 to 1 over a 16 pixel page. The small nudge keeps a product
        // that lands just under a whole number from being truncated to the pixel before.
        return page->texture()->get_pixel(static_cast<int>(corner.u * 16.0f + 0.01f),
                                          static_cast<int>(corner.v * 16.0f + 0.01f));
    };
    EXPECT_EQ(page_pixel(list.vertices()[0]), 0xFF0000FFu);
    EXPECT_EQ(page_pixel(list.vertices()[4]), 0x0000FFFFu);
    // Each quad adds four vertices, so the third begins at index 8. Its u is blue's x of 6 plus
    // the region's 2, giving pixel 8.
    const eng::DrawVertex& region = list.vertices()[8];
    EXPECT_FLOAT_EQ(region.u * 16.0f, 8.0f)
        << "the second picture sits at x 6, after 4 pixels and 2 of padding";
    EXPECT_EQ(page_pixel(region), 0x0000FFFFu);

    // Drawn again, a picture is not copied or painted again; its own pixels still read as before.
    list.clear();
    list.draw_texture_rect(red, Rect(0, 0, 8, 8));
    EXPECT_EQ(red_paints, 1);
    EXPECT_EQ(red->get_pixel(3, 3), 0xFF0000FFu);
}

TEST(PicturePage, AFullPageARepeatedPlaceAndAMaterialKeepThePictureOnItsOwn) {
    auto page = std::make_shared<eng::PicturePage>(8, 2);
    int paints = 0;
    const TextureRef first = lazy_picture(0xFF0000FF, paints);
    const TextureRef second = lazy_picture(0x00FF00FF, paints);
    const TextureRef too_large = std::make_shared<Texture>(9, 9);
    ASSERT_TRUE(page->place(first));
    EXPECT_FALSE(page->place(first)) << "already placed";
    // Side by side the two would need 4 + 2 + 4 = 10 pixels, and the page has 8.
    EXPECT_FALSE(page->place(second)) << "no room left beside the padding";
    EXPECT_FALSE(page->place(too_large));
    EXPECT_FALSE(second->is_on_page());

    // A shader may read the coordinates as the whole picture, so under a material nothing moves.
    DrawList list;
    list.set_material(std::make_shared<eng::Material>(std::make_shared<eng::Shader>("probe", "", "")));
    list.draw_texture_rect(first, Rect(0, 0, 4, 4));
    list.set_material(nullptr);
    list.draw_texture_rect(second, Rect(10, 0, 4, 4));
    // Neither draw uses the page: the first picture has a place but is drawn under a material, the
    // second has no place.
    ASSERT_EQ(list.command_count(), 2u);
    EXPECT_EQ(list.commands()[0].texture, first);
    EXPECT_EQ(list.commands()[1].texture, second);
    EXPECT_EQ(page->drawn_count(), 0);
}

TEST(PicturePage, AnEditedPictureIsCopiedAgain) {
    auto page = std::make_shared<eng::PicturePage>(16);
    const TextureRef picture = std::make_shared<Texture>(4, 4);
    ASSERT_TRUE(page->place(picture));
    DrawList list;
    list.draw_texture_rect(picture, Rect(0, 0, 4, 4));
    EXPECT_EQ(page->texture()->get_pixel(0, 0), 0u);
    picture->set_pixel(0, 0, 0x00FF00FFu);
    // The edit reaches the page only through this draw, which finds the picture changed since its
    // last copy.
    list.draw_texture_rect(picture, Rect(0, 0, 4, 4));
    EXPECT_EQ(page->texture()->get_pixel(0, 0), 0x00FF00FFu);
}

TEST(PicturePage, OnceAGpuHoldsThePageItsCopyGoesAndALaterPictureLaysItOutAgain) {
    auto page = std::make_shared<eng::PicturePage>(16);
    int paints = 0;
    const TextureRef red = lazy_picture(0xFF0000FF, paints);
    const TextureRef blue = lazy_picture(0x0000FFFF, paints);
    ASSERT_TRUE(page->place(red));
    ASSERT_TRUE(page->place(blue));
    DrawList list;
    list.draw_texture_rect(red, Rect(0, 0, 4, 4));
    // Marking the page as uploaded drops its CPU pixels, so the next new picture cannot simply be
    // added to them.
    page->texture()->mark_uploaded();
    EXPECT_EQ(page->texture()->cpu_bytes(), 0u);
    EXPECT_GT(red->cpu_bytes(), 0u) << "the small picture keeps its pixels to lay the page out";

    // Blue was placed but not yet drawn, so the page has to be rebuilt: red comes from its kept
    // pixels without a repaint, and blue is painted for the first time.
    list.draw_texture_rect(blue, Rect(10, 0, 4, 4));
    EXPECT_EQ(page->texture()->get_pixel(1, 1), 0xFF0000FFu);
    EXPECT_EQ(page->texture()->get_pixel(7, 1), 0x0000FFFFu);
    EXPECT_EQ(paints, 2) << "each picture painted once";
}

TEST(DrawList, CustomNumbersRideOnEveryLaterVertexUntilCleared) {
    DrawList list;
    list.set_custom(Color(0.1f, 0.2f, 0.3f, 0.4f));
    list.draw_rect(Rect(0, 0, 4, 4), Color());
    for (const eng::DrawVertex& v : list.vertices()) {
        EXPECT_FLOAT_EQ(v.custom[0], 0.1f);
        EXPECT_FLOAT_EQ(v.custom[3], 0.4f);
    }
    list.clear();
    // The cleared value is four zeros, which has to be spelled out because a default Color is
    // opaque white.
    EXPECT_EQ(list.custom(), Color(0, 0, 0, 0));
}

}  // namespace
