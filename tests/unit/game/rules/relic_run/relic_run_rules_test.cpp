#include "game/rules/relic_run/relic_run_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/paths.h"
#include "game/flow/csv_translation_loader.h"
#include "game/items/bucket_deck.h"
#include "game/items/destroy_event.h"
#include "game/items/rule_value_store.h"
#include "game/items/rules/rule_factory.h"
#include "game/items/rules/rule_text_context.h"
#include "game/items/stat_modifier.h"
#include "game/items/stat_modifier_registry.h"
#include "game/rules/bucket_field/demon_contract_round_start.h"
#include "game/rules/bucket_field/last_shot_empty_bonus_bucket.h"
#include "game/rules/destroy/all_item_score_on_destroy_counter.h"
#include "game/rules/destroy/food_destroy_ball_score_aura.h"
#include "game/rules/destroy/retrigger_destroy_payout.h"
#include "game/rules/landing/demon_bucket_score_value.h"
#include "game/rules/relic_run/acquired_bucket_value_multiplier_consume.h"
#include "game/rules/relic_run/acquired_remove_bucket_catalog_consume.h"
#include "game/rules/relic_run/add_ball_slots.h"
#include "game/rules/relic_run/federal_reserve_growth.h"
#include "game/rules/relic_run/hit_score_x_modifier.h"
#include "game/rules/score/gold_reserve_wallet_hit_score.h"
#include "game/rules/score/hit_score_growth_every_hits.h"
#include "game/rules/score/momentum_gauge.h"
#include "game/rules/score/round_hit_score_multiplier_every_hits.h"
#include "game/rules/space/lyra_space_peg_hit_score.h"
#include "game/rules/spawn/split_layer_bonus.h"
#include "tests/support/rule_families_harness.h"
#include "tests/support/scoped_shipped_texts.h"

