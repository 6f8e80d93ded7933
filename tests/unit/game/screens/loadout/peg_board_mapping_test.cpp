/*
 * Checks the static geometry of PegBoardMapping with plain values, so the tests share no state.
 * Slot positions go in with a rectangle and come out scaled and centred, and the index lookups
 * then measure distances between such points. The two lookups break ties in opposite directions,
 * and the tests pin both.
 */
#include "game/screens/loadout/peg_board_mapping.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/board/layout/peg_auto_layout.h"

namespace {

using eng::Vector2;
using game::PegBoardMapping;

TEST(PegBoardMapping, FitsTheBoardLayoutKeepingItsProportions) {
    game::PegAutoLayout board;
    board.rebuild_pegs();
    const std::vector<Vector2> source = board.slot_positions();
    ASSERT_EQ(source.size(), 27u);
    // The rectangle loses 36 on each axis, which turns 684 x 600 into the 648 x 564 used below.
    const std::vector<Vector2> mapped = PegBoardMapping::map_slots(source, eng::Rect(0, 0, 684, 600));
    ASSERT_EQ(mapped.size(), 27u);
    // Span 550 + 76 wide and 400 + 76 high into 648 x 564: the width limits the scale.
    const double scale = 648.0 / 626.0;
    // The other axis would allow 564 / 476, about 1.18, so the smaller 1.035 has to win on both
    // axes or the rows would stretch.
    EXPECT_NEAR(mapped[1].x - mapped[0].x, 110.0 * scale, 1e-9);
    EXPECT_NEAR(mapped[5].y - mapped[0].y, 100.0 * scale, 1e-9);
    // Centred in the board: the middle slot of the middle row sits on the centre line.
    double low_x = mapped[0].x;
    // The extremes are searched over all slots because the first slot need not be the leftmost
    // one.
    double high_x = mapped[0].x;
    for (const Vector2& p : mapped) {
        low_x = std::min(low_x, p.x);
        high_x = std::max(high_x, p.x);
    }
    EXPECT_NEAR((low_x + high_x) / 2.0, 342.0, 1e-9);
    EXPECT_NEAR(mapped[13].y, 300.0, 1e-9);
}

TEST(PegBoardMapping, OneHorizontalLineStillMaps) {
    // All three points share one y, so the bare height span is zero; the added 76 keeps the
    // division defined.
    const std::vector<Vector2> line = {{100, 500}, {200, 500}, {300, 500}};
    // Span 276 x 76 into 664 x 64: the height limits the scale.
    const std::vector<Vector2> mapped = PegBoardMapping::map_slots(line, eng::Rect(0, 0, 700, 100));
    ASSERT_EQ(mapped.size(), 3u);
    const double scale = 64.0 / 76.0;
    EXPECT_NEAR(mapped[0].x, 350.0 - 100.0 * scale, 1e-9);
    EXPECT_NEAR(mapped[2].x, 350.0 + 100.0 * scale, 1e-9);
    EXPECT_NEAR(mapped[1].y, 50.0, 1e-9);
    EXPECT_TRUE(PegBoardMapping::map_slots({}, eng::Rect(0, 0, 10, 10)).empty());
}

TEST(PegBoardMapping, NearestSlotCountsTheRadiusAndGivesTiesToTheHigherIndex) {
    const std::vector<Vector2> slots = {{0, 0}, {100, 0}, {200, 0}};
    struct Case {
        Vector2 point;
        double radius;
        int expected;
    };
    // The radius is inclusive: 282 lies exactly 82 from slot 2 and hits, while a point 50 away
    // misses with radius 49.
    const std::vector<Case> cases = {
        {{50, 0}, 82.0, 1},   // equal distance to 0 and 1: the later slot
        {{150, 0}, 82.0, 2},  // equal distance to 1 and 2
        {{282, 0}, 82.0, 2},  // exactly at the radius
        {{282.001, 0}, 82.0, -1}, {{100, 82}, 82.0, 1}, {{10, 0}, 82.0, 0}, {{50, 0}, 49.0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PegBoardMapping::nearest_slot(slots, c.point, c.radius), c.expected)
            << c.point.x << "," << c.point.y;
    }
    EXPECT_EQ(PegBoardMapping::nearest_slot({}, {0, 0}, 82.0), -1);
}

TEST(PegBoardMapping, HintTargetPrefersTheNearestFreeSlotThenAnyOther) {
    const std::vector<Vector2> slots = {{0, 0}, {100, 0}, {200, 0}, {300, 0}};
    // Slots 0 and 2 are both 100 from slot 1, and here the lower index wins, unlike in
    // nearest_slot.
    EXPECT_EQ(PegBoardMapping::nearest_free_slot(slots, 1, {1}), 0) << "on equal distances the earlier slot";
    EXPECT_EQ(PegBoardMapping::nearest_free_slot(slots, 1, {0, 1, 2}), 3);
    EXPECT_EQ(PegBoardMapping::nearest_free_slot(slots, 1, {0, 1, 2, 3}), 0) << "all taken: a swap";
    // A lone slot has no other slot to offer, not even for a swap, so the answer is -1.
    EXPECT_EQ(PegBoardMapping::nearest_free_slot({{5, 5}}, 0, {0}), -1);
    // Index 4 is one past the last of the four slots.
    EXPECT_EQ(PegBoardMapping::nearest_free_slot(slots, 4, {}), -1);
}

}  // namespace
