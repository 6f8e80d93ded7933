/*
 * Exercises the queue that holds presentation events in lanes by type until a flush hands them to
 * a sink. The tests queue events directly, then either read the queue's counters or flush into a
 * recording sink, whose lists show what arrived and in which order. They cover the capacity and
 * eviction, the limit per flush, the turn-taking between lanes, and the merging of score texts and
 * shakes.
 */
#include "game/board/presentation/presentation_queue.h"

#include <gtest/gtest.h>

#include "game/board/runtime/shot_budget.h"
#include "tests/support/play_screen_recording_sink.h"

namespace {

using game::PresentationQueue;

// The queue holds 512 events, so 600 - 512 = 88 are evicted. The queue's own counter and the shot
// budget's must agree, which fails if an eviction is reported twice or not at all.
TEST(PresentationQueueTest, BurstOf600ScoresKeeps512AndCountsEachEvictionOnce) {
    game::ShotBudget budget;
    budget.begin_shot();
    PresentationQueue queue;
    queue.set_shot_budget(&budget);
    for (int i = 0; i < 600; ++i) {
        queue.queue_score_text(static_cast<double>(i), eng::Vector2(10.0, 10.0));
    }
    EXPECT_EQ(queue.depth(), 512);
    EXPECT_EQ(queue.evicted_count(), 88);
    EXPECT_EQ(budget.presentation_events_dropped, 88);
    // The oldest went: the front is now event number 88.
    EXPECT_DOUBLE_EQ(queue.amount_at(0), 88.0);
}

TEST(PresentationQueueTest, FairEvictionTakesFromTheLargestLaneLowestTypeOnTies) {
    struct Case {
        int scores;
        int money;
        int evicted_type;
    };
    // Both cases fill the queue to exactly 512, so the feedback text forces a single eviction.
    // With 300 scores against 212 money texts the score lane gives one up; at 256 each, the tie
    // goes to money, type 0, ahead of score, type 1.
    for (const Case& c : {Case{300, 212, PresentationQueue::PRESENTATION_EVENT_SCORE},
                          Case{256, 256, PresentationQueue::PRESENTATION_EVENT_MONEY}}) {
        PresentationQueue queue;
        // Money goes in first and is therefore the oldest, so the first case would fail if the
        // queue simply evicted its oldest event.
        for (int i = 0; i < c.money; ++i) {
            queue.queue_money_text(1.0, {});
        }
        for (int i = 0; i < c.scores; ++i) {
            queue.queue_score_text(1.0, {});
        }
        queue.queue_feedback_text("x", {});
        ASSERT_EQ(queue.depth(), 512);
        // The counts are keyed by event type as int64: 0 money, 1 score, 2 feedback.
        const eng::Dictionary counts = queue.debug_metrics().get("counts_by_type").as_dictionary();
        const int money_left = static_cast<int>(counts.get(int64_t{0}).as_int());
        const int scores_left = static_cast<int>(counts.get(int64_t{1}).as_int());
        EXPECT_EQ(money_left,
                  c.money - (c.evicted_type == PresentationQueue::PRESENTATION_EVENT_MONEY ? 1 : 0));
        EXPECT_EQ(scores_left,
                  c.scores - (c.evicted_type == PresentationQueue::PRESENTATION_EVENT_SCORE ? 1 : 0));
        EXPECT_EQ(counts.get(int64_t{2}).as_int(), 1);  // the feedback text was admitted
    }
}

// One flush delivers at most 96 events, and the pending flag stays set until the queue is empty:
// 200 = 96 + 96 + 8.
TEST(PresentationQueueTest, TwoHundredEventsFlushAs96Then96Then8) {
    PresentationQueue queue;
    for (int i = 0; i < 200; ++i) {
        queue.queue_feedback_text("t", {});
    }
    test::PlayScreenRecordingSink sink;
    EXPECT_EQ(queue.flush(sink), 96);
    EXPECT_TRUE(queue.is_flush_pending());
    EXPECT_EQ(queue.flush(sink), 96);
    EXPECT_TRUE(queue.is_flush_pending());
    EXPECT_EQ(queue.flush(sink), 8);
    EXPECT_FALSE(queue.is_flush_pending());
    EXPECT_EQ(sink.feedback.size(), 200u);
}

TEST(PresentationQueueTest, RoundRobinAlternatesLanesAndKeepsTheCursorAcrossFlushes) {
    PresentationQueue queue;
    for (int i = 0; i < 3; ++i) {
        queue.queue_money_text(1.0, {});
        queue.queue_feedback_text("f", {});
    }
    test::PlayScreenRecordingSink sink;
    queue.flush(sink);
    EXPECT_EQ(sink.order,
              (std::vector<std::string>{"money", "feedback", "money", "feedback", "money", "feedback"}));
    // The cursor rests one past the lane served last, and the next flush starts there instead of
    // at money.
    EXPECT_EQ(queue.cursor(), PresentationQueue::PRESENTATION_EVENT_FEEDBACK + 1);

    // From lane 3 on, the next money text waits behind the expression lane.
    queue.queue_money_text(1.0, {});
    queue.queue_score_expression({{"final_amount", 4.0}});
    sink.order.clear();
    queue.flush(sink);
    EXPECT_EQ(sink.order, (std::vector<std::string>{"expression", "money"}));
}

TEST(PresentationQueueTest, ScoreTextsMergeByPlace) {
    {
        PresentationQueue queue;
        // Ten texts of 5 at one point become a single 50, and the one critical hit among them
        // marks the whole text as critical.
        for (int i = 0; i < 10; ++i) {
            queue.queue_score_text(5.0, {100.0, 100.0}, i == 7);
        }
        test::PlayScreenRecordingSink sink;
        queue.flush(sink);
        ASSERT_EQ(sink.scores.size(), 1u);
        EXPECT_DOUBLE_EQ(sink.scores[0].amount, 50.0);
        EXPECT_TRUE(sink.scores[0].crit);
    }
    {
        // Four far-apart points: three texts, the fourth joins the first one opened.
        PresentationQueue queue;
        queue.queue_score_text(1.0, {0.0, 0.0});
        queue.queue_score_text(2.0, {200.0, 0.0});
        queue.queue_score_text(3.0, {400.0, 0.0});
        queue.queue_score_text(4.0, {0.0, 400.0});
        test::PlayScreenRecordingSink sink;
        queue.flush(sink);
        ASSERT_EQ(sink.scores.size(), 3u);
        // The first text takes in the fourth: 1 + 4 = 5, placed halfway between y 0 and y 400.
        EXPECT_DOUBLE_EQ(sink.scores[0].amount, 5.0);
        EXPECT_DOUBLE_EQ(sink.scores[0].position.y, 200.0);
        EXPECT_DOUBLE_EQ(sink.scores[1].amount, 2.0);
    }
    {
        // 72 px merges, just beyond does not.
        PresentationQueue queue;
        queue.queue_score_text(1.0, {0.0, 0.0});
        queue.queue_score_text(1.0, {72.0, 0.0});
        // This point is 72.5 px from the nearest one queued before it, so it opens a second text.
        queue.queue_score_text(1.0, {72.0 + 72.5, 0.0});
        test::PlayScreenRecordingSink sink;
        queue.flush(sink);
        EXPECT_EQ(sink.scores.size(), 2u);
    }
}

// The merged shake takes the greatest strength and the greatest duration separately: 14 from the
// second request, 0.22 from the third. It plays last even though the text was queued after it.
TEST(PresentationQueueTest, ShakesMergeIntoOneAfterTheTextsAndRespectTheSwitch) {
    PresentationQueue queue;
    queue.queue_screen_shake(2.0, 0.04);
    queue.queue_screen_shake(14.0, 0.1);
    queue.queue_screen_shake(5.0, 0.22);
    queue.queue_score_text(1.0, {});
    test::PlayScreenRecordingSink sink;
    queue.flush(sink);
    ASSERT_EQ(sink.shakes.size(), 1u);
    EXPECT_DOUBLE_EQ(sink.shakes[0].first, 14.0);
    EXPECT_DOUBLE_EQ(sink.shakes[0].second, 0.22);
    EXPECT_EQ(sink.order.back(), "shake");

    // One shake is queued before the switch goes off and one after; neither may reach the sink, so
    // the switch also covers shakes already waiting.
    queue.queue_screen_shake(3.0, 0.1);
    queue.set_screen_shake_enabled(false);
    queue.queue_screen_shake(3.0, 0.1);
    sink.shakes.clear();
    queue.flush(sink);
    EXPECT_TRUE(sink.shakes.empty());
}

TEST(PresentationQueueTest, FlightsCarryTheirPositionAndNullItemsAreIgnored) {
    PresentationQueue queue;
    // A null item is turned away on queuing and takes up no room.
    queue.queue_item_fly_to_bag(nullptr, {1.0, 2.0});
    EXPECT_EQ(queue.depth(), 0);
    queue.queue_item_fly_to_bag(std::make_shared<game::Item>(), {1.0, 2.0});
    test::PlayScreenRecordingSink sink;
    queue.flush(sink);
    ASSERT_EQ(sink.flights.size(), 1u);
    EXPECT_EQ(sink.flights[0].get("anchor_position").as_vector2(), eng::Vector2(1.0, 2.0));
}

}  // namespace