namespace {

using test::RuleFamiliesHarness;

double lane_sum(const game::ActionFrameRef& frame, const std::string& lane) {
    double sum = 0.0;
    for (const auto& entry : frame->settlement->trace->entries) {
        sum += entry->lane == lane ? entry->value : 0.0;
    }
    return sum;
}

double lane_product(const game::ActionFrameRef& frame, const std::string& lane) {
    double product = 1.0;
    for (const auto& entry : frame->settlement->trace->entries) {
        product *= entry->lane == lane ? entry->value : 1.0;
    }
    return product;
}

double global_value(RuleFamiliesHarness& h, const std::string& key) {
    const game::StatModifierRef modifier =
        h.board.run.ensure_stat_modifier_registry().get_global_modifier(key);
    return modifier ? modifier->value : 0.0;
}

/// Pays out a temporary destroy of the peg in `slot`, as the board does after a peg breaks.
game::ActionFrameRef pay_out_peg(RuleFamiliesHarness& h, int64_t slot) {
    auto event = std::make_shared<game::PegDestroyEvent>();
    event->init_temp(h.slots[static_cast<size_t>(slot)].get(), game::PegDestroyEvent::Source::BALL, nullptr,
                     nullptr, nullptr);
    auto payout = game::DestroyPayoutEvent::from_peg_destroy(event);
    game::ActionPayload payload;
    payload.set("destroy_event", game::ActionValue(payout));
    payload.set("destroy_payout_event", game::ActionValue(payout));
    return h.resolver.resolve_now(game::GameplayAction::make("destroy_payout", std::move(payload)));
}

game::ActionFrameRef pay_out_ball(RuleFamiliesHarness& h, test::ResolverFakeBall& ball) {
    auto payout = game::DestroyPayoutEvent::from_ball_destroy(game::DestroyEvent::make_temp(&ball));
    game::ActionPayload payload;
    payload.set("destroy_event", game::ActionValue(payout));
    payload.set("destroy_payout_event", game::ActionValue(payout));
    return h.resolver.resolve_now(game::GameplayAction::make("destroy_payout", std::move(payload)));
}

game::ActionFrameRef cash_gain(RuleFamiliesHarness& h, double amount) {
    return h.resolver.resolve_now(game::GameplayAction::make("cash_gain", {{"amount", amount}}));
}

game::ActionFrameRef launch_ready(RuleFamiliesHarness& h, test::ResolverFakeBall& ball,
                                  int64_t pending_after) {
    return h.resolver.resolve_now(game::GameplayAction::make(
        "player_launch_ready",
        {{"ball_item", ball.carried_item}, {"round_pending_ball_count_after_drop", pending_after}}));
}

TEST(RelicRunRules, EveryClassRegistersByName) {
    game::RuleFactory factory;
    game::register_relic_run_rules(factory);
    for (const char* name :
         {"AcquiredBucketValueMultiplierConsume", "AcquiredRemoveBucketCatalogConsume", "AddBallSlots",
          "AllItemScoreOnDestroyCounter", "DemonContractRoundStart", "FederalReserveGrowth",
          "FoodDestroyBallScoreAura", "GoldReserveWalletHitScore", "HitScoreGrowthEveryHits",
          "HitScoreXModifier", "LastShotEmptyBonusBucket", "LyraSpacePegHitScore", "MomentumGauge",
          "RetriggerDestroyPayout", "RoundHitScoreMultiplierEveryHits", "ShopDiscount", "SplitLayerBonus"}) {
        EXPECT_TRUE(factory.make_rule(name)) << name;
    }
}

TEST(RelicRunRules, FederalReserveTurnsBoardCashIntoLayersAndKeepsTheRest) {
    RuleFamiliesHarness h;
    auto relic = h.add_relic(std::make_shared<game::FederalReserveGrowth>());
    h.rebuild();
    struct Step {
        double gained;
        double progress_after;
        double total_bonus;
    };
    for (const Step& s :
         {Step{15, 15, 0.0}, Step{10, 5, 0.5}, Step{45, 10, 1.5}, Step{0, 10, 1.5}, Step{-5, 10, 1.5}}) {
        SCOPED_TRACE(s.gained);
        cash_gain(h, s.gained);
        EXPECT_DOUBLE_EQ(relic->rule_state[0].get("cash_progress").as_float(), s.progress_after);
        EXPECT_DOUBLE_EQ(global_value(h, "federal_reserve_hit_score_multiplier"), s.total_bonus);
        EXPECT_DOUBLE_EQ(global_value(h, "federal_reserve_ball_multiplier"), s.total_bonus);
    }
    const auto modifier =
        h.board.run.ensure_stat_modifier_registry().get_global_modifier("federal_reserve_ball_multiplier");
    EXPECT_EQ(modifier->target_scope, "equipped_balls");
    EXPECT_EQ(modifier->stat_id, "multiplier");
}

TEST(RelicRunRules, HitScoreGrowsByOneEveryTenValidHits) {
    RuleFamiliesHarness h;
    h.add_relic(std::make_shared<game::HitScoreGrowthEveryHits>());
    auto& ball = h.add_ball();
    h.place_peg_with(0, "peg.plain");
    h.rebuild();
    h.hit(ball, 0, false);  // invalid hits neither count nor score
    for (int hit = 1; hit <= 25; ++hit) {
        const double expected = hit < 10 ? 0.0 : (hit < 20 ? 1.0 : 2.0);
        EXPECT_DOUBLE_EQ(lane_sum(h.hit(ball, 0), "hit_base_score_add"), expected) << "hit " << hit;
    }
}

TEST(RelicRunRules, GoldReserveScoresTheWalletOverTenOnEveryValidHit) {
    for (const auto& [wallet, expected] :
         std::vector<std::pair<double, double>>{{25, 2.5}, {7, 0.7}, {0, 0.0}}) {
        RuleFamiliesHarness h;
        h.add_relic(std::make_shared<game::GoldReserveWalletHitScore>());
        auto& ball = h.add_ball();
        h.place_peg_with(0, "peg.plain");
        h.rebuild();
        h.board.run.wallet_cash = wallet;
        auto frame = h.hit(ball, 0);
        EXPECT_DOUBLE_EQ(lane_sum(frame, "hit_base_score_add"), expected) << wallet;
        EXPECT_EQ(RuleFamiliesHarness::lane_entries(frame, "hit_base_score_add"), expected > 0 ? 1u : 0u);
        EXPECT_DOUBLE_EQ(lane_sum(h.hit(ball, 0, false), "hit_base_score_add"), 0.0);
    }
}

TEST(RelicRunRules, DemonContractRebuildsTheDeckAndRecordsTheSatanicCount) {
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
        h.board.run.bucket_deck->initialized = true;
        h.add_relic(std::make_shared<game::DemonContractRoundStart>());
        for (int i = 0; i < c.satanic_items; ++i) {
            h.add_relic(nullptr)->tags = {game::Item::Tag::SATANIC};
        }
        h.rebuild();
        h.round_start();
        const game::BucketDeck& deck = *h.board.run.bucket_deck;
        EXPECT_EQ(deck.draw_pile.size(), c.deck_after);
        EXPECT_EQ(std::count(deck.draw_pile.begin(), deck.draw_pile.end(), "bucket.demon_greed"), 3);
        EXPECT_EQ(std::count(deck.draw_pile.begin(), deck.draw_pile.end(), "bucket.demon_boon_small"), 5);
        EXPECT_DOUBLE_EQ(global_value(h, "demon_contract_item_count"), c.demon_count);
        // The demon buckets read that count for the round.
        game::DemonBucketScoreValue demon;
        demon.base_value = 1.0;
        demon.value_per_demon_item = 2.0;
        EXPECT_DOUBLE_EQ(demon.get_bucket_score_value_with_registry(h.board.get_stat_modifier_registry()),
                         1.0 + 2.0 * c.demon_count);
        EXPECT_EQ(h.board.run.ensure_stat_modifier_registry()
                      .get_global_modifier("demon_contract_item_count")
                      ->duration,
                  "round");
    }
}

