/*
 * Tests the landing rules by building small boards, landing a ball and reading the
 * bucket_extra_multiplier entries from the settlement trace. Items are placed on
 * RuleFamiliesHarness first and rebuild() is called before a landing is to see them; factor_from
 * and entries_from then separate one item's share from the rest. The coffee peg tests go further,
 * as that peg feeds a round multiplier which is kept in the run's state and outlasts the peg. Text
 * rendering and one shipped bucket are covered towards the end.
 */
#include "game/rules/landing/landing_rules.h"

#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <string>
#include <vector>

#include "game/actions/action_result.h"
#include "game/actions/rule_context.h"
#include "game/board/actors/ball.h"
#include "game/items/gameplay_state_store.h"
#include "game/items/rules/rule_factory.h"
#include "game/items/rules/rule_text_context.h"
#include "game/items/stat_id.h"
#include "game/rules/landing/bucket_extra_multiplier.h"
#include "game/rules/landing/bucket_lands_exhaust_bucket_extra_multiplier.h"
#include "game/rules/landing/bucket_multiple_extra_multiplier.h"
#include "game/rules/landing/critical_eye_aura.h"
#include "game/rules/landing/land_count_ball_multiplier_on_hit.h"
#include "game/rules/landing/low_positive_bucket_count_extra_multiplier.h"
#include "game/rules/landing/missing_ball_slot_bucket_extra_multiplier.h"
#include "game/rules/landing/owned_money_item_bucket_multiplier.h"
#include "game/rules/landing/stimulant_bucket_extra_multiplier_runtime.h"
#include "game/rules/landing/unique_top_bucket_absorb_others.h"
#include "game/rules/support/rule_helpers.h"
#include "tests/support/rule_families_harness.h"
#include "tests/support/rules_fixtures.h"
#include "tests/support/scoped_shipped_texts.h"
#include "tests/support/shipped_board.h"

