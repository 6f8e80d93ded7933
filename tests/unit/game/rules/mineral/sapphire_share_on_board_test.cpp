#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "game/board/actors/peg.h"
#include "game/items/ball_item.h"
#include "game/items/peg_item.h"
#include "tests/support/shipped_board.h"
#include "tests/support/shipped_peg_relic_rows.h"

namespace {

constexpr int64_t STAR_SLOT = 10;
constexpr int64_t FREE_SLOT = 12;
constexpr int64_t HIT_SLOT = 13;
constexpr int64_t SAPPHIRE_SLOT = 14;

double share_of(const test::BoardStep& step, const game::Item* peg) {
    return test::lane_sum(step, "peg_hit", "hit_base_score_add", peg);
}

// What the sapphires share of a ball's base is read off the board once and kept from hit to hit
// while the board stands as it was: every way the sharing pegs change mid-round is seen by the
// very next hit.
TEST(SapphireShareOnTheBoard, TheNextHitSeesEveryChangeOfTheSharingPegs) {
    test::ShippedBoard board;
    auto star = board.place_peg("peg.ocean_star", STAR_SLOT);
    board.place_peg("peg.stone", HIT_SLOT);
    auto sapphire = board.place_peg("peg.sapphire", SAPPHIRE_SLOT);
    auto ball = board.add_ball("ball.standard");
    ASSERT_TRUE(star && sapphire && ball);
    ball->damage = 0.0;  // the stone hit stays on the board
    board.start_round();
    game::Ball* node = board.launch(ball);
    ASSERT_NE(node, nullptr);

    const double one_level = share_of(board.hit(node, HIT_SLOT), sapphire.get());
    ASSERT_GT(one_level, 0.0);
    EXPECT_DOUBLE_EQ(share_of(board.hit(node, HIT_SLOT), star.get()), one_level)
        << "the star shares as the sapphire it copied at the round start";

    // A level gained: the share is asked anew on every hit.
    sapphire->level = 2;
    EXPECT_DOUBLE_EQ(share_of(board.hit(node, HIT_SLOT), sapphire.get()), 2.0 * one_level);

    // The star's rule list written in place: with the sapphire gone from the layout, the registry
    // built again leaves the star without its copy, while the sapphire still stands.
    auto& layout = board.run.peg_layout;
    layout.erase(std::remove_if(layout.begin(), layout.end(),
                                [&](const auto& placement) { return placement.item_id == sapphire->id(); }),
                 layout.end());
    board.controller.actions()->rebuild_rule_registry();
    const test::BoardStep without_copy = board.hit(node, HIT_SLOT);
    EXPECT_DOUBLE_EQ(share_of(without_copy, star.get()), 0.0);
    EXPECT_DOUBLE_EQ(share_of(without_copy, sapphire.get()), 2.0 * one_level);

    // The sapphire's slot given another item, then another slot given a new sapphire.
    board.peg(SAPPHIRE_SLOT)->set_peg_item(board.own<game::PegItem>("peg.stone"));
    EXPECT_DOUBLE_EQ(share_of(board.hit(node, HIT_SLOT), sapphire.get()), 0.0);
    auto second = board.own<game::PegItem>("peg.sapphire");
    ASSERT_NE(second, nullptr);
    board.database.add_item(second, false);
    board.peg(FREE_SLOT)->set_peg_item(second);
    EXPECT_DOUBLE_EQ(share_of(board.hit(node, HIT_SLOT), second.get()), one_level);
}

}  // namespace
