#include "game/actions/score/score_settlement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/translation.h"
#include "game/actions/score/score_formula.h"
#include "game/board/actors/peg.h"
#include "game/board/runtime/round_score_breakdown_tracker.h"
#include "game/core/score_lane.h"
#include "game/items/ball_item.h"
#include "game/items/peg_item.h"
#include "game/items/stat_modifier.h"
#include "game/items/stat_modifier_registry.h"
#include "game/items/stat_operation.h"
#include "tests/support/actions_fakes.h"
#include "tests/support/log_capture.h"
#include "tests/support/shipped_board.h"

namespace {

using game::BallItem;
using game::PegItem;
using game::ScoreLane;
using game::ScoreModifierEntry;
using game::ScoreSettlement;

TEST(ScoreSettlement, AnEmptySettlementResolvesToTheNeutralScoreOfItsType) {
    ScoreSettlement peg_hit;
    peg_hit.bind_peg_hit(std::make_shared<PegItem>(), std::make_shared<BallItem>(), nullptr);
    const auto hit = peg_hit.resolve();
    EXPECT_DOUBLE_EQ(hit.score, 0.0);
    EXPECT_DOUBLE_EQ(hit.cash_capped, 0.0);

    ScoreSettlement landing;
    landing.bind_bucket_land(std::make_shared<BallItem>(), nullptr);
    EXPECT_DOUBLE_EQ(landing.resolve().score, 0.0);

    ScoreSettlement growth;
    growth.bind_destroy_growth(nullptr);
    EXPECT_DOUBLE_EQ(growth.resolve().score, 1.0);
}

TEST(ScoreSettlement, WorkedPegHitWithSourcesLeftOutInTurn) {
    auto ball = test::make_actions_item<BallItem>("ball_1", "ball.standard");
    auto peg = test::make_actions_item<PegItem>("peg_1", "peg.basic");
    peg->multiply_stat("hit_score_multiplier", 1.2, "peg_bonus");
    auto a = test::make_actions_item("relic_a");
    auto b = test::make_actions_item("relic_b");
    auto c = test::make_actions_item("relic_c");

    ScoreSettlement settlement;
    settlement.bind_peg_hit(peg, ball, nullptr);
    settlement.add_hit_score(10, a, ball);
    settlement.add(ScoreLane::PEG_MULTIPLIER_ADD, 0.5, b);
    settlement.multiply_hit_extra(2, c);

    const auto result = settlement.resolve();
    EXPECT_NEAR(result.score, 36.0, 1e-9);
    EXPECT_NEAR(result.score_value, 36.0, 1e-9);
    EXPECT_DOUBLE_EQ(settlement.trace->resolved_score, result.score);
    ASSERT_EQ(settlement.calculation_block->source_keys(),
              (std::vector<std::string>{"", "relic_a", "relic_b", "relic_c"}));
    EXPECT_NEAR(settlement.evaluate_without_source(1).score, 0.0, 1e-9);
    EXPECT_NEAR(settlement.evaluate_without_source(2).score, 24.0, 1e-9);
    EXPECT_NEAR(settlement.evaluate_without_source(3).score, 18.0, 1e-9);
}

TEST(ScoreSettlement, InputsAreFrozenAtResolution) {
    auto ball = std::make_shared<BallItem>();
    ball->multiply_stat("hit_score_multiplier", 2.0, "ball_bonus");
    ScoreSettlement settlement;
    settlement.bind_peg_hit(nullptr, ball, nullptr);
    settlement.add_hit_score(5);
    EXPECT_DOUBLE_EQ(settlement.resolve().score, 10.0);
    EXPECT_DOUBLE_EQ(settlement.frozen_ball_hit_multiplier(), 2.0);

    // Growth after the resolution changes neither this score nor its leave-one-out figures.
    ball->multiply_stat("hit_score_multiplier", 10.0, "ball_bonus");
    EXPECT_DOUBLE_EQ(settlement.evaluate_without_source(5).score, 10.0);
}

TEST(ScoreSettlement, RunWideStatModifiersCountThroughTheBoundRegistry) {
    game::StatModifierRegistry registry;
    registry.set_global_modifier(game::StatModifier::make(
        "global_hit", "hit_score_multiplier", game::StatOperation::MULTIPLY, 3.0, "run", nullptr, -1, "all"));
    ScoreSettlement settlement;
    settlement.bind_peg_hit(std::make_shared<PegItem>(), nullptr, &registry);
    settlement.add_hit_score(2);
    EXPECT_DOUBLE_EQ(settlement.resolve().score, 6.0);
}

TEST(ScoreSettlement, AHitsMultipliersComeFromTheBaseTheItemOrTheRunElseOne) {
    // Where the peg's or the ball's multiplier comes from; read a second time, an item that gained
    // a modifier since counts it.
    enum class From { NOTHING, BASE, OWN_MODIFIER, RUN_MODIFIER };
    for (const From from : {From::NOTHING, From::BASE, From::OWN_MODIFIER, From::RUN_MODIFIER}) {
        for (const bool on_ball : {false, true}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(from) << (on_ball ? " ball" : " peg"));
            auto peg = std::make_shared<PegItem>();
            auto ball = std::make_shared<BallItem>();
            game::Item& item = on_ball ? static_cast<game::Item&>(*ball) : static_cast<game::Item&>(*peg);
            item.ensure_stat_block();
            game::StatModifierRegistry registry;
            double expected = 1.0;
            switch (from) {
                case From::NOTHING:
                    break;
                case From::BASE:
                    item.ensure_stat_block().set_base_value("hit_score_multiplier", 4.0);
                    expected = 4.0;
                    break;
                case From::OWN_MODIFIER:
                    item.multiply_stat("hit_score_multiplier", 3.0, "own");
                    expected = 3.0;
                    break;
                case From::RUN_MODIFIER:
                    registry.set_global_modifier(game::StatModifier::make("run_hit", "hit_score_multiplier",
                                                                          game::StatOperation::MULTIPLY, 5.0,
                                                                          "run", nullptr, -1, "all"));
                    expected = 5.0;
                    break;
            }
            for (const double grown : {1.0, 2.0}) {
                if (grown != 1.0) {
                    item.multiply_stat("hit_score_multiplier", grown, "grown");
                }
                ScoreSettlement settlement;
                settlement.bind_peg_hit(peg, ball, &registry);
                settlement.add_hit_score(2);
                settlement.resolve();
                EXPECT_DOUBLE_EQ(on_ball ? settlement.frozen_ball_hit_multiplier()
                                         : settlement.frozen_peg_hit_multiplier(),
                                 expected * grown);
                EXPECT_DOUBLE_EQ(on_ball ? settlement.frozen_peg_hit_multiplier()
                                         : settlement.frozen_ball_hit_multiplier(),
                                 from == From::RUN_MODIFIER ? expected : 1.0);
            }
        }
    }
}