TEST(RelicRunRules, RoundMultiplierGrowsWithTheHitsOfOneShotAndResetsAtLaunch) {
    RuleFamiliesHarness h;
    auto relic = h.add_relic(std::make_shared<game::RoundHitScoreMultiplierEveryHits>());
    auto& ball = h.add_ball();
    h.place_peg_with(0, "peg.plain");
    h.rebuild();
    for (int hit = 1; hit <= 40; ++hit) {
        auto frame = h.hit(ball, 0);
        const size_t entries = RuleFamiliesHarness::lane_entries(frame, "hit_extra_multiplier");
        if (hit < 20) {
            EXPECT_EQ(entries, 0u) << hit;
        } else {
            EXPECT_NEAR(lane_product(frame, "hit_extra_multiplier"), hit < 40 ? 1.1 : 1.2, 1e-9) << hit;
        }
        if (hit == 23) {
            auto text = game::RuleTextContext::make(relic.get(), relic->rules[0], 0, &h.board.run);
            const auto badges = relic->rules[0]->get_state_badges(*text);
            ASSERT_EQ(badges.size(), 2u);
            EXPECT_EQ(badges[0]->current_value, eng::Variant("1.1"));
            EXPECT_EQ(badges[1]->current_value, eng::Variant(int64_t{3}));
            EXPECT_EQ(badges[1]->max_value, eng::Variant(int64_t{20}));
        }
    }
    launch_ready(h, ball, 2);
    EXPECT_EQ(relic->rule_state[0].get("hits").as_int(), 0);
    for (int hit = 1; hit < 20; ++hit) {
        EXPECT_EQ(RuleFamiliesHarness::lane_entries(h.hit(ball, 0), "hit_extra_multiplier"), 0u);
    }
}

TEST(RelicRunRules, RoundMultiplierCapBelowOneActsAsOneAndANegativeStepShrinks) {
    RuleFamiliesHarness h;
    auto rule = std::make_shared<game::RoundHitScoreMultiplierEveryHits>();
    rule->hits_per_layer = 1;
    rule->multiplier_per_layer = -0.25;
    rule->max_multiplier = 0.5;
    h.add_relic(rule);
    auto& ball = h.add_ball();
    h.place_peg_with(0, "peg.plain");
    h.rebuild();
    EXPECT_DOUBLE_EQ(lane_product(h.hit(ball, 0), "hit_extra_multiplier"), 0.75);
    EXPECT_DOUBLE_EQ(lane_product(h.hit(ball, 0), "hit_extra_multiplier"), 0.5);
}

