/*
 * Checks three relic rules built around gems: one adds score to ball hits, one grants the gem tag
 * to other items, and one raises the levels a gem-levelling command gives. The score tests send
 * hits through RuleFamiliesHarness and read the added score back from the settlement trace, while
 * the other two ask BoardRuleQueries directly on a BoardRuntimeFixture. Test gems are put both on
 * the board and in the run's layout, because the hit score follows the board and the text badge
 * follows the run. In the harness tests, relics, balls and pegs go in before rebuild(), and hits
 * come after it.
 */
#include "game/rules/mineral/mineral_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/actions/commands/level_all_gems_command.h"
#include "game/board/actors/peg_field_controller.h"
#include "game/board/runtime/board_rule_queries.h"
#include "game/items/relic_item.h"
#include "game/items/rules/rule_factory.h"
#include "game/items/rules/rule_text_context.h"
#include "game/rules/mineral/alchemy_all_items_gem_tag.h"
#include "game/rules/mineral/gem_appraisal_extra_level.h"
#include "game/rules/mineral/philosophers_stone_gem_level_hit_score.h"
#include "tests/support/board_runtime_fixture.h"
#include "tests/support/rule_families_harness.h"
#include "tests/support/rule_state_badges.h"

namespace {

using test::RuleFamiliesHarness;

// Sums the whole "hit_base_score_add" lane whatever item wrote to it, so it isolates one relic's
// share only while nothing else on the board uses that lane.
double hit_score(const game::ActionFrameRef& frame) {
    double sum = 0.0;
    for (const auto& entry : frame->settlement->trace->entries) {
        sum += entry->lane == "hit_base_score_add" ? entry->value : 0.0;
    }
    return sum;
}

/// A gem peg made for the test (the shipped minerals are not needed to show the relics).
std::shared_ptr<game::PegItem> place_gem(RuleFamiliesHarness& h, int64_t slot, int64_t level) {
    auto gem = h.place_peg_with(slot, "peg.test_gem");
    gem->tags = {game::Item::Tag::GEM};
    gem->level = level;
    // Run-wide level sums go through the layout, so without this entry the gem would count for
    // hits but be missing from the badge.
    h.board.run.peg_layout.push_back({gem->id(), slot});
    return gem;
}

// The item pool holds the relic, while being equipped is a separate list of ids. A relic can
// therefore be owned without being equipped, and the bag flag is set independently of both.
std::shared_ptr<game::RelicItem> owned_relic(game::RunState& run, game::ItemRuleRef rule, bool equipped,
                                             bool active_in_bag = false) {
    auto relic = std::make_shared<game::RelicItem>();
    relic->catalog_id = "relic.test";
    relic->rules = {std::move(rule)};
    relic->set_active_in_bag(active_in_bag);
    run.item_pool.push_back(relic);
    if (equipped) {
        run.equipped_relic_ids.push_back(relic->id());
    }
    return relic;
}

TEST(GemRelicRules, EveryClassRegistersByName) {
    game::RuleFactory factory;
    game::register_mineral_rules(factory);
    for (const char* name :
         {"AlchemyAllItemsGemTag", "GemAppraisalExtraLevel", "PhilosophersStoneGemLevelHitScore"}) {
        EXPECT_TRUE(factory.make_rule(name)) << name;
    }
}

TEST(GemRelicRules, PhilosophersStoneScoresATenthOfTheBallPerBoardGemLevel) {
    RuleFamiliesHarness h;
    auto stone = h.add_relic(std::make_shared<game::PhilosophersStoneGemLevelHitScore>());
    auto& ball = h.add_ball(10.0);
    place_gem(h, 0, 1);
    place_gem(h, 1, 1);
    // The uneven level shows that levels are summed, not gems counted: three gems would give 3.0,
    // the level sum 1 + 1 + 3 gives 5.0.
    auto big = place_gem(h, 2, 3);
    h.place_peg_with(3, "peg.plain");
    h.rebuild();
    EXPECT_DOUBLE_EQ(hit_score(h.hit(ball, 0)), 5.0) << "10 x 0.1 x (1 + 1 + 3)";
    // Hitting the level 3 gem gives the same 5.0, as the bonus depends on the board's sum and not
    // on the level of the peg that was hit.
    EXPECT_DOUBLE_EQ(hit_score(h.hit(ball, 2)), 5.0);
    EXPECT_DOUBLE_EQ(hit_score(h.hit(ball, 3)), 0.0) << "a hit on a non-gem";
    EXPECT_DOUBLE_EQ(hit_score(h.hit(ball, 0, false)), 0.0);

    // A gem destroyed for the round leaves the board's sum at once; the run's sum still counts it.
    big->board_slot_empty = true;
    // Two level 1 gems remain: 10 x 0.1 x 2. There is no rebuild between setting the flag and this
    // hit, so the rule has to read the flag when the hit is resolved.
    EXPECT_DOUBLE_EQ(hit_score(h.hit(ball, 0)), 2.0);
    auto detail = game::RuleTextContext::make(stone.get(), stone->rules[0], 0, &h.board.run);
    const auto badges = test::state_badges(stone->rules[0], *detail);
    ASSERT_EQ(badges.size(), 1u);
    // Still 1 + 1 + 3, because the badge sums the layout, where the destroyed gem keeps its entry.
    EXPECT_EQ(badges[0]->current_value, eng::Variant(int64_t{5}));
    auto card = game::RuleTextContext::make(stone.get(), stone->rules[0], 0, &h.board.run,
                                            game::RuleTextContext::Mode::CARD);
    EXPECT_NE(stone->rules[0]->render_description(card.get()),
              stone->rules[0]->render_description(detail.get()))
        << "the card shows the base text, the detail the run's level sum";
    // With a null run there is no level sum to show, so the rule gives no badge at all.
    EXPECT_TRUE(test::state_badges(stone->rules[0],
                                   *game::RuleTextContext::make(stone.get(), stone->rules[0], 0, nullptr))
                    .empty());
}

TEST(GemRelicRules, OneGemScoresItsLevelAndAScorelessBallNothing) {
    RuleFamiliesHarness h;
    h.add_relic(std::make_shared<game::PhilosophersStoneGemLevelHitScore>());
    auto& ball = h.add_ball(10.0);
    place_gem(h, 0, 2);
    h.rebuild();
    EXPECT_DOUBLE_EQ(hit_score(h.hit(ball, 0)), 2.0);
    auto& scoreless = h.add_ball(0.0);
    h.rebuild();
    EXPECT_DOUBLE_EQ(hit_score(h.hit(scoreless, 0)), 0.0);
}

TEST(GemRelicRules, AlchemyMakesEveryItemAGemButNeverAMineral) {
    test::BoardRuntimeFixture board;
    game::BoardRuleQueries& queries = *board.controller.queries();
    const auto peg_item = board.controller.pegs()->peg_slot_at(0)->peg_item();
    EXPECT_FALSE(queries.item_has_effective_tag(peg_item.get(), game::Item::Tag::GEM));
    // The relic is not equipped here; being active in the bag is enough for this rule to grant the
    // tag.
    owned_relic(board.run, std::make_shared<game::AlchemyAllItemsGemTag>(), false, true);
    EXPECT_TRUE(queries.item_has_effective_tag(peg_item.get(), game::Item::Tag::GEM)) << "active in the bag";
    EXPECT_FALSE(queries.item_has_effective_tag(peg_item.get(), game::Item::Tag::MINE));
    EXPECT_EQ(queries.get_board_gem_pegs().size(), 4u) << "the plain empty-catalogue pegs count too";

    // The run's level sum of the level-sum relic honours the grant as well.
    peg_item->level = 2;
    board.run.item_pool.push_back(peg_item);
    board.run.peg_layout.push_back({peg_item->id(), 0});
    // The peg has no gem tag of its own, so its level 2 enters the sum only through the relic's
    // grant.
    EXPECT_EQ(game::PhilosophersStoneGemLevelHitScore::run_level_sum(&board.run), 2);
}

TEST(GemRelicRules, AppraisalAddsALevelPerEquippedRelicOnly) {
    test::BoardRuntimeFixture board;
    game::BoardRuleQueries& queries = *board.controller.queries();
    const auto command = game::LevelAllGemsCommand::make(3);
    owned_relic(board.run, std::make_shared<game::GemAppraisalExtraLevel>(), false, true);
    // Unlike the tag grant, this rule ignores the bag flag and needs the relic to be equipped.
    EXPECT_EQ(queries.extra_gem_level_gain(*command), 0) << "only active in the bag";
    owned_relic(board.run, std::make_shared<game::GemAppraisalExtraLevel>(), true);
    owned_relic(board.run, std::make_shared<game::GemAppraisalExtraLevel>(), true);
    // Two equipped copies add one level apiece and the bag copy adds none. The 3 given to the
    // command is not part of the result, which is the extra gain alone.
    EXPECT_EQ(queries.extra_gem_level_gain(*command), 2);
}

}  // namespace