TEST(ScoreSettlement, ATemporaryBallScalesItsHitsAndItsLanding) {
    auto ball = std::make_shared<BallItem>();
    ball->temp = true;
    ball->temp_score_multiplier = 0.5;

    ScoreSettlement hit;
    hit.bind_peg_hit(std::make_shared<PegItem>(), ball, nullptr);
    hit.add_hit_score(8);
    EXPECT_DOUBLE_EQ(hit.resolve().score, 4.0);

    ScoreSettlement landing;
    landing.bind_bucket_land(ball, nullptr);
    landing.add_bucket_base_score(10);
    landing.multiply_bucket_base(3);
    landing.add_capped_cash(4);
    const auto result = landing.resolve();
    EXPECT_DOUBLE_EQ(result.score, 15.0);
    EXPECT_DOUBLE_EQ(result.cash_capped, 4.0);

    ball->temp = false;  // an owned ball is never scaled
    ScoreSettlement owned;
    owned.bind_bucket_land(ball, nullptr);
    owned.add_bucket_base_score(10);
    EXPECT_DOUBLE_EQ(owned.resolve().score, 10.0);
}

TEST(ScoreSettlement, CallerErrorsAreLoggedAndAnsweredSafely) {
    test::ScopedLogCapture log;
    ScoreSettlement settlement;
    settlement.add_hit_score(7);

    const auto early = settlement.evaluate_without_source(1);
    EXPECT_DOUBLE_EQ(early.score, 0.0);
    EXPECT_TRUE(log.contains(
        "ScoreSettlement: ScoreSettlement source exclusion requires a resolved calculation block"));

    EXPECT_DOUBLE_EQ(settlement.resolve().score, 7.0);
    settlement.add_hit_score(100);  // too late to count
    EXPECT_DOUBLE_EQ(settlement.resolve().score, 7.0);
    EXPECT_TRUE(log.contains("ScoreSettlement: ScoreSettlement resolved more than once"));
    EXPECT_EQ(log.levels.back(), eng::LogLevel::ERROR);
}

TEST(ScoreSettlement, AnUnknownLaneRecordsNothingAndLogs) {
    test::ScopedLogCapture log;
    ScoreSettlement settlement;
    EXPECT_EQ(settlement.add("hit_bonus_typo", 3.0), nullptr);
    EXPECT_TRUE(settlement.trace->entries.empty());
    EXPECT_TRUE(log.contains("ScoreLane: unregistered lane hit_bonus_typo"));
}

TEST(ScoreSettlement, TypedAddersUseTheirLaneAndDuration) {
    ScoreSettlement settlement;
    struct Case {
        game::ScoreModifierEntryRef entry;
        const char* lane;
        const char* duration;
    };
    const Case cases[] = {
        {settlement.add_hit_score(1), ScoreLane::HIT_BASE_SCORE_ADD, "this_hit"},
        {settlement.add_hit_base_score(1), ScoreLane::HIT_BASE_SCORE_ADD, "this_hit"},
        {settlement.multiply_hit_extra(1), ScoreLane::HIT_EXTRA_MULTIPLIER, "this_hit"},
        {settlement.override_hit_score(1, nullptr, nullptr, 4), ScoreLane::HIT_SCORE_OVERRIDE, "this_hit"},
        {settlement.add_bucket_base_score(1), ScoreLane::BUCKET_BASE_SCORE_ADD, "this_land"},
        {settlement.add_bucket_money_value(1), ScoreLane::BUCKET_MONEY_VALUE_ADD, "this_land"},
        {settlement.multiply_bucket_base(1), ScoreLane::BUCKET_BASE_MULTIPLIER, "this_land"},
        {settlement.multiply_bucket_extra(1), ScoreLane::BUCKET_EXTRA_MULTIPLIER, "this_land"},
        {settlement.add_capped_cash(1), ScoreLane::CAPPED_CASH_GAIN, "this_land"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.entry, nullptr);
        EXPECT_EQ(c.entry->lane, c.lane);
        EXPECT_EQ(c.entry->operation, ScoreLane::operation(c.lane));
        EXPECT_EQ(c.entry->duration, c.duration);
        EXPECT_EQ(c.entry->lane_definition(), ScoreLane::find(c.lane));
    }
    EXPECT_EQ(cases[3].entry->priority, 4);
    EXPECT_EQ(settlement.trace->entries.size(), 9u);
}

