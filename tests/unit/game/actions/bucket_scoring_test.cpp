/*
 * Lands a fake ball in a fake bucket through the real resolver and board dispatcher, then checks
 * the score and the trace that explains it. The fixture binds the ball's base rule and the marked
 * bucket rule. Each test changes the ball, its modifiers or the board's mark, calls land(), and
 * reads the recorded lane and value pairs in order. Board, ball and bucket are shared by the
 * landings within a test, so a mark used up by one landing must be set again before the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/actions/action_resolver.h"
#include "game/actions/commands/command_handler_registry.h"
#include "game/actions/gameplay_action.h"
#include "game/actions/score/score_modifier_entry.h"
#include "game/actions/score/score_trace.h"
#include "game/core/score_lane.h"
#include "game/items/ball_item.h"
#include "game/items/relic_item.h"
#include "game/items/rules/action_role.h"
#include "game/items/rules/rule_registry.h"
#include "game/items/stat_block.h"
#include "game/items/stat_modifier_registry.h"
#include "game/rules/landing/default_bucket_ball_base_rule.h"
#include "game/rules/landing/default_marked_bucket_multiplier_rule.h"
#include "tests/support/resolver_fake_board.h"

namespace {

/// A board with both built-in landing rules bound and the real board dispatcher.
class BucketScoringTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both bindings go into the same registry that setup() receives, so each landing here can
        // draw on either rule.
        registry->register_binding(game::DefaultBucketBallBaseRule::make_binding());
        registry->register_binding(game::DefaultMarkedBucketMultiplierRule::make_binding());
        resolver.setup(&board, registry, game::CommandHandlerRegistry::make_board_dispatcher(&board));
        ball_item = std::make_shared<game::BallItem>();
        ball_item->catalog_id = "ball.standard";
        ball.carried_item = ball_item;
        bucket.item = std::make_shared<game::BucketItem>();
        bucket.item->catalog_id = "bucket.ten";
        bucket.position = {200.0f, 1200.0f};
    }

    // The action carries the addresses of the fixture's ball and bucket, so a test can swap the
    // carried item or set a mark between calls and land again without rebuilding anything.
    game::ActionFrameRef land() {
        return resolver.resolve_now(game::GameplayAction::make(
            "bucket_land", {{"ball", game::ActionValue(&ball)}, {"bucket", game::ActionValue(&bucket)}}));
    }

    /// (lane, value) of every entry the landing's settlement recorded, in order.
    static std::vector<std::pair<std::string, double>> entries(const game::ActionFrameRef& frame) {
        std::vector<std::pair<std::string, double>> out;
        for (const auto& entry : frame->settlement->trace->entries) {
            out.emplace_back(entry->lane, entry->value);
        }
        return out;
    }

    // The run's item pool shares ownership of the relic, so the raw pointers handed to stat
    // modifiers stay valid for as long as the fixture's board keeps it there.
    std::shared_ptr<game::RelicItem> owned_relic(const std::string& catalog_id) {
        auto relic = std::make_shared<game::RelicItem>();
        relic->catalog_id = catalog_id;
        board.run.item_pool.push_back(relic);
        return relic;
    }

    // Members are destroyed in reverse order, so the resolver, which was given the board's
    // address, goes before the board does.
    test::ResolverFakeBoard board;
    game::RuleRegistryRef registry = std::make_shared<game::RuleRegistry>();
    game::ActionResolver resolver;
    std::shared_ptr<game::BallItem> ball_item;
    test::ResolverFakeBall ball;
    test::ResolverFakeBucket bucket;
};

using Entries = std::vector<std::pair<std::string, double>>;

TEST_F(BucketScoringTest, BallBaseRuleExplainsTheMultiplier) {
    ball_item->score_value = 12.0;
    EXPECT_EQ(entries(land()), (Entries{{"bucket_base_score_add", 12.0}}));

    // Working on a clone leaves the fixture's ball as it was, so the later clones do not pick up
    // the money tag.
    auto money = std::dynamic_pointer_cast<game::BallItem>(ball_item->clone_item());
    money->score_value = 5.0;
    money->tags = {game::Item::Tag::MONEY};
    ball.carried_item = money;
    EXPECT_EQ(entries(land()), (Entries{{"bucket_money_value_add", 5.0}}));

    auto relic_r = owned_relic("relic.r");
    auto relic_s = owned_relic("relic.s");
    auto strong = std::dynamic_pointer_cast<game::BallItem>(ball_item->clone_item());
    strong->score_value = 1.0;
    strong->multiplier_value = 2.0;
    // The multiplier starts at 2, the flat 1 makes it 3 and the factor 3 makes it 9. The trace
    // records each step as a ratio to the value before it: 2, then 3 / 2 = 1.5, then 9 / 3 = 3.
    // Their product is 9 again, and with a base score of 1 the landing scores 9. The flat 0
    // changes nothing and leaves no entry.
    strong->add_stat_flat("multiplier", 1.0, "r", "run", relic_r.get(), 0);
    strong->multiply_stat("multiplier", 3.0, "s", "run", relic_s.get(), 0);
    strong->add_stat_flat("multiplier", 0.0, "nothing", "run", relic_r.get(), 1);
    ball.carried_item = strong;
    auto frame = land();
    EXPECT_EQ(entries(frame), (Entries{{"bucket_base_score_add", 1.0},
                                       {"bucket_base_multiplier", 2.0},
                                       {"bucket_base_multiplier", 1.5},
                                       {"bucket_base_multiplier", 3.0}}));
    // Entry 2 is the 1.5 step, credited to the relic whose flat addition caused it.
    EXPECT_EQ(frame->settlement->trace->entries[2]->source_item, relic_r);
    EXPECT_DOUBLE_EQ(frame->result->score, 9.0);

    auto zero = std::dynamic_pointer_cast<game::BallItem>(ball_item->clone_item());
    zero->score_value = 10.0;
    zero->multiplier_value = 0.0;
    // From a base of 0 no ratio can express the step up to 2, so the flat addition does not rescue
    // the score.
    zero->add_stat_flat("multiplier", 2.0, "r", "run", relic_r.get(), 0);
    ball.carried_item = zero;
    EXPECT_DOUBLE_EQ(land()->result->score, 0.0) << "a ball whose base multiplier is 0 scores nothing";
}

TEST_F(BucketScoringTest, PercentageAdditionsShowAsOneRemainder) {
    ball_item->score_value = 1.0;
    ball_item->multiplier_value = 2.0;
    // Half as much again on a base of 2 gives 3, which shows as the base entry 2 followed by a
    // single factor of 1.5.
    ball_item->set_stat_modifier_value("multiplier", "base_percent_add", 0.5, "percent");
    const Entries got = entries(land());
    // Stops the test here on a wrong count, since the lines below index up to entry 2.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1], (std::pair<std::string, double>{"bucket_base_multiplier", 2.0}));
    EXPECT_EQ(got[2].first, "bucket_base_multiplier");
    EXPECT_NEAR(got[2].second, 1.5, 1e-9);
}

TEST_F(BucketScoringTest, MarkedBucketMultiplierIsAppliedAndUsedUp) {
    ball_item->score_value = 10.0;
    auto relic = owned_relic("relic.marker");
    board.marked_bucket = &bucket;
    board.marked_multiplier = 2.5;
    board.marked_source = relic;
    auto frame = land();
    // The multiplier is recorded before the base score yet still applies to it: 10 x 2.5 = 25.
    EXPECT_EQ(entries(frame), (Entries{{"bucket_extra_multiplier", 2.5}, {"bucket_base_score_add", 10.0}}))
        << "the bucket pass runs before the source ball's";
    EXPECT_EQ(frame->settlement->trace->entries[0]->source_item, relic);
    ASSERT_EQ(frame->result->animation_terms.size(), 1u);
    EXPECT_EQ(frame->result->animation_terms[0].get("label").as_string(), "x2.5");
    EXPECT_EQ(board.marked_bucket, nullptr);
    EXPECT_DOUBLE_EQ(board.score, 25.0);

    // The previous landing cleared the mark, so it is set again. A factor of 1 adds no entry, but
    // the mark must still go.
    board.marked_bucket = &bucket;
    board.marked_multiplier = 1.0;
    EXPECT_EQ(entries(land()), (Entries{{"bucket_base_score_add", 10.0}}));
    EXPECT_EQ(board.marked_bucket, nullptr) << "a mark of 1 is used up too";

    test::ResolverFakeBucket other;
    other.item = std::make_shared<game::BucketItem>();
    board.marked_bucket = &other;
    board.marked_multiplier = 3.0;
    // The ball lands in the fixture's bucket while the mark sits on the other one, so the rule
    // must leave that mark alone.
    land();
    EXPECT_EQ(board.marked_bucket, &other) << "a mark on another bucket stays";
}

}  // namespace
