/*
 * Checks the bucket rules that give a landing its score factor or its cash. Landing stages one
 * landing: it puts a rule on a bucket, registers the rule's own binding, runs the executor and
 * returns the (lane, value) entries from the settlement trace. Its run, bucket and frame outlive a
 * single land() call, so state kept on the bucket carries over from one landing to the next.
 */
#include "game/rules/landing/landing_rules.h"

#include <gtest/gtest.h>

#include "game/actions/action_frame.h"
#include "game/actions/gameplay_action.h"
#include "game/actions/rule_context.h"
#include "game/actions/score/score_settlement.h"
#include "game/actions/score/score_trace.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_item.h"
#include "game/items/rules/action_role.h"
#include "game/items/rules/action_target.h"
#include "game/items/rules/action_type.h"
#include "game/items/rules/rule_factory.h"
#include "game/items/rules/rule_registry.h"
#include "game/items/run_state.h"
#include "game/items/stat_modifier_registry.h"
#include "game/items/stat_operation.h"
#include "game/rules/landing/bucket_cash_value.h"
#include "game/rules/landing/bucket_score_value.h"
#include "game/rules/landing/demon_bucket_score_value.h"

namespace {

using game::ActionRole;
using game::ActionTarget;

/// One landing of a ball in a bucket carrying `rule`, run through the rule's own binding.
struct Landing {
    std::unique_ptr<game::RunState> run = game::RunState::generate_new_run();
    std::shared_ptr<game::BucketItem> bucket = std::make_shared<game::BucketItem>();
    std::shared_ptr<game::BallItem> ball = std::make_shared<game::BallItem>();
    std::shared_ptr<game::ActionFrame> frame = std::make_shared<game::ActionFrame>();

    explicit Landing(std::shared_ptr<game::ItemRule> rule) { bucket->rules = {std::move(rule)}; }

