/*
 * Drives the rules that change or react to the bucket field through a harness with a fake board,
 * then checks the board's command log, shown texts, score and run state. A harness is first filled
 * with buckets, balls, pegs or relics, then rebuilt, and only then sent events such as a roll, a
 * hit, a landing or a round start. Field changes are mostly checked as logged commands with their
 * counts, while the demon contract is checked on the real bucket deck of the run.
 */
#include "game/rules/bucket_field/bucket_field_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/actions/commands/command_handler_registry.h"
#include "game/items/rules/rule_factory.h"
#include "game/rules/bucket_field/demon_contract_round_start.h"
#include "game/rules/bucket_field/empty_lowest_positive_buckets_on_round_start.h"
#include "game/rules/bucket_field/escape_pod_negative_bucket_guard.h"
#include "game/rules/bucket_field/last_shot_empty_bonus_bucket.h"
#include "game/rules/bucket_field/mark_random_bucket_multiplier_on_roll.h"
#include "game/rules/bucket_field/replace_lowest_buckets_add_multiplier_on_roll.h"
#include "game/rules/bucket_field/trigger_positive_bucket_on_hit.h"
#include "game/rules/landing/default_marked_bucket_multiplier_rule.h"
#include "game/rules/landing/demon_bucket_score_value.h"
#include "tests/support/rule_families_harness.h"
#include "tests/support/scoped_shipped_texts.h"

