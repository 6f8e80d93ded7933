/*
 * Checks the record made when a ball touches a peg. It copies the items, the ball's position and
 * the bump counters at the moment of contact, and refers to the actors without owning them.
 */
#include "game/items/hit_event.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/items/ball_item.h"
#include "game/items/peg_item.h"
#include "game/items/run_state.h"
#include "tests/support/fake_board.h"

namespace {

TEST(HitEvent, MakeCopiesTheContactAndMarksChainHits) {
    test::FakeBall ball;
    ball.carried_item = std::make_shared<game::BallItem>();
    ball.position = {12, 34};
    test::FakePeg peg;
    peg.item = std::make_shared<game::PegItem>();
    game::RunState run;
    run.bumps_this_round = 7;
    run.bumps_highest_this_run = 11;

    // The ball's own counter decides the chain mark: with 1 bump the hit is a first contact, with
    // 2 it is a chain hit. It must be set before make, which copies it.
    ball.bumps = 1;
    auto first = game::HitEvent::make(&ball, &peg, true, &run);
    EXPECT_TRUE(first->valid);
    EXPECT_EQ(first->ball.get(), &ball);
    EXPECT_EQ(first->peg.get(), &peg);
    EXPECT_EQ(first->ball_item, ball.carried_item);
    EXPECT_EQ(first->peg_item, peg.item);
    EXPECT_EQ(first->position, eng::Vector2(12, 34));
    EXPECT_EQ(first->bumps_this_fire, 1);
    EXPECT_EQ(first->bumps_this_round, 7);
    EXPECT_EQ(first->bumps_highest_this_run, 11);
    EXPECT_FALSE(first->is_chain_hit);
    EXPECT_EQ(first->effect_chain_depth, 0);

    ball.bumps = 2;
    // Without a run state the round and run counters read 0, although the ball's own count still
    // works.
    auto second = game::HitEvent::make(&ball, &peg, false);
    EXPECT_TRUE(second->is_chain_hit);
    EXPECT_FALSE(second->valid);
    EXPECT_EQ(second->bumps_this_round, 0);
    EXPECT_EQ(second->bumps_highest_this_run, 0);
}

TEST(HitEvent, WithoutActorsHasNoItemsOrPosition) {
    // With both actors null, a record is still returned, with empty items and an unset position.
    auto hit = game::HitEvent::make(nullptr, nullptr, true);
    EXPECT_FALSE(hit->ball);
    EXPECT_EQ(hit->ball_item, nullptr);
    EXPECT_EQ(hit->peg_item, nullptr);
    EXPECT_TRUE(hit->position.is_unset());
}

TEST(HitEvent, DoesNotKeepActorsAlive) {
    auto ball = std::make_unique<test::FakeBall>();
    ball->carried_item = std::make_shared<game::BallItem>();
    auto hit = game::HitEvent::make(ball.get(), nullptr, true);
    // Freeing the ball empties the event's reference, so code that keeps an event must test ball
    // before using it.
    ball.reset();
    EXPECT_FALSE(hit->ball);
    EXPECT_NE(hit->ball_item, nullptr);  // items are shared records and stay
}

}  // namespace