    /// The entries the landing left, as (lane, value).
    std::vector<std::pair<std::string, double>> land() {
        auto action = game::GameplayAction::make(game::ActionType::BUCKET_LAND, {});
        // The order counts: the loop below binds the owner to targets[1], which has to be the
        // bucket.
        action->targets = {ActionTarget::from_item(ActionRole::SOURCE_BALL, ball),
                           ActionTarget::from_item(ActionRole::LANDED_BUCKET, bucket)};
        // Empties the frame, which is reused, so that entries of an earlier landing are not
        // returned again.
        frame->reset(action);
        // A fresh registry per landing keeps the rule from being bound, and run, twice.
        game::RuleRegistry registry;
        bucket->rules[0]->setup_rules(registry, bucket.get(), 0);
        game::RuleContext ctx(frame, run.get());
        for (const auto& binding : *registry.bindings_for("bucket_land", "modify", "landed_bucket")) {
            ctx.bind_owner(frame->targets[1], binding->owner_rule, binding->owner_rule_index, bucket);
            binding->executor(ctx);
        }
        std::vector<std::pair<std::string, double>> entries;
        for (const auto& entry : ctx.settlement().trace->entries) {
            entries.emplace_back(entry->lane, entry->value);
        }
        return entries;
    }
};

TEST(BucketValueRules, RegisteredByClassName) {
    game::RuleFactory factory;
    game::register_landing_rules(factory);
    for (const char* name : {"BucketScoreValue", "DemonBucketScoreValue", "BucketCashValue"}) {
        EXPECT_TRUE(factory.has_rule(name)) << name;
    }
    auto demon =
        std::dynamic_pointer_cast<game::DemonBucketScoreValue>(factory.make_rule("DemonBucketScoreValue"));
    ASSERT_TRUE(demon);
    EXPECT_EQ(demon->get_rule_id(), "bucket_score_value");
}

TEST(BucketValueRules, ScoreMultipliesTheBucketExtraLaneUnlessOne) {
    struct Case {
        double value;
        size_t entries;
    };
    // A factor of 1 changes nothing and leaves no entry. 0 and -1 do change the score, so they are
    // recorded like 3.
    for (const Case& c : {Case{1.0, 0}, Case{3.0, 1}, Case{0.0, 1}, Case{-1.0, 1}}) {
        auto rule = std::make_shared<game::BucketScoreValue>();
        rule->value = c.value;
        Landing landing(rule);
        const auto entries = landing.land();
        ASSERT_EQ(entries.size(), c.entries) << c.value;
        if (c.entries > 0) {
            EXPECT_DOUBLE_EQ(entries[0].second, c.value);
        }
        EXPECT_DOUBLE_EQ(landing.bucket->get_configured_score_value(), c.value);
    }
}

TEST(BucketValueRules, ScoreReadsTheBucketStatWithRunModifiers) {
    auto rule = std::make_shared<game::BucketScoreValue>();
    rule->value = 2.0;
    Landing landing(rule);
    // The rule reads the bucket's stat rather than its own field alone, so a boost added after the
    // rule was placed counts: 2 times 3 gives 6.
    landing.bucket->multiply_stat("bucket_score", 3.0, "test_boost");
    const auto entries = landing.land();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_DOUBLE_EQ(entries[0].second, 6.0);
}

// The value is the base plus the per-item amount times the demon count, with the count taken as at
// least 1. Base 1 and 2 per item give 3 with no registry, with an empty one and with a count of
// -2.
TEST(BucketValueRules, DemonValueCountsDemonItemsAtLeastOnce) {
    auto rule = std::make_shared<game::DemonBucketScoreValue>();
    rule->base_value = 1.0;
    rule->value_per_demon_item = 2.0;
    EXPECT_DOUBLE_EQ(rule->get_bucket_score_value(nullptr), 3.0);

    game::StatModifierRegistry registry;
    EXPECT_DOUBLE_EQ(rule->get_bucket_score_value(&registry), 3.0);
    registry.increment_global_modifier(game::DemonBucketScoreValue::DEMON_ITEM_COUNT_STAT_ID,
                                       game::DemonBucketScoreValue::DEMON_ITEM_COUNT_STAT_ID,
                                       game::StatOperation::FLAT_ADD, -2.0);
    EXPECT_DOUBLE_EQ(rule->get_bucket_score_value(&registry), 3.0);
    // Increments add up: -2 and 5 make 3 demon items, so 1 + 2 * 3 = 7.
    registry.increment_global_modifier(game::DemonBucketScoreValue::DEMON_ITEM_COUNT_STAT_ID,
                                       game::DemonBucketScoreValue::DEMON_ITEM_COUNT_STAT_ID,
                                       game::StatOperation::FLAT_ADD, 5.0);
    EXPECT_DOUBLE_EQ(rule->get_bucket_score_value(&registry), 7.0);

    Landing landing(rule);
    landing.run->ensure_stat_modifier_registry().increment_global_modifier(
        game::DemonBucketScoreValue::DEMON_ITEM_COUNT_STAT_ID,
        game::DemonBucketScoreValue::DEMON_ITEM_COUNT_STAT_ID, game::StatOperation::FLAT_ADD, 4.0);
    // The registry has to exist before its pointer is handed to the frame, hence the ensure call
    // above. Four items give 1 + 2 * 4 = 9.
    landing.frame->stat_registry = landing.run->stat_modifier_registry.get();
    const auto entries = landing.land();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_DOUBLE_EQ(entries[0].second, 9.0);
}

// The first landing pays and stores a round key in the bucket's state slot 0; a landing that finds
// the same key pays nothing. Moving level_round to 2 makes the stored 1:1 stale, so the bucket
// pays again.
TEST(BucketValueRules, CashOncePerRoundPerDealtBucket) {
    auto rule = std::make_shared<game::BucketCashValue>();
    rule->value = 2.0;
    rule->once_per_round = true;
    Landing landing(rule);
    EXPECT_EQ(landing.land(), (std::vector<std::pair<std::string, double>>{{"capped_cash_gain", 2.0}}));
    EXPECT_TRUE(landing.land().empty());
    EXPECT_EQ(landing.bucket->ensure_state_slot(0).get("cash_round_key").as_string(), "1:1");
    landing.run->level_round = 2;
    EXPECT_EQ(landing.land().size(), 1u);

    auto free_rule = std::make_shared<game::BucketCashValue>();
    free_rule->value = 0.0;
    free_rule->once_per_round = true;
    // A value of 0 must not use up the round: no entry is left and no key is stored.
    Landing nothing(free_rule);
    EXPECT_TRUE(nothing.land().empty());
    EXPECT_FALSE(nothing.bucket->ensure_state_slot(0).has("cash_round_key"));
}

}  // namespace
