/*
 * Checks a peg item apart from a real game: how its health fields settle, which texture it shows
 * and where a hit goes. The health cases run on plain pegs, while the hit test swaps in a fake
 * board whose runtime records its calls, so a forwarded hit can be compared by pointer. The board
 * is attached in stages, from none to one with a runtime.
 */
#include "game/items/peg_item.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/items/hit_event.h"
#include "tests/support/fake_board.h"
#include "tests/support/item_builders.h"

namespace {

using game::PegItem;

TEST(PegItemHealth, UsesHealthAboveOneAndSyncsItsMaximum) {
    struct Case {
        double health;
        double max_health;
        bool has_health;
        bool uses;
        double synced_max;
    };
    // The flag alone is enough at 0.5 of 1, and so is a maximum of 4 with health 1. Syncing raises
    // a maximum that is below the health, so 6 of 4 gives 6.
    const Case cases[] = {
        {1, 1, false, false, 1}, {3, 1, false, true, 3}, {1, 4, false, true, 4},
        {0.5, 1, true, true, 1}, {6, 4, true, true, 6},
    };
    for (const Case& c : cases) {
        PegItem peg;
        peg.health = c.health;
        peg.max_health = c.max_health;
        peg.has_health = c.has_health;
        // Asked before the sync, which rewrites has_health and would otherwise influence the
        // answer.
        EXPECT_EQ(peg.uses_health(), c.uses) << c.health << "/" << c.max_health;
        peg.sync_health_state();
        EXPECT_EQ(peg.has_health, c.uses);
        EXPECT_DOUBLE_EQ(peg.max_health, c.synced_max);
    }
}

TEST(PegItemTexture, TheFirstRuleTextureWinsElseThePegsOwn) {
    PegItem peg;
    peg.peg_texture = std::make_shared<eng::Texture>(1, 1);
    auto progress = std::make_shared<eng::Texture>(2, 2);
    // A null rule and a rule answering null are both passed over, so the third rule decides.
    peg.rules = {nullptr, std::make_shared<test::TextureTestRule>(nullptr),
                 std::make_shared<test::TextureTestRule>(progress)};

    EXPECT_EQ(peg.get_runtime_peg_texture(), progress);
    // Each rule asked got its own state slot, made on demand.
    ASSERT_EQ(peg.rule_state.size(), 3u);
    // The null rule still takes up a slot, which keeps the state indices in step with the rules.
    EXPECT_TRUE(peg.rule_state[0].empty());
    EXPECT_TRUE(peg.rule_state[1].has("asked"));

    peg.rules.pop_back();
    EXPECT_EQ(peg.get_runtime_peg_texture(), peg.peg_texture);
}

TEST(PegItemHit, IsHandedToTheBoardsActionRuntime) {
    auto peg_item = std::make_shared<PegItem>();
    test::FakePeg peg;
    test::FakeBall ball;
    auto hit = game::HitEvent::make(&ball, &peg, true);

    peg_item->on_hit(&peg, &ball, hit);  // no board: nothing happens

    test::FakeBoard board;
    peg_item->board = &board;
    board.has_runtime = false;
    peg_item->on_hit(&peg, &ball, hit);
    EXPECT_TRUE(board.runtime.calls.empty());

    board.has_runtime = true;
    peg_item->on_hit(&peg, &ball, hit);
    ASSERT_EQ(board.runtime.calls.size(), 1u);
    EXPECT_EQ(board.runtime.calls[0].peg, &peg);
    EXPECT_EQ(board.runtime.calls[0].ball, &ball);
    EXPECT_EQ(board.runtime.calls[0].hit, hit);
}

}  // namespace
