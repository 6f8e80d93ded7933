/*
 * Reacts to a bucket landing in the guard phase and, if the bucket's preview score is below zero,
 * guards the landing and commits a command that names both the pod and the bucket. Each check that
 * fails returns before anything is changed.
 */
#include "game/rules/bucket_field/escape_pod_negative_bucket_guard.h"

#include "game/actions/commands/consume_escape_pod_bucket_command.h"
#include "game/actions/rule_context.h"
#include "game/items/bucket_actor.h"
#include "game/items/bucket_item.h"
#include "game/rules/support/rule_binder.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void EscapePodNegativeBucketGuard::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleBinder::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::BUCKET_LAND,
                     ActionPhase::GUARD, ActionRole::BOARD_PEG, PRIORITY,
                     &EscapePodNegativeBucketGuard::on_bucket_land);
}

void EscapePodNegativeBucketGuard::on_bucket_land(RuleContext& ctx) {
    BucketActor* bucket = RuleHelpers::landed_bucket_node(ctx);
    std::shared_ptr<BucketItem> item = bucket != nullptr ? bucket->bucket_item() : nullptr;
    // A preview of exactly 0 is left alone; -0.5 goes on.
    if (!item || item->get_preview_score_value(ctx.stat_registry()) >= 0.0) {
        return;
    }
    PegActor* pod = RuleHelpers::owner_peg_node(ctx);
    // The once key is tested last, so a pod that cannot act does not use it up.
    if (pod == nullptr || !ctx.owner->item || ctx.consume_once(ONCE_KEY)) {
        return;
    }
    ctx.guard(GUARD_REASON, ctx.source_for_owner());
    ctx.commit_command(ConsumeEscapePodBucketCommand::make(pod, bucket, ctx.source_for_owner()));
}

}  // namespace game
