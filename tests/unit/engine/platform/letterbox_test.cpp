/*
 * Checks how the 720x1280 design area is fitted into windows of other shapes, and that points
 * convert between the two spaces without loss.
 */
#include "engine/platform/letterbox.h"

#include <gtest/gtest.h>

namespace {

using eng::Letterbox;
using eng::Rect;
using eng::Vector2;

TEST(Letterbox, FitsTheDesignAndMapsBothWays) {
    struct Case {
        Vector2 window;
        double scale;
        Rect viewport;
    };
    // The scale is the smaller of width / 720 and height / 1280, and what is left over is split
    // evenly between two bars. For 1920x1080 that is 1080 / 1280 = 0.84375, a width of 720 *
    // 0.84375 = 607.5 and a left bar of (1920 - 607.5) / 2 = 656.25.
    const Case cases[] = {
        {{720, 1280}, 1.0, Rect(0, 0, 720, 1280)},
        {{405, 720}, 0.5625, Rect(0, 0, 405, 720)},
        {{1000, 1280}, 1.0, Rect(140, 0, 720, 1280)},  // bars left and right
        {{720, 1600}, 1.0, Rect(0, 160, 720, 1280)},   // bars top and bottom
        {{1920, 1080}, 0.84375, Rect(656.25, 0, 607.5, 1080)},
    };
    for (const Case& c : cases) {
        const Letterbox box(c.window);
        EXPECT_DOUBLE_EQ(box.scale(), c.scale);
        EXPECT_EQ(box.viewport_rect(), c.viewport);
        const Vector2 design(360, 640);
        const Vector2 back = box.window_to_design(box.design_to_window(design));
        EXPECT_NEAR(back.x, design.x, 1e-9);
        EXPECT_NEAR(back.y, design.y, 1e-9);
        EXPECT_EQ(box.window_to_design(c.viewport.position), Vector2(0, 0));
    }
}

TEST(Letterbox, AnEmptyWindowNeverDividesByZero) {
    // A size of zero would give a scale of 0. The fallback is scale 1 with no offset, so points
    // pass through unchanged.
    const Letterbox box(Vector2(0, 0));
    EXPECT_DOUBLE_EQ(box.scale(), 1.0);
    const Vector2 p = box.window_to_design({10, 10});
    EXPECT_EQ(p, Vector2(10, 10));
}

}  // namespace
