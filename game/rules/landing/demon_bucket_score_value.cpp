/*
 * Replaces the fixed bucket score with one that grows with a global count kept in the stat
 * registry. The preview score, the landing handler's fallback and the card text share one formula,
 * so a change to it reaches all three.
 */
#include "game/rules/landing/demon_bucket_score_value.h"

#include <algorithm>

#include "engine/core/math.h"
#include "game/actions/rule_context.h"
#include "game/actions/score/score_settlement.h"
#include "game/items/bucket_item.h"
#include "game/items/rules/rule_text_context.h"
#include "game/items/stat_modifier_registry.h"

namespace game {

void DemonBucketScoreValue::describe_tunables(RuleTunables& tunables) {
    BucketScoreValue::describe_tunables(tunables);
    tunables.add("base_value", &base_value);
    tunables.add("value_per_demon_item", &value_per_demon_item);
}

double DemonBucketScoreValue::_resolved_demon_value(const StatModifierRegistry* registry) const {
    // The count never drops below 1, whether the registry or modifier is missing or its value is
    // lower. With base_value 1 and value_per_demon_item 0.5, a count of 4 gives 3, and a count of
    // 0 gives 1.5.
    double count = 1.0;
    if (registry != nullptr) {
        if (const StatModifierRef modifier = registry->get_global_modifier(DEMON_ITEM_COUNT_STAT_ID)) {
            count = std::max(1.0, modifier->value);
        }
    }
    return base_value + value_per_demon_item * count;
}

double DemonBucketScoreValue::get_bucket_score_value(const StatModifierRegistry* registry) const {
    return _resolved_demon_value(registry);
}

void DemonBucketScoreValue::on_bucket_land_rule(RuleContext& ctx) {
    const std::shared_ptr<BucketItem> bucket = _landed_bucket_item(ctx);
    const StatModifierRegistry* registry = ctx.stat_registry();
    // The formula is used directly only when no bucket item was found.
    const double score = bucket ? bucket->get_preview_score_value(registry) : _resolved_demon_value(registry);
    if (eng::is_equal_approx(score, 1.0)) {
        return;
    }
    ctx.settlement().multiply_bucket_extra(score, bucket, _landing_ball_item(ctx));
}

double DemonBucketScoreValue::_resolved_value(RuleTextContext* context) const {
    // Unlike the base class, this ignores the item in view; without a context the text shows the
    // value for a count of 1.
    return _resolved_demon_value(context != nullptr ? context->stat_registry() : nullptr);
}

}  // namespace game