TEST(RelicRunRules, RetriggeredPayoutsResolveOncePerRelicMoreAndCopiesNeverRepeat) {
    for (const auto& [relics, extra, resolutions] :
         std::vector<std::tuple<int, int64_t, int64_t>>{{1, 1, 2}, {2, 1, 3}, {1, 0, 1}, {1, 2, 3}}) {
        RuleFamiliesHarness h;
        // The counter counts every payout that resolves, bonus copies included.
        auto counter = h.add_relic(std::make_shared<game::AllItemScoreOnDestroyCounter>());
        for (int i = 0; i < relics; ++i) {
            auto retrigger = std::make_shared<game::RetriggerDestroyPayout>();
            retrigger->extra_triggers = extra;
            h.add_relic(retrigger);
        }
        auto& ball = h.add_ball();
        h.place_peg_with(3, "peg.plain");
        h.rebuild();
        pay_out_peg(h, 3);
        EXPECT_EQ(counter->rule_state[0].get("count").as_int(), resolutions) << relics << " x " << extra;
        pay_out_ball(h, ball);
        EXPECT_EQ(counter->rule_state[0].get("count").as_int(), 2 * resolutions) << "ball payouts too";
    }
}

TEST(RelicRunRules, DestroyCounterAddsItsXEffectStepToEveryBallsScore) {
    test::ScopedShippedTexts shipped_texts;
    RuleFamiliesHarness h;
    auto counter_rule = std::make_shared<game::AllItemScoreOnDestroyCounter>();
    counter_rule->events_per_trigger = 2;
    counter_rule->ball_destroy = false;
    auto counter = h.add_relic(counter_rule);
    auto& ball = h.add_ball();
    h.place_peg_with(3, "peg.plain");
    h.rebuild();
    pay_out_ball(h, ball);  // ball destroys are switched off
    pay_out_peg(h, 3);
    EXPECT_DOUBLE_EQ(global_value(h, "all_item_score_on_destroy_counter"), 0.0);
    pay_out_peg(h, 3);
    EXPECT_DOUBLE_EQ(global_value(h, "all_item_score_on_destroy_counter"), 1.0);
    EXPECT_TRUE(h.board.shown("+1 Score"));

    // A flat +2 on every x effect makes the next step 3; the layers still grow by one.
    h.board.run.ensure_rule_value_store().add_modifier("test_x", nullptr, nullptr, "x_effect", "flat_add",
                                                       2.0);
    pay_out_peg(h, 3);
    pay_out_peg(h, 3);
    EXPECT_DOUBLE_EQ(global_value(h, "all_item_score_on_destroy_counter"), 4.0);
    EXPECT_TRUE(h.board.shown("+3 Score"));
    EXPECT_EQ(counter->rule_state[0].get("layers").as_int(), 2);
    EXPECT_DOUBLE_EQ(counter->rule_state[0].get("bonus").as_float(), 4.0);
    EXPECT_DOUBLE_EQ(ball.carried_item->get_stat_value("score", h.board.get_stat_modifier_registry()), 14.0);
}

TEST(RelicRunRules, FoodAuraCountsOnlyDestroyedFood) {
    RuleFamiliesHarness h;
    auto aura = h.add_relic(std::make_shared<game::FoodDestroyBallScoreAura>());
    h.add_ball();
    h.place_peg_with(0, "peg.plain");
    h.place_peg_with(1, "peg.snack")->tags = {game::Item::Tag::FOOD};
    h.rebuild();
    for (int i = 0; i < 5; ++i) {
        pay_out_peg(h, 0);
    }
    EXPECT_TRUE(aura->rule_state.empty() || aura->rule_state[0].get("count", int64_t{0}).as_int() == 0);
    for (int i = 0; i < 3; ++i) {
        pay_out_peg(h, 1);
    }
    EXPECT_DOUBLE_EQ(global_value(h, "food_destroy_ball_score_aura"), 1.0);
    EXPECT_EQ(h.board.run.ensure_stat_modifier_registry()
                  .get_global_modifier("food_destroy_ball_score_aura")
                  ->target_scope,
              "all_balls");
}

TEST(RelicRunRules, LyraScoresTheBallsShareOnSpacePegsOnly) {
    RuleFamiliesHarness h;
    h.add_relic(std::make_shared<game::LyraSpacePegHitScore>());
    auto& ball = h.add_ball(10.0);
    h.place_peg_with(0, "peg.star")->tags = {game::Item::Tag::SPACE};
    h.place_peg_with(1, "peg.plain");
    h.rebuild();
    EXPECT_DOUBLE_EQ(lane_sum(h.hit(ball, 0), "hit_base_score_add"), 2.0);
    EXPECT_DOUBLE_EQ(lane_sum(h.hit(ball, 1), "hit_base_score_add"), 0.0);
}

