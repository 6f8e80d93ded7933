/*
 * Checks the default peg grid, the mapping from a slot index to its row and column, and that pegs
 * built before the layout enters a stage are kept.
 */
#include "game/board/layout/peg_auto_layout.h"

#include <gtest/gtest.h>

#include "game/board/actors/peg.h"
#include "tests/support/board_actors_fixture.h"

namespace {

// The checked points fit staggered rows of 5, 6, 5, 6 and 5 pegs: the second row starts at x 85,
// left of the first row's 140, and one row down is 100 in y.
TEST(PegAutoLayout, DefaultRowsGiveTheBoardsTwentySevenSlots) {
    game::PegAutoLayout layout;
    const std::vector<eng::Vector2> p = layout.slot_positions();
    ASSERT_EQ(p.size(), 27u);
    EXPECT_EQ(p[0], eng::Vector2(140.0, 560.0));
    EXPECT_EQ(p[4], eng::Vector2(580.0, 560.0));
    EXPECT_EQ(p[5], eng::Vector2(85.0, 660.0));
    EXPECT_EQ(p[10], eng::Vector2(635.0, 660.0));
    EXPECT_EQ(p[26], eng::Vector2(580.0, 960.0));
}

// With rows of 3 and 2, slots 0 to 2 are in row 0 and 3 to 4 in row 1; slot 5 is past the end.
TEST(PegAutoLayout, SlotIndexMapsToRowAndColumn) {
    game::PegAutoLayout layout;
    layout.row_counts = {3, 2};
    EXPECT_EQ(layout.row_and_column(3), (std::pair<int64_t, int64_t>{1, 0}));
    EXPECT_EQ(layout.row_and_column(2), (std::pair<int64_t, int64_t>{0, 2}));
    EXPECT_EQ(layout.row_and_column(5), (std::pair<int64_t, int64_t>{-1, -1}));
}

TEST(PegAutoLayout, AtRunTimeEnteringTheTreeKeepsTheStoredSlots) {
    test::BoardActorsStage board;
    auto layout = std::make_unique<game::PegAutoLayout>();
    layout->rebuild_pegs();
    eng::Node* first = layout->get_child(0);
    // A rebuild on entering the tree would lose this moved position.
    layout->get_child(0)->set_position({1.0, 2.0});
    auto* added = board.host->add(std::move(layout));
    EXPECT_EQ(added->get_child_count(), 27);
    EXPECT_EQ(added->get_child(0), first);
    EXPECT_EQ(added->get_child(0)->get_position(), eng::Vector2(1.0, 2.0));
    EXPECT_EQ(added->get_child(26)->get_name(), "Peg26");
    EXPECT_EQ(dynamic_cast<game::Peg*>(added->get_child(26))->slot_index(), 26);
}

}  // namespace
