#include "game/rules/bucket_field/bucket_field_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/actions/command_handlers/command_handler_registry.h"
#include "game/items/rules/rule_factory.h"
#include "game/rules/bucket_field/empty_lowest_positive_buckets_on_round_start.h"
#include "game/rules/bucket_field/escape_pod_negative_bucket_guard.h"
#include "game/rules/bucket_field/mark_random_bucket_multiplier_on_roll.h"
#include "game/rules/bucket_field/replace_lowest_buckets_add_multiplier_on_roll.h"
#include "game/rules/bucket_field/trigger_positive_bucket_on_hit.h"
#include "game/rules/landing/default_marked_bucket_multiplier_rule.h"
#include "tests/support/rule_families_harness.h"
#include "tests/support/scoped_shipped_texts.h"

namespace {

using test::RuleFamiliesHarness;

size_t count(const std::vector<std::string>& log, const std::string& entry) {
    return static_cast<size_t>(std::count(log.begin(), log.end(), entry));
}

/// The harness with the board's built-in marked-bucket landing binding added, as a round has it.
void rebuild_with_marks(RuleFamiliesHarness& h) {
    h.rebuild();
    h.registry->register_binding(game::DefaultMarkedBucketMultiplierRule::make_binding());
    h.resolver.setup(&h.board, h.registry, game::CommandHandlerRegistry::make_board_dispatcher(&h.board));
}

TEST(BucketFieldRules, EveryClassRegistersByName) {
    game::RuleFactory factory;
    game::register_bucket_field_rules(factory);
    for (const char* name : {"MarkRandomBucketMultiplierOnRoll", "ReplaceLowestBucketsAddMultiplierOnRoll",
                             "EmptyLowestPositiveBucketsOnRoundStart", "EscapePodNegativeBucketGuard",
                             "TriggerPositiveBucketOnHit"}) {
        auto rule = factory.make_rule(name);
        ASSERT_TRUE(rule) << name;
        EXPECT_STREQ(rule->rule_class(), name);
    }
}

TEST(BucketFieldRules, TheFirstEscapePodTakesANegativeLandingAndAZeroBucketIsNotCaught) {
    test::ScopedShippedTexts shipped_texts;
    RuleFamiliesHarness h;
    auto& negative = h.add_bucket(-1.0);
    auto& zero = h.add_bucket(0.0);
    auto& ball = h.add_ball();
    auto first =
        h.place_peg_with(3, "peg.escape_pod", std::make_shared<game::EscapePodNegativeBucketGuard>());
    auto second =
        h.place_peg_with(9, "peg.escape_pod", std::make_shared<game::EscapePodNegativeBucketGuard>());
    h.rebuild();
    h.land(ball, negative);
    EXPECT_DOUBLE_EQ(h.board.score, 0.0);
    EXPECT_EQ(count(h.board.log, "consume_field_bucket"), 1u);
    EXPECT_FALSE(h.slots[3]->item) << "the first pod leaves for the round";
    EXPECT_EQ(h.slots[9]->item, second);
    EXPECT_TRUE(h.board.shown("Escape"));

    h.land(ball, zero);
    EXPECT_EQ(count(h.board.log, "consume_field_bucket"), 1u);
    EXPECT_EQ(h.slots[9]->item, second);
}

TEST(BucketFieldRules, AMarkedBucketMultipliesOneLandingByFifteen) {
    test::ScopedShippedTexts shipped_texts;
    RuleFamiliesHarness h;
    auto& paying = h.add_bucket(2.0);
    h.add_bucket(0.0);
    auto& ball = h.add_ball(10.0, {std::make_shared<game::MarkRandomBucketMultiplierOnRoll>()});
    rebuild_with_marks(h);
    const double unmarked = RuleFamiliesHarness::extra_multiplier(h.land(ball, paying));
    h.roll(ball);
    EXPECT_EQ(h.board.marked_bucket, &paying) << "only a paying bucket is marked";
    EXPECT_TRUE(h.board.shown("Marked x15"));
    EXPECT_DOUBLE_EQ(RuleFamiliesHarness::extra_multiplier(h.land(ball, paying)), 15.0 * unmarked);
    EXPECT_DOUBLE_EQ(RuleFamiliesHarness::extra_multiplier(h.land(ball, paying)), unmarked);

    RuleFamiliesHarness none;
    none.add_bucket(0.0);
    auto& lone = none.add_ball(10.0, {std::make_shared<game::MarkRandomBucketMultiplierOnRoll>()});
    rebuild_with_marks(none);
    none.roll(lone);
    EXPECT_EQ(none.board.marked_bucket, nullptr);
    EXPECT_TRUE(none.board.texts.empty());
}

TEST(BucketFieldRules, FieldCommandsCarryTheirCounts) {
    RuleFamiliesHarness h;
    auto& ball = h.add_ball(10.0, {std::make_shared<game::ReplaceLowestBucketsAddMultiplierOnRoll>()});
    h.place_peg_with(3, "peg.void", std::make_shared<game::EmptyLowestPositiveBucketsOnRoundStart>());
    h.place_peg_with(9, "peg.void", std::make_shared<game::EmptyLowestPositiveBucketsOnRoundStart>());
    h.rebuild();
    h.roll(ball);
    EXPECT_EQ(count(h.board.log, "replace_lowest:3"), 1u);
    h.round_start();
    EXPECT_EQ(count(h.board.log, "empty_lowest:2"), 2u) << "each void peg empties its own two";
}

TEST(BucketFieldRules, AHitLandsTheBallOnceMoreInAPayingBucket) {
    test::ScopedShippedTexts shipped_texts;
    RuleFamiliesHarness h;
    h.add_bucket(0.0);
    h.add_bucket(3.0);
    auto& ball = h.add_ball();
    h.place_peg_with(4, "peg.beacon", std::make_shared<game::TriggerPositiveBucketOnHit>());
    h.rebuild();
    ball.landed = false;
    h.hit(ball, 4);
    EXPECT_TRUE(h.board.shown("Bucket"));
    EXPECT_GT(h.board.score, 0.0) << "a full landing with its score";
    h.hit(ball, 4, false);
    EXPECT_EQ(std::count_if(h.board.texts.begin(), h.board.texts.end(),
                            [](const auto& text) { return text.text == "Bucket"; }),
              1)
        << "an invalid hit lands nothing";
}

}  // namespace
