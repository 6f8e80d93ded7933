/*
 * Drives the scoring rules through simulated launches and ball hits and checks what they add to
 * the score or to an item's stats. In the harness cases, rules hang on balls, pegs or relics,
 * rebuild() comes before the first action, and hit() returns a frame whose settlement lanes hold
 * the score added or multiplied by that hit. Lasting effects are read elsewhere: progress in the
 * item's rule_state slot, stat gains through the board's modifier registry, shown texts and visual
 * effects from the fake board. The remaining cases need no harness: they check slot adjacency on a
 * peg layout, and rule texts and badges rendered from hand-filled state.
 */
#include "game/rules/score/score_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/actions/action_result.h"
#include "game/actions/rule_context.h"
#include "game/board/actors/peg.h"
#include "game/board/layout/peg_auto_layout.h"
#include "game/items/rules/peg_grid_adjacency_script.h"
#include "game/items/rules/rule_factory.h"
#include "game/items/rules/rule_text_context.h"
#include "game/rules/landing/owned_money_item_bucket_multiplier.h"
#include "game/rules/mineral/mineral_ball_hit_score.h"
#include "game/rules/score/add_speed_score_on_hit.h"
#include "game/rules/score/adjacent_peg_hit_score.h"
#include "game/rules/score/comet_tail_multiplier_growth.h"
#include "game/rules/score/conditional_self_growth.h"
#include "game/rules/score/current_ball_score_hit_score.h"
#include "game/rules/score/gold_reserve_wallet_hit_score.h"
#include "game/rules/score/growth_score_per_peg_hit.h"
#include "game/rules/score/hit_add_ball_multiplier.h"
#include "game/rules/score/hit_score_growth_every_hits.h"
#include "game/rules/score/hit_score_per_self_destroy_count.h"
#include "game/rules/score/momentum_gauge.h"
#include "game/rules/score/round_hit_score_multiplier_every_hits.h"
#include "game/rules/score/set_multiplier_on_roll.h"
#include "game/rules/score/speed_score_layers.h"
#include "game/run/items_database.h"
#include "tests/support/rule_families_harness.h"
#include "tests/support/rule_state_badges.h"
#include "tests/support/rules_fixtures.h"
#include "tests/support/scoped_shipped_texts.h"
#include "tests/support/shipped_board.h"

