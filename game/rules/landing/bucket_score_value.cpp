/*
 * Turns a bucket's score stat into a factor on the bucket extra lane when a ball lands in it. The
 * configured value serves as the stat's base, so modifiers on the bucket or in the run's registry
 * change the result. The landing handler and the card text read the same stat, and both fall back
 * to the plain field when there is no bucket item.
 */
#include "game/rules/landing/bucket_score_value.h"

#include "engine/core/math.h"
#include "game/actions/rule_context.h"
#include "game/actions/score/score_settlement.h"
#include "game/items/ball_actor.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_item.h"
#include "game/items/rules/action_target.h"
#include "game/items/rules/rule_registry.h"
#include "game/items/rules/rule_text_context.h"
#include "game/items/stat_id.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void BucketScoreValue::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("value", &value);
}

void BucketScoreValue::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    // The bound method is virtual, so a subclass that overrides it is reached through this same
    // binding.
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::BUCKET_LAND,
                      ActionPhase::MODIFY, ActionRole::LANDED_BUCKET, &BucketScoreValue::on_bucket_land_rule);
}

std::shared_ptr<BucketItem> BucketScoreValue::_landed_bucket_item(RuleContext& ctx) {
    const ActionTargetRef bucket = ctx.landed_bucket();
    return bucket ? std::dynamic_pointer_cast<BucketItem>(bucket->item) : nullptr;
}

ItemRef BucketScoreValue::_landing_ball_item(RuleContext& ctx) {
    const ActionTargetRef ball = ctx.source_ball();
    if (!ball) {
        return nullptr;
    }
    // The target's own item wins; the actor's item is used only when the target carries none. Null
    // means that no ball item was found, and callers pass it on as it is.
    if (ball->item) {
        return ball->item;
    }
    BallActor* actor = ball->ball.get();
    return actor != nullptr ? actor->item() : nullptr;
}

void BucketScoreValue::on_bucket_land_rule(RuleContext& ctx) {
    const std::shared_ptr<BucketItem> bucket = _landed_bucket_item(ctx);
    const double score = bucket ? bucket->get_stat_value(StatId::BUCKET_SCORE, ctx.stat_registry(),
                                                         bucket->get_configured_score_value())
                                : value;
    // A factor of 1 would change nothing, so no entry is made. A score of 0 does go through and
    // wipes out the lane.
    if (eng::is_equal_approx(score, 1.0)) {
        return;
    }
    ctx.settlement().multiply_bucket_extra(score, bucket, _landing_ball_item(ctx));
}

double BucketScoreValue::_resolved_value(RuleTextContext* context) const {
    if (context != nullptr) {
        // The cast yields null for a missing item as well as for one that is not a bucket, so both
        // end at the fallback.
        if (auto* bucket = dynamic_cast<BucketItem*>(context->item)) {
            return bucket->get_stat_value(StatId::BUCKET_SCORE, context->stat_registry(),
                                          bucket->get_configured_score_value());
        }
    }
    return value;
}

eng::Array BucketScoreValue::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{eng::Variant(format_number(_resolved_value(context)))};
}

}  // namespace game