namespace {

using test::RuleFamiliesHarness;

/// The product of the landing's bucket extra entries credited to `source` (none: no source).
double factor_from(const game::ActionFrameRef& frame, const game::ItemRef& source) {
    double product = 1.0;
    for (const auto& entry : frame->settlement->trace->entries) {
        if (entry->lane == "bucket_extra_multiplier" && entry->source_item == source) {
            product *= entry->value;
        }
    }
    return product;
}

// Counts the entries credited to `source`, for rules that must leave none at all. factor_from
// cannot show this, as it gives 1 both for no entry and for an entry of 1.
size_t entries_from(const game::ActionFrameRef& frame, const game::ItemRef& source) {
    size_t count = 0;
    for (const auto& entry : frame->settlement->trace->entries) {
        count += entry->lane == "bucket_extra_multiplier" && entry->source_item == source ? 1 : 0;
    }
    return count;
}

TEST(BucketLandingRules, EveryClassRegistersByNameWithItsBindingId) {
    game::RuleFactory factory;
    game::register_landing_rules(factory);
    // Keyword files name rules by class, and text keys such as
    // rule.missing_ball_slot_bucket_extra_multiplier use the id, so both strings are pinned here.
    const std::vector<std::pair<std::string, std::string>> kinds = {
        {"BucketExtraMultiplier", "bucket_extra_multiplier"},
        {"BucketMultipleExtraMultiplier", "bucket_multiple_extra_multiplier"},
        {"LowPositiveBucketCountExtraMultiplier", "low_positive_bucket_count_extra_multiplier"},
        {"MissingBallSlotBucketExtraMultiplier", "missing_ball_slot_bucket_extra_multiplier"},
        {"UniqueTopBucketAbsorbOthers", "unique_top_bucket_absorb_others"},
        {"CriticalEyeAura", "critical_eye_aura"},
        {"BucketLandsExhaustBucketExtraMultiplier", "bucket_lands_exhaust_bucket_extra_multiplier"},
        {"StimulantBucketExtraMultiplierRuntime", "stimulant_bucket_extra_multiplier_runtime"},
        {"LandCountBallMultiplierOnHit", "land_count_ball_multiplier_on_hit"},
        {"OwnedMoneyItemBucketMultiplier", "owned_money_item_bucket_multiplier"},
    };
    for (const auto& [name, id] : kinds) {
        auto rule = factory.make_rule(name);
        ASSERT_TRUE(rule) << name;
        EXPECT_EQ(rule->get_rule_id(), id);
    }
}

// The factor raises the top score to the sum of the positive ones: 10 + 5 + 5 = 20 is twice 10,
// and -2 is left out. With two tens there is no unique top, and with 10 and 0 there is nothing
// positive to absorb; both leave the landing alone.
TEST(BucketLandingRules, UniqueTopBucketAbsorbsTheOtherPositiveBuckets) {
    struct Case {
        std::vector<double> scores;
        double expected;
    };
    for (const Case& c : {Case{{10, 5, 5, -2}, 2.0}, Case{{10, 10, 5}, 1.0}, Case{{10, 0}, 1.0}}) {
        RuleFamiliesHarness h;
        for (double score : c.scores) {
            h.add_bucket(score);
        }
        auto& ball = h.add_ball();
        auto relic = h.add_relic(std::make_shared<game::UniqueTopBucketAbsorbOthers>());
        h.rebuild();
        auto frame = h.land(ball, *h.buckets[0]);
        EXPECT_DOUBLE_EQ(factor_from(frame, relic), c.expected) << c.scores.size();
        if (c.expected != 1.0) {
            ASSERT_EQ(frame->result->animation_terms.size(), 1u);
            EXPECT_EQ(frame->result->animation_terms[0].get("label").as_string(), "x2");
        } else {
            EXPECT_EQ(entries_from(frame, relic), 0u) << "a tie or a lone top adds no entry";
        }
        EXPECT_DOUBLE_EQ(factor_from(h.land(ball, *h.buckets[1]), relic), 1.0) << "not the top bucket";
    }
}

TEST(BucketLandingRules, MultipleOfDivisorMatchesWholeZeroAndNegativeScores) {
    struct Case {
        double score;
        bool matches;
    };
    // The rule runs with its default divisor, and the table fits 3: 6, 0 and -3 are whole
    // multiples of it, 4.5 and 7 are not.
    for (const Case& c : {Case{6, true}, Case{0, true}, Case{-3, true}, Case{4.5, false}, Case{7, false}}) {
        RuleFamiliesHarness h;
        auto& bucket = h.add_bucket(c.score);
        auto& ball = h.add_ball();
        auto relic = h.add_relic(std::make_shared<game::BucketMultipleExtraMultiplier>());
        h.rebuild();
        EXPECT_DOUBLE_EQ(factor_from(h.land(ball, bucket), relic), c.matches ? 1.5 : 1.0) << c.score;
    }
    RuleFamiliesHarness h;
    auto& bucket = h.add_bucket(6);
    auto& ball = h.add_ball();
    auto rule = std::make_shared<game::BucketMultipleExtraMultiplier>();
    rule->divisor = 0;
    auto relic = h.add_relic(rule);
    h.rebuild();
    EXPECT_EQ(entries_from(h.land(ball, bucket), relic), 0u) << "a divisor of 0 never matches";
}

TEST(BucketLandingRules, LowPositiveBucketCountNeedsAnIsolatedLoadout) {
    struct Case {
        bool second_is_bomb;
        int positive_buckets;
        double expected;
    };
    // The second and third cases each change one thing in the first, which pays 60: the second
    // ball loses its bomb tag, or a third positive bucket appears. The bucket scoring -1 is there
    // in all three and does not count towards the limit.
    for (const Case& c : {Case{true, 2, 60.0}, Case{false, 2, 1.0}, Case{true, 3, 1.0}}) {
        RuleFamiliesHarness h;
        for (int i = 0; i < c.positive_buckets; ++i) {
            h.add_bucket(2.0);
        }
        h.add_bucket(-1.0);
        h.add_ball();
        auto& other = c.second_is_bomb ? h.add_ball(10.0, {}, {game::Item::Tag::BOMB}) : h.add_ball();
        auto relic = h.add_relic(std::make_shared<game::LowPositiveBucketCountExtraMultiplier>());
        h.rebuild();
        EXPECT_DOUBLE_EQ(factor_from(h.land(other, *h.buckets[0]), relic), c.expected)
            << "bomb " << c.second_is_bomb << ", positive " << c.positive_buckets;
    }
}

TEST(BucketLandingRules, MissingBallSlotsCompound) {
    struct Case {
        int64_t slots;
        double expected;
    };
    // Each slot below 4 multiplies by 1.25: three slots give 1.25, two give 1.25 * 1.25 = 1.5625,
    // and none gives 1.25 to the fourth power, 2.44140625. Four or more give no bonus.
    for (const Case& c : {Case{5, 1.0}, Case{4, 1.0}, Case{3, 1.25}, Case{2, 1.5625}, Case{0, 2.44140625}}) {
        RuleFamiliesHarness h;
        h.board.run.set_balls_per_run(c.slots);
        auto& bucket = h.add_bucket(2.0);
        auto& ball = h.add_ball();
        auto relic = h.add_relic(std::make_shared<game::MissingBallSlotBucketExtraMultiplier>());
        h.rebuild();
        if (h.board.run.balls_per_run() != c.slots) {
            continue;  // beyond the run's slot range
        }
        EXPECT_NEAR(factor_from(h.land(ball, bucket), relic), c.expected, 1e-9) << c.slots;
    }
}

// Three pegs roll independently: two at 100 % give 3 each, so 9 together, and the one at 0 %
// leaves no entry. Certain chances keep the result free of the random source.
TEST(BucketLandingRules, CriticalEyePegsRollOnTheirOwn) {
    RuleFamiliesHarness h;
    auto& bucket = h.add_bucket(2.0);
    auto& ball = h.add_ball();
    auto sure = std::make_shared<game::CriticalEyeAura>();
    sure->chance = 100;
    auto never = std::make_shared<game::CriticalEyeAura>();
    never->chance = 0;
    auto first = h.place_peg_with(3, "peg.eye", sure);
    auto second = h.place_peg_with(9, "peg.eye", std::make_shared<game::CriticalEyeAura>(*sure));
    auto idle = h.place_peg_with(12, "peg.eye", never);
    h.rebuild();
    auto frame = h.land(ball, bucket);
    EXPECT_DOUBLE_EQ(factor_from(frame, first) * factor_from(frame, second), 9.0);
    EXPECT_EQ(entries_from(frame, idle), 0u);
    size_t crits = 0;
    for (const auto& term : frame->result->animation_terms) {
        crits += term.get("style").as_string() == "crit" ? 1 : 0;
    }
    EXPECT_EQ(crits, 2u);
}

TEST(BucketLandingRules, LuckMovesTheChanceRoll) {
    // 17 % at luck 0; luck +-50 moves it by 50 tanh(50 / 33) percent points.
    struct Case {
        double luck;
        double expected;
    };
    // tanh(50 / 33) is about 0.908, so luck 50 lifts the chance to about 0.62. Luck -50 would take
    // it to about -0.28, which ends at 0.
    for (const Case& c :
         {Case{0.0, 0.17}, Case{50.0, 0.17 + 0.5 * std::tanh(50.0 / 33.0)}, Case{-50.0, 0.0}}) {
        RuleFamiliesHarness h(99, c.luck);
        // The roll needs the run but no frame, hence the null.
        game::RuleContext ctx(nullptr, &h.board.run);
        int successes = 0;
        // With 20000 rolls the standard error is at most about 0.0035, so the margin of 0.015 is
        // over four times that, yet far smaller than the shifts under test.
        const int rolls = 20000;
        for (int i = 0; i < rolls; ++i) {
            successes += game::RuleHelpers::roll_chance(ctx, 17.0) ? 1 : 0;
        }
        EXPECT_NEAR(successes / static_cast<double>(rolls), c.expected, 0.015) << c.luck;
    }
}

// Fourteen landings only raise land_count; the fifteenth removes the peg and starts the round
// multiplier. Landings after it carry 1.5 as an entry with no source item, which is why
// factor_from is asked for nullptr.
TEST(BucketLandingRules, CoffeePegExhaustsOnTheFifteenthLandingAndStimulatesTheRound) {
    // The line "Coffee x1.5" is made from the shipped texts, so they must be in place while the
    // peg triggers.
    test::ScopedShippedTexts shipped_texts;
    RuleFamiliesHarness h;
    auto& bucket = h.add_bucket(2.0);
    auto& ball = h.add_ball();
    auto coffee =
        h.place_peg_with(4, "peg.coffee", std::make_shared<game::BucketLandsExhaustBucketExtraMultiplier>());
    h.rebuild();
    for (int i = 0; i < 14; ++i) {
        EXPECT_DOUBLE_EQ(factor_from(h.land(ball, bucket), nullptr), 1.0);
    }
    EXPECT_EQ(coffee->rule_state[0].get("land_count").as_int(), 14);
    h.land(ball, bucket);
    EXPECT_EQ(h.slots[4]->item, nullptr) << "destroyed for the round";
    EXPECT_TRUE(h.board.shown("Coffee x1.5"));
    EXPECT_DOUBLE_EQ(factor_from(h.land(ball, bucket), nullptr), 1.5)
        << "the rest of the round is stimulated";
    EXPECT_EQ(coffee->rule_state[0].get("land_count").as_int(), 15) << "an absent peg counts nothing";

    // A second coffee peg exhausted the same round multiplies in.
    auto second = std::make_shared<game::BucketLandsExhaustBucketExtraMultiplier>();
    // One landing is enough to exhaust this peg. The landing after it carries both factors, 1.5 *
    // 1.5 = 2.25.
    second->lands_per_trigger = 1;
    h.place_peg_with(5, "peg.coffee", second);
    // The new peg's rule takes part only after a rebuild; the multiplier already earned survives
    // this, as it is kept in the run's state.
    h.rebuild();
    h.land(ball, bucket);
    EXPECT_DOUBLE_EQ(factor_from(h.land(ball, bucket), nullptr), 2.25);

    h.round_start();
    EXPECT_DOUBLE_EQ(factor_from(h.land(ball, bucket), nullptr), 1.0) << "the next round starts at 1";
}

// An accepted activation is recorded under its key, and a known key is refused for the rest of the
// round. The first two calls change nothing, so the two accepted ones give 1.5 * 1.5 = 2.25.
TEST(BucketLandingRules, StimulantActivatesOncePerKeyAndRound) {
    RuleFamiliesHarness h;
    auto peg = std::make_shared<game::PegItem>();
    peg->item_instance_id = "coffee-1";
    game::RuleContext ctx(nullptr, &h.board.run);
    using Runtime = game::StimulantBucketExtraMultiplierRuntime;
    EXPECT_FALSE(Runtime::activate(&ctx, peg.get(), 1.0)) << "a factor of 1 changes nothing";
    EXPECT_FALSE(Runtime::activate(&ctx, nullptr, 1.5));
    EXPECT_TRUE(Runtime::activate(&ctx, peg.get(), 1.5, "coffee-1"));
    EXPECT_FALSE(Runtime::activate(&ctx, peg.get(), 1.5, "coffee-1")) << "a second payout of the same peg";
    EXPECT_TRUE(Runtime::activate(&ctx, peg.get(), 1.5, "coffee-1:bonus"))
        << "its bonus copy counts once more";
    EXPECT_DOUBLE_EQ(
        h.board.run.ensure_gameplay_state_store().get_state(Runtime::STATE_KEY).get("multiplier").as_float(),
        2.25);
    // Without a run there is no state store to keep the multiplier in, so activation is refused.
    game::RuleContext no_run;
    EXPECT_FALSE(Runtime::activate(&no_run, peg.get(), 1.5));
}

TEST(BucketLandingRules, LandCountGivesEachValidHitALaunchMultiplier) {
    RuleFamiliesHarness h;
    auto& bucket = h.add_bucket(2.0);
    auto& ball = h.add_ball();
    h.place_peg_with(7, "peg.counter", std::make_shared<game::LandCountBallMultiplierOnHit>());
    h.rebuild();
    const double base = ball.carried_item->get_multiplier_value(h.board.get_stat_modifier_registry());
    h.hit(ball, 7);
    EXPECT_DOUBLE_EQ(ball.carried_item->get_multiplier_value(h.board.get_stat_modifier_registry()), base)
        << "no landing counted yet";
    for (int i = 0; i < 4; ++i) {
        h.land(ball, bucket);
    }
    h.hit(ball, 7, false);
    for (int i = 0; i < 3; ++i) {
        h.hit(ball, 7);
    }
    EXPECT_NEAR(ball.carried_item->get_multiplier_value(h.board.get_stat_modifier_registry()), base + 0.6,
                1e-9);
    EXPECT_TRUE(h.board.shown("multiplier 1.2"));
}

// Both items react to the same landing until the ball's bucket_score_enabled is turned off. The
// second landing then gives no factor and is not counted, so land_count stays at 1 after two
// landings.
TEST(BucketLandingRules, FixedMultiplierAndDisabledBucketScore) {
    RuleFamiliesHarness h;
    auto& bucket = h.add_bucket(2.0);
    auto& ball = h.add_ball();
    auto relic = h.add_relic(std::make_shared<game::BucketExtraMultiplier>());
    auto coffee =
        h.place_peg_with(4, "peg.coffee", std::make_shared<game::BucketLandsExhaustBucketExtraMultiplier>());
    h.rebuild();
    EXPECT_DOUBLE_EQ(factor_from(h.land(ball, bucket), relic), 1.25);
    ball.carried_item->bucket_score_enabled = false;
    EXPECT_EQ(entries_from(h.land(ball, bucket), relic), 0u);
    EXPECT_EQ(coffee->rule_state[0].get("land_count").as_int(), 1) << "a reduced landing moves no counter";
}

}  // namespace