TEST(RelicRunRules, TwoMomentumGaugesMultiplyEveryValidHitByFour) {
    RuleFamiliesHarness h;
    h.add_relic(std::make_shared<game::MomentumGauge>());
    h.add_relic(std::make_shared<game::MomentumGauge>());
    auto& ball = h.add_ball();
    h.place_peg_with(0, "peg.plain");
    h.rebuild();
    EXPECT_DOUBLE_EQ(lane_product(h.hit(ball, 0), "hit_extra_multiplier"), 4.0);
    EXPECT_EQ(RuleFamiliesHarness::lane_entries(h.hit(ball, 0, false), "hit_extra_multiplier"), 0u);
}

TEST(RelicRunRules, LastShotAsksForTheJackpotFieldOnceARound) {
    RuleFamiliesHarness h;
    auto relic = h.add_relic(std::make_shared<game::LastShotEmptyBonusBucket>());
    auto& ball = h.add_ball();
    h.rebuild();
    auto fields = [&] { return std::count(h.board.log.begin(), h.board.log.end(), "replace_field"); };
    h.round_start();
    launch_ready(h, ball, 1);
    EXPECT_EQ(fields(), 0) << "not the last ball";
    launch_ready(h, ball, 0);
    EXPECT_EQ(fields(), 1);
    launch_ready(h, ball, 0);
    EXPECT_EQ(fields(), 1) << "spent for the round";
    h.round_start();
    launch_ready(h, ball, 0);
    EXPECT_EQ(fields(), 2) << "a new round plays its last shot on the jackpot field again";
}

TEST(RelicRunRules, SplitLayerBonusIsStoredOncePerRelicForTheLaunch) {
    RuleFamiliesHarness h;
    EXPECT_DOUBLE_EQ(
        h.board.run.ensure_rule_value_store().resolve_real(1.0, nullptr, nullptr, "split_layers"), 1.0);
    auto first = h.add_relic(std::make_shared<game::SplitLayerBonus>());
    first->item_instance_id = "wedge_1";
    auto second = h.add_relic(std::make_shared<game::SplitLayerBonus>());
    second->item_instance_id = "wedge_2";
    auto& ball = h.add_ball();
    h.place_peg_with(0, "peg.plain");
    h.rebuild();
    for (int i = 0; i < 10; ++i) {
        h.hit(ball, 0, i % 2 == 0);
    }
    game::RuleValueStore& store = h.board.run.ensure_rule_value_store();
    EXPECT_DOUBLE_EQ(store.resolve_real(1.0, nullptr, nullptr, "split_layers"), 3.0);
    store.clear_modifiers_by_duration("launch");
    EXPECT_DOUBLE_EQ(store.resolve_real(1.0, nullptr, nullptr, "split_layers"), 1.0);
}

TEST(RelicRunRules, TextsCarryTheirNumbers) {
    eng::Paths::set_content_dir(BRIMWOLD_SOURCE_DIR "/content");
    game::CsvTranslationLoader().reload_translations();
    struct Case {
        game::ItemRuleRef rule;
        std::string expected;
    };
    auto multiply = std::make_shared<game::HitScoreXModifier>();
    multiply->operation = "multiply";
    auto minus = std::make_shared<game::AddBallSlots>();
    minus->amount = -1;
    for (const Case& c :
         {Case{std::make_shared<game::AddBallSlots>(), "+1"}, Case{minus, "-1"},
          Case{std::make_shared<game::FederalReserveGrowth>(), "20"},
          Case{std::make_shared<game::GoldReserveWalletHitScore>(), "10"}, Case{multiply, "x2"},
          Case{std::make_shared<game::LastShotEmptyBonusBucket>(), "x100"},
          Case{std::make_shared<game::AcquiredBucketValueMultiplierConsume>(), "x2"},
          Case{std::make_shared<game::RoundHitScoreMultiplierEveryHits>(), "+0.1"}}) {
        const std::string text = c.rule->render_description(nullptr);
        EXPECT_NE(text.find(c.expected), std::string::npos) << c.rule->rule_class() << ": " << text;
        EXPECT_EQ(text.find("missing"), std::string::npos) << text;
    }
    eng::Paths::reset();
}

}  // namespace
