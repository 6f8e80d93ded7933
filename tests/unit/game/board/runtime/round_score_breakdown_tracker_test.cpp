#include "game/board/runtime/round_score_breakdown_tracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actions/action_frame.h"
#include "game/actions/action_result.h"
#include "game/actions/score/score_settlement.h"
#include "game/core/score_value.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_item.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "game/items/run_state.h"
#include "game/run/items_database.h"

namespace {

template <class T>
std::shared_ptr<T> item(const std::string& id, const std::string& catalog_id) {
    auto made = std::make_shared<T>();
    made->item_instance_id = id;
    made->catalog_id = catalog_id;
    return made;
}

/// A settled landing: each entry is (lane adder, value, source).
struct Landing {
    game::ActionFrame frame;
    Landing() {
        frame.settlement->settlement_type = game::ScoreSettlement::SETTLEMENT_BUCKET_LAND;
        frame.settlement->bind_bucket_land(nullptr, nullptr);
    }
    void settle() { frame.result->score = frame.settlement->resolve().score; }
};

double score_of(const game::RoundScoreBreakdownTracker& tracker, const game::ItemRef& credited) {
    for (const auto& row : tracker.get_round_score_breakdown()) {
        if (row.item == credited) {
            return row.score;
        }
    }
    return 0.0;
}

/// A landing of `base` from a ball, doubled by a relic, settled.
struct DoubledLanding {
    game::ItemRef ball = item<game::BallItem>("ball_1", "ball.standard");
    game::ItemRef relic = item<game::RelicItem>("relic_1", "relic.doubler");
    Landing landing;
    explicit DoubledLanding(double base) {
        landing.frame.settlement->add_bucket_base_score(base, ball);
        landing.frame.settlement->multiply_bucket_extra(2.0, relic);
        landing.settle();
    }
};

TEST(RoundScoreBreakdownTracker, SplitsByLeaveOneOutWeights) {
    DoubledLanding doubled(10.0);
    const game::ItemRef& ball = doubled.ball;
    const game::ItemRef& relic = doubled.relic;
    Landing& landing = doubled.landing;
    ASSERT_DOUBLE_EQ(landing.frame.result->score, 20.0);

    game::RoundScoreBreakdownTracker tracker;
    tracker.record_round_score_impact(&landing.frame);
    const auto rows = tracker.get_round_score_breakdown();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].item, ball);
    EXPECT_NEAR(rows[0].score, 13.333333, 1e-5);
    EXPECT_NEAR(rows[1].score, 6.666667, 1e-5);

    // The same item credited again keeps one row with the sum; a reset empties the rows.
    tracker.record_round_score_impact(&landing.frame);
    EXPECT_NEAR(score_of(tracker, ball), 26.666667, 1e-5);
    tracker.reset();
    EXPECT_TRUE(tracker.get_round_score_breakdown().empty());

    // After the reset the same items start new rows: nothing of the old ones is added to.
    tracker.record_round_score_impact(&landing.frame);
    EXPECT_NEAR(score_of(tracker, ball), 13.333333, 1e-5);
    EXPECT_NEAR(score_of(tracker, relic), 6.666667, 1e-5);
}

// A row is found by its key, whichever item comes with it: two copies of one template (the same
// catalogue key, no instance id) share one row, credited to the first.
TEST(RoundScoreBreakdownTracker, ItemsOfOneKeyShareTheRowOfTheFirst) {
    auto first = item<game::RelicItem>("", "relic.doubler");
    auto second = item<game::RelicItem>("", "relic.doubler");
    auto ball = item<game::BallItem>("ball_1", "ball.standard");
    game::RoundScoreBreakdownTracker tracker;
    for (const std::shared_ptr<game::RelicItem>& relic : {first, second, first}) {
        Landing landing;
        landing.frame.settlement->add_bucket_base_score(10.0, ball);
        auto entry = landing.frame.settlement->multiply_bucket_extra(2.0);
        entry->source_item = relic;
        entry->source_catalog_id = "relic.doubler";
        landing.settle();
        tracker.record_round_score_impact(&landing.frame);
    }
    const auto rows = tracker.get_round_score_breakdown();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].item, first);
    EXPECT_EQ(rows[1].key, "catalog:relic.doubler");
    EXPECT_NEAR(rows[1].score, 20.0, 1e-5);
    EXPECT_NEAR(rows[0].score, 40.0, 1e-5);
}