TEST(ScoreSettlement, BreakdownListsEveryEntryByLaneOrderOnlyWhenAsked) {
    ScoreSettlement plain;
    plain.add_hit_score(1);
    EXPECT_TRUE(plain.resolve(false).breakdown.empty());

    ScoreSettlement settlement;
    settlement.add(ScoreLane::HIT_STAT_MULTIPLY, 5.0);
    settlement.multiply_hit_extra(2);
    settlement.add_hit_score(3);
    settlement.add(ScoreLane::PEG_MULTIPLIER_ADD, 1);
    const auto result = settlement.resolve(true);
    EXPECT_DOUBLE_EQ(result.score, 12.0);  // the stat-multiply lane is shown, not counted
    ASSERT_EQ(result.breakdown.size(), 4u);
    const char* expected_lanes[] = {"peg_multiplier_add", "hit_base_score_add", "hit_stat_multiply",
                                    "hit_extra_multiplier"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(result.breakdown[i].get("lane").str(), expected_lanes[i]);
    }
    EXPECT_EQ(result.breakdown[2].get("order").as_int(), 37);
    EXPECT_EQ(settlement.trace->result_breakdown.size(), 4u);
}

TEST(ScoreSettlement, AnimationTermsDefaultTheirLabelAndSource) {
    ScoreSettlement settlement;
    settlement.add_animation_term(1.5);
    auto relic = test::make_actions_item("relic_9", "relic.mirror");
    settlement.add_animation_term(2.0, "Crit", {10.0f, 20.0f}, "multiplier", "crit", relic);
    const auto result = settlement.resolve();
    ASSERT_EQ(result.animation_terms.size(), 2u);
    const eng::Dictionary& plain = result.animation_terms[0];
    EXPECT_EQ(plain.get("label").str(), "x1.5");
    EXPECT_EQ(plain.get("kind").str(), "multiplier");
    EXPECT_EQ(plain.get("style").str(), "normal");
    EXPECT_TRUE(plain.get("source_position").as_vector2().is_unset());
    EXPECT_EQ(plain.get("source_item_id").str(), "");
    EXPECT_EQ(plain.get("source_catalog_id").str(), "");
    EXPECT_EQ(result.animation_terms[1].get("source_catalog_id").str(), "relic.mirror");
    EXPECT_EQ(result.animation_terms[1].get("style").str(), "crit");
    EXPECT_EQ(result.to_dictionary().get("animation_terms").as_array().size(), 2u);
}

TEST(ScoreSettlement, ResetForgetsEverything) {
    ScoreSettlement settlement;
    settlement.bind_bucket_land(std::make_shared<BallItem>(), nullptr);
    settlement.add_bucket_base_score(3);
    settlement.add_animation_term(2);
    settlement.resolve();
    settlement.reset();
    EXPECT_EQ(settlement.settlement_type, ScoreSettlement::SETTLEMENT_PEG_HIT);
    EXPECT_TRUE(settlement.trace->entries.empty());
    EXPECT_TRUE(settlement.animation_terms.empty());
    EXPECT_EQ(settlement.calculation_block, nullptr);
    EXPECT_EQ(settlement.bound_ball_item(), nullptr);
    EXPECT_FALSE(settlement.is_resolved());
    settlement.add_hit_score(4);
    EXPECT_DOUBLE_EQ(settlement.resolve().score, 4.0);
}

TEST(ScoreSettlement, ARecycledSettlementReadsLikeANewOne) {
    auto ball = test::make_actions_item<BallItem>("ball_1", "ball.standard");
    auto relic = test::make_actions_item("relic_with_a_long_instance_id", "relic.mirror");
    // Fill every kind of field, so that a reused entry or block that kept one would show it.
    auto fill = [&](ScoreSettlement& settlement) {
        settlement.bind_peg_hit(std::make_shared<PegItem>(), ball, nullptr);
        auto entry = settlement.add(ScoreLane::HIT_BASE_SCORE_ADD, 7, relic, ball,
                                    game::ScoreModifierEntry::DURATION_THIS_ROUND, "once", 3, "note");
        entry->trace_stack_count = 4;
        entry->trace_stack_unit_value = 2.0;
        EXPECT_EQ(entry->target_item_id(), "ball_1");
        EXPECT_EQ(entry->target_catalog_id(), "ball.standard");
        settlement.override_hit_score(50, relic, nullptr, 9);
        settlement.resolve(true);
    };
    ScoreSettlement used;
    fill(used);
    used.reset();
    ScoreSettlement fresh;
    for (ScoreSettlement* settlement : {&used, &fresh}) {
        settlement->bind_peg_hit(std::make_shared<PegItem>(), nullptr, nullptr);
        settlement->add_hit_score(2);
        settlement->multiply_hit_extra(3);
    }
    const auto used_result = used.resolve(true);
    const auto fresh_result = fresh.resolve(true);
    EXPECT_DOUBLE_EQ(used_result.score, 6.0);
    EXPECT_DOUBLE_EQ(used_result.score, fresh_result.score);
    EXPECT_EQ(used_result.breakdown, fresh_result.breakdown);
    ASSERT_EQ(used.trace->entries.size(), fresh.trace->entries.size());
    for (size_t i = 0; i < used.trace->entries.size(); ++i) {
        EXPECT_EQ(used.trace->entries[i]->describe(), fresh.trace->entries[i]->describe());
        EXPECT_EQ(used.trace->entries[i]->duration, fresh.trace->entries[i]->duration);
        EXPECT_EQ(used.trace->entries[i]->consume_key, "");
        EXPECT_EQ(used.trace->entries[i]->priority, 0);
    }
    EXPECT_EQ(used.calculation_block->source_keys(), std::vector<std::string>{""});
    EXPECT_EQ(used.evaluate_without_source(1).score, fresh.evaluate_without_source(1).score);
}

