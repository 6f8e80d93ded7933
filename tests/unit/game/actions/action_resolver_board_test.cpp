// On the shipped board a hit goes straight through what the hit before it walked, while the board
// stays as it was: here the board's auras change between hits of a round, and each next hit is
// scored by the auras that stand on the board then, the same on the hit after it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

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

// A stone at `slot` that counts as a mineral (so every hit on it is one for the rubies and coils
// to score), then the standard ball launched into the round, breaking no peg however often it
// hits. Null when the board could not make either.
game::Ball* launch_over_a_mineral(ShippedBoard& board, int64_t slot) {
    const auto mineral = board.place_peg("peg.stone", slot);
    const auto ball = board.add_ball("ball.standard");
    if (mineral == nullptr || ball == nullptr) {
        return nullptr;
    }
    mineral->tags.push_back(game::Item::Tag::MINE);
    ball->damage = 0.0;
    board.start_round();
    return board.launch(ball);
}

TEST(ActionResolverBoard, EachHitIsScoredByTheAurasOnTheBoardAfterAChangeMidRound) {
    ShippedBoard board;
    const auto first_ruby = board.place_peg("peg.ruby", FIRST_RUBY);
    const auto second_ruby = board.place_peg("peg.ruby", SECOND_RUBY);
    game::Ball* node = launch_over_a_mineral(board, MINERAL);
    ASSERT_NE(node, nullptr);
    const std::shared_ptr<game::PegItem> mineral = board.peg(MINERAL)->peg_item();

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

// Auras of one kind, whose check answers for the whole hit, stand before and after a coil in the
// walk: once one has turned a hit away the others of its kind are passed over until the coil has
// run, and the coil never is. The coil and a ruby then swap places, so that the rubies stand
// together after the coil, and every hit after it is scored as the board now stands.
TEST(ActionResolverBoard, AurasPassedOverByTheirKindLeaveEveryOtherAuraOnTheBoardItsHit) {
    constexpr int64_t COIL = 13;
    constexpr int64_t BESIDE_COIL = 12;
    constexpr int64_t MINERAL_BESIDE_COIL = 14;
    constexpr int64_t BESIDE_FIRST_RUBY = 3;
    ShippedBoard board;
    const auto first_ruby = board.place_peg("peg.ruby", FIRST_RUBY);
    const auto second_ruby = board.place_peg("peg.ruby", SECOND_RUBY);
    const auto coil = board.place_peg("peg.coil", COIL);
    board.place_peg("peg.stone", BESIDE_COIL);
    board.place_peg("peg.stone", BESIDE_FIRST_RUBY);
    game::Ball* node = launch_over_a_mineral(board, MINERAL_BESIDE_COIL);
    ASSERT_NE(node, nullptr);

    struct Hit {
        int64_t slot;
        std::vector<bool> scored;
    };
    const auto check = [&](const std::vector<std::shared_ptr<game::PegItem>>& auras,
                           const std::vector<Hit>& hits) {
        // Twice over: the first round may walk the board anew, the second goes through what it kept.
        for (int round = 0; round < 2; ++round) {
            for (const Hit& hit : hits) {
                const test::BoardStep step = board.hit(node, hit.slot);
                for (size_t a = 0; a < auras.size(); ++a) {
                    EXPECT_EQ(lane_sum(step, "peg_hit", "hit_base_score_add", auras[a].get()) > 0.0,
                              hit.scored[a])
                        << "aura " << a << ", hit on " << hit.slot << ", round " << round;
                }
            }
        }
    };
    check({first_ruby, coil, second_ruby}, {{BESIDE_COIL, {false, true, false}},
                                            {MINERAL_BESIDE_COIL, {true, true, true}},
                                            {FIRST_RUBY, {false, false, true}}});

    // The coil and the first ruby swap places: the rubies now stand together after the coil.
    board.peg(COIL)->set_peg_item(first_ruby);
    board.peg(FIRST_RUBY)->set_peg_item(coil);
    check({first_ruby, coil, second_ruby}, {{BESIDE_FIRST_RUBY, {false, true, false}},
                                            {MINERAL_BESIDE_COIL, {true, false, true}},
                                            {BESIDE_COIL, {false, false, false}}});
}

// The ball is a participant of every hit outside the board's pegs: hits by two balls of the same
// kind, in turn, are each scored by the rule of the ball that hit, whatever ball the hit before had
// (no peg breaks, so that the hits after the first go through what it walked).
TEST(ActionResolverBoard, EachHitIsScoredByTheBallThatHitWhenBallsTakeTurns) {
    ShippedBoard board;
    board.place_peg("peg.stone", MINERAL);
    const std::shared_ptr<game::BallItem> balls[] = {board.add_ball("ball.standard"),
                                                     board.add_ball("ball.standard")};
    for (const auto& ball : balls) {
        ASSERT_NE(ball, nullptr);
        ball->damage = 0.0;
    }
    board.start_round();
    game::Ball* nodes[] = {board.launch(balls[0]), board.launch(balls[1], {200.0f, 200.0f})};
    ASSERT_NE(nodes[0], nullptr);
    ASSERT_NE(nodes[1], nullptr);
    for (const size_t hitting : {0, 0, 1, 1, 0, 1}) {
        const test::BoardStep step = board.hit(nodes[hitting], MINERAL);
        for (size_t b = 0; b < 2; ++b) {
            EXPECT_EQ(lane_sum(step, "peg_hit", "hit_base_score_add", balls[b].get()) > 0.0, b == hitting)
                << "ball " << b << " on a hit by ball " << hitting;
        }
    }
}

}  // namespace