// Hits found by their items' ids, hit after hit: two items of one id share the row of the first,
// and an entry whose source is given a text of its own after it was added is credited under
// that text, not under the item's id.
TEST(RoundScoreBreakdownTracker, HitsFindTheirRowsByTheIdTheyNameHitAfterHit) {
    auto twin = item<game::PegItem>("twin", "peg.a");
    auto restored_twin = item<game::PegItem>("twin", "peg.b");
    auto ball = item<game::BallItem>("ball_1", "ball.standard");
    auto renamed = item<game::RelicItem>("relic_1", "relic.doubler");
    game::RoundScoreBreakdownTracker tracker;
    const auto hit = [&](const game::ItemRef& peg, bool rename) {
        game::ActionFrame frame;
        frame.settlement->bind_peg_hit(nullptr, nullptr, nullptr);
        frame.settlement->record_hit_score(10.0, game::ItemRef(peg), nullptr);
        frame.settlement->record_hit_score(30.0, ball, nullptr);
        if (rename) {
            auto entry = frame.settlement->add_hit_score(20.0, renamed);
            entry->source_item_id = "relic_other";
        }
        frame.result->score = frame.settlement->resolve().score;
        tracker.record_round_score_impact(&frame);
    };
    hit(twin, false);
    hit(restored_twin, false);
    hit(twin, true);
    hit(restored_twin, false);
    const auto rows = tracker.get_round_score_breakdown();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].item, ball);
    EXPECT_DOUBLE_EQ(rows[0].score, 4 * 30.0);
    EXPECT_EQ(rows[1].item, twin);
    EXPECT_EQ(rows[1].key, "twin");
    EXPECT_DOUBLE_EQ(rows[1].score, 4 * 10.0);
    EXPECT_EQ(rows[2].item, renamed);
    EXPECT_EQ(rows[2].key, "relic_other");
    EXPECT_DOUBLE_EQ(rows[2].score, 20.0);
}

TEST(RoundScoreBreakdownTracker, BucketsAndAnonymousSourcesEarnNothing) {
    auto bucket = item<game::BucketItem>("bucket_1", "bucket.ten");
    auto ball = item<game::BallItem>("ball_1", "ball.standard");
    Landing landing;
    landing.frame.settlement->add_bucket_base_score(10.0, bucket);
    landing.frame.settlement->multiply_bucket_extra(2.0, ball);
    landing.settle();
    game::RoundScoreBreakdownTracker tracker;
    tracker.record_round_score_impact(&landing.frame);
    ASSERT_EQ(tracker.get_round_score_breakdown().size(), 1u);
    EXPECT_NEAR(score_of(tracker, ball), 20.0, 1e-9);

    Landing anonymous;
    anonymous.frame.settlement->add_bucket_base_score(10.0);
    anonymous.settle();
    game::RoundScoreBreakdownTracker untouched;
    untouched.record_round_score_impact(&anonymous.frame);
    EXPECT_TRUE(untouched.empty());
}

// A score near the largest one: its shares run past the bounds as they are worked out, and each
// row takes the largest score, hit after hit (the later hits find their rows kept), never more.
TEST(RoundScoreBreakdownTracker, SharesPastTheBoundsCreditTheLargestScore) {
    DoubledLanding doubled(3e299);
    const game::ItemRef& ball = doubled.ball;
    const game::ItemRef& relic = doubled.relic;
    Landing& landing = doubled.landing;
    ASSERT_DOUBLE_EQ(landing.frame.result->score, 6e299);
    game::RoundScoreBreakdownTracker tracker;
    for (int hit = 0; hit < 3; ++hit) {
        SCOPED_TRACE(hit);
        tracker.record_round_score_impact(&landing.frame);
        EXPECT_EQ(score_of(tracker, ball), game::ScoreValue::MAX_VALUE);
        EXPECT_EQ(score_of(tracker, relic), game::ScoreValue::MAX_VALUE);
    }
}

