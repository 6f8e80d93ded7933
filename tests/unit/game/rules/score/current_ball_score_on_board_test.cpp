// The scoring rules of a hit read the ball's base and their layers in place, as the action keeps
// them: each thing they are made of changes mid-round here, and the next hit follows it.

#include <gtest/gtest.h>

#include <memory>

#include "game/board/actors/ball.h"
#include "game/items/ball_item.h"
#include "game/items/peg_item.h"
#include "game/items/rule_value_store.h"
#include "game/items/stat_id.h"
#include "tests/support/shipped_board.h"
#include "tests/support/shipped_peg_relic_rows.h"

namespace {

constexpr int64_t MIRROR_SLOT = 13;
constexpr int64_t SAPPHIRE_SLOT = 14;

struct Shares {
    double mirror = 0.0;
    double ball = 0.0;
    double sapphire = 0.0;
};

// A mirror and a sapphire on the shipped board, and the standard ball in play.
struct MirrorBoard {
    MirrorBoard() {
        mirror = board.place_peg("peg.mirror", MIRROR_SLOT);
        sapphire = board.place_peg("peg.sapphire", SAPPHIRE_SLOT);
        ball = board.add_ball("ball.standard");
        if (mirror && sapphire && ball) {
            ball->damage = 0.0;  // the mirror stays on the board
            board.start_round();
            node = board.launch(ball);
        }
    }
    test::ShippedBoard board;
    std::shared_ptr<game::PegItem> mirror;
    std::shared_ptr<game::PegItem> sapphire;
    std::shared_ptr<game::BallItem> ball;
    game::Ball* node = nullptr;
};

TEST(CurrentBallScoreOnTheBoard, TheNextHitFollowsTheBallsScoreAndEachRulesLayers) {
    MirrorBoard set;
    ASSERT_TRUE(set.mirror && set.sapphire && set.ball && set.node != nullptr);
    test::ShippedBoard& board = set.board;
    std::shared_ptr<game::PegItem>& mirror = set.mirror;
    std::shared_ptr<game::BallItem>& ball = set.ball;
    game::Ball* node = set.node;
    // The ball and the mirror each add the ball's base (score 2) over 10 layers, a factor of 1, and
    // the sapphire's share (3) with each of them.
    const auto hit = [&] {
        const test::BoardStep step = board.hit(node, MIRROR_SLOT);
        const auto share = [&](const game::Item* item) {
            return test::lane_sum(step, "peg_hit", "hit_base_score_add", item);
        };
        return Shares{share(mirror.get()), share(ball.get()), share(set.sapphire.get())};
    };
    const Shares plain = hit();
    EXPECT_DOUBLE_EQ(plain.mirror, 2.0);
    EXPECT_DOUBLE_EQ(plain.ball, 2.0);
    EXPECT_DOUBLE_EQ(plain.sapphire, 6.0);

    // The ball's score raised by a modifier of its own: both rules of the next hit read it.
    ball->add_stat_flat(game::StatId::SCORE, 2.0, "score_raise");
    const Shares scored = hit();
    EXPECT_DOUBLE_EQ(scored.mirror, 4.0);
    EXPECT_DOUBLE_EQ(scored.ball, 4.0);
    EXPECT_DOUBLE_EQ(scored.sapphire, 6.0);

    // The mirror's layers raised on its item: only its own rule counts twice the layers.
    mirror->add_stat_flat(game::StatId::HIT_SCORE_LAYERS, 10.0, "layers_raise");
    const Shares layered = hit();
    EXPECT_DOUBLE_EQ(layered.mirror, 8.0);
    EXPECT_DOUBLE_EQ(layered.ball, 4.0);
    EXPECT_DOUBLE_EQ(layered.sapphire, 9.0);

    // The run's rule values doubled: every rule's authored layers count twice (the mirror's own
    // ten come on top of its twenty).
    board.run.ensure_rule_value_store().add_modifier("double_x", nullptr, nullptr, "x_effect", "multiply",
                                                     2.0);
    const Shares doubled = hit();
    EXPECT_DOUBLE_EQ(doubled.mirror, 12.0);
    EXPECT_DOUBLE_EQ(doubled.ball, 8.0);
    EXPECT_DOUBLE_EQ(doubled.sapphire, 15.0);
}

// The ball's rule is owned by the ball, the mirror's by the mirror: both credit the ball as the
// target of their own add and of each share they pass on, while the owner of each stands as the
// source of its own, hit after hit and after the ball in play is another.
TEST(CurrentBallScoreOnTheBoard, EveryAddOfBothRulesTargetsTheBallInPlay) {
    MirrorBoard set;
    ASSERT_TRUE(set.mirror && set.sapphire && set.ball && set.node != nullptr);
    test::ShippedBoard& board = set.board;
    struct Seen {
        int adds = 0;
        int on_other_targets = 0;
        int by_ball = 0;
        int by_mirror = 0;
    };
    const auto hit = [&](game::Ball* node, const game::BallItem* ball) {
        Seen seen;
        for (const auto& frame : board.hit(node, MIRROR_SLOT).of("peg_hit")) {
            for (const auto& entry : frame->settlement->trace->entries) {
                if (entry->lane != "hit_base_score_add") {
                    continue;
                }
                ++seen.adds;
                seen.on_other_targets += entry->target_item.get() != ball ? 1 : 0;
                seen.by_ball += entry->source_item.get() == ball ? 1 : 0;
                seen.by_mirror += entry->source_item.get() == set.mirror.get() ? 1 : 0;
            }
        }
        return seen;
    };
    for (int round = 0; round < 2; ++round) {
        const Seen seen = hit(set.node, set.ball.get());
        EXPECT_EQ(seen.adds, 4) << "each rule's own add and the sapphire's share with it";
        EXPECT_EQ(seen.on_other_targets, 0);
        EXPECT_EQ(seen.by_ball, 1);
        EXPECT_EQ(seen.by_mirror, 1);
    }

    auto other = board.add_ball("ball.standard");
    ASSERT_NE(other, nullptr);
    other->damage = 0.0;
    game::Ball* other_node = board.launch(other);
    ASSERT_NE(other_node, nullptr);
    const Seen seen = hit(other_node, other.get());
    EXPECT_EQ(seen.adds, 4);
    EXPECT_EQ(seen.on_other_targets, 0) << "the ball now in play, not the one before";
    EXPECT_EQ(seen.by_ball, 1);
    EXPECT_EQ(seen.by_mirror, 1);
}

// A board that keeps no frame of its own hands each finished frame back for the next hit, with
// what its scoring rules kept of the last one: the next hit must read its ball afresh.
TEST(CurrentBallScoreOnTheBoard, AFrameTakenUpAgainReadsTheNextHitsBallAfresh) {
    MirrorBoard set;
    ASSERT_TRUE(set.mirror && set.sapphire && set.ball && set.node != nullptr);
    test::ShippedBoard& board = set.board;
    std::shared_ptr<game::BallItem>& ball = set.ball;
    game::Ball* node = set.node;
    // What the round gains from one hit, with no observer holding its frames.
    board.controller.action_resolver()->set_frame_observer(nullptr, false);
    const auto unobserved_hit = [&] {
        const double before = board.run.score;
        game::Peg* target = board.peg(MIRROR_SLOT);
        EXPECT_TRUE(target != nullptr && target->handle_ball_contact(*node));
        for (int frame = 0; frame < 8; ++frame) {
            board.controller.physics_step().run_physics_frame();
            if (!board.controller.actions()->has_pending_actions()) {
                break;
            }
        }
        return board.run.score - before;
    };
    const double first = unobserved_hit();
    const double second = unobserved_hit();
    EXPECT_GT(first, 0.0);
    EXPECT_DOUBLE_EQ(second, first);

    ball->add_stat_flat(game::StatId::SCORE, 2.0, "score_raise");
    const double raised = unobserved_hit();
    EXPECT_GT(raised, second);
    // A hit in a frame of its own, the observer holding it, scores the same.
    const test::BoardStep fresh = board.hit(node, MIRROR_SLOT);
    EXPECT_DOUBLE_EQ(test::lane_sum(fresh, "peg_hit", "hit_base_score_add", ball.get()), 4.0);
    board.controller.action_resolver()->set_frame_observer(nullptr, false);
    EXPECT_DOUBLE_EQ(unobserved_hit(), raised);
}

}  // namespace
