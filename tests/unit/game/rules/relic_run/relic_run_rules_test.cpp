/*
 * Checks the relic run rules apart from the real board: creation by name through the factory, the
 * effect of cash gains, and the rendered descriptions. The cash test equips a relic in a harness,
 * rebuilds the registry, resolves gains one at a time and reads both the relic's stored progress
 * and the global modifiers. The text test needs the content directory set before translations
 * load, and resets it at the end.
 */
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

// Resolves the gain within the call, so callers can check progress and modifiers straight
// afterwards without pumping a queue.
game::ActionFrameRef cash_gain(RuleFamiliesHarness& h, double amount) {
    return h.resolver.resolve_now(game::GameplayAction::make("cash_gain", {{"amount", amount}}));
}

TEST(RelicRunRules, EveryClassRegistersByName) {
    game::RuleFactory factory;
    game::register_relic_run_rules(factory);
    for (const char* name : {"AcquiredBucketValueMultiplierConsume", "AcquiredRemoveBucketCatalogConsume",
                             "AddBallSlots", "FederalReserveGrowth", "HitScoreXModifier", "ShopDiscount"}) {
        EXPECT_TRUE(factory.make_rule(name)) << name;
    }
}

TEST(RelicRunRules, FederalReserveTurnsBoardCashIntoLayersAndKeepsTheRest) {
    RuleFamiliesHarness h;
    auto relic = h.add_relic(std::make_shared<game::FederalReserveGrowth>());
    h.rebuild();
    // Both expected values are running totals after the step, not the change it made.
    struct Step {
        double gained;
        double progress_after;
        double total_bonus;
    };
    // The steps share one relic, so their order matters. 15 stays below 20; adding 10 makes 25,
    // one layer and 5 left; adding 45 makes 50, two more layers and 10 left, for 3 x 0.5 = 1.5.
    // Zero and negative gains must change neither progress nor bonus.
    for (const Step& s :
         {Step{15, 15, 0.0}, Step{10, 5, 0.5}, Step{45, 10, 1.5}, Step{0, 10, 1.5}, Step{-5, 10, 1.5}}) {
        SCOPED_TRACE(s.gained);
        cash_gain(h, s.gained);
        EXPECT_DOUBLE_EQ(relic->rule_state[0].get("cash_progress").as_float(), s.progress_after);
        EXPECT_DOUBLE_EQ(h.global_value("federal_reserve_hit_score_multiplier"), s.total_bonus);
        EXPECT_DOUBLE_EQ(h.global_value("federal_reserve_ball_multiplier"), s.total_bonus);
    }
    // The value checks in the loop do not show what the ball multiplier applies to, so its scope
    // and stat are checked here.
    const auto modifier =
        h.board.run.ensure_stat_modifier_registry().get_global_modifier("federal_reserve_ball_multiplier");
    EXPECT_EQ(modifier->target_scope, "equipped_balls");
    EXPECT_EQ(modifier->stat_id, "multiplier");
}

TEST(RelicRunRules, TextsCarryTheirNumbers) {
    // The macro must expand to a string literal, since it is joined to the path at compile time.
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
    // Each expected text is only a substring to find. The two AddBallSlots cases cover both signs:
    // the default amount must show its plus, and -1 its minus.
    for (const Case& c :
         {Case{std::make_shared<game::AddBallSlots>(), "+1"}, Case{minus, "-1"},
          Case{std::make_shared<game::FederalReserveGrowth>(), "20"},
          Case{std::make_shared<game::GoldReserveWalletHitScore>(), "10"}, Case{multiply, "x2"},
          Case{std::make_shared<game::LastShotEmptyBonusBucket>(), "x100"},
          Case{std::make_shared<game::AcquiredBucketValueMultiplierConsume>(), "x2"},
          Case{std::make_shared<game::RoundHitScoreMultiplierEveryHits>(), "+0.1"}}) {
        // The context is null, so each description has to render without one.
        const std::string text = c.rule->render_description(nullptr);
        EXPECT_NE(text.find(c.expected), std::string::npos) << c.rule->rule_class() << ": " << text;
        EXPECT_EQ(text.find("missing"), std::string::npos) << text;
    }
    // The content directory is static state that would outlast this test. The checks in the loop
    // are EXPECT, which do not leave the test, so a failed case still gets here.
    eng::Paths::reset();
}

}  // namespace