namespace {

using test::RuleFamiliesHarness;

// Goes through the modifier registry because the rules can change a stat with a modifier and leave
// the item's own field alone; reading the field would miss that. The ball must already carry an
// item.
double stat(RuleFamiliesHarness& h, test::ResolverFakeBall& ball, const std::string& id) {
    return ball.carried_item->get_stat_value(id, h.board.get_stat_modifier_registry());
}

TEST(ScoreRules, EveryClassRegistersByName) {
    game::RuleFactory factory;
    game::register_score_rules(factory);
    // The rules are asked for by string, so renaming or dropping a registration shows up here,
    // with the failing name in the message.
    for (const char* name :
         {"AddSpeedScoreOnHit", "AdjacentPegHitScore", "CometTailMultiplierGrowth",
          "CurrentBallScoreHitScore", "HitAddBallMultiplier", "HitScorePerSelfDestroyCount",
          "SetMultiplierOnRoll", "SpeedScoreLayers", "ConditionalSelfGrowth", "GrowthScorePerPegHit",
          "GoldReserveWalletHitScore", "HitScoreGrowthEveryHits", "MomentumGauge",
          "RoundHitScoreMultiplierEveryHits"}) {
        EXPECT_TRUE(factory.make_rule(name)) << name;
    }
}

// Progress is counted on the ball's item and the multiplier grows only when the threshold is
// reached: 24 valid hits leave the stat at its base, the 25th adds 0.25 and sets progress back to
// 0.
TEST(ScoreRules, CometGrowsATailEveryTwentyFifthValidHit) {
    RuleFamiliesHarness h;
    auto comet = std::make_shared<game::CometTailMultiplierGrowth>();
    auto& ball = h.add_ball(10.0, {comet});
    h.place_peg_with(0, "peg.plain");
    h.rebuild();
    const double base = stat(h, ball, "multiplier");
    // An invalid hit comes first on purpose. If it counted, the 24 hits below would complete the
    // tail and progress would read 0 instead of 24.
    h.hit(ball, 0, false);
    for (int i = 0; i < 24; ++i) {
        h.hit(ball, 0);
    }
    EXPECT_EQ(ball.carried_item->rule_state[0].get("progress").as_int(), 24);
    EXPECT_DOUBLE_EQ(stat(h, ball, "multiplier"), base);
    h.hit(ball, 0);
    EXPECT_DOUBLE_EQ(stat(h, ball, "multiplier"), base + 0.25);
    EXPECT_TRUE(h.board.shown("+0.25x"));
    EXPECT_EQ(ball.carried_item->rule_state[0].get("progress").as_int(), 0);

    // A lowered threshold below the stored progress pays several tails at once.
    ball.carried_item->rule_state[0]["progress"] = int64_t{24};
    // The rule object is shared with the ball, so the new threshold applies from the next hit
    // without another rebuild. Progress goes 24 + 1 = 25, which holds two tails of 10 with 5 left
    // over. Two tails pay 0.5 in one message, and with the earlier 0.25 the total gain is 0.75.
    comet->hits_per_tail = 10;
    h.hit(ball, 0);
    EXPECT_DOUBLE_EQ(stat(h, ball, "multiplier"), base + 0.75);
    EXPECT_TRUE(h.board.shown("+0.5x"));
    EXPECT_EQ(ball.carried_item->rule_state[0].get("progress").as_int(), 5);
}

TEST(ScoreRules, CoinRollFavoursTheHighOutcomeWithLuck) {
    struct Case {
        double luck;
        double high_share;
    };
    // The shares for luck 50 and -50 mirror each other: 0.707 is the square root of 0.5, and 0.293
    // is what remains to 1. Luck 0 is an even coin.
    for (const Case& c : {Case{50.0, 0.707}, Case{0.0, 0.5}, Case{-50.0, 0.293}}) {
        RuleFamiliesHarness h(7, c.luck);
        auto& ball = h.add_ball(10.0, {std::make_shared<game::SetMultiplierOnRoll>()});
        h.rebuild();
        int high = 0;
        const int rolls = 4000;
        for (int i = 0; i < rolls; ++i) {
            h.roll(ball);
            // The roll writes its result into the item's display name, which is the simplest place
            // to read the outcome. Any other name counts as the low outcome.
            high += ball.carried_item->display_name == "x3.0" ? 1 : 0;
        }
        // At an even chance, the standard error over 4000 rolls is about 0.008, so a tolerance of
        // 0.03 leaves nearly four of them for chance while still telling the three shares apart.
        EXPECT_NEAR(high / static_cast<double>(rolls), c.high_share, 0.03) << c.luck;
    }
}

TEST(ScoreRules, RolledMultiplierReplacesTheBaseAndAPreparedDrawIsUsedOnce) {
    RuleFamiliesHarness h;
    auto rule = std::make_shared<game::SetMultiplierOnRoll>();
    // A single outcome makes the draw certain, so the case can check exact values without
    // depending on the random sequence.
    rule->outcomes = {0.5};
    rule->show_coin_flip_feedback = true;
    auto& ball = h.add_ball(10.0, {rule});
    ball.carried_item->multiplier_value = 2.0;
    h.rebuild();
    h.roll(ball);
    // The second roll shows that the earlier modifier is replaced. From a base of 2.0, one
    // modifier of -1.5 gives 0.5; two of them added together would give -1.0.
    h.roll(ball);
    EXPECT_DOUBLE_EQ(stat(h, ball, "multiplier"), 0.5) << "a launch modifier of -1.5, replaced, not summed";
    EXPECT_EQ(ball.carried_item->display_name, "x0.5");
    EXPECT_TRUE(h.board.logged("vfx:coin.flip"));

    rule->outcomes = {3.0};
    // The feedback is prepared before the launch and placed 48 units off the ball's y: 100 becomes
    // 52. Turning off the board's feedback flag, as done next, changes the position to the ball's
    // own.
    auto answer = rule->prepare_pre_drop_feedback(*ball.carried_item, 0, &h.board, {100.0f, 100.0f});
    EXPECT_TRUE(answer.get("has_feedback").as_bool());
    EXPECT_DOUBLE_EQ(answer.get("canvas_position").as_vector2().y, 52.0);
    h.board.has_feedback = false;
    EXPECT_DOUBLE_EQ(rule->prepare_pre_drop_feedback(*ball.carried_item, 0, &h.board, {100.0f, 100.0f})
                         .get("canvas_position")
                         .as_vector2()
                         .y,
                     100.0)
        << "without a feedback presenter the flip plays at the ball itself";
    h.board.has_feedback = true;
    // The outcome list now holds only 3.0, so a result of x0.5 can come from nowhere but this
    // stored draw. The launch must use it, or the player would see one result in the flip and get
    // another.
    ball.carried_item->rule_state[0]["prepared_multiplier"] = 0.5;  // the flip showed 0.5
    h.roll(ball);
    EXPECT_EQ(ball.carried_item->display_name, "x0.5");
    EXPECT_FALSE(ball.carried_item->rule_state[0].has("prepared_multiplier"));
    // With the key gone, the rule draws from its list again. A prepared value left in the state
    // would decide this launch too.
    h.roll(ball);
    EXPECT_EQ(ball.carried_item->display_name, "x3.0");

    // The board's feedback flag is on again here, so the negative answer comes from the empty
    // list: there is nothing to draw and therefore nothing to show.
    rule->outcomes = {};
    EXPECT_FALSE(
        rule->prepare_pre_drop_feedback(*ball.carried_item, 0, &h.board, {}).get("has_feedback").as_bool());
}

// The peg's score depends on how often it has been destroyed before the current hit. The hit is
// scored first and the count rises afterwards, which is why a fresh peg pays 0 although its count
// reads 1 once the hit is over.
TEST(ScoreRules, SelfDestroyingPegScoresByItsPayouts) {
    RuleFamiliesHarness h;
    auto& ball = h.add_ball(10.0);
    auto rule = std::make_shared<game::HitScorePerSelfDestroyCount>();
    auto peg = h.place_peg_with(6, "peg.glass", rule);
    h.rebuild();
    auto first = h.hit(ball, 6);
    EXPECT_DOUBLE_EQ(RuleFamiliesHarness::lane_sum(first, "hit_base_score_add"), 0.0)
        << "a fresh peg adds no hit score";
    EXPECT_TRUE(h.board.logged("destroy_peg_temp:1:shown:self"));
    EXPECT_EQ(peg->rule_state[0].get("destroy_count").as_int(), 1);
    // The hit takes the peg out of its slot, so it has to be put back before the next one. It is
    // the same shared item, and its destroy_count therefore carries on from hit to hit.
    h.slots[6]->item = peg;
    h.hit(ball, 6);
    h.slots[6]->item = peg;
    // Two earlier breaks at 3 layers each make 6 layers. A layer is a tenth of the ball's score,
    // so 6 x 10 x 0.1 = 6.0.
    EXPECT_NEAR(RuleFamiliesHarness::lane_sum(h.hit(ball, 6), "hit_base_score_add"), 6.0, 1e-9)
        << "6 layers of a score of 10";
}

// Covers one rule that sits on a peg and one that sits on the ball. Both measure in layers of a
// tenth of the ball's score of 10, so the expected sums of 1.0 and 2.0 stand for one and two
// layers.
TEST(ScoreRules, HitLayersFromTheBallBase) {
    RuleFamiliesHarness h;
    auto& ball = h.add_ball(10.0, {std::make_shared<game::MineralBallHitScore>()});
    h.place_peg_with(0, "peg.current", std::make_shared<game::CurrentBallScoreHitScore>());
    auto mine = h.place_peg_with(1, "peg.mine");
    mine->tags = {game::Item::Tag::MINE};
    auto gem = h.place_peg_with(2, "peg.gem");
    gem->tags = {game::Item::Tag::GEM};
    h.rebuild();
    // This peg has no mine tag, so the ball's own rule stays out and the sum is the peg rule's
    // single layer.
    EXPECT_NEAR(RuleFamiliesHarness::lane_sum(h.hit(ball, 0), "hit_base_score_add"), 1.0, 1e-9);
    // The mine peg has no rule of its own; the two layers come from the ball's rule reacting to
    // the tag.
    EXPECT_NEAR(RuleFamiliesHarness::lane_sum(h.hit(ball, 1), "hit_base_score_add"), 2.0, 1e-9);
    EXPECT_NEAR(RuleFamiliesHarness::lane_sum(h.hit(ball, 2), "hit_base_score_add"), 0.0, 1e-9)
        << "a gem is no mineral";
    EXPECT_NEAR(RuleFamiliesHarness::lane_sum(h.hit(ball, 0, false), "hit_base_score_add"), 0.0, 1e-9);
}

TEST(ScoreRules, AdjacentPegScoresNeighbourHitsOnly) {
    RuleFamiliesHarness h;
    auto& ball = h.add_ball(10.0);
    // A ball with a score of 0 makes the neighbour bonus come out as 0, which is needed for the
    // last check of this case.
    auto& blank = h.add_ball(0.0);
    auto coil = h.place_peg_with(1, "peg.coil", std::make_shared<game::AdjacentPegHitScore>());
    h.place_peg_with(2, "peg.plain");
    h.place_peg_with(4, "peg.plain");
    h.rebuild();
    auto next = h.hit(ball, 2);
    EXPECT_NEAR(RuleFamiliesHarness::lane_sum(next, "hit_base_score_add"), 2.0, 1e-9);
    EXPECT_TRUE(h.board.logged("vfx:peg.coil_counter_lightning"));
    // The entry names the coil as its source although another peg was hit, so the score is
    // credited to the item that earned it.
    EXPECT_EQ(next->settlement->trace->entries.back()->source_item, coil);
    EXPECT_NEAR(RuleFamiliesHarness::lane_sum(h.hit(ball, 4), "hit_base_score_add"), 0.0, 1e-9)
        << "not a neighbour";
    EXPECT_NEAR(RuleFamiliesHarness::lane_sum(h.hit(ball, 1), "hit_base_score_add"), 0.0, 1e-9)
        << "its own hit";
    // The first hit has already logged the lightning. Without clearing the log, the check below
    // would find that older line.
    h.board.log.clear();
    h.hit(blank, 2);
    EXPECT_FALSE(h.board.logged("vfx:peg.coil_counter_lightning")) << "nothing added, no lightning";
}

TEST(ScoreRules, NeighboursFollowTheRowsOfThePegLayout) {
    // Slots 5 and 6 share the second row of the stock board but not of a board of rows 6, 5.
    struct Case {
        std::vector<int64_t> rows;
        bool adjacent;
    };
    // With rows 5, 6, ... the first row holds slots 0 to 4, and slots 5 and 6 open the second row
    // side by side. With rows 6, 5 the first row holds slots 0 to 5, so slot 5 ends it and slot 6
    // starts the next row at the far side.
    for (const Case& c : {Case{{5, 6, 5, 6, 5}, true}, Case{{6, 5}, false}}) {
        game::PegAutoLayout layout;
        layout.row_counts = c.rows;
        std::vector<game::Peg*> pegs;
        for (int64_t slot = 0; slot < 7; ++slot) {
            // The pegs are created as children of the layout because the row counts are looked up
            // through the parent. Seven pegs are enough to reach slot 6.
            pegs.push_back(layout.make_child<game::Peg>("Peg" + std::to_string(slot)));
            pegs.back()->set_slot_index(slot);
        }
        const auto& rows = game::PegAutoLayout::row_counts_of(pegs[5]);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(pegs[5]->layout_row_counts(), c.rows);
        EXPECT_EQ(game::PegGridAdjacencyScript::are_adjacent(&rows, pegs[5], pegs[6]), c.adjacent);
    }
    // From here on the lookup has no layout to find: a peg without a parent, a peg under a node of
    // another type, and a null pointer. All three must give the default rows, so callers need no
    // check of their own.
    game::Peg loose("Loose");
    EXPECT_EQ(game::PegAutoLayout::row_counts_of(&loose), game::PegAutoLayout::default_row_counts());
    EXPECT_EQ(loose.layout_row_counts(), game::PegAutoLayout::default_row_counts());
    eng::Node plain("Plain");
    EXPECT_EQ(plain.make_child<game::Peg>("Peg")->layout_row_counts(),
              game::PegAutoLayout::default_row_counts());
    EXPECT_EQ(game::PegAutoLayout::row_counts_of(nullptr), game::PegAutoLayout::default_row_counts());
}

TEST(ScoreRules, HitStatGains) {
    // Declared before the harness and so destroyed after it, which keeps the texts loaded for as
    // long as the rules can show messages.
    test::ScopedShippedTexts shipped_texts;
    RuleFamiliesHarness h;
    auto& ball = h.add_ball(10.0, {std::make_shared<game::SpeedScoreLayers>()});
    h.place_peg_with(0, "peg.speed", std::make_shared<game::AddSpeedScoreOnHit>());
    h.place_peg_with(1, "peg.boost", std::make_shared<game::HitAddBallMultiplier>());
    h.rebuild();
    // The launch itself grants the first 2 layers through the ball's rule. Each of the three peg
    // hits then adds 2 more, so the stat reads 2 + 3 x 2 = 8.
    h.roll(ball);
    EXPECT_DOUBLE_EQ(stat(h, ball, "speed_score_layers"), 2.0);
    for (int i = 0; i < 3; ++i) {
        h.hit(ball, 0);
    }
    EXPECT_DOUBLE_EQ(stat(h, ball, "speed_score_layers"), 8.0);
    EXPECT_TRUE(h.board.shown("Speed Score"));
    const double before = stat(h, ball, "multiplier");
    h.hit(ball, 1);
    EXPECT_DOUBLE_EQ(stat(h, ball, "multiplier"), before + 1.0);
    // The message shows the multiplier after the gain, as a whole number; the cast drops the
    // decimals that std::to_string would print for a double.
    EXPECT_TRUE(h.board.shown("multiplier " + std::to_string(static_cast<int>(before + 1.0))));
}

}  // namespace

