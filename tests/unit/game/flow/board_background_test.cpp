/*
 * Checks how the board backdrop is cut into textured quads, and when it is laid out again. The
 * static helpers tile and fit_strip are tested on bare sizes, then layout is run on a background
 * that is on no stage, and its quads are recognised by comparing texture pointers. The last two
 * tests put the background on a headless stage and watch its redraw counter, because resize events
 * and the ready step exist only there.
 */
#include "game/flow/board_background.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/texture.h"
#include "tests/support/run_flow_fixture.h"

namespace {

using game::BoardBackground;

eng::TextureRef texture(int w, int h) {
    return std::make_shared<eng::Texture>(w, h);
}

/// A background with small known pictures, so the quads can be counted.
std::unique_ptr<BoardBackground> background_with(int strip_w, int strip_h) {
    // Both strips get the same size but are separate objects, so a quad can be traced to its side
    // by pointer alone.
    auto background = std::make_unique<BoardBackground>();
    background->background_base_tile = texture(100, 100);
    background->playfield_base_tile = texture(200, 300);
    background->left_strip = texture(strip_w, strip_h);
    background->right_strip = texture(strip_w, strip_h);
    return background;
}

TEST(BoardBackground, TilesStartTopLeftAndCutTheLastRowAndColumn) {
    // Columns start at x 10, 110 and 210, and the area ends at 260, which leaves 50 for the third.
    // Tiles run row by row: index 2 ends the first row and index 5 the second.
    const auto tiles = BoardBackground::tile(texture(100, 100), eng::Rect(10, 0, 250, 120), eng::Color());
    ASSERT_EQ(tiles.size(), 6u);  // 3 columns x 2 rows
    EXPECT_EQ(tiles[0].rect, eng::Rect(10, 0, 100, 100));
    EXPECT_EQ(tiles[2].rect, eng::Rect(210, 0, 50, 100));
    EXPECT_EQ(tiles[2].source, eng::Rect(0, 0, 50, 100));  // the top-left part, unscaled
    EXPECT_EQ(tiles[5].rect, eng::Rect(210, 100, 50, 20));
    // A null texture and an area without width both give an empty list, so callers need no check
    // of their own.
    EXPECT_TRUE(BoardBackground::tile(nullptr, eng::Rect(0, 0, 10, 10), eng::Color()).empty());
    EXPECT_TRUE(BoardBackground::tile(texture(8, 8), eng::Rect(0, 0, 0, 10), eng::Color()).empty());
}

TEST(BoardBackground, StripsFitTheirMarginsByOneScale) {
    // The smaller ratio wins: 244 / 100 = 2.44 against 1280 / 1000 = 1.28, so the strip becomes
    // 128 x 1280. In the next case the width decides, with 200 / 400 = 0.5.
    EXPECT_EQ(BoardBackground::fit_strip({100, 1000}, {244, 1280}), eng::Vector2(128, 1280));
    EXPECT_EQ(BoardBackground::fit_strip({400, 800}, {200, 1280}), eng::Vector2(200, 400));
    // A strip of zero width has no ratio to scale by and comes back at its own size.
    EXPECT_EQ(BoardBackground::fit_strip({0, 800}, {200, 1280}), eng::Vector2(0, 800));
}

struct MarginCase {
    double viewport_width;
    double playfield_x;
    bool left_strip;
    bool right_strip;
};

TEST(BoardBackground, StripsOnlyWhereAMarginRemains) {
    // The playfield is 592 wide, so the right margin is viewport - x - 592: 720 - 64 - 592 = 64 in
    // the second row, 640 - 48 - 592 = 0 in the fourth. A negative x leaves no left margin but
    // widens the right one.
    const MarginCase cases[] = {
        {1080, 244, true, true},                         // a wide screen: both margins 244
        {720, 64, true, true},   {720, 0, false, true},  // no left margin
        {640, 48, true, false},                          // a narrow safe area: 48 + 592 fills the width
        {720, -10, false, true},
    };
    for (const MarginCase& c : cases) {
        SCOPED_TRACE(c.viewport_width);
        auto background = background_with(100, 1000);
        background->set_playfield_x(c.playfield_x);
        const auto quads = background->layout({c.viewport_width, 1280});
        int left = 0;
        int right = 0;
        for (const auto& quad : quads) {
            // The comparison adds 0 or 1, so a strip drawn twice would show up as 2 and fail.
            left += quad.texture == background->left_strip;
            right += quad.texture == background->right_strip;
            if (quad.texture == background->right_strip) {
                // Flush with the right edge, centred vertically.
                EXPECT_DOUBLE_EQ(quad.rect.position.x + quad.rect.size.x, c.viewport_width);
                EXPECT_DOUBLE_EQ(quad.rect.position.y + quad.rect.size.y * 0.5, 640.0);
            }
        }
        EXPECT_EQ(left, c.left_strip ? 1 : 0);
        EXPECT_EQ(right, c.right_strip ? 1 : 0);
    }
}

TEST(BoardBackground, TheChannelIsTintedByItsBrightness) {
    auto background = background_with(100, 1000);
    background->set_playfield_x(244);
    EXPECT_DOUBLE_EQ(background->get_playfield_brightness(), 1.18);
    background->set_playfield_brightness(5.0);
    EXPECT_DOUBLE_EQ(background->get_playfield_brightness(), 2.0);
    // Values are kept in steps of a hundredth, so 0.734 becomes 0.73, just as 5.0 above was held
    // at the upper limit of 2.0.
    background->set_playfield_brightness(0.734);
    EXPECT_DOUBLE_EQ(background->get_playfield_brightness(), 0.73);
    int channel = 0;
    for (const auto& quad : background->layout({1080, 1280})) {
        if (quad.texture == background->playfield_base_tile) {
            ++channel;
            EXPECT_FLOAT_EQ(quad.tint.r, 0.73f);
            EXPECT_FLOAT_EQ(quad.tint.a, 1.0f);
            EXPECT_GE(quad.rect.position.x, 244.0);
            EXPECT_LE(quad.rect.position.x + quad.rect.size.x, 244.0 + 592.0);
        }
    }
    EXPECT_EQ(channel, 3 * 5);  // 592 / 200 -> 3 columns, 1280 / 300 -> 5 rows
}

TEST(BoardBackground, RedrawsOnReadyOnResizeAndOnEachField) {
    test::RunFlowStage harness{false, false};
    BoardBackground* background = harness.root()->add(background_with(100, 1000));
    // The count at ready is only bounded from below; the later checks are relative to it, so each
    // change must add exactly one redraw.
    const int at_ready = background->redraw_count();
    EXPECT_GE(at_ready, 1);
    harness.stage.set_visible_size({1080, 1280});
    EXPECT_EQ(background->redraw_count(), at_ready + 1);
    EXPECT_EQ(background->viewport_size(), eng::Vector2(1080, 1280));
    background->set_playfield_x(100);
    background->set_playfield_brightness(1.0);
    EXPECT_EQ(background->redraw_count(), at_ready + 3);
    // The node is gone after the next frame, so the pointer must not be used again; the resize
    // that follows would reach a dead object if the subscription had outlived it.
    background->free_later();
    harness.frame();
    harness.stage.set_visible_size({720, 1280});  // no longer subscribed
}

TEST(BoardBackground, AnEditorOnlyBackgroundHidesAndNeverRedraws) {
    test::RunFlowStage harness{false, false};
    auto made = background_with(100, 1000);
    // The flag is set before the node joins the stage, because it must already hold when the node
    // becomes ready.
    made->editor_only = true;
    BoardBackground* background = harness.root()->add(std::move(made));
    EXPECT_FALSE(background->is_visible());
    harness.stage.set_visible_size({1080, 1280});
    background->set_playfield_x(10);
    EXPECT_EQ(background->redraw_count(), 0);
}

}  // namespace