// Entries are taken up again in place, action after action: each must name the items of its new
// add, and let go of one it named before once that item is not named again.
TEST(ScoreSettlement, AnEntryTakenUpAgainNamesOnlyTheItemsOfItsNewAdd) {
    auto relic = test::make_actions_item("relic_a", "relic.a");
    auto other = test::make_actions_item("relic_b", "relic.b");
    auto first_peg = test::make_actions_item<PegItem>("peg_1", "peg.basic");
    auto second_peg = test::make_actions_item<PegItem>("peg_2", "peg.basic");
    const game::ItemRef no_item;
    ScoreSettlement settlement;
    settlement.record_hit_score(1, relic, first_peg);
    settlement.resolve();

    settlement.reset();
    settlement.record_hit_score(2, relic, second_peg);  // the same source, a new target
    settlement.record_hit_score(3, game::ItemRef(other), nullptr);
    EXPECT_DOUBLE_EQ(settlement.resolve().score, 5.0);
    ASSERT_EQ(settlement.trace->entries.size(), 2u);
    const auto& taken = *settlement.trace->entries[0];
    EXPECT_EQ(taken.source_item, relic);
    EXPECT_EQ(taken.source_item_id, "relic_a");
    EXPECT_EQ(taken.target_item_id(), "peg_2");
    EXPECT_EQ(first_peg.use_count(), 1);
    EXPECT_EQ(settlement.calculation_block->source_keys(),
              (std::vector<std::string>{"", "relic_a", "relic_b"}));

    settlement.reset();
    settlement.record_hit_score(4, other, no_item);
    EXPECT_DOUBLE_EQ(settlement.resolve().score, 4.0);
    ASSERT_EQ(settlement.trace->entries.size(), 1u);
    EXPECT_EQ(settlement.trace->entries[0]->source_item, other);
    EXPECT_EQ(settlement.trace->entries[0]->source_catalog_id, "relic.b");
    EXPECT_EQ(settlement.trace->entries[0]->target_item, nullptr);
    EXPECT_EQ(relic.use_count(), 1);
    EXPECT_EQ(second_peg.use_count(), 1);
    EXPECT_EQ(settlement.calculation_block->source_keys(), (std::vector<std::string>{"", "relic_b"}));
}

TEST(ScoreSettlement, WhatACallerKeptSurvivesTheReset) {
    auto relic = test::make_actions_item("relic_a");
    ScoreSettlement settlement;
    settlement.bind_peg_hit(std::make_shared<PegItem>(), nullptr, nullptr);
    auto kept_entry = settlement.add_hit_score(10, relic);
    settlement.add_hit_score(5);
    settlement.resolve();
    const auto kept_block = settlement.calculation_block;

    // The entry and block were kept: the next action must get new ones.
    settlement.reset();
    settlement.add_hit_score(1);
    settlement.resolve();
    EXPECT_NE(settlement.trace->entries.front(), kept_entry);
    EXPECT_DOUBLE_EQ(kept_entry->value, 10.0);
    EXPECT_EQ(kept_entry->source_item_id, "relic_a");
    EXPECT_NE(settlement.calculation_block, kept_block);
    EXPECT_EQ(kept_block->source_keys(), (std::vector<std::string>{"", "relic_a"}));

    // A kept trace keeps its entries and figures; the settlement starts a new one.
    const auto kept_trace = settlement.trace;
    settlement.reset();
    EXPECT_NE(settlement.trace, kept_trace);
    EXPECT_TRUE(settlement.trace->entries.empty());
    ASSERT_EQ(kept_trace->entries.size(), 1u);
    EXPECT_DOUBLE_EQ(kept_trace->resolved_score, 1.0);
}

// Sources are told apart by their key's text: items found again by their address must still
// fold two items of one id into one source, and an item named by a copied id into its own.
TEST(ScoreSettlement, ItemsOfOneIdCountAsOneSourceHoweverTheyAreNamed) {
    auto first = test::make_actions_item("twin");
    auto second = test::make_actions_item("twin");
    auto other = test::make_actions_item("other");
    ScoreSettlement settlement;
    settlement.bind_peg_hit(std::make_shared<PegItem>(), nullptr, nullptr);
    settlement.add_hit_score(1, first);
    settlement.add_hit_score(2, other);
    settlement.add_hit_score(3, second);
    settlement.add_hit_score(4, first);
    auto copied = settlement.add_hit_score(5, other);
    copied->source_item_id = std::string("twin");  // its own text, no longer the item's
    settlement.add_hit_score(6, other);
    settlement.resolve();
    const auto& block = *settlement.calculation_block;
    ASSERT_EQ(block.source_keys(), (std::vector<std::string>{"", "twin", "other"}));
    EXPECT_DOUBLE_EQ(block.by_source[1].add[ScoreLane::ADD_HIT_BASE_SCORE], 13.0);
    EXPECT_DOUBLE_EQ(block.by_source[2].add[ScoreLane::ADD_HIT_BASE_SCORE], 8.0);
}

