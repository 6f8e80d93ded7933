/*
 * Checks the rules around echo, the number of pending refires a ball's item carries, and around
 * imperishable charges, which some rules grant, spend or turn into echo or score. A test builds a
 * harness with balls, pegs, buckets or relics, calls rebuild, then hits pegs or lands the ball and
 * compares the item's counters with the refires the board logged. The fake board only records a
 * refire, so the same ball can land again and again. Its log is not emptied between steps, which
 * makes the refire counts running totals.
 */
#include "game/rules/echo/echo_rules.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/translation.h"
#include "game/items/rules/rule_factory.h"
#include "game/items/rules/rule_text_context.h"
#include "game/items/stat_block.h"
#include "game/rules/bucket_field/trigger_positive_bucket_on_hit.h"
#include "game/rules/destroy/temp_destroy_payout_on_bucket_land.h"
#include "game/rules/echo/adjacent_imperishable_to_ball_regeneration.h"
#include "game/rules/echo/ball_imperishable_to_base_score.h"
#include "game/rules/echo/ball_imperishable_to_echo.h"
#include "game/rules/echo/imperishable_current_ball_every_hits.h"
#include "game/rules/echo/next_hit_imperishable_temp_destroy.h"
#include "game/rules/echo/orange_regeneration_on_hit.h"
#include "game/rules/echo/orange_slice_textures.h"
#include "game/rules/echo/pending_regeneration_refire.h"
#include "game/rules/echo/refire_current_ball_after_land_on_hit.h"
#include "game/rules/echo/refire_every_n_bucket_lands.h"
#include "game/rules/echo/refire_on_bucket_if_any_peg_imperishable.h"
#include "game/rules/echo/solo_ball_round_start_boost.h"
#include "game/rules/keywords/regeneration_refire.h"
#include "game/run/register_rule_families.h"
#include "tests/support/log_capture.h"
#include "tests/support/rule_families_harness.h"
#include "tests/support/scoped_shipped_texts.h"

