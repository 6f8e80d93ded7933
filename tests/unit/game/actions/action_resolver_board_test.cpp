// On the shipped board a hit goes straight through what the hit before it walked, while the board
// stays as it was: here the board's auras change between hits of a round, and each next hit is
// scored by the auras that stand on the board then, the same on the hit after it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "game/board/actors/ball.h"
#include "game/board/actors/peg.h"
#include "game/items/peg_item.h"
#include "tests/support/shipped_board.h"
#include "tests/support/shipped_peg_relic_rows.h"

namespace {

using test::lane_sum;
using test::ShippedBoard;

constexpr int64_t FIRST_RUBY = 2;
constexpr int64_t SECOND_RUBY = 20;
constexpr int64_t MINERAL = 14;

TEST(ActionResolverBoard, EachHitIsScoredByTheAurasOnTheBoardAfterAChangeMidRound) {
    ShippedBoard board;
    const auto first_ruby = board.place_peg("peg.ruby", FIRST_RUBY);
    const auto second_ruby = board.place_peg("peg.ruby", SECOND_RUBY);
    // A stone that counts as a mineral, so that every hit on it is one for the rubies to score.
    const auto mineral = board.place_peg("peg.stone", MINERAL);
    ASSERT_NE(mineral, nullptr);
    mineral->tags.push_back(game::Item::Tag::MINE);
    const auto ball = board.add_ball("ball.standard");
    ASSERT_NE(ball, nullptr);
    // No peg breaks, however often it is hit.
    ball->damage = 0.0;
    board.start_round();
    game::Ball* node = board.launch(ball);
    ASSERT_NE(node, nullptr);

    struct Scores {
        bool first = false;
        bool second = false;
        bool operator==(const Scores&) const = default;
    };
    const auto hit_mineral = [&] {
        const test::BoardStep step = board.hit(node, MINERAL);
        const auto scores = [&](const std::shared_ptr<game::PegItem>& ruby) {
            return lane_sum(step, "peg_hit", "hit_base_score_add", ruby.get()) > 0.0;
        };
        return Scores{scores(first_ruby), scores(second_ruby)};
    };
    struct Change {
        const char* what;
        std::function<void()> change;
        Scores scored;
    };
    const Change changes[] = {
        {"nothing", [] {}, {true, true}},
        {"a ruby's place cleared", [&] { board.peg(FIRST_RUBY)->clear_slot(); }, {false, true}},
        {"the rules registered anew",
         [&] { board.controller.actions()->rebuild_rule_registry(); },
         {false, true}},
        {"the ruby put back in its place",
         [&] { board.peg(FIRST_RUBY)->set_peg_item(first_ruby); },
         {true, true}},
        {"the ruby moved to the other's place",
         [&] {
             board.peg(SECOND_RUBY)->set_peg_item(first_ruby);
             board.peg(FIRST_RUBY)->set_peg_item(second_ruby);
         },
         {true, true}},
        {"the hit peg no mineral any more", [&] { mineral->tags.clear(); }, {false, false}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.change();
        EXPECT_EQ(hit_mineral(), change.scored) << "the hit after the change";
        EXPECT_EQ(hit_mineral(), change.scored) << "the hit after that";
    }
}

}  // namespace