namespace {

TEST(BucketLandingRuleTexts, CoffeeTextAndProgressBadge) {
    test::RulesScopedTexts texts;
    texts.add("rule.bucket_lands_exhaust_bucket_extra_multiplier.card", "Every %s landings: x%s.");
    texts.add("rule.missing_ball_slot_bucket_extra_multiplier", "Below %s slots: x%s each.");
    game::RunState run;
    auto peg = std::make_shared<game::PegItem>();
    auto coffee = std::make_shared<game::BucketLandsExhaustBucketExtraMultiplier>();
    coffee->lands_per_trigger = 0;  // read as at least 1
    peg->rules = {coffee};
    // Against 15 landings per trigger, 17 shows as progress 17 % 15 = 2 in the badge below, not as
    // the raw count.
    peg->ensure_state_slot(0)["land_count"] = int64_t{17};
    auto context = game::RuleTextContext::make(peg.get(), coffee, 0, &run);
    EXPECT_EQ(coffee->render_description(context.get()), "Every 1 landings: x1.5.");
    coffee->lands_per_trigger = 15;
    const auto badges = coffee->get_state_badges(*context);
    ASSERT_EQ(badges.size(), 1u);
    EXPECT_EQ(badges[0]->current_value.as_int(), 2);
    EXPECT_EQ(badges[0]->max_value.as_int(), 15);
    // A text context without a run yields no badge, even though the peg still holds its count.
    EXPECT_TRUE(
        coffee->get_state_badges(*game::RuleTextContext::make(peg.get(), coffee, 0, nullptr)).empty());
    // A null context is allowed here: the text then comes from the rule's defaults, 4 slots and
    // 1.25.
    EXPECT_EQ(game::MissingBallSlotBucketExtraMultiplier().render_description(nullptr),
              "Below 4 slots: x1.25 each.");
}

TEST(BucketLandingRules, MoneyBucketMultipliesPerDistinctOwnedMoneyItem) {
    struct Case {
        int pool_money;
        bool money_peg_also_in_pool;
        double expected;
        size_t entries;
    };
    // Each distinct money item is worth 35: one relic gives 35, relic and peg together 70. With
    // none the rule adds no entry, since a factor of 0 would wipe out the landing's score.
    for (const Case& c : {Case{0, false, 1.0, 0}, Case{1, false, 35.0, 1}, Case{1, true, 70.0, 1}}) {
        RuleFamiliesHarness h;
        auto& bucket = h.add_bucket(1.0, {std::make_shared<game::OwnedMoneyItemBucketMultiplier>()});
        auto& ball = h.add_ball();
        for (int i = 0; i < c.pool_money; ++i) {
            auto relic = h.add_relic(nullptr);
            relic->tags = {game::Item::Tag::MONEY};
        }
        if (c.money_peg_also_in_pool) {
            auto peg = h.place_peg_with(2, "peg.coin");
            peg->tags = {game::Item::Tag::MONEY};  // on the board and in the pool: counted once
        }
        h.rebuild();
        auto frame = h.land(ball, bucket);
        EXPECT_DOUBLE_EQ(RuleFamiliesHarness::extra_multiplier(frame), c.expected);
        EXPECT_EQ(RuleFamiliesHarness::lane_entries(frame, "bucket_extra_multiplier"), c.entries)
            << "no money item adds no entry (not x0)";
    }
    // With the board's rule queries the count is theirs (the board's pegs are counted there).
    RuleFamiliesHarness h;
    auto& bucket = h.add_bucket(1.0, {std::make_shared<game::OwnedMoneyItemBucketMultiplier>()});
    auto& ball = h.add_ball();
    // No money item is placed here, so the factor 35 * 3 = 105 can only come from the count the
    // board reports.
    h.board.owned_money_items = 3;
    h.rebuild();
    EXPECT_DOUBLE_EQ(RuleFamiliesHarness::extra_multiplier(h.land(ball, bucket)), 105.0);
}

// Plays the vault with shipped items instead of hand-made ones; the two relics match the 35 per
// item seen above, 2 * 35 = 70.
TEST(BucketLandingRules, TheShippedVaultBucketPaysSeventyForTwoMoneyItems) {
    test::ShippedBoard board;
    auto vault = board.set_bucket(0, "bucket.money_vault");
    ASSERT_NE(vault, nullptr);
    EXPECT_DOUBLE_EQ(vault->get_preview_score_value(nullptr), 0.0)
        << "the bucket scores only through its rule";
    auto ball = board.add_ball("ball.standard");
    board.add_relic("relic.piggy_bank");  // two money items of the run
    board.add_relic("relic.bostco_card");
    board.start_round();
    game::Ball* node = board.launch(ball);
    const auto landings = board.land(node, 0).of("bucket_land");
    ASSERT_EQ(landings.size(), 1u);
    EXPECT_DOUBLE_EQ(RuleFamiliesHarness::extra_multiplier(landings.front()), 70.0);
}

}  // namespace