namespace {

using test::RuleFamiliesHarness;

/// A locale of the test's own holding the texts it reads, so no other suite sees them.
class ScopedRuleTexts {
public:
    // Remembers the current locale before switching, since the destructor has to put it back.
    ScopedRuleTexts() {
        auto& translation = eng::Translation::instance();
        _previous = translation.get_locale();
        translation.set_locale(LOCALE);
        // The first %s takes the echo gained for each hit and the second the number of hits until
        // the peg is eaten. The orange peg test expects the text with both filled in and the kw
        // tags gone.
        translation.add_message(
            LOCALE, "rule.orange_regeneration_on_hit",
            "Hit: the ball gains <kw>Echo +%s</kw>. Eaten after %s hits; back next round.");
        translation.add_message(LOCALE, "rule.ready", "Ready");
        for (const auto& [key, text] :
             {std::pair{"feedback.echo_gain", "Echo +%d"}, std::pair{"feedback.temp_destroy", "Temp Destroy"},
              std::pair{"feedback.refire", "Refire"}, std::pair{"feedback.bucket", "Bucket"}}) {
            translation.add_message(LOCALE, key, text);
        }
    }
    // Only the locale is restored. The messages stay registered under "xe", where a suite using
    // another locale does not meet them.
    ~ScopedRuleTexts() { eng::Translation::instance().set_locale(_previous); }
    // A copy would restore the locale a second time, possibly after someone else had changed it.
    ScopedRuleTexts(const ScopedRuleTexts&) = delete;
    ScopedRuleTexts& operator=(const ScopedRuleTexts&) = delete;

private:
    static constexpr const char* LOCALE = "xe";
    std::string _previous;
};

// Counts entries equal to `entry` as a whole, not entries that merely begin with it.
size_t count(const std::vector<std::string>& log, const std::string& entry) {
    return static_cast<size_t>(std::count(log.begin(), log.end(), entry));
}

/// The refires the board was asked for so far.
size_t refires(const RuleFamiliesHarness& h) {
    return count(h.board.log, "echo_refire:exclude");
}

/// A ball carrying its own echo engine, as the regeneration keyword gives every ball.
test::ResolverFakeBall& echo_ball(RuleFamiliesHarness& h, int64_t pending = 0) {
    // The engine rule is what turns pending echo into refires at a landing. Tests that only look
    // at how echo is gained use a plain ball, whose counter then just adds up.
    auto& ball = h.add_ball(10.0, {std::make_shared<game::PendingRegenerationRefire>()});
    ball.carried_item->pending_regeneration_refires = pending;
    return ball;
}

TEST(EchoRules, EveryClassRegistersByNameAndTheKeywordFindsItsEngine) {
    game::RuleFactory factory;
    game::register_echo_rules(factory);
    for (const char* name :
         {"PendingRegenerationRefire", "OrangeRegenerationOnHit", "RefireCurrentBallAfterLandOnHit",
          "RefireEveryNBucketLands", "RefireOnBucketIfAnyPegImperishable",
          "AdjacentImperishableToBallRegeneration", "BallImperishableToBaseScore", "BallImperishableToEcho",
          "ImperishableCurrentBallEveryHits", "NextHitImperishableTempDestroy", "SoloBallRoundStartBoost"}) {
        auto rule = factory.make_rule(name);
        ASSERT_TRUE(rule) << name;
        // The class must report the same name it was registered under, so that the name read from
        // a rule leads back to its class.
        EXPECT_STREQ(rule->rule_class(), name);
    }

    // Capturing starts before the rules are made, so a complaint logged while the keyword looks
    // for its engine is caught by the check below.
    test::ScopedLogCapture log;
    game::RuleFactory families;
    // All families are registered here because the keyword wraps a rule from the echo family and
    // has to find it by name.
    game::register_rule_families(families);
    auto keyword =
        std::dynamic_pointer_cast<game::RegenerationRefire>(families.make_rule("RegenerationRefire"));
    ASSERT_TRUE(keyword);
    ASSERT_TRUE(keyword->inner_rule);
    EXPECT_STREQ(keyword->inner_rule->rule_class(), "PendingRegenerationRefire");
    EXPECT_FALSE(log.contains("RegenerationRefire"));
    // The keyword is asked for its bindings without an item (null) and without an index (-1). It
    // must answer with the single binding of the engine inside it, under the engine's own id.
    const auto bindings = keyword->get_rule_bindings(nullptr, -1);
    ASSERT_EQ(bindings.size(), 1u);
    EXPECT_EQ(bindings[0]->rule_id, "pending_regeneration_refire");
}

TEST(EchoRules, APaidLandingSpendsOneEchoAndTheNextLandingTheOther) {
    test::ScopedShippedTexts shipped_texts;
    RuleFamiliesHarness h;
    auto& bucket = h.add_bucket(3.0);
    auto& ball = echo_ball(h, 2);
    h.rebuild();
    // The counter goes 2, 1, 0 while the running total of refires goes 1, 2, 2: one landing spends
    // at most one echo, however many are waiting.
    h.land(ball, bucket);
    EXPECT_EQ(refires(h), 1u);
    EXPECT_EQ(ball.carried_item->pending_regeneration_refires, 1);
    EXPECT_TRUE(h.board.shown("Refire"));
    h.land(ball, bucket);
    EXPECT_EQ(refires(h), 2u);
    EXPECT_EQ(ball.carried_item->pending_regeneration_refires, 0);
    h.land(ball, bucket);
    EXPECT_EQ(refires(h), 2u) << "nothing left to spend";
}

TEST(EchoRules, AnEmptyLandingSpendsNothingAndAnEchoGivenThereStaysPending) {
    // Two kinds of landing count as empty: a bucket with the id "bucket.empty", even though it is
    // worth 5, and an ordinary bucket worth 0.
    for (const bool empty_bucket : {true, false}) {
        RuleFamiliesHarness h;
        auto& bucket = h.add_bucket(empty_bucket ? 5.0 : 0.0);
        if (empty_bucket) {
            bucket.item->catalog_id = "bucket.empty";
        }
        auto& ball = echo_ball(h, 1);
        auto every = std::make_shared<game::RefireEveryNBucketLands>();
        // The relic now acts at each landing, so this one offers an echo of its own. Nothing is
        // spent on an empty landing, and the ball ends with 1 + 1 = 2 pending.
        every->lands_per_refire = 1;
        h.add_relic(every);
        h.rebuild();
        h.land(ball, bucket);
        EXPECT_EQ(refires(h), 0u) << empty_bucket;
        EXPECT_EQ(ball.carried_item->pending_regeneration_refires, 2) << "the landing's echo became pending";
    }
}

TEST(EchoRules, NinetyNineRefiresARoundAtMost) {
    RuleFamiliesHarness h;
    auto& bucket = h.add_bucket(3.0);
    auto& ball = echo_ball(h, 5);
    h.rebuild();
    // The counter is put at the limit directly instead of landing the ball that many times. A
    // landing at the limit must keep the pending echo, so all 5 are still there afterwards.
    ball.carried_item->regeneration_refires_this_round = game::BallItem::MAX_REGENERATION_REFIRES;
    h.land(ball, bucket);
    EXPECT_EQ(refires(h), 0u);
    EXPECT_EQ(ball.carried_item->pending_regeneration_refires, 5);
    ball.carried_item->regeneration_refires_this_round = 0;  // what the board does at round start
    h.land(ball, bucket);
    EXPECT_EQ(refires(h), 1u);
}

TEST(EchoRules, ABallThatSettlesNothingInBucketsIsStillRefiredAndNothingElseActs) {
    RuleFamiliesHarness h;
    auto& bucket = h.add_bucket(3.0);
    auto& ball = echo_ball(h, 1);
    // Switches off bucket settlement for this ball. The engine must still spend its echo, while
    // the other landing rules stay out.
    ball.carried_item->bucket_score_enabled = false;
    auto every = std::make_shared<game::RefireEveryNBucketLands>();
    every->lands_per_refire = 1;
    auto relic = h.add_relic(every);
    h.rebuild();
    h.land(ball, bucket);
    EXPECT_EQ(refires(h), 1u);
    EXPECT_EQ(ball.carried_item->pending_regeneration_refires, 0);
    // The counter must be absent, not merely 0: the relic never got as far as counting this
    // landing.
    EXPECT_FALSE(relic->ensure_state_slot(0).has(game::RefireEveryNBucketLands::STATE_LAND_COUNT));
}

TEST(EchoRules, EveryThirdLandingRefiresWithoutTouchingThePendingEcho) {
    RuleFamiliesHarness h;
    auto& bucket = h.add_bucket(2.0);
    auto& ball = echo_ball(h, 0);
    // The relic keeps its default of three landings. Its refire comes at landings 3 and 6, so the
    // running totals read 0, 0, 1, 1, 1, 2. The ball has no echo of its own, which shows that the
    // relic supplies the refire.
    h.add_relic(std::make_shared<game::RefireEveryNBucketLands>());
    h.rebuild();
    std::vector<size_t> after;
    for (int landing = 0; landing < 6; ++landing) {
        h.land(ball, bucket);
        after.push_back(refires(h));
    }
    EXPECT_EQ(after, (std::vector<size_t>{0, 0, 1, 1, 1, 2}));
    EXPECT_EQ(ball.carried_item->pending_regeneration_refires, 0);
}

TEST(EchoRules, ALandingMadeUpForAFallingBallOrOneAlreadyQueuedNeverRefires) {
    test::ScopedShippedTexts shipped_texts;
    RuleFamiliesHarness h;
    auto& bucket = h.add_bucket(4.0);
    auto& ball = echo_ball(h, 3);
    h.place_peg_with(4, "peg.beacon", std::make_shared<game::TriggerPositiveBucketOnHit>());
    h.rebuild();
    // The ball is still in play: the beacon peg makes the bucket pay without a real landing. The
    // score must count, but a refire would launch a ball that has not left the board.
    ball.landed = false;
    h.hit(ball, 4);
    EXPECT_TRUE(h.board.shown("Bucket"));
    EXPECT_EQ(h.board.score > 0.0, true) << "the extra landing settles in full";
    EXPECT_EQ(refires(h), 0u) << "a ball still on the board is not refired";
    EXPECT_EQ(ball.carried_item->pending_regeneration_refires, 3);

    // Marks the ball's item as already waiting for a refire. Landing it again must not queue a
    // second one or spend echo; once the list is cleared, the next landing takes the echo from 3
    // to 2.
    h.board.pending_refire_items = {ball.carried_item.get()};
    ball.landed = true;
    h.land(ball, bucket);
    EXPECT_EQ(refires(h), 0u) << "the board already refires this ball";
    h.board.pending_refire_items.clear();
    h.land(ball, bucket);
    EXPECT_EQ(refires(h), 1u);
    EXPECT_EQ(ball.carried_item->pending_regeneration_refires, 2);
}

TEST(EchoRules, TheOrangePegGivesEchoFourTimesStepsItsPictureAndComesBackNextRound) {
    ScopedRuleTexts texts;
    RuleFamiliesHarness h;
    auto orange = std::make_shared<game::OrangeRegenerationOnHit>();
    // The numbers are the slices left, so the peg starts on texture_4 and moves down one for each
    // hit.
    orange->texture_4 = "orange_slices_4";
    orange->texture_3 = "orange_slices_3";
    orange->texture_2 = "orange_slices_2";
    orange->texture_1 = "orange_slices_1";
    auto peg = h.place_peg_with(6, "peg.orange", orange);
    auto& ball = h.add_ball();
    h.rebuild();
    EXPECT_EQ(peg->get_runtime_peg_texture(), game::OrangeSliceTextures::get("orange_slices_4"));
    // Rendering works without a context, using the rule's own numbers.
    EXPECT_EQ(orange->render_description(nullptr),
              "Hit: the ball gains Echo +1. Eaten after 4 hits; back next round.");
    const std::vector<std::string> pictures = {"orange_slices_3", "orange_slices_2", "orange_slices_1"};
    for (int hit = 1; hit <= 4; ++hit) {
        h.hit(ball, 6);
        EXPECT_EQ(ball.carried_item->pending_regeneration_refires, hit);
        EXPECT_EQ(count(h.board.log, "destroy_peg_round:0:shown"), hit == 4 ? 1u : 0u) << hit;
        // After the fourth hit the peg is eaten and there is no further picture; pictures has only
        // three entries, so index 3 must not be read.
        if (hit < 4) {
            EXPECT_EQ(peg->get_runtime_peg_texture(), game::OrangeSliceTextures::get(pictures[hit - 1]))
                << hit;
        }
    }
    size_t echo_texts = 0;
    for (const auto& text : h.board.texts) {
        echo_texts += text.text == "Echo +1" ? 1 : 0;
    }
    // Four hits with two texts each make 8.
    EXPECT_EQ(echo_texts, 8u) << "each hit shows the gain at the ball and at the peg";

    // The eaten peg has left its slot, so the same item is put back before the round starts. Its
    // hit count still stands at that moment; round_start has to clear it and restore the full
    // picture, or the peg would return already eaten.
    h.place_peg(6, peg);  // the next round's layout
    h.rebuild();
    h.round_start();
    EXPECT_EQ(peg->get_runtime_peg_texture(), game::OrangeSliceTextures::get("orange_slices_4"));
    EXPECT_TRUE(h.board.logged("refresh_peg_by_item"));
    EXPECT_TRUE(peg->ensure_state_slot(0).empty());
}

// The peg remembers which balls it has already served this round. Three hits by the first ball
// give one echo, and the second ball still gets its own.
TEST(EchoRules, ReboundGivesEachBallOneEchoARoundAndKeepsOnlyPlainValues) {
    RuleFamiliesHarness h;
    auto peg = h.place_peg_with(5, "peg.rebound", std::make_shared<game::RefireCurrentBallAfterLandOnHit>());
    auto& first = h.add_ball();
    auto& second = h.add_ball();
    h.rebuild();
    for (int i = 0; i < 3; ++i) {
        h.hit(first, 5);
    }
    h.hit(second, 5);
    EXPECT_EQ(first.carried_item->pending_regeneration_refires, 1);
    EXPECT_EQ(second.carried_item->pending_regeneration_refires, 1);
    // Saved with the run: the ball appears only as its item id.
    const eng::Variant granted =
        peg->ensure_state_slot(0).get(game::RefireCurrentBallAfterLandOnHit::STATE_GRANTED_BY_BALL);
    // as_dictionary is only meaningful on a dictionary, so the type is asserted before the
    // contents are read.
    ASSERT_TRUE(granted.is_dictionary());
    EXPECT_EQ(granted.as_dictionary().get("ball:" + first.carried_item->id()).as_int(), 1);
    // One key for each of the two balls; repeated hits by the first ball add no further key.
    EXPECT_EQ(granted.as_dictionary().size(), 2u);
    h.round_start();
    h.hit(first, 5);
    // Neither ball has the echo engine and none lands, so the echo of the first round is still
    // there and the new one makes 2.
    EXPECT_EQ(first.carried_item->pending_regeneration_refires, 2) << "a new round, a new allowance";
}

TEST(EchoRules, AnImperishablePegRefiresTwoLandingsWithItsTwoCharges) {
    RuleFamiliesHarness h;
    auto& bucket = h.add_bucket(2.0);
    auto& ball = echo_ball(h, 5);
    auto holder = h.place_peg_with(2, "peg.stone");
    // The charges sit on a plain stone, not on the peg with the rule, because any charged peg on
    // the board may pay for the refire.
    holder->imperishable_charges = 2;
    h.place_peg_with(9, "peg.aegis", std::make_shared<game::RefireOnBucketIfAnyPegImperishable>());
    h.rebuild();
    h.land(ball, bucket);
    h.land(ball, bucket);
    EXPECT_EQ(refires(h), 2u);
    EXPECT_EQ(holder->imperishable_charges, 0);
    EXPECT_EQ(count(h.board.log, "vfx:imperishable_shield"), 2u);
    EXPECT_EQ(ball.carried_item->pending_regeneration_refires, 5) << "no echo spent on those";
    h.land(ball, bucket);
    // With the charges gone, the ball's own engine takes over and the echo drops from 5 to 4. Had
    // both paid at the same landing, the echo would have fallen earlier.
    EXPECT_EQ(refires(h), 3u) << "the third landing falls back to echo";
    EXPECT_EQ(ball.carried_item->pending_regeneration_refires, 4);
}

TEST(EchoRules, ConversionRelicsTakeAnImperishableGrantInPriorityOrder) {
    struct Case {
        bool base_score;
        bool echo;
        double score_bonus;
        int64_t pending;
    };
    // A grant is used up by one relic only. With both present the base score relic takes it for 15
    // score and no echo is gained; with the echo relic alone it becomes 1 echo; with neither, the
    // ball keeps the charge.
    for (const Case& c : {Case{true, true, 15.0, 0}, Case{false, true, 0.0, 1}, Case{false, false, 0.0, 0}}) {
        RuleFamiliesHarness h;
        auto& ball = h.add_ball();
        auto every = std::make_shared<game::ImperishableCurrentBallEveryHits>();
        every->hits_per_charge = 1;
        h.add_relic(every);
        // The echo relic is added first on purpose of the first case: the base score relic still
        // wins, so the order comes from priority and not from the order of adding.
        if (c.echo) {
            h.add_relic(std::make_shared<game::BallImperishableToEcho>());
        }
        if (c.base_score) {
            h.add_relic(std::make_shared<game::BallImperishableToBaseScore>());
        }
        h.place_peg_with(3, "peg.stone");
        h.rebuild();
        // The contact number is set by hand before the hit. With one hit needed for each charge,
        // the first contact already grants one.
        ball.bumps = 1;
        h.hit(ball, 3);
        auto& item = *ball.carried_item;
        EXPECT_EQ(item.imperishable_charges, c.echo || c.base_score ? 0 : 1);
        EXPECT_EQ(item.pending_regeneration_refires, c.pending);
        // The ball starts with a score of 10, so subtracting it leaves just what the relic added.
        EXPECT_DOUBLE_EQ(item.get_stat_value("score", h.board.get_stat_modifier_registry()) - 10.0,
                         c.score_bonus);
    }
}

TEST(EchoRules, ChargesComeAtEveryThirdContactAndTheBadgeShowsTheProgress) {
    RuleFamiliesHarness h;
    auto& ball = h.add_ball();
    auto rule = std::make_shared<game::ImperishableCurrentBallEveryHits>();
    auto relic = h.add_relic(rule);
    h.place_peg_with(3, "peg.stone");
    h.rebuild();
    std::vector<int64_t> charges;
    for (int contact = 1; contact <= 7; ++contact) {
        // The rule is given the contact number it would have in play. With the default of three
        // contacts for a charge, contacts 3 and 6 grant one each.
        ball.bumps = contact;
        h.hit(ball, 3);
        charges.push_back(ball.carried_item->imperishable_charges);
    }
    EXPECT_EQ(charges, (std::vector<int64_t>{0, 0, 1, 1, 1, 2, 2}));
    auto text = game::RuleTextContext::make(relic.get(), rule, 0, &h.board.run);
    const auto badges = rule->get_state_badges(*text);
    ASSERT_EQ(badges.size(), 1u);
    // Seven contacts are two full sets of three and one more, so the badge reads 1 of 3.
    EXPECT_EQ(badges[0]->current_value.as_int(), 1);
    EXPECT_EQ(badges[0]->max_value.as_int(), 3);
}

TEST(EchoRules, TheSoloBoostComesOnceARoundAndOnlyForOneBall) {
    for (const bool two_normal_balls : {false, true}) {
        RuleFamiliesHarness h;
        auto& ball = h.add_ball();
        if (two_normal_balls) {
            h.add_ball();
        } else {
            // A ball tagged BOMB does not count as a second ball, so the other one is still alone
            // and gets the boost.
            h.add_ball(10.0, {}, {game::Item::Tag::BOMB});
        }
        h.add_relic(std::make_shared<game::SoloBallRoundStartBoost>());
        h.rebuild();
        const auto ready = [&h] {
            h.resolver.resolve_now(game::GameplayAction::make("player_launch_ready"));
        };
        // The action is sent twice in one round. A boost given both times would leave 8 charges
        // and 8 echo instead of 4.
        ready();
        ready();
        auto& item = *ball.carried_item;
        EXPECT_EQ(item.imperishable_charges, two_normal_balls ? 0 : 4);
        EXPECT_EQ(item.pending_regeneration_refires, two_normal_balls ? 0 : 4);
        EXPECT_DOUBLE_EQ(
            item.get_stat_value("hit_score_multiplier", h.board.get_stat_modifier_registry(), 1.0),
            two_normal_balls ? 1.0 : 4.0);
    }
}

TEST(EchoRules, TheEchoShieldSpendsANeighboursChargeForEchoAndNothingWithoutOne) {
    for (bool neighbour_charged : {false, true}) {
        RuleFamiliesHarness h;
        auto& ball = h.add_ball(10.0);
        // Slot 8 is right beside slot 7 in the same row, while slot 20 lies two rows further down.
        h.place_peg_with(7, "peg.echo_shield",
                         std::make_shared<game::AdjacentImperishableToBallRegeneration>());
        auto neighbour = h.place_peg_with(8, "peg.plain");
        auto far = h.place_peg_with(20, "peg.plain");
        // The distant peg is charged in both rounds of the loop. When the neighbour has no charge,
        // the shield must give nothing even though a charge exists elsewhere on the board.
        far->imperishable_charges = 2;
        neighbour->imperishable_charges = neighbour_charged ? 1 : 0;
        h.rebuild();
        h.hit(ball, 7);
        // The neighbour's charge goes from 1 to 0 and the ball gains 1 echo in exchange; without a
        // charge to spend, both stay at 0.
        EXPECT_EQ(ball.carried_item->pending_regeneration_refires, neighbour_charged ? 1 : 0);
        EXPECT_EQ(neighbour->imperishable_charges, 0);
        EXPECT_EQ(far->imperishable_charges, 2) << "only adjacent pegs give their charge";
    }
}

}  // namespace