// The rules' recorded hit scores stay records until the trace is read as entries: whichever mix of
// records and added entries an action leaves, and whatever its places held on the last action,
// the trace must read, resolve and leave sources out as if every score had been added as an entry.
TEST(ScoreSettlement, RecordedHitScoresReadAsTheEntriesTheyStandFor) {
    auto relic = test::make_actions_item("relic_a", "relic.a");
    auto peg = test::make_actions_item<PegItem>("peg_1", "peg.basic");
    auto unnamed = test::make_actions_item<PegItem>("", "peg.unnamed");  // gets its id when named
    const game::ItemRef no_item;
    // Per action: for each place, recorded (true) or added, the amount and the items.
    struct Add {
        bool recorded;
        double value;
        game::ItemRef source;
        game::ItemRef target;
    };
    std::vector<std::vector<Add>> actions = {
        {{true, 1, relic, peg}, {true, 2, peg, nullptr}, {false, 3, relic, nullptr}},
        {{false, 4, peg, relic}, {true, 5, relic, peg}, {true, 6, nullptr, peg}, {true, 7, unnamed, peg}},
        {{true, 8, relic, nullptr}},
        {{true, 9, peg, peg}, {false, 10, unnamed, nullptr}, {true, 11, relic, peg}},
    };
    ScoreSettlement recorded;
    for (size_t action = 0; action < actions.size(); ++action) {
        const std::vector<Add>& adds = actions[action];
        recorded.reset();
        ScoreSettlement added;
        for (ScoreSettlement* settlement : {&recorded, &added}) {
            settlement->bind_peg_hit(std::make_shared<PegItem>(), nullptr, nullptr);
        }
        for (const Add& add : adds) {
            if (add.recorded) {
                recorded.record_hit_score(add.value, add.source, add.target);
            } else {
                recorded.add_hit_score(add.value, add.source, add.target);
            }
            added.add_hit_score(add.value, add.source, add.target);
        }
        // One action is resolved without its breakdown and its entries are never read, so the
        // next finds records kept in its places.
        const bool read = action != 2;
        EXPECT_EQ(recorded.resolve(read).score, added.resolve(read).score);
        EXPECT_EQ(recorded.trace->result_breakdown, added.trace->result_breakdown);
        EXPECT_EQ(recorded.calculation_block->source_keys(), added.calculation_block->source_keys());
        std::vector<double> recorded_without;
        std::vector<double> added_without;
        recorded.scores_without_each_source(recorded_without);
        added.scores_without_each_source(added_without);
        EXPECT_EQ(recorded_without, added_without);
        ASSERT_EQ(recorded.trace->entries.size(), adds.size());
        for (size_t i = 0; read && i < adds.size(); ++i) {
            EXPECT_EQ(recorded.trace->entries[i]->describe(), added.trace->entries[i]->describe());
            EXPECT_EQ(recorded.trace->entries[i]->duration, ScoreModifierEntry::DURATION_THIS_HIT);
        }
    }
    // Items no place names any more are let go, whether their place held a record or an entry
    // (every place the actions above used is taken up again).
    actions.clear();
    recorded.reset();
    recorded.record_hit_score(1, no_item, no_item);
    recorded.add_hit_score(1, no_item, no_item);
    recorded.record_hit_score(1, no_item, no_item);
    recorded.add_hit_score(1, no_item, no_item);
    recorded.resolve();
    EXPECT_EQ(relic.use_count(), 1);
    EXPECT_EQ(peg.use_count(), 1);
    EXPECT_EQ(unnamed.use_count(), 1);

    // An entry read from a record is the trace's own: changed before the resolution, it counts so.
    recorded.reset();
    recorded.record_hit_score(2, relic, no_item);
    recorded.record_hit_score(3, relic, no_item);
    recorded.trace->entries[1]->value = 30;
    EXPECT_DOUBLE_EQ(recorded.resolve().score, 32.0);
}

}  // namespace