namespace {

// Checks which values fill the placeholders and in what order. A template stored under the key
// with the ending .card is used in card mode and takes fewer arguments, so adding or reordering a
// placeholder must go together with a change to the rule's arguments.
TEST(ScoreRuleTexts, ArgumentsFollowTheTemplates) {
    test::RulesScopedTexts texts;
    texts.add("rule.set_multiplier_on_roll", "Rolls %s.");
    texts.add("rule.comet_tail_multiplier_growth", "Every %s hits (%s/%s): +%s, now +%s.");
    texts.add("rule.comet_tail_multiplier_growth.card", "Every %s hits: +%s.");
    texts.add("rule.hit_score_per_self_destroy_count.card", "%s layers per break.");
    auto roll = std::make_shared<game::SetMultiplierOnRoll>();
    // This text depends only on the rule's own outcomes, so it can be rendered without a context.
    // The description writes x3, while the rolled item's display name writes x3.0.
    EXPECT_EQ(roll->render_description(nullptr), "Rolls x0.5 / x3.");

    game::RunState run;
    auto ball = std::make_shared<game::BallItem>();
    auto comet = std::make_shared<game::CometTailMultiplierGrowth>();
    ball->rules = {comet};
    // The item was built by hand, so its state slot has to be created first. Slot 0 belongs to the
    // rule at index 0, the same index passed to the text context below.
    ball->ensure_state_slot(0)["progress"] = int64_t{7};
    ball->ensure_state_slot(0)["layers"] = int64_t{3};
    auto detail = game::RuleTextContext::make(ball.get(), comet, 0, &run);
    // Progress 7 fills the bracket, and 3 layers x 0.25 give the current total of 0.75. The card
    // text further down leaves both out.
    EXPECT_EQ(comet->render_description(detail.get()), "Every 25 hits (7/25): +0.25, now +0.75.");
    auto card = game::RuleTextContext::make(ball.get(), comet, 0, &run, game::RuleTextContext::Mode::CARD);
    EXPECT_EQ(comet->render_description(card.get()), "Every 25 hits: +0.25.");

    auto peg = std::make_shared<game::PegItem>();
    auto shard = std::make_shared<game::HitScorePerSelfDestroyCount>();
    peg->rules = {shard};
    peg->ensure_state_slot(0)["destroy_count"] = int64_t{2};
    auto peg_card = game::RuleTextContext::make(peg.get(), shard, 0, &run, game::RuleTextContext::Mode::CARD);
    EXPECT_EQ(shard->render_description(peg_card.get()), "3 layers per break.");
    const auto badges = shard->get_state_badges(*game::RuleTextContext::make(peg.get(), shard, 0, &run));
    ASSERT_EQ(badges.size(), 2u);
    EXPECT_EQ(badges[0]->current_value.as_int(), 2);
    // Two breaks at 3 layers each give 6. This badge holds a string, while the count before it is
    // an integer, so the two are read with different accessors.
    EXPECT_EQ(badges[1]->current_value.as_string(), "6");
    // The peg's state still holds 2 breaks; it is the missing run alone that empties the list.
    EXPECT_TRUE(shard->get_state_badges(*game::RuleTextContext::make(peg.get(), shard, 0, nullptr)).empty());
}

TEST(ScoreRules, OnlyAStandardBallGrowsTheLoyalPegsHit) {
    RuleFamiliesHarness h;
    auto loyal = h.place_peg_with(6, "peg.loyal", std::make_shared<game::ConditionalSelfGrowth>());
    auto& standard = h.add_ball();
    standard.carried_item->catalog_id = "ball.standard";
    auto& other = h.add_ball();
    h.rebuild();
    EXPECT_DOUBLE_EQ(RuleFamiliesHarness::hit_score_from(h.hit(standard, 6), loyal), 5.0);
    // The peg has already grown once from the standard ball, yet it adds nothing for this one. The
    // condition gates the payout as well as the growth.
    EXPECT_DOUBLE_EQ(RuleFamiliesHarness::hit_score_from(h.hit(other, 6), loyal), 0.0);

    // This rule is not attached to an item; matches() is called directly to test the tag condition
    // by itself.
    game::ConditionalSelfGrowth by_tag;
    by_tag.condition = "BALL_HAS_TAG";
    EXPECT_FALSE(by_tag.matches(other.carried_item.get())) << "a ball without tags";
    other.carried_item->tags = {game::Item::Tag::MONEY};
    EXPECT_TRUE(by_tag.matches(other.carried_item.get()));
}

TEST(ScoreRules, ABallGrowsFromItsSecondHitOn) {
    test::ScopedShippedTexts shipped_texts;
    RuleFamiliesHarness h;
    auto& ball = h.add_ball(10.0, {std::make_shared<game::GrowthScorePerPegHit>()});
    h.place_peg_with(6, "peg.stone");
    h.rebuild();
    auto* registry = h.board.get_stat_modifier_registry();
    h.hit(ball, 6);
    // The gain is already in the stat once the first hit has resolved: 10 becomes 12, and the
    // second hit builds on that to reach 14.
    EXPECT_DOUBLE_EQ(ball.carried_item->get_stat_value("score", registry), 12.0);
    h.hit(ball, 6);
    EXPECT_DOUBLE_EQ(ball.carried_item->get_stat_value("score", registry), 14.0);
    EXPECT_TRUE(h.board.shown("+2 Score"));
}

TEST(ScoreRules, HitScoreGrowsByOneEveryTenValidHits) {
    RuleFamiliesHarness h;
    h.add_relic(std::make_shared<game::HitScoreGrowthEveryHits>());
    auto& ball = h.add_ball();
    h.place_peg_with(0, "peg.plain");
    h.rebuild();
    h.hit(ball, 0, false);  // invalid hits neither count nor score
    for (int hit = 1; hit <= 25; ++hit) {
        // The count rises before the score is added, so the tenth hit already gets the bonus it
        // unlocks: 0 up to hit 9, 1 from hit 10, 2 from hit 20. Had the invalid hit counted, hit 9
        // would already score 1.
        const double expected = hit < 10 ? 0.0 : (hit < 20 ? 1.0 : 2.0);
        EXPECT_DOUBLE_EQ(RuleFamiliesHarness::lane_sum(h.hit(ball, 0), "hit_base_score_add"), expected)
            << "hit " << hit;
    }
}

TEST(ScoreRules, GoldReserveScoresTheWalletOverTenOnEveryValidHit) {
    for (const auto& [wallet, expected] :
         std::vector<std::pair<double, double>>{{25, 2.5}, {7, 0.7}, {0, 0.0}}) {
        RuleFamiliesHarness h;
        h.add_relic(std::make_shared<game::GoldReserveWalletHitScore>());
        auto& ball = h.add_ball();
        h.place_peg_with(0, "peg.plain");
        h.rebuild();
        // Set after rebuild() on purpose: the rule reads the wallet at the moment of the hit. The
        // result is not rounded, so 25 gives 2.5 and 7 gives 0.7.
        h.board.run.wallet_cash = wallet;
        auto frame = h.hit(ball, 0);
        EXPECT_DOUBLE_EQ(RuleFamiliesHarness::lane_sum(frame, "hit_base_score_add"), expected) << wallet;
        // An empty wallet must leave no entry at all, not an entry of 0, so the settlement does
        // not list a relic that contributed nothing.
        EXPECT_EQ(RuleFamiliesHarness::lane_entries(frame, "hit_base_score_add"), expected > 0 ? 1u : 0u);
        EXPECT_DOUBLE_EQ(RuleFamiliesHarness::lane_sum(h.hit(ball, 0, false), "hit_base_score_add"), 0.0);
    }
}

TEST(ScoreRules, RoundMultiplierGrowsWithTheHitsOfOneShotAndResetsAtLaunch) {
    RuleFamiliesHarness h;
    auto relic = h.add_relic(std::make_shared<game::RoundHitScoreMultiplierEveryHits>());
    auto& ball = h.add_ball();
    h.place_peg_with(0, "peg.plain");
    h.rebuild();
    for (int hit = 1; hit <= 40; ++hit) {
        auto frame = h.hit(ball, 0);
        // Below 20 hits the rule adds no entry instead of a factor of 1. From hit 20 the factor is
        // 1 + 0.1 for each full 20 hits, and the hit that completes a group already uses it.
        const size_t entries = RuleFamiliesHarness::lane_entries(frame, "hit_extra_multiplier");
        if (hit < 20) {
            EXPECT_EQ(entries, 0u) << hit;
        } else {
            EXPECT_NEAR(RuleFamiliesHarness::lane_product(frame, "hit_extra_multiplier"),
                        hit < 40 ? 1.1 : 1.2, 1e-9)
                << hit;
        }
        // 23 hits are one full group of 20 with 3 left over, so the badges show the factor 1.1 and
        // a progress of 3 out of 20.
        if (hit == 23) {
            auto text = game::RuleTextContext::make(relic.get(), relic->rules[0], 0, &h.board.run);
            const auto badges = test::state_badges(relic->rules[0], *text);
            ASSERT_EQ(badges.size(), 2u);
            EXPECT_EQ(badges[0]->current_value, eng::Variant("1.1"));
            EXPECT_EQ(badges[1]->current_value, eng::Variant(int64_t{3}));
            EXPECT_EQ(badges[1]->max_value, eng::Variant(int64_t{20}));
        }
    }
    h.launch_ready(ball, 2);
    EXPECT_EQ(relic->rule_state[0].get("hits").as_int(), 0);
    // Nineteen hits are the most that can stay without a bonus. If the launch had kept the old
    // count of 40, the first of them would already carry a factor of 1.2.
    for (int hit = 1; hit < 20; ++hit) {
        EXPECT_EQ(RuleFamiliesHarness::lane_entries(h.hit(ball, 0), "hit_extra_multiplier"), 0u);
    }
}

TEST(ScoreRules, RoundMultiplierCapBelowOneActsAsOneAndANegativeStepShrinks) {
    RuleFamiliesHarness h;
    auto rule = std::make_shared<game::RoundHitScoreMultiplierEveryHits>();
    // One hit per layer makes every valid hit a step of -0.25: 1 - 0.25 = 0.75, then 1 - 0.5 =
    // 0.5. A cap of 0.5 taken literally would pull the first hit down to 0.5, so the 0.75 proves
    // that it was treated as 1.
    rule->hits_per_layer = 1;
    rule->multiplier_per_layer = -0.25;
    rule->max_multiplier = 0.5;
    h.add_relic(rule);
    auto& ball = h.add_ball();
    h.place_peg_with(0, "peg.plain");
    h.rebuild();
    EXPECT_DOUBLE_EQ(RuleFamiliesHarness::lane_product(h.hit(ball, 0), "hit_extra_multiplier"), 0.75);
    EXPECT_DOUBLE_EQ(RuleFamiliesHarness::lane_product(h.hit(ball, 0), "hit_extra_multiplier"), 0.5);
}

TEST(ScoreRules, TwoMomentumGaugesMultiplyEveryValidHitByFour) {
    RuleFamiliesHarness h;
    h.add_relic(std::make_shared<game::MomentumGauge>());
    h.add_relic(std::make_shared<game::MomentumGauge>());
    auto& ball = h.add_ball();
    h.place_peg_with(0, "peg.plain");
    h.rebuild();
    // Two relics of the same class both take part, and their factors multiply: 2 x 2 = 4.
    EXPECT_DOUBLE_EQ(RuleFamiliesHarness::lane_product(h.hit(ball, 0), "hit_extra_multiplier"), 4.0);
    EXPECT_EQ(RuleFamiliesHarness::lane_entries(h.hit(ball, 0, false), "hit_extra_multiplier"), 0u);
}

}  // namespace
