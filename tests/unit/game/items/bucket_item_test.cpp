/*
 * Checks how a bucket's score and cash come from its rules. The rules' answers are summed into a
 * base value, then registry and own modifiers are applied. The tests pass a registry on one call
 * and omit it on another, which shows whether the rules see it.
 */
#include "game/items/bucket_item.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/items/stat_block.h"
#include "game/items/stat_id.h"
#include "game/items/stat_modifier_registry.h"
#include "tests/support/item_builders.h"

namespace {

std::shared_ptr<test::BucketValueTestRule> score_rule(double score) {
    auto rule = std::make_shared<test::BucketValueTestRule>();
    rule->score = score;
    return rule;
}

TEST(BucketItemValues, SumsItsRulesAndResolvesModifiersInOrder) {
    game::BucketItem bucket;
    auto with_registry = score_rule(3);
    // Gives this rule two answers, 3 without a registry and 10 with one, so the totals reveal
    // which way it was asked.
    with_registry->answers_with_registry = true;
    with_registry->score_with_registry = 10;
    auto cash = std::make_shared<test::BucketValueTestRule>();
    cash->cash = 4;
    bucket.rules = {score_rule(2), nullptr, with_registry, cash, std::make_shared<test::PlainTestRule>()};

    // The mirrored base value asks without a registry; the preview hands its registry on.
    EXPECT_DOUBLE_EQ(bucket.get_stat_value(game::StatId::BUCKET_SCORE), 5);
    EXPECT_DOUBLE_EQ(bucket.ensure_stat_block().get_base_value(game::StatId::BUCKET_CASH), 4);
    EXPECT_DOUBLE_EQ(bucket.get_preview_score_value(), 5);

    game::StatModifierRegistry registry;
    bucket.multiply_stat(game::StatId::BUCKET_SCORE, 2, "own");
    registry.increment_global_modifier("all", game::StatId::BUCKET_SCORE, "flat_add", 1, "global_run",
                                       nullptr, -1, "all_buckets");
    registry.increment_global_modifier("cash", game::StatId::BUCKET_CASH, "flat_add", 1, "global_run",
                                       nullptr, -1, "all_buckets");
    // With the registry the rules give 2 + 10 = 12. The global flat 1 is added before the bucket's
    // own doubling, giving 26; doubling first would give 25.
    EXPECT_DOUBLE_EQ(bucket.get_preview_score_value(&registry), (12 + 1) * 2);
    EXPECT_DOUBLE_EQ(bucket.get_preview_cash_value(&registry), 5);
    EXPECT_DOUBLE_EQ(bucket.get_preview_cash_value(), 4);
}

TEST(BucketItemValues, TwoPlainScoreRulesPreviewTheirSum) {
    game::BucketItem bucket;
    bucket.rules = {score_rule(2), score_rule(3)};
    EXPECT_DOUBLE_EQ(bucket.get_preview_score_value(), 5);

    // A bucket without rules sums to zero.
    game::BucketItem empty;
    EXPECT_DOUBLE_EQ(empty.get_preview_score_value(), 0);
    EXPECT_DOUBLE_EQ(empty.get_preview_cash_value(), 0);
}

}  // namespace