namespace {

// The settlement's block against the trace compiled anew, figure by figure: equal to the bit.
void expect_block_as_compiled(const ScoreSettlement& settlement) {
    ASSERT_TRUE(settlement.calculation_block);
    const game::ScoreCalculationBlock& kept = *settlement.calculation_block;
    game::ScoreCalculationBlock fresh;
    game::ScoreFormula::compile_into(
        fresh, settlement.trace->entries, settlement.settlement_type, settlement.frozen_peg_hit_multiplier(),
        settlement.frozen_ball_hit_multiplier(), settlement.frozen_temp_ball_multiplier());
    ASSERT_EQ(kept.source_keys(), fresh.source_keys());
    EXPECT_EQ(kept.add_totals, fresh.add_totals);
    EXPECT_EQ(kept.touched_any(), fresh.touched_any());
    for (int32_t source = 0; source < fresh.source_count(); ++source) {
        const auto at = static_cast<size_t>(source);
        EXPECT_EQ(kept.by_source[at].add, fresh.by_source[at].add) << source;
        EXPECT_EQ(kept.by_source[at].touched, fresh.by_source[at].touched) << source;
        EXPECT_EQ(kept.first_item_entry[at], fresh.first_item_entry[at]) << source;
        EXPECT_EQ(kept.source_texts[at].text, fresh.source_texts[at].text) << source;
        EXPECT_EQ(kept.source_texts[at].by_catalog, fresh.source_texts[at].by_catalog) << source;
    }
    std::vector<double> kept_scores;
    std::vector<double> fresh_scores;
    settlement.scores_without_each_source(kept_scores);
    game::ScoreFormula::scores_without_each_source(fresh, fresh_scores);
    EXPECT_EQ(kept_scores, fresh_scores);
    EXPECT_EQ(settlement.trace->resolved_score, game::ScoreFormula::evaluate_block(fresh).score);
}

}  // namespace

TEST(ScoreSettlement, HitScoresCountedAsRecordedSettleAsTheirTraceCompiles) {
    auto relic = test::make_actions_item("relic_a", "relic.a");
    auto peg = test::make_actions_item<PegItem>("peg_1", "peg.basic");
    auto twin = test::make_actions_item<PegItem>("peg_1", "peg.twin");  // another item of the same id
    auto other = test::make_actions_item<PegItem>("peg_22", "peg.basic");
    auto unnamed = test::make_actions_item<PegItem>("", "peg.unnamed");  // named when recorded
    const std::vector<game::HitScoreShare> shares{{peg, 3.0}, {other, 0.0}, {twin, 2.0}, {other, 1.5}};
    // Other items at the same places, and a share turned negative: a share's source kept from
    // one list is not the next list's.
    const std::vector<game::HitScoreShare> moved{{other, 1.0}, {peg, 2.5}, {twin, -2.0}, {unnamed, 0.5}};
    // What an action does, in order.
    enum class Step { RECORD, SHARES, MOVED_SHARES, BALL_BASE, BALL_BASE_ALONE, ADD, READ_ENTRIES, LAND };
    struct Do {
        Step step;
        double value = 0.0;
        game::ItemRef source;
    };
    const std::vector<std::vector<Do>> actions = {
        {{Step::RECORD, 2, relic}, {Step::SHARES}, {Step::RECORD, 1, nullptr}, {Step::RECORD, 4, relic}},
        {{Step::SHARES}, {Step::RECORD, 0.1, unnamed}, {Step::SHARES}},
        {},
        // The same items in another order, and one left out.
        {{Step::RECORD, 5, other}, {Step::RECORD, 0.2, relic}, {Step::RECORD, 7, peg}},
        // Whatever else changes the trace leaves the settling to the full compile.
        {{Step::RECORD, 1, relic}, {Step::ADD, 2, peg}, {Step::RECORD, 3, other}},
        {{Step::ADD, 2, peg}, {Step::RECORD, 3, relic}},
        {{Step::RECORD, 1, peg}, {Step::READ_ENTRIES}, {Step::RECORD, 2, relic}},
        {{Step::RECORD, 1, peg}, {Step::LAND}},
        {{Step::SHARES}, {Step::RECORD, 6, twin}},
        {{Step::SHARES}, {Step::MOVED_SHARES}, {Step::SHARES}, {Step::MOVED_SHARES}},
        {{Step::MOVED_SHARES}, {Step::RECORD, 2, relic}, {Step::SHARES}},
        // Counting stops between two lists of shares: the second is compiled with the trace.
        {{Step::SHARES}, {Step::ADD, 1, relic}, {Step::SHARES}, {Step::MOVED_SHARES}},
        // A ball's base score and its shares at once; a base of 0 or below records only the shares.
        {{Step::BALL_BASE, 2, relic}, {Step::BALL_BASE, 0, relic}, {Step::RECORD, 1, peg}},
        {{Step::BALL_BASE_ALONE, 3, nullptr}, {Step::SHARES}, {Step::BALL_BASE, -1, relic}},
        {{Step::ADD, 1, relic}, {Step::BALL_BASE, 2, peg}, {Step::BALL_BASE_ALONE, 4, twin}},
    };
    ScoreSettlement settlement;
    for (size_t action = 0; action < actions.size(); ++action) {
        SCOPED_TRACE(action);
        settlement.reset();
        settlement.bind_peg_hit(peg, nullptr, nullptr);
        for (const Do& step : actions[action]) {
            switch (step.step) {
                case Step::RECORD:
                    settlement.record_hit_score(step.value, step.source, peg);
                    break;
                case Step::SHARES:
                    settlement.record_shared_hit_scores(shares, 1.5, peg, 0.0);
                    break;
                case Step::MOVED_SHARES:
                    settlement.record_shared_hit_scores(moved, 2.0, other, 0.0);
                    break;
                case Step::BALL_BASE:
                case Step::BALL_BASE_ALONE: {
                    const bool alone = step.step == Step::BALL_BASE_ALONE;
                    const double added = settlement.record_ball_base_hit_scores(
                        step.value, step.source, alone ? nullptr : &shares, 1.5, peg);
                    // The base when above 0, then each share's amount above 0 in order.
                    double expected = step.value > 0.0 ? step.value : 0.0;
                    for (size_t share = 0; !alone && share < shares.size(); ++share) {
                        expected += shares[share].value * 1.5 > 0.0 ? shares[share].value * 1.5 : 0.0;
                    }
                    EXPECT_EQ(added, expected);
                    break;
                }
                case Step::ADD:
                    settlement.add_hit_score(step.value, step.source, peg);
                    break;
                case Step::READ_ENTRIES:
                    // A record read as its entry may be changed through it from then on.
                    settlement.trace->entries[0]->value = 10.0;
                    break;
                case Step::LAND:
                    settlement.bind_bucket_land(nullptr, nullptr);
                    break;
            }
        }
        settlement.resolve();
        expect_block_as_compiled(settlement);
    }
}

