/*
 * Covers the rules a BallItem keeps between drops: the refire budget of a round, which rule
 * answers before a drop, the source that generated it, its damage and its link to the actor.
 * Refires move through two counters, pending and used, and both are weighed against one round
 * limit of 99. The remaining tests use small fakes for rules, balls and boards, so the item is
 * exercised without a running game.
 */
#include "game/items/ball_item.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "game/items/peg_item.h"
#include "game/items/stat_id.h"
#include "game/items/stat_modifier_registry.h"
#include "tests/support/fake_board.h"
#include "tests/support/item_builders.h"

namespace {

using game::BallItem;

TEST(BallItemRefires, AddingStopsAtTheRoundLimit) {
    struct Case {
        int64_t used;
        int64_t pending;
        int64_t added;
        int64_t expected_pending;
    };
    // Pending is capped at 99 minus used, so {97, 0, 5} ends at 2. Usage past the limit leaves no
    // room rather than a negative amount, and a zero or negative addition changes nothing. The
    // last case has room for 96 in total; adding the largest int64 to the 10 pending before
    // capping would overflow.
    const Case cases[] = {
        {0, 0, 5, 5}, {97, 0, 5, 2}, {99, 0, 5, 0},  {120, 0, 1, 0},
        {0, 3, 0, 3}, {0, 3, -2, 3}, {0, 98, 5, 99}, {3, 10, std::numeric_limits<int64_t>::max(), 96},
    };
    for (const Case& c : cases) {
        BallItem ball;
        ball.regeneration_refires_this_round = c.used;
        ball.pending_regeneration_refires = c.pending;
        EXPECT_EQ(ball.add_regeneration_refires(c.added), c.expected_pending)
            << "used " << c.used << " pending " << c.pending << " added " << c.added;
    }
}

TEST(BallItemRefires, UsingCountsTowardsTheLimitAndARoundStartResetsIt) {
    BallItem ball;
    ball.regeneration_refires_this_round = 99;
    ball.pending_regeneration_refires = 4;
    // At the limit both calls refuse, and the four pending refires stay for a later round.
    EXPECT_FALSE(ball.consume_regeneration_refire());
    EXPECT_FALSE(ball.record_regeneration_refire());
    EXPECT_EQ(ball.pending_regeneration_refires, 4);

    ball.on_round_start();
    EXPECT_EQ(ball.regeneration_refires_this_round, 0);
    EXPECT_EQ(ball.pending_regeneration_refires, 4);
    // The four pending refires survived the reset and count towards the cap, so adding 200 stops
    // at 99 and not at 103.
    EXPECT_EQ(ball.add_regeneration_refires(200), 99);

    EXPECT_TRUE(ball.consume_regeneration_refire());
    EXPECT_EQ(ball.pending_regeneration_refires, 98);
    EXPECT_EQ(ball.regeneration_refires_this_round, 1);
    // Recording counts a use without taking from the pending refires, unlike consuming, which
    // moves one from pending to used.
    EXPECT_TRUE(ball.record_regeneration_refire());
    EXPECT_EQ(ball.pending_regeneration_refires, 98);
    EXPECT_EQ(ball.regeneration_refires_this_round, 2);

    BallItem empty;
    EXPECT_FALSE(empty.consume_regeneration_refire());
    EXPECT_EQ(empty.regeneration_refires_this_round, 0);
}

TEST(BallItemFeedback, TheFirstRuleWithFeedbackAnswers) {
    BallItem ball;
    auto quiet =
        std::make_shared<test::PreDropTestRule>(eng::Dictionary{{"has_feedback", false}, {"multiplier", 9}});
    auto loud =
        std::make_shared<test::PreDropTestRule>(eng::Dictionary{{"has_feedback", true}, {"multiplier", 2}});
    auto later =
        std::make_shared<test::PreDropTestRule>(eng::Dictionary{{"has_feedback", true}, {"multiplier", 3}});
    // Rule indices are positions in this list, with the null and the rule without feedback
    // included, which is why the answering rule sees index 3.
    ball.rules = {quiet, nullptr, std::make_shared<test::PlainTestRule>(), loud, later};

    const eng::Dictionary answer = ball.prepare_pre_drop_feedback(nullptr, {10, 20});
    EXPECT_EQ(answer.get("multiplier"), eng::Variant(2));
    EXPECT_EQ(quiet->calls, 1);
    EXPECT_EQ(loud->last_rule_index, 3);
    EXPECT_EQ(later->calls, 0);

    BallItem silent;
    silent.rules = {quiet};
    // When nobody answers, the result is a plain "no feedback" dictionary; the quiet rule's
    // multiplier of 9 does not leak into it.
    EXPECT_EQ(silent.prepare_pre_drop_feedback(nullptr, {}), (eng::Dictionary{{"has_feedback", false}}));
}

TEST(BallItemGenerated, RemembersItsSource) {
    BallItem ball;
    auto peg = std::make_shared<game::PegItem>();
    // Both pegs are default-made and share a catalog id, so the check has to go by object and not
    // by id.
    auto other = std::make_shared<game::PegItem>();
    EXPECT_FALSE(ball.is_generated_by(peg.get()));
    ball.mark_generated_by(peg.get());
    EXPECT_EQ(ball.generated_source_catalog_id, "peg.empty");
    EXPECT_TRUE(ball.is_generated_by(peg.get()));
    EXPECT_FALSE(ball.is_generated_by(other.get()));
    EXPECT_FALSE(ball.is_generated_by(nullptr));
}

TEST(BallItemDamage, UsesTheRegistryOfTheBallsBoard) {
    auto ball_item = std::make_shared<BallItem>();
    ball_item->damage = 2;
    test::FakeBoard board;
    board.registry = std::make_shared<game::StatModifierRegistry>();
    // A flat +3 on top of the base damage of 2 gives the 5 expected at the end.
    board.registry->increment_global_modifier("more", game::StatId::DAMAGE, "flat_add", 3, "global_run",
                                              nullptr, -1, "all_balls");
    test::FakeBall ball;
    ball.carried_item = ball_item;

    EXPECT_DOUBLE_EQ(ball_item->get_peg_hit_damage(nullptr, nullptr, nullptr), 2);
    // A ball without a board has no registry to ask, so the base damage stands, just as with no
    // ball at all.
    EXPECT_DOUBLE_EQ(ball_item->get_peg_hit_damage(nullptr, &ball, nullptr), 2);
    ball.on_board = &board;
    EXPECT_DOUBLE_EQ(ball_item->get_peg_hit_damage(nullptr, &ball, nullptr), 5);
}

TEST(BallItemRoll, KeepsTheActorLinkOnlyWhileTheActorLives) {
    BallItem item;
    {
        // The scope destroys the ball before the item, after which the link must read as empty
        // instead of dangling.
        test::FakeBall ball;
        item.on_roll(&ball);
        EXPECT_EQ(item.active_ball.get(), &ball);
    }
    EXPECT_FALSE(item.active_ball);
}

}  // namespace
