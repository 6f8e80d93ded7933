/*
 * Checks how a comet trail stores its points, when it lets them go and how it ends. The first test
 * records points directly; the others run stage frames, from which the trail takes its own
 * position. start_emit comes first, then finish_emit lets the trail fade out and report it, while
 * stop_emit ends it without a report.
 */
#include "game/board/actors/comet_trail.h"

#include <gtest/gtest.h>

#include "tests/support/board_actors_fixture.h"

namespace {

TEST(CometTrail, RingKeepsTheNewestPointsUpToItsCapacity) {
    struct Case {
        int max_points;
        int capacity;
    };
    // Zero and negative limits are raised to a capacity of 1. After 100 points numbered 0 to 99, a
    // ring of 72 holds 99 down to 28.
    for (const Case& c : {Case{72, 72}, Case{0, 1}, Case{-3, 1}}) {
        game::CometTrail trail;
        trail.max_points = c.max_points;
        trail.start_emit();
        for (int i = 0; i < 100; ++i)
            trail.record_point({static_cast<double>(i), 0.0});
        EXPECT_EQ(trail.capacity(), c.capacity);
        const std::vector<eng::Vector2> points = trail.recorded_points();
        ASSERT_EQ(static_cast<int>(points.size()), c.capacity);
        EXPECT_DOUBLE_EQ(points.front().x, 99.0) << "newest first";
        EXPECT_DOUBLE_EQ(points.back().x, 100.0 - c.capacity);
    }
}

TEST(CometTrail, FinishingTrailFadesOnceAndAStoppedOneNever) {
    test::BoardActorsStage board;
    auto* trail = board.host->make_child<game::CometTrail>();
    int finished = 0;
    trail->fade_finished.connect([&]() { ++finished; });
    trail->start_emit();
    board.stage.process_frame(1.0 / 60.0);
    trail->finish_emit();
    // 60 frames make 1 s, short of the 1.2 s fade; 20 more bring it to about 1.33 s, past the end.
    for (int i = 0; i < 60; ++i)
        board.stage.process_frame(1.0 / 60.0);
    EXPECT_EQ(finished, 0) << "particles live 1.2 s";
    for (int i = 0; i < 20; ++i)
        board.stage.process_frame(1.0 / 60.0);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(trail->is_update_enabled());

    trail->start_emit();
    trail->finish_emit();
    trail->stop_emit();
    for (int i = 0; i < 120; ++i)
        board.stage.process_frame(1.0 / 60.0);
    EXPECT_EQ(finished, 1);
}

TEST(CometTrail, RecordsOnlyPastTheMinimumDistanceAndExpiresOldPoints) {
    test::BoardActorsStage board;
    auto* trail = board.host->make_child<game::CometTrail>();
    trail->start_emit();
    board.stage.process_frame(1.0 / 60.0);
    // A move of 2 from the recorded point adds nothing, while 5 does, so the minimum distance lies
    // between them.
    trail->set_position({2.0, 0.0});
    board.stage.process_frame(1.0 / 60.0);
    EXPECT_EQ(trail->point_count(), 1);
    trail->set_position({5.0, 0.0});
    board.stage.process_frame(1.0 / 60.0);
    EXPECT_EQ(trail->point_count(), 2);
    EXPECT_EQ(trail->line_points().size(), 2u);
    for (int i = 0; i < 60; ++i)
        board.stage.process_frame(1.0 / 60.0);
    EXPECT_EQ(trail->point_count(), 1) << "only the still-fresh point at the standing trail stays";
}

}  // namespace
