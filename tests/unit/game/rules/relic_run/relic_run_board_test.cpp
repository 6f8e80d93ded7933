// Relic run rules on the real board runtime: the board's own round start, cash grant and launch
// reach the equipped relics and their commands reach the real field and deck.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "game/board/runtime/board_action_runtime.h"
#include "game/items/bucket_deck.h"
#include "game/items/relic_item.h"
#include "game/items/stat_modifier.h"
#include "game/items/stat_modifier_registry.h"
#include "game/rules/bucket_field/demon_contract_round_start.h"
#include "game/rules/relic_run/federal_reserve_growth.h"
#include "tests/support/board_runtime_fixture.h"

namespace {

// Puts a relic holding the single given rule into the run's item pool and lists its id as
// equipped. It does not touch the rule registry, so the test rebuilds that after its last call.
// The returned pointer lets a caller read the relic's rule state later.
std::shared_ptr<game::RelicItem> equip(test::BoardRuntimeFixture& board, game::ItemRuleRef rule) {
    auto relic = std::make_shared<game::RelicItem>();
    relic->catalog_id = "relic.test";
    relic->rules = {std::move(rule)};
    board.run.item_pool.push_back(relic);
    board.run.equipped_relic_ids.push_back(relic->id());
    return relic;
}

TEST(RelicRunBoard, TheBoardsRoundStartRebuildsTheDeckAndItsCashGrantsFillTheReserve) {
    test::BoardRuntimeFixture board;
    board.run.run_seed = 11;
    auto deck = std::make_shared<game::BucketDeck>();
    deck->initialized = true;
    deck->draw_pile = std::vector<std::string>(20, "bucket.x2_1");
    board.run.bucket_deck = deck;
    equip(board, std::make_shared<game::DemonContractRoundStart>());
    auto reserve = equip(board, std::make_shared<game::FederalReserveGrowth>());
    game::BoardActionRuntime& actions = *board.controller.actions();
    // Has to follow both equip calls and precede the round start, so that both rules are
    // registered when the board sends its notifications.
    actions.rebuild_rule_registry();

    actions.notify_round_start();
    // The total over all three piles stays at 20 although three demon buckets are now in the draw
    // pile, so they take the place of existing entries instead of adding to them.
    EXPECT_EQ(deck->draw_pile.size() + deck->field_pile.size() + deck->discard_pile.size(), 20u);
    EXPECT_EQ(std::count(deck->draw_pile.begin(), deck->draw_pile.end(), "bucket.demon_greed"), 3);
    game::StatModifierRegistry& registry = board.run.ensure_stat_modifier_registry();
    ASSERT_TRUE(registry.get_global_modifier("demon_contract_item_count"));
    EXPECT_DOUBLE_EQ(registry.get_global_modifier("demon_contract_item_count")->value, 1.0);

    // 15 + 10 = 25 cash: one full 20 becomes a layer worth 0.5 and the remaining 5 stays as
    // progress. The queue is pumped before either value is read.
    actions.notify_cash_gained(15.0);
    actions.notify_cash_gained(10.0);
    actions.pump_action_queue();
    EXPECT_DOUBLE_EQ(reserve->rule_state[0].get("cash_progress").as_float(), 5.0);
    ASSERT_TRUE(registry.get_global_modifier("federal_reserve_hit_score_multiplier"));
    EXPECT_DOUBLE_EQ(registry.get_global_modifier("federal_reserve_hit_score_multiplier")->value, 0.5);
}

}  // namespace