TEST(ScoreSettlement, RecordsOfOneCallNameItsTargetHoweverThePlacesShift) {
    auto ball = test::make_actions_item<BallItem>("ball_1", "ball.standard");
    auto relic = test::make_actions_item("relic_a", "relic.a");
    auto peg = test::make_actions_item<PegItem>("peg_1", "peg.basic");
    auto other = test::make_actions_item<PegItem>("peg_2", "peg.basic");
    auto unnamed = test::make_actions_item<PegItem>("", "peg.unnamed");  // gets its id when named
    std::vector<game::HitScoreShare> shares{{peg, 2.0}, {other, 0.0}, {unnamed, 1.0}};
    std::vector<game::HitScoreShare> none{{other, -1.0}};
    // One call: a ball's base score and its shares (or, without a source, the shares alone).
    struct Call {
        double base;
        game::ItemRef source;
        const std::vector<game::HitScoreShare>* shares;
        game::ItemRef target;
    };
    // From one action to the next the same places hold another call's records: a place that held
    // the target for the records after it now points at another's, or holds one of its own, and
    // the other way round.
    std::vector<std::vector<Call>> actions = {
        {{1, ball, &shares, ball}, {2, relic, &shares, peg}, {0, nullptr, &shares, other}},
        {{0, nullptr, &shares, relic}, {3, other, &shares, other}, {1, ball, nullptr, peg}},
        {{2, relic, &none, unnamed}, {1, peg, &shares, nullptr}, {4, ball, &shares, ball}},
        {{1, relic, &shares, ball}, {2, ball, &shares, relic}},
    };
    // How the entries are read: in order, from the last (a record pointing at its target's
    // holder before the holder), or not at all (the next action finds the records kept).
    enum class Read { FORWARD, BACKWARD, NONE };
    ScoreSettlement recorded;
    for (const Read read : {Read::FORWARD, Read::BACKWARD, Read::NONE, Read::FORWARD}) {
        for (size_t action = 0; action < actions.size(); ++action) {
            SCOPED_TRACE(testing::Message() << "read " << static_cast<int>(read) << " action " << action);
            recorded.reset();
            ScoreSettlement added;
            for (const Call& call : actions[action]) {
                if (call.source) {
                    recorded.record_ball_base_hit_scores(call.base, call.source, call.shares, 1.5,
                                                         call.target);
                    if (call.base > 0.0) {
                        added.add_hit_score(call.base, call.source, call.target);
                    }
                } else {
                    recorded.record_shared_hit_scores(*call.shares, 1.5, call.target, 0.0);
                }
                for (size_t share = 0; call.shares != nullptr && share < call.shares->size(); ++share) {
                    const game::HitScoreShare& each = (*call.shares)[share];
                    if (each.value * 1.5 > 0.0) {
                        added.add_hit_score(each.value * 1.5, each.item, call.target);
                    }
                }
            }
            EXPECT_EQ(recorded.resolve().score, added.resolve().score);
            expect_block_as_compiled(recorded);
            const size_t count = added.trace->entries.size();
            ASSERT_EQ(recorded.trace->entries.size(), count);
            for (size_t i = 0; read != Read::NONE && i < count; ++i) {
                const size_t at = read == Read::FORWARD ? i : count - 1 - i;
                const game::ScoreModifierEntryRef& entry = recorded.trace->entries[at];
                EXPECT_EQ(entry->describe(), added.trace->entries[at]->describe()) << at;
                EXPECT_EQ(entry->target_item, added.trace->entries[at]->target_item) << at;
                EXPECT_EQ(entry->source_item, added.trace->entries[at]->source_item) << at;
            }
        }
    }
    // Once no place names them, every item is let go, the records read as entries with them.
    actions.clear();
    shares.clear();
    none.clear();
    recorded.reset();
    for (int place = 0; place < 16; ++place) {
        recorded.record_hit_score(1, nullptr, nullptr);
    }
    recorded.resolve();
    EXPECT_EQ(ball.use_count(), 1);
    EXPECT_EQ(relic.use_count(), 1);
    EXPECT_EQ(peg.use_count(), 1);
    EXPECT_EQ(other.use_count(), 1);
    EXPECT_EQ(unnamed.use_count(), 1);
}

