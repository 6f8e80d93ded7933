/*
 * Settles the speed score of a ball landing in a bucket and checks the command that comes back.
 * The fixture fills a fake board, ball and bucket with fixed values; the tests change the layers
 * stat, the velocity or the action type and call settle(), which wraps ball and bucket in a
 * gameplay action. The result is either null or one command whose total is split into entries by
 * the source of the layers.
 */
#include "game/actions/score/speed_score_settlement.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/actions/commands/add_score_command.h"
#include "game/actions/gameplay_action.h"
#include "game/items/ball_item.h"
#include "game/items/relic_item.h"
#include "game/items/stat_block.h"
#include "tests/support/resolver_fake_board.h"

namespace {

using game::GameplayAction;
using game::SpeedScoreSettlement;

class SpeedScoreSettlementTest : public ::testing::Test {
protected:
    void SetUp() override {
        ball_item = std::make_shared<game::BallItem>();
        ball_item->catalog_id = "ball.standard";
        ball_item->score_value = 10.0;
        ball_item->ensure_stat_block().set_base_value("score", 10.0);
        ball.carried_item = ball_item;
        ball.position = {100.0f, 200.0f};
        // A 3-4-5 triangle: the speed is exactly 500, the figure that the summary text shows and
        // that yields 20 points a layer.
        ball.velocity = {300.0f, 400.0f};
        bucket.position = {300.0f, 1200.0f};
    }

    // The action carries raw pointers to the fixture's ball and bucket, so it must not outlive the
    // test.
    std::shared_ptr<GameplayAction> landing(const char* type = "bucket_land") {
        return GameplayAction::make(
            type, {{"ball", game::ActionValue(&ball)}, {"bucket", game::ActionValue(&bucket)}});
    }

    game::AddScoreCommandRef settle(const char* type = "bucket_land") {
        return SpeedScoreSettlement::settle(*landing(type), ball_item, board.get_stat_modifier_registry(),
                                            &board);
    }

    test::ResolverFakeBoard board;
    test::ResolverFakeBall ball;
    test::ResolverFakeBucket bucket;
    std::shared_ptr<game::BallItem> ball_item;
};

TEST_F(SpeedScoreSettlementTest, EachLayerSourceIsAttributedItsShare) {
    auto relic = std::make_shared<game::RelicItem>();
    relic->display_name = "Booster";
    relic->catalog_id = "relic.booster";
    board.run.item_pool.push_back(relic);

    struct Case {
        double base_layers;
        std::vector<double> expected_values;
    };
    const auto original = ball_item;
    // Two layers from the relic give 2 x 20 = 40. With one base layer the ball adds its own 20,
    // for an amount of 60.
    for (const Case& c : {Case{0.0, {40.0}}, Case{1.0, {40.0, 20.0}}}) {
        // Each case boosts a fresh clone, so the relic's two layers do not pile up: the second
        // case still expects 40 from the relic.
        ball_item = std::dynamic_pointer_cast<game::BallItem>(original->clone_item());
        ball_item->ensure_stat_block().set_base_value("speed_score_layers", c.base_layers);
        ball_item->add_stat_flat("speed_score_layers", 2.0, "boost", "run", relic.get(), 0);
        ball.carried_item = ball_item;

        game::AddScoreCommandRef score = settle();
        ASSERT_NE(score, nullptr);
        EXPECT_EQ(score->feedback_style, "speed_score");
        EXPECT_TRUE(score->bypass_bucket_expression);
        EXPECT_EQ(score->canvas_position, ball.position) << "feedback at the ball";
        ASSERT_EQ(score->score_attribution_entries.size(), c.expected_values.size());
        double total = 0.0;
        for (size_t i = 0; i < c.expected_values.size(); ++i) {
            EXPECT_DOUBLE_EQ(score->score_attribution_entries[i].get("value").as_float(),
                             c.expected_values[i]);
            total += c.expected_values[i];
        }
        EXPECT_DOUBLE_EQ(score->amount, total);
        const eng::Dictionary& first = score->score_attribution_entries[0];
        EXPECT_EQ(first.get("value_text").as_string(), "+40");
        EXPECT_EQ(first.get("value_summary").as_string(), "+40 (2 layers, speed 500)");
        EXPECT_EQ(first.get("source_label").as_string(), "Booster (relic.booster)");
        EXPECT_DOUBLE_EQ(first.get("per_layer_score").as_float(), 20.0);
        if (c.expected_values.size() > 1) {
            const eng::Dictionary& own = score->score_attribution_entries[1];
            // The base layer has no relic behind it, so its entry names the ball item itself and
            // carries -1 as rule index.
            EXPECT_EQ(own.get("source_rule_index").as_int(), -1);
            EXPECT_EQ(own.get("source_item_id").as_string(), ball_item->id());
            EXPECT_EQ(own.get("source_label").as_string(), "Standard Ball (ball.standard)");
        }
    }
}

TEST_F(SpeedScoreSettlementTest, ScoresNothingWithoutLayersSpeedOrALanding) {
    EXPECT_EQ(settle(), nullptr) << "no layers";
    ball_item->ensure_stat_block().set_base_value("speed_score_layers", 1.0);
    // One layer makes the same landing score, so the null results below come from the action type
    // and from the speed alone.
    EXPECT_NE(settle(), nullptr);
    EXPECT_EQ(settle("peg_hit"), nullptr) << "not a landing";

    ball.velocity = {0.0f, 0.0f};
    EXPECT_EQ(settle(), nullptr) << "a resting ball";
}

}  // namespace
