#include "game/board/actors/bucket.h"

#include <gtest/gtest.h>

#include "game/board/actors/ball.h"
#include "game/board/actors/bucket_divider.h"
#include "game/board/actors/bucket_grade.h"
#include "game/board/layout/bucket_auto_layout.h"
#include "tests/support/board_actors_fixture.h"

namespace {

using test::BoardActorsStage;

TEST(BucketLabel, ShowsTheWholeScoreAndSignedCash) {
    struct Case {
        double score, cash;
        const char* text;
    };
    for (const Case& c : {Case{0.0, 0.0, "0"}, Case{0.4, 0.0, "x0"}, Case{-1.5, 0.0, "x-1"}, Case{2.0, 3.0, "x2\n$+3"},
                          Case{2.0, -2.5, "x2\n$-2"}, Case{2.0, 0.000001, "x2"}, Case{0.000001, 1.0, "0\n$+1"}}) {
        EXPECT_EQ(game::Bucket::label_for(c.score, c.cash), c.text) << c.score << " " << c.cash;
    }
}

TEST(BucketGrade, BoundariesBelongToTheStrongerGrade) {
    using Kind = game::BucketGrade::Kind;
    struct Case {
        double score;
        Kind kind;
    };
    for (const Case& c : {Case{-2.0, Kind::DEEP_NEGATIVE}, Case{-1.99, Kind::NEGATIVE}, Case{-0.01, Kind::NEGATIVE},
                          Case{0.0, Kind::POSITIVE}, Case{7.99, Kind::POSITIVE}, Case{8.0, Kind::JACKPOT}}) {
        EXPECT_EQ(game::BucketGrade::for_score(c.score).kind, c.kind) << c.score;
    }
}

struct BucketRow : ::testing::Test {
    BoardActorsStage board{false};
    test::BoardActorsRecordingBoard links;
    game::BucketAutoLayout* row = nullptr;
    game::Ball* ball = nullptr;
    std::vector<game::Bucket*> landed_in;

    void SetUp() override {
        board.host->set_auto_step(false);
        row = board.host->make_child<game::BucketAutoLayout>();
        for (int i = 0; i < row->get_child_count(); ++i) {
            bucket(i)->ball_landed.connect([this](game::Ball*, game::Bucket* b) { landed_in.push_back(b); });
        }
        ball = board.host->make_child<game::Ball>();
        BoardActorsStage::drop(*ball, {360.0, 1100.0}, BoardActorsStage::ball_item(), &links);
    }
    game::Bucket* bucket(int i) { return dynamic_cast<game::Bucket*>(row->get_child(i)); }
    void place(double x, double y) { ball->set_global_pos({x, y}); }
};

TEST_F(BucketRow, LandsInTheBucketUnderTheCentreWhicheverAreaReported) {
    place(190.0, 1110.0);  // over bucket 2 (150..220)
    game::Bucket* landing = bucket(0)->find_landing_bucket(*ball);
    ASSERT_EQ(landing, bucket(2));
    EXPECT_TRUE(landing->process_landing(*ball));
    ASSERT_EQ(landed_in.size(), 1u);
    EXPECT_EQ(landed_in[0], bucket(2));
    ASSERT_EQ(links.runtime.landings.size(), 1u);
    EXPECT_EQ(links.runtime.landings[0].second, static_cast<game::BucketActor*>(bucket(2)));
    EXPECT_FALSE(bucket(2)->process_landing(*ball)) << "one landing per drop";
}

TEST_F(BucketRow, SharedEdgeGoesToTheEarlierBucketAndOutsideToTheNearest) {
    struct Case {
        double x;
        int expected;
    };
    for (const Case& c : {Case{80.0, 0}, Case{150.0, 1}, Case{-40.0, 0}, Case{900.0, 9}}) {
        place(c.x, 1110.0);
        EXPECT_EQ(bucket(5)->find_landing_bucket(*ball), bucket(c.expected)) << c.x;
    }
}

TEST_F(BucketRow, HeightCutOffIsInclusiveAndAnEmptyBucketUsesUpTheLanding) {
    place(45.0, 1120.0 - 96.5);
    EXPECT_FALSE(bucket(0)->process_landing(*ball));
    EXPECT_FALSE(ball->bucket_landing_processed) << "it can still land later";
    place(45.0, 1120.0 - 96.0);
    EXPECT_TRUE(bucket(0)->process_landing(*ball));

    ball->on_ball_dropped();
    bucket(1)->clear_bucket_item();
    place(115.0, 1120.0 - 200.0);  // far above: the empty test comes first
    EXPECT_FALSE(bucket(1)->process_landing(*ball));
    EXPECT_TRUE(ball->bucket_landing_processed);
    place(185.0, 1110.0);
    EXPECT_FALSE(bucket(2)->process_landing(*ball));
    EXPECT_EQ(landed_in.size(), 1u);
}

TEST_F(BucketRow, RowGeometryAndDividers) {
    ASSERT_EQ(row->get_child_count(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_DOUBLE_EQ(bucket(i)->get_position().x, 45.0 + 70.0 * i);
        EXPECT_EQ(bucket(i)->bucket_size(), eng::Vector2(70.0, 60.0));
        ASSERT_NE(bucket(i)->left_divider(), nullptr);
        EXPECT_EQ(bucket(i)->right_divider() != nullptr, i == 9) << i;
    }
    game::BucketDivider* d = bucket(0)->left_divider();
    EXPECT_DOUBLE_EQ(d->bar_height, 100.0);
    EXPECT_DOUBLE_EQ(d->get_position().y - 50.0, -68.0) << "top 68 above the centre";
    EXPECT_DOUBLE_EQ(d->get_position().y + 50.0, 32.0) << "bottom 32 below it";

    row->bucket_gap = 20.0;
    row->arrange_children();
    EXPECT_DOUBLE_EQ(row->bucket_width(), 52.0);
    EXPECT_DOUBLE_EQ(bucket(1)->get_position().x - bucket(0)->get_position().x, 72.0);
}

TEST_F(BucketRow, EmptyCardsHideAndNeverPulse) {
    auto empty = std::make_shared<game::BucketItem>();
    empty->catalog_id = "bucket.empty";
    bucket(3)->assign_bucket_item(empty, true);
    EXPECT_FALSE(bucket(3)->has_reward_item());
    EXPECT_FALSE(bucket(3)->card_visible());
    EXPECT_EQ(bucket(3)->label_text(), "");
    EXPECT_EQ(bucket(3)->get_scale(), eng::Vector2(1.0, 1.0));
    EXPECT_EQ(bucket(4)->label_text(), "0") << "an undealt bucket has a reward of 0";
}

TEST_F(BucketRow, FeedbackPointsSitAboveTheTopEdge) {
    EXPECT_EQ(bucket(0)->get_score_feedback_position(), eng::Vector2(45.0, 1120.0 - 30.0 - 20.0));
    EXPECT_EQ(bucket(0)->get_money_feedback_position(), eng::Vector2(45.0, 1120.0 - 30.0 - 20.0 + 26.0));
}

}  // namespace

namespace {

TEST(BucketRowBuilder, OneBucketSpansTheRowWithBothDividers) {
    test::BoardActorsStage board(false);
    auto row = std::make_unique<game::BucketAutoLayout>();
    row->bucket_count = 1;
    auto* added = board.host->add(std::move(row));
    auto* only = dynamic_cast<game::Bucket*>(added->get_child(0));
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(only->bucket_size(), eng::Vector2(700.0, 60.0));
    EXPECT_NE(only->left_divider(), nullptr);
    EXPECT_NE(only->right_divider(), nullptr);
}

}  // namespace
