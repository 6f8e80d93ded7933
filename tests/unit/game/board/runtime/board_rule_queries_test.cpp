/*
 * Checks the counts and lists the board gives about its items, on a fixture whose slots already
 * hold pegs that the tests retag.
 */
#include "game/board/runtime/board_rule_queries.h"

#include <gtest/gtest.h>

#include "game/board/actors/peg.h"
#include "tests/support/board_runtime_fixture.h"

namespace {

TEST(BoardRuleQueries, MoneyItemsAreCountedOncePerId) {
    test::BoardRuntimeFixture board;
    game::PegFieldController& pegs = *board.controller.pegs();
    auto placed = pegs.peg_slot_at(0)->peg_item();
    placed->item_instance_id = "peg_money";
    placed->tags = {game::Item::Tag::MONEY};
    // This peg is on the board and in the pool under one id, so it counts once; with the copy in
    // the pool and shot_only on the board that makes 3, not 4.
    board.run.item_pool.push_back(placed);
    auto copy = std::make_shared<game::PegItem>();
    copy->item_instance_id = "peg_money_2";
    copy->tags = {game::Item::Tag::MONEY};
    board.run.item_pool.push_back(copy);
    auto shot_only = pegs.peg_slot_at(1)->peg_item();
    shot_only->item_instance_id = "peg_shot";
    shot_only->tags = {game::Item::Tag::MONEY};
    EXPECT_EQ(board.controller.queries()->get_owned_money_item_count(), 3);
}

TEST(BoardRuleQueries, GemPegsSkipEmptySlotsAndLayersNeverDropBelowOne) {
    test::BoardRuntimeFixture board;
    game::PegFieldController& pegs = *board.controller.pegs();
    pegs.peg_slot_at(1)->peg_item()->tags = {game::Item::Tag::GEM};
    pegs.peg_slot_at(2)->peg_item()->tags = {game::Item::Tag::GEM};
    // The gem item stays in the slot; the flag alone makes it count as empty.
    pegs.peg_slot_at(2)->peg_item()->board_slot_empty = true;
    const auto gems = board.controller.queries()->get_board_gem_pegs();
    ASSERT_EQ(gems.size(), 1u);
    EXPECT_EQ(gems[0]->slot_index(), 1);
    // -2, 0 and 1 give 1, and 3 stays 3.
    for (int64_t base : {-2, 0, 1, 3}) {
        EXPECT_EQ(board.controller.queries()->resolve_copy_layers(base), std::max<int64_t>(1, base));
    }
    EXPECT_FALSE(board.controller.queries()->is_unique_peg_catalog_unavailable(""));
}

}  // namespace