TEST(RoundScoreBreakdownTracker, ThreeSourcesShareTheWholeScore) {
    auto a = item<game::BallItem>("a", "ball.a");
    auto b = item<game::RelicItem>("b", "relic.b");
    auto c = item<game::RelicItem>("c", "relic.c");
    Landing landing;
    landing.frame.settlement->add_bucket_base_score(10.0, a);
    landing.frame.settlement->add_bucket_base_score(30.0, b);
    landing.frame.settlement->multiply_bucket_extra(2.0, c);
    landing.settle();
    game::RoundScoreBreakdownTracker tracker;
    tracker.record_round_score_impact(&landing.frame);
    EXPECT_NEAR(score_of(tracker, a), 13.333333, 1e-5);
    EXPECT_NEAR(score_of(tracker, b), 40.0, 1e-5);
    EXPECT_NEAR(score_of(tracker, c), 26.666667, 1e-5);
}

// More items than the tracker keeps slots for, credited twice in turn: every row must be found
// again (by its item while a slot is free, by its key after) and never credited to another item.
TEST(RoundScoreBreakdownTracker, EveryItemKeepsItsOwnRowWhenTheyOutnumberTheSlots) {
    constexpr int ITEMS = 300;
    std::vector<game::ItemRef> relics;
    for (int i = 0; i < ITEMS; ++i) {
        relics.push_back(item<game::RelicItem>("relic_" + std::to_string(i), "relic.doubler"));
    }
    game::RoundScoreBreakdownTracker tracker;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < ITEMS; ++i) {
            Landing landing;
            landing.frame.settlement->add_bucket_base_score(static_cast<double>(i + 1), relics[i]);
            landing.settle();
            tracker.record_round_score_impact(&landing.frame);
        }
    }
    const auto rows = tracker.get_round_score_breakdown();
    ASSERT_EQ(rows.size(), static_cast<size_t>(ITEMS));
    for (int i = 0; i < ITEMS; ++i) {
        EXPECT_DOUBLE_EQ(score_of(tracker, relics[i]), 2.0 * (i + 1)) << "relic " << i;
    }
}

TEST(RoundScoreBreakdownTracker, SpeedScoresFollowTheirEntriesDeltas) {
    game::RunState run;
    game::ItemsDatabase database(&run);
    auto rocket = item<game::BallItem>("ball_1", "ball.rocket");
    auto turbo = item<game::PegItem>("peg_1", "peg.turbo");
    database.add_item(rocket, false);
    database.add_item(turbo, false);
    const auto entry = [](const std::string& id, double delta) {
        return eng::Dictionary{{"source_item_id", id}, {"delta", delta}, {"value", 99.0}};
    };
    game::RoundScoreBreakdownTracker tracker;
    tracker.setup(&database);
    tracker.record_round_score_attribution_entries({entry("ball_1", 10.0), entry("peg_1", 20.0)}, 30.0);
    EXPECT_NEAR(score_of(tracker, rocket), 10.0, 1e-9);
    EXPECT_NEAR(score_of(tracker, turbo), 20.0, 1e-9);

    // A source the run no longer holds leaves its share to the ones still there.
    game::RoundScoreBreakdownTracker lost;
    lost.setup(&database);
    lost.record_round_score_attribution_entries({entry("ball_1", 10.0), entry("peg_gone", 20.0)}, 30.0);
    ASSERT_EQ(lost.get_round_score_breakdown().size(), 1u);
    EXPECT_NEAR(score_of(lost, rocket), 30.0, 1e-9);

    // A source named only by its catalogue id is credited to the template, under a key that
    // finds that template again (the objectives card shows its icon).
    game::RoundScoreBreakdownTracker templated;
    templated.setup(&database);
    templated.record_round_score_attribution_entries(
        {eng::Dictionary{{"source_catalog_id", "ball.standard"}, {"delta", 5.0}}}, 5.0);
    const auto rows = templated.get_round_score_breakdown();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].key, "catalog:ball.standard");
    EXPECT_EQ(rows[0].item, database.get_template_by_catalog_id("ball.standard"));
    EXPECT_EQ(rocket->id(), "ball_1");
    EXPECT_EQ(lost.get_round_score_breakdown()[0].key, "ball_1") << "an owned item's row is keyed by its id";
}

}  // namespace