namespace {

using test::RuleFamiliesHarness;

// Matches whole entries, so for a command logged with its amount, such as "empty_lowest:2", a
// different amount counts as no match.
size_t count(const std::vector<std::string>& log, const std::string& entry) {
    return static_cast<size_t>(std::count(log.begin(), log.end(), entry));
}

/// The harness with the board's built-in marked-bucket landing binding added, as a round has it.
void rebuild_with_marks(RuleFamiliesHarness& h) {
    h.rebuild();
    // The extra binding goes in after the rebuild and before the resolver is set up again, so the
    // resolver starts with a registry that already holds it. Tests that expect a mark to pay call
    // this helper in place of h.rebuild().
    h.registry->register_binding(game::DefaultMarkedBucketMultiplierRule::make_binding());
    h.resolver.setup(&h.board, h.registry, game::CommandHandlerRegistry::make_board_dispatcher(&h.board));
}

TEST(BucketFieldRules, EveryClassRegistersByName) {
    game::RuleFactory factory;
    game::register_bucket_field_rules(factory);
    // Each name is checked both ways: the factory must know it, and the rule it makes must report
    // the same name, which catches two classes registered under each other's names.
    for (const char* name :
         {"MarkRandomBucketMultiplierOnRoll", "ReplaceLowestBucketsAddMultiplierOnRoll",
          "EmptyLowestPositiveBucketsOnRoundStart", "EscapePodNegativeBucketGuard",
          "TriggerPositiveBucketOnHit", "DemonContractRoundStart", "LastShotEmptyBonusBucket"}) {
        auto rule = factory.make_rule(name);
        // Stops the test on a missing rule, because the next line dereferences it.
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
    // The pod takes the landing over, so the -1 bucket costs no score.
    EXPECT_DOUBLE_EQ(h.board.score, 0.0);
    EXPECT_EQ(count(h.board.log, "consume_field_bucket"), 1u);
    EXPECT_FALSE(h.slots[3]->item) << "the first pod leaves for the round";
    EXPECT_EQ(h.slots[9]->item, second);
    EXPECT_TRUE(h.board.shown("Escape"));

    // The guard acts strictly below zero. A landing in the zero bucket consumes nothing more, so
    // the log count stays at 1 and the second pod keeps its slot.
    h.land(ball, zero);
    EXPECT_EQ(count(h.board.log, "consume_field_bucket"), 1u);
    EXPECT_EQ(h.slots[9]->item, second);
}

TEST(BucketFieldRules, AMarkedBucketMultipliesOneLandingByFifteen) {
    test::ScopedShippedTexts shipped_texts;
    RuleFamiliesHarness h;
    auto& paying = h.add_bucket(2.0);
    // The zero bucket may not be marked, which leaves one candidate and makes the random pick
    // predictable.
    h.add_bucket(0.0);
    auto& ball = h.add_ball(10.0, {std::make_shared<game::MarkRandomBucketMultiplierOnRoll>()});
    rebuild_with_marks(h);
    // Measured before any roll, so the later checks compare ratios and do not depend on what else
    // feeds the extra multiplier.
    const double unmarked = RuleFamiliesHarness::extra_multiplier(h.land(ball, paying));
    h.roll(ball);
    EXPECT_EQ(h.board.marked_bucket, &paying) << "only a paying bucket is marked";
    EXPECT_TRUE(h.board.shown("Marked x15"));
    EXPECT_DOUBLE_EQ(RuleFamiliesHarness::extra_multiplier(h.land(ball, paying)), 15.0 * unmarked);
    // The first landing used the mark up, so the same bucket is back to its plain value.
    EXPECT_DOUBLE_EQ(RuleFamiliesHarness::extra_multiplier(h.land(ball, paying)), unmarked);

    // With only a zero bucket on the field the roll finds no candidate: no bucket is marked and no
    // text is shown.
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
    // The number after the colon is the count carried by the command: three buckets to replace for
    // the ball's roll, two to empty for each peg at round start.
    EXPECT_EQ(count(h.board.log, "replace_lowest:3"), 1u);
    h.round_start();
    EXPECT_EQ(count(h.board.log, "empty_lowest:2"), 2u) << "each void peg empties its own two";
}

TEST(BucketFieldRules, AHitLandsTheBallOnceMoreInAPayingBucket) {
    test::ScopedShippedTexts shipped_texts;
    RuleFamiliesHarness h;
    // The zero bucket is the wrong choice here; the positive score further down shows that the 3.0
    // bucket was picked.
    h.add_bucket(0.0);
    h.add_bucket(3.0);
    auto& ball = h.add_ball();
    h.place_peg_with(4, "peg.beacon", std::make_shared<game::TriggerPositiveBucketOnHit>());
    h.rebuild();
    // Clears the landed flag so that the hit finds a ball that has not landed yet.
    ball.landed = false;
    h.hit(ball, 4);
    EXPECT_TRUE(h.board.shown("Bucket"));
    EXPECT_GT(h.board.score, 0.0) << "a full landing with its score";
    // The last argument marks the hit as invalid, so the number of "Bucket" texts must stay at the
    // one from the first hit.
    h.hit(ball, 4, false);
    EXPECT_EQ(std::count_if(h.board.texts.begin(), h.board.texts.end(),
                            [](const auto& text) { return text.text == "Bucket"; }),
              1)
        << "an invalid hit lands nothing";
}

// The deck does not change by a fixed amount: 40 buckets shrink to 35, 20 stay 20 and 10 grow to
// 15. The recorded count never drops below 1 in these cases: no tagged relic gives 1, while two
// give 2 and not 3, so the contract does not add itself on top.
TEST(BucketFieldRules, DemonContractRebuildsTheDeckAndRecordsTheSatanicCount) {
    struct Case {
        int deck;
        int satanic_items;
        size_t deck_after;
        double demon_count;
    };
    for (const Case& c : {Case{40, 0, 35, 1.0}, Case{20, 0, 20, 1.0}, Case{10, 2, 15, 2.0}}) {
        SCOPED_TRACE(c.deck);
        RuleFamiliesHarness h;
        h.board.run.run_seed = 77;
        h.board.run.bucket_deck = std::make_shared<game::BucketDeck>();
        h.board.run.bucket_deck->draw_pile =
            std::vector<std::string>(static_cast<size_t>(c.deck), "bucket.x2_1");
        // The pile is filled by hand, so the deck is also flagged as already set up.
        h.board.run.bucket_deck->initialized = true;
        h.add_relic(std::make_shared<game::DemonContractRoundStart>());
        for (int i = 0; i < c.satanic_items; ++i) {
            h.add_relic(nullptr)->tags = {game::Item::Tag::SATANIC};
        }
        h.rebuild();
        h.round_start();
        const game::BucketDeck& deck = *h.board.run.bucket_deck;
        EXPECT_EQ(deck.draw_pile.size(), c.deck_after);
        // The demon share is the same for each starting size: 3 and 5 make eight buckets, so at
        // most 12 of the 20 in the middle case can be others.
        EXPECT_EQ(std::count(deck.draw_pile.begin(), deck.draw_pile.end(), "bucket.demon_greed"), 3);
        EXPECT_EQ(std::count(deck.draw_pile.begin(), deck.draw_pile.end(), "bucket.demon_boon_small"), 5);
        EXPECT_DOUBLE_EQ(h.global_value("demon_contract_item_count"), c.demon_count);
        // The demon buckets read that count for the round.
        game::DemonBucketScoreValue demon;
        demon.base_value = 1.0;
        demon.value_per_demon_item = 2.0;
        // The score is worked out from the modifier registry, not from the deck: a count of 1
        // gives 1 + 2 x 1 = 3 and a count of 2 gives 5.
        EXPECT_DOUBLE_EQ(demon.get_bucket_score_value(h.board.get_stat_modifier_registry()),
                         1.0 + 2.0 * c.demon_count);
        // The count is stored with the duration "round", which ties it to the current round and
        // keeps it from being a lasting bonus.
        EXPECT_EQ(h.board.run.ensure_stat_modifier_registry()
                      .get_global_modifier("demon_contract_item_count")
                      ->duration,
                  "round");
    }
}

TEST(BucketFieldRules, LastShotAsksForTheJackpotFieldOnceARound) {
    RuleFamiliesHarness h;
    auto relic = h.add_relic(std::make_shared<game::LastShotEmptyBonusBucket>());
    auto& ball = h.add_ball();
    h.rebuild();
    // Counts the log afresh on each call, so the totals below build up over the whole test: 0, 1,
    // 1, 2.
    auto fields = [&] { return std::count(h.board.log.begin(), h.board.log.end(), "replace_field"); };
    h.round_start();
    // The number is how many balls are still to come: 1 means another follows, 0 means this is the
    // last.
    h.launch_ready(ball, 1);
    EXPECT_EQ(fields(), 0) << "not the last ball";
    h.launch_ready(ball, 0);
    EXPECT_EQ(fields(), 1);
    h.launch_ready(ball, 0);
    EXPECT_EQ(fields(), 1) << "spent for the round";
    // The round start is what makes the relic ready again; another last ball in the same round did
    // not.
    h.round_start();
    h.launch_ready(ball, 0);
    EXPECT_EQ(fields(), 2) << "a new round plays its last shot on the jackpot field again";
}

}  // namespace
