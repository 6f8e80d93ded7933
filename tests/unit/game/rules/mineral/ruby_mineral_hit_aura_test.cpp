// The ruby is asked before its call whether a hit is one of its own to score: what makes a peg a
// mineral changes mid-round here, and the next hit follows the board as it now stands.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "game/board/actors/ball.h"
#include "game/board/actors/peg.h"
#include "game/items/peg_item.h"
#include "tests/support/shipped_board.h"
#include "tests/support/shipped_peg_relic_rows.h"

namespace {

using test::lane_sum;
using test::ShippedBoard;

constexpr int64_t RUBY = 13;
constexpr int64_t STONE = 20;
constexpr int64_t MINE = 5;

TEST(RubyMineralHitAura, HitsFollowWhatIsAMineralMidRound) {
    ShippedBoard board;
    const auto ruby = board.place_peg("peg.ruby", RUBY);
    const auto stone = board.place_peg("peg.stone", STONE);
    board.place_peg("peg.mine", MINE);
    const auto ball = board.add_ball("ball.standard");
    board.start_round();
    game::Ball* node = board.launch(ball);
    ASSERT_NE(node, nullptr);
    const auto ruby_score = [&](int64_t slot) {
        return lane_sum(board.hit(node, slot), "peg_hit", "hit_base_score_add", ruby.get());
    };

    EXPECT_GT(ruby_score(MINE), 0.0);
    EXPECT_EQ(ruby_score(STONE), 0.0);
    EXPECT_EQ(ruby_score(RUBY), 0.0) << "its own peg is no other mineral";

    // The stone becomes a mineral between two hits, then stops being one.
    stone->tags.push_back(game::Item::Tag::MINE);
    EXPECT_GT(ruby_score(STONE), 0.0) << "tag gained";
    stone->tags.erase(std::remove(stone->tags.begin(), stone->tags.end(), game::Item::Tag::MINE),
                      stone->tags.end());
    EXPECT_EQ(ruby_score(STONE), 0.0) << "tag lost";
}

}  // namespace