TEST(ScoreSettlement, AnItemGoneSinceTheLastHitDoesNotLendItsKeyToTheNext) {
    // Made without `make_shared`, so that an item made after another is gone may take its place.
    const auto item_of_id = [](const std::string& id) {
        std::shared_ptr<game::Item> item(new game::Item());
        item->item_instance_id = id;
        return item;
    };
    ScoreSettlement settlement;
    std::shared_ptr<game::Item> last;
    for (const char* id : {"relic_first", "relic_second", "relic_third"}) {
        SCOPED_TRACE(id);
        // An action in between takes the place the last item's record held, and its own handle
        // goes: nothing holds the item any more.
        settlement.reset();
        settlement.record_hit_score(1, nullptr, nullptr);
        settlement.resolve();
        last.reset();
        auto item = item_of_id(id);
        settlement.reset();
        settlement.record_hit_score(3, item, nullptr);
        settlement.resolve();
        expect_block_as_compiled(settlement);
        EXPECT_EQ(settlement.calculation_block->source_key(1), id);
        last = std::move(item);
    }

    // The same for a peg's share, named by two rules of each action: the second rule's record
    // counts for the peg the list holds now, not for the one gone from the same address.
    std::shared_ptr<PegItem> last_peg;
    for (const char* id : {"peg_first", "peg_second", "peg_third"}) {
        SCOPED_TRACE(id);
        settlement.reset();
        settlement.record_hit_score(1, nullptr, nullptr);
        settlement.record_hit_score(1, nullptr, nullptr);
        settlement.resolve();
        last_peg.reset();
        std::shared_ptr<PegItem> peg(new PegItem());
        peg->item_instance_id = id;
        const std::vector<game::HitScoreShare> shares{{peg, 2.0}};
        settlement.reset();
        settlement.record_shared_hit_scores(shares, 1.0, nullptr, 0.0);
        settlement.record_shared_hit_scores(shares, 0.5, nullptr, 0.0);
        settlement.resolve();
        expect_block_as_compiled(settlement);
        ASSERT_EQ(settlement.calculation_block->source_count(), 2);
        EXPECT_EQ(settlement.calculation_block->source_key(1), id);
        last_peg = std::move(peg);
    }
}

TEST(ScoreSettlement, ManyItemsSharingTheirSlotsAreEachCreditedUnderTheirOwnKey) {
    // More items than the block notes apart by address without some sharing a slot; each round's
    // items are new, made without `make_shared` so that they may take the addresses of a round
    // gone before them.
    ScoreSettlement settlement;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::shared_ptr<game::Item>> items;
        for (int i = 0; i < 48; ++i) {
            std::shared_ptr<game::Item> item(new game::Item());
            item->item_instance_id = "relic_" + std::to_string(round) + "_" + std::to_string(i);
            items.push_back(std::move(item));
        }
        for (int action = 0; action < 2; ++action) {
            settlement.reset();
            for (size_t i = 0; i < items.size(); ++i) {
                // Each item twice, apart: the second names a source the action has already met.
                settlement.record_hit_score(1.0 + static_cast<double>(i), items[i], nullptr);
                settlement.record_hit_score(0.5, items[(i * 7) % items.size()], nullptr);
            }
            settlement.resolve();
            expect_block_as_compiled(settlement);
            ASSERT_EQ(settlement.calculation_block->source_count(), 49);
            EXPECT_EQ(settlement.calculation_block->source_key(1), items[0]->item_instance_id);
        }
    }
}

TEST(ScoreSettlement, OnTheBoardTheHitAfterASapphireIsReplacedCreditsTheNewOne) {
    constexpr int64_t HIT_SLOT = 13;
    constexpr int64_t SAPPHIRE_SLOT = 14;
    test::ShippedBoard board;
    board.place_peg("peg.stone", HIT_SLOT);
    auto sapphire = board.place_peg("peg.sapphire", SAPPHIRE_SLOT);
    auto ball = board.add_ball("ball.standard");
    ASSERT_TRUE(sapphire && ball);
    ball->damage = 0.0;  // the stone hit stays on the board
    board.start_round();
    game::Ball* node = board.launch(ball);
    ASSERT_NE(node, nullptr);
    // The keys the hit's settled score was credited to, its block checked against its trace.
    const auto settled_keys = [&](const test::BoardStep& step) {
        const auto hits = step.of("peg_hit");
        EXPECT_EQ(hits.size(), 1U);
        const ScoreSettlement& settlement = *hits.front()->settlement;
        expect_block_as_compiled(settlement);
        return settlement.calculation_block->source_keys();
    };
    const auto credits = [](const std::vector<std::string>& keys, const std::string& id) {
        return std::find(keys.begin(), keys.end(), id) != keys.end();
    };
    EXPECT_TRUE(credits(settled_keys(board.hit(node, HIT_SLOT)), sapphire->id()));
    EXPECT_TRUE(credits(settled_keys(board.hit(node, HIT_SLOT)), sapphire->id()));

    // Mid-round the sapphire's slot takes a new sapphire: the next hit names it, not the old one.
    auto second = board.own<game::PegItem>("peg.sapphire");
    ASSERT_NE(second, nullptr);
    board.database.add_item(second, false);
    board.peg(SAPPHIRE_SLOT)->set_peg_item(second);
    const std::vector<std::string> after = settled_keys(board.hit(node, HIT_SLOT));
    EXPECT_TRUE(credits(after, second->id()));
    EXPECT_FALSE(credits(after, sapphire->id()));
    bool second_credited = false;
    for (const auto& row : board.controller.score_breakdown()->get_round_score_breakdown()) {
        second_credited = second_credited || row.item == second;
    }
    EXPECT_TRUE(second_credited);
}
