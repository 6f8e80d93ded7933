#include "game/rules/redirect/redirect_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/items/destroy_request.h"
#include "game/items/rules/rule_factory.h"
#include "game/items/rules/rule_text_context.h"
#include "game/rules/destroy/blue_cheese_behavior.h"
#include "game/rules/destroy/score_growth_on_destroy_source_hit_score.h"
#include "game/rules/destroy/self_multiplier_per_destroy_payout.h"
#include "game/rules/destroy/substitute_destroy_request.h"
#include "game/rules/redirect/directed_bounce_projectile.h"
#include "game/rules/redirect/teleport_ball_to_top_on_hit.h"
#include "game/rules/redirect/trigger_random_other_peg_hit.h"
#include "game/rules/score/conditional_self_growth.h"
#include "game/rules/score/growth_score_per_peg_hit.h"
#include "tests/support/rule_families_harness.h"
#include "tests/support/scoped_shipped_texts.h"

namespace {

using test::RuleFamiliesHarness;

size_t count(const std::vector<std::string>& log, const std::string& entry) {
    return static_cast<size_t>(std::count(log.begin(), log.end(), entry));
}

/// The hit score of the frame credited to `source`.
double hit_score_from(const game::ActionFrameRef& frame, const game::ItemRef& source) {
    double sum = 0.0;
    for (const auto& entry : frame->settlement->trace->entries) {
        if (entry->lane == "hit_base_score_add" && entry->source_item == source) {
            sum += entry->value;
        }
    }
    return sum;
}

/// A temporary destroy of the peg in `slot` paid out on the board, its removal blocked.
void pay_out(RuleFamiliesHarness& h, int64_t slot) {
    test::ResolverFakePeg& peg = *h.slots[static_cast<size_t>(slot)];
    auto event = std::make_shared<game::PegDestroyEvent>();
    event->init_temp(&peg, game::PegDestroyEvent::Source::UNKNOWN, nullptr, nullptr, nullptr);
    auto payout = game::DestroyPayoutEvent::from_peg_destroy(event);
    payout->actual_removal_blocked = true;
    game::ActionPayload payload;
    payload.set("destroy_event", game::ActionValue(payout));
    payload.set("destroy_payout_event", game::ActionValue(payout));
    payload.set("peg", game::ActionValue(static_cast<game::PegActor*>(&peg)));
    payload.set("excluded_peg_item", game::ActionValue(peg.item));
    h.resolver.resolve_now(game::GameplayAction::make("destroy_payout", std::move(payload)));
}

/// A relayed (chain) hit of `depth` on the peg in `slot`.
game::ActionFrameRef chain_hit(RuleFamiliesHarness& h, test::ResolverFakeBall& ball, int64_t slot,
                               int64_t depth) {
    test::ResolverFakePeg& peg = *h.slots[static_cast<size_t>(slot)];
    auto event = game::HitEvent::make(&ball, &peg, true);
    event->is_chain_hit = true;
    event->effect_chain_depth = depth;
    return h.resolver.resolve_now(
        game::GameplayAction::make("peg_hit", {{"peg", game::ActionValue(static_cast<game::PegActor*>(&peg))},
                                               {"ball", game::ActionValue(&ball)},
                                               {"hit_event", event}}));
}

game::ActionFrameRef destroy_request(RuleFamiliesHarness& h, int64_t slot) {
    test::ResolverFakePeg& peg = *h.slots[static_cast<size_t>(slot)];
    auto request = game::DestroyRequest::make_peg(&peg, peg.item, game::PegDestroyEvent::Kind::TEMP);
    return h.resolver.resolve_now(game::GameplayAction::make(
        "peg_destroy_request", {{"request", game::ActionValue(request)},
                                {"peg", game::ActionValue(static_cast<game::PegActor*>(&peg))},
                                {"peg_item", peg.item}}));
}

void drop(RuleFamiliesHarness& h, test::ResolverFakeBall& ball, int64_t pending_after_drop) {
    h.resolver.resolve_now(game::GameplayAction::make(
        "ball_dropped", {{"ball", game::ActionValue(&ball)},
                         {"ball_item", ball.carried_item},
                         {"round_pending_ball_count_after_drop", pending_after_drop}}));
}

TEST(GrowthRules, EveryClassRegistersByName) {
    game::RuleFactory factory;
    game::register_growth_rules(factory);
    for (const char* name :
         {"CurrentBallScoreOnDestroyPayout", "GrowthScorePerPegHit", "ScoreGrowthOnDestroySourceHitScore",
          "SelfMultiplierPerDestroyPayout", "BlueCheeseBehavior", "ConditionalSelfGrowth",
          "SubstituteDestroyRequest", "TeleportBallToTopOnHit", "TriggerRandomOtherPegHit",
          "DirectedBounceProjectile"}) {
        auto rule = factory.make_rule(name);
        ASSERT_TRUE(rule) << name;
        EXPECT_STREQ(rule->rule_class(), name);
    }
}

TEST(GrowthRules, StoredDestroyLayersGoIntoTheNextHitOnly) {
    RuleFamiliesHarness h;
    auto ember =
        h.place_peg_with(4, "peg.ember", std::make_shared<game::ScoreGrowthOnDestroySourceHitScore>());
    h.place_peg_with(10, "peg.stone");
    h.place_peg_with(11, "peg.stone");
    auto& ball = h.add_ball(10.0);
    h.rebuild();
    for (int i = 0; i < 3; ++i) {
        pay_out(h, 10);
    }
    EXPECT_EQ(ember->ensure_state_slot(0).get("layers").as_int(), 3);
    EXPECT_DOUBLE_EQ(hit_score_from(h.hit(ball, 11), ember), 45.0);
    EXPECT_FALSE(ember->ensure_state_slot(0).has("layers"));
    EXPECT_DOUBLE_EQ(hit_score_from(h.hit(ball, 11), ember), 0.0);
}

TEST(GrowthRules, ThePegMultiplierGrowsWithEveryPayoutAndItsBadgeSaysSo) {
    RuleFamiliesHarness h;
    auto rule = std::make_shared<game::SelfMultiplierPerDestroyPayout>();
    auto vulture = h.place_peg_with(4, "peg.vulture", rule);
    h.place_peg_with(10, "peg.stone");
    h.rebuild();
    for (int i = 0; i < 3; ++i) {
        pay_out(h, 10);
    }
    EXPECT_NEAR(vulture->get_multiplier_value(h.board.get_stat_modifier_registry()), 1.45, 1e-9);
    EXPECT_TRUE(h.board.shown("multiplier 1.3"));
    auto text = game::RuleTextContext::make(vulture.get(), rule, 0, &h.board.run);
    const auto badges = rule->get_state_badges(*text);
    ASSERT_EQ(badges.size(), 2u);
    EXPECT_EQ(badges[1]->current_value.as_string(), "0.45");
}

TEST(GrowthRules, TheFirstSubstituteInBoardOrderTakesARequestAndNeverPassesItOn) {
    RuleFamiliesHarness h;
    auto first = h.place_peg_with(3, "peg.substitute", std::make_shared<game::SubstituteDestroyRequest>());
    auto second = h.place_peg_with(9, "peg.substitute", std::make_shared<game::SubstituteDestroyRequest>());
    h.place_peg_with(12, "peg.stone");
    h.rebuild();
    struct Case {
        int64_t target;
        std::shared_ptr<game::PegItem> taker;
    };
    for (const Case& c : {Case{12, first}, Case{3, second}, Case{9, first}}) {
        const auto frame = destroy_request(h, c.target);
        auto request = frame->action->get_payload("request").object<game::DestroyRequest>();
        ASSERT_TRUE(request);
        EXPECT_TRUE(request->redirected) << c.target;
        EXPECT_TRUE(request->actual_removal_blocked);
        ASSERT_TRUE(request->redirected_request);
        EXPECT_EQ(request->redirected_request->peg_item, c.taker) << c.target;
        EXPECT_FALSE(request->redirected_request->redirect_origin.is_unset());
    }

    RuleFamiliesHarness lone;
    lone.place_peg_with(3, "peg.substitute", std::make_shared<game::SubstituteDestroyRequest>());
    lone.rebuild();
    auto request = destroy_request(lone, 3)->action->get_payload("request").object<game::DestroyRequest>();
    EXPECT_FALSE(request->redirected) << "a lone substitute keeps its own request";
}

TEST(GrowthRules, SubstitutesGainChargesOnPlayerLaunchesOnly) {
    RuleFamiliesHarness h;
    auto first = h.place_peg_with(3, "peg.substitute", std::make_shared<game::SubstituteDestroyRequest>());
    auto second = h.place_peg_with(9, "peg.substitute", std::make_shared<game::SubstituteDestroyRequest>());
    auto& ball = h.add_ball();
    h.rebuild();
    drop(h, ball, 2);
    drop(h, ball, -1);  // a refire or a spawned ball
    drop(h, ball, 1);
    EXPECT_EQ(first->imperishable_charges, 12);
    EXPECT_EQ(second->imperishable_charges, 12);
}

TEST(GrowthRules, TwoRelayPegsHandAHitBackAndForthUntilTheDepthLimit) {
    RuleFamiliesHarness h;
    h.place_peg_with(3, "peg.relay", std::make_shared<game::TriggerRandomOtherPegHit>());
    h.place_peg_with(4, "peg.relay", std::make_shared<game::TriggerRandomOtherPegHit>());
    auto& ball = h.add_ball();
    h.rebuild();
    int64_t depth = 0;
    int64_t slot = 3;
    // What the board's relay does with each queued chain: hit the other peg one level deeper.
    while (depth <= 2 * game::TriggerRandomOtherPegHit::MAX_RELAY_CHAIN_DEPTH) {
        const size_t before = count(h.board.log, "relay");
        chain_hit(h, ball, slot, depth);
        if (count(h.board.log, "relay") == before) {
            break;
        }
        slot = slot == 3 ? 4 : 3;
        ++depth;
    }
    EXPECT_EQ(depth, game::TriggerRandomOtherPegHit::MAX_RELAY_CHAIN_DEPTH);
}

TEST(GrowthRules, ARelayNeedsAnotherStandingPeg) {
    RuleFamiliesHarness h;
    h.place_peg_with(3, "peg.relay", std::make_shared<game::TriggerRandomOtherPegHit>());
    auto empty = h.place_peg_with(5, "peg.empty");
    empty->board_slot_empty = true;
    auto& ball = h.add_ball();
    h.rebuild();
    h.hit(ball, 3);
    EXPECT_FALSE(h.board.logged("relay"));
    h.place_peg_with(8, "peg.stone");
    h.rebuild();
    h.hit(ball, 3);
    EXPECT_TRUE(h.board.logged("relay"));
}

TEST(GrowthRules, TeleportLimitsCountPerBallAndPerRound) {
    {
        RuleFamiliesHarness h;
        h.place_peg_with(6, "peg.portal", std::make_shared<game::TeleportBallToTopOnHit>());
        auto& ball = h.add_ball();
        h.rebuild();
        for (int i = 0; i < 3; ++i) {
            h.hit(ball, 6);
        }
        EXPECT_EQ(count(h.board.log, "teleport"), 3u) << "no limits by default";
    }
    {
        RuleFamiliesHarness h;
        auto rule = std::make_shared<game::TeleportBallToTopOnHit>();
        rule->round_total_limit = 2;
        auto portal = h.place_peg_with(6, "peg.portal", rule);
        auto& ball = h.add_ball();
        h.rebuild();
        h.hit(ball, 6);
        EXPECT_EQ(count(h.board.log, "destroy_peg_temp:1:shown:self"), 0u);
        h.hit(ball, 6);
        EXPECT_EQ(count(h.board.log, "teleport"), 2u);
        EXPECT_EQ(count(h.board.log, "destroy_peg_temp:1:shown:self"), 1u) << "gone with its last teleport";
        h.place_peg(6, portal);
        h.rebuild();
        h.round_start();
        EXPECT_TRUE(portal->ensure_state_slot(0).empty());
    }
    {
        RuleFamiliesHarness h;
        auto rule = std::make_shared<game::TeleportBallToTopOnHit>();
        rule->per_ball_limit = 1;
        auto portal = h.place_peg_with(6, "peg.portal", rule);
        auto& first = h.add_ball();
        auto& second = h.add_ball();
        h.rebuild();
        h.hit(first, 6);
        h.hit(first, 6);
        h.hit(second, 6);
        EXPECT_EQ(count(h.board.log, "teleport"), 2u);
        const eng::Variant counts = portal->ensure_state_slot(0).get("counts");
        ASSERT_TRUE(counts.is_dictionary());
        EXPECT_EQ(counts.as_dictionary().get("ball:" + first.carried_item->id()).as_int(), 1)
            << "balls are kept by their item id";
    }
}

TEST(GrowthRules, OnlyAStandardBallGrowsTheLoyalPegsHit) {
    RuleFamiliesHarness h;
    auto loyal = h.place_peg_with(6, "peg.loyal", std::make_shared<game::ConditionalSelfGrowth>());
    auto& standard = h.add_ball();
    standard.carried_item->catalog_id = "ball.standard";
    auto& other = h.add_ball();
    h.rebuild();
    EXPECT_DOUBLE_EQ(hit_score_from(h.hit(standard, 6), loyal), 5.0);
    EXPECT_DOUBLE_EQ(hit_score_from(h.hit(other, 6), loyal), 0.0);

    game::ConditionalSelfGrowth by_tag;
    by_tag.condition = "BALL_HAS_TAG";
    EXPECT_FALSE(by_tag.matches(other.carried_item.get())) << "a ball without tags";
    other.carried_item->tags = {game::Item::Tag::MONEY};
    EXPECT_TRUE(by_tag.matches(other.carried_item.get()));
}

TEST(GrowthRules, ABallGrowsFromItsSecondHitOn) {
    test::ScopedShippedTexts shipped_texts;
    RuleFamiliesHarness h;
    auto& ball = h.add_ball(10.0, {std::make_shared<game::GrowthScorePerPegHit>()});
    h.place_peg_with(6, "peg.stone");
    h.rebuild();
    auto* registry = h.board.get_stat_modifier_registry();
    h.hit(ball, 6);
    EXPECT_DOUBLE_EQ(ball.carried_item->get_stat_value("score", registry), 12.0);
    h.hit(ball, 6);
    EXPECT_DOUBLE_EQ(ball.carried_item->get_stat_value("score", registry), 14.0);
    EXPECT_TRUE(h.board.shown("+2 Score"));
}

TEST(GrowthRules, RollsAndRoundStartsReachTheBoard) {
    RuleFamiliesHarness h;
    auto& ball = h.add_ball(10.0, {std::make_shared<game::DirectedBounceProjectile>()});
    h.place_peg_with(6, "peg.blue_cheese", std::make_shared<game::BlueCheeseBehavior>());
    h.rebuild();
    h.roll(ball);
    EXPECT_DOUBLE_EQ(ball.projectile_speed, 1100.0);
    h.round_start();
    EXPECT_EQ(count(h.board.log, "destroy_peg_perm:1"), 1u);
}

}  // namespace
