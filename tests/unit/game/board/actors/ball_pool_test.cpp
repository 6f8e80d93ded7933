/*
 * Checks out balls from a pool and gives them back, watching which ball comes next, when the pool
 * refuses, and what happens to a returned ball's trail. Balls and trails have separate prewarm
 * counts and caps. A returned ball with a visible trail trades it for a spare, and the old trail
 * fades under the pool's fade root until it becomes a spare itself.
 */
#include "game/board/actors/ball_pool.h"

#include <gtest/gtest.h>

#include "game/board/actors/comet_trail.h"
#include "tests/support/board_actors_fixture.h"

namespace {

using test::BoardActorsStage;

game::BallPool* make_pool(BoardActorsStage& board, int prewarm, int cap, int trail_prewarm = 2,
                          int trail_cap = 2) {
    // The counts are set before the pool joins the host, because the tests find the prewarmed
    // balls there as soon as this returns. The host takes ownership, so the pointer is good only
    // while the board lives.
    auto pool = std::make_unique<game::BallPool>();
    pool->prewarm_count = prewarm;
    pool->max_total_count = cap;
    pool->trail_fade_prewarm_count = trail_prewarm;
    pool->trail_fade_max_count = trail_cap;
    return board.host->add(std::move(pool));
}

TEST(BallPool, HandsOutNewestFreeFirstAndReusesReturnedBalls) {
    BoardActorsStage board;
    game::BallPool* pool = make_pool(board, 3, 32);
    ASSERT_EQ(pool->get_total_count(), 3);
    const std::vector<game::Ball*> free = pool->get_free_items();
    game::Ball* first = pool->get_first_available("ball.standard", "drop");
    EXPECT_EQ(first, free.back());
    EXPECT_TRUE(first->is_visible());
    EXPECT_TRUE(first->is_frozen()) << "still frozen until activate_from_pool";
    EXPECT_EQ(first->get_collision_layer(), 0u);

    game::Ball* second = pool->get_first_available();
    pool->return_item(first);
    EXPECT_EQ(pool->get_first_available(), first) << "the just-returned ball comes back before older ones";
    EXPECT_EQ(pool->get_active_count(), 2);
    pool->return_item(second);
    // Only `first` is still out. If the second return counted, the active count would drop to 0
    // and the same ball could be handed to two users.
    pool->return_item(second);  // twice: ignored
    EXPECT_EQ(pool->get_active_count(), 1);
    EXPECT_EQ(pool->get_total_count(), 3);
}

TEST(BallPool, CapRefusesUntilABallComesBack) {
    BoardActorsStage board;
    game::BallPool* pool = make_pool(board, 40, 32);
    EXPECT_EQ(pool->get_total_count(), 32) << "prewarm never passes the cap";
    std::vector<game::Ball*> out;
    for (int i = 0; i < 32; ++i)
        out.push_back(pool->get_first_available());
    EXPECT_EQ(pool->get_first_available(), nullptr);
    EXPECT_EQ(pool->counters().exhausted, 1);
    // With all 32 balls out this is the only free one, so the next request has to give exactly
    // this ball.
    pool->return_item(out[5]);
    EXPECT_EQ(pool->get_first_available(), out[5]);
}

TEST(BallPool, NoCapMakesNewBallsWhenNoneIsFree) {
    BoardActorsStage board;
    // A cap of 0 means no limit: one ball is prewarmed and the other 39 are made on request.
    game::BallPool* pool = make_pool(board, 1, 0);
    for (int i = 0; i < 40; ++i)
        ASSERT_NE(pool->get_first_available(), nullptr);
    EXPECT_EQ(pool->get_total_count(), 40);
}

TEST(BallPool, VisibleTrailIsSwappedAndFadesWhileHiddenOnesAreNot) {
    BoardActorsStage board;
    game::BallPool* pool = make_pool(board, 4, 32, 1, 1);
    game::Ball* a = pool->get_first_available();
    BoardActorsStage::drop(*a, {300.0, 200.0}, BoardActorsStage::trailed_ball_item());
    game::CometTrail* old_trail = a->comet_trail();
    pool->return_item(a);
    EXPECT_NE(a->comet_trail(), old_trail);
    EXPECT_EQ(old_trail->get_name(), "FadingCometTrail");
    EXPECT_EQ(old_trail->get_parent(), pool->fade_root());
    EXPECT_TRUE(old_trail->is_finishing());
    EXPECT_EQ(pool->fading_trail_count(), 1);

    // The only spare is fading: the next visible trail is cut at once.
    game::Ball* b = pool->get_first_available();
    BoardActorsStage::drop(*b, {300.0, 200.0}, BoardActorsStage::trailed_ball_item());
    game::CometTrail* kept = b->comet_trail();
    pool->return_item(b);
    EXPECT_EQ(b->comet_trail(), kept);
    EXPECT_FALSE(kept->is_emitting());
    EXPECT_EQ(pool->counters().trail_overflows, 1);

    // Once the fade ends the spare is free again.
    for (int i = 0; i < 200 && pool->fading_trail_count() > 0; ++i)
        board.stage.process_frame(1.0 / 60.0);
    EXPECT_EQ(pool->fading_trail_count(), 0);
    EXPECT_EQ(pool->free_trail_count(), 1);

    game::Ball* c = pool->get_first_available();
    // This item has no trail preset, so the trail stays hidden. A spare is free at this point, so
    // the missing swap is not for want of one.
    BoardActorsStage::drop(*c, {300.0, 200.0}, BoardActorsStage::ball_item("ball.unknown"));
    game::CometTrail* hidden = c->comet_trail();
    pool->return_item(c);
    EXPECT_EQ(c->comet_trail(), hidden) << "a hidden trail makes no swap";
}

}  // namespace
