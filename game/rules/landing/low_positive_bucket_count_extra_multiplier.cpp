/*
 * Pays an equipped relic's multiplier on a bucket landing when few buckets of the field are worth
 * anything. The handler passes three gates in turn, isolated loadout, available board members and
 * the count of positive buckets, and only then multiplies the settlement. Nothing is stored
 * between landings, so the buckets are counted afresh each time.
 */
#include "game/rules/landing/low_positive_bucket_count_extra_multiplier.h"

#include <algorithm>
#include <cmath>

#include "game/actions/board/board_members.h"
#include "game/actions/rule_context.h"
#include "game/items/bucket_actor.h"
#include "game/items/bucket_item.h"
#include "game/rules/support/rule_helpers.h"
#include "game/rules/support/rule_loadout_helper.h"

namespace game {

void LowPositiveBucketCountExtraMultiplier::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("bucket_limit", &bucket_limit);
    tunables.add("multiplier", &multiplier);
}

void LowPositiveBucketCountExtraMultiplier::setup_rules(RuleRegistry& registry, Item* owner,
                                                        int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::BUCKET_LAND,
                      ActionPhase::MODIFY, ActionRole::EQUIPPED_RELIC,
                      &LowPositiveBucketCountExtraMultiplier::on_bucket_land);
}

void LowPositiveBucketCountExtraMultiplier::on_bucket_land(RuleContext& ctx) {
    if (!RuleLoadoutHelper::is_isolated(&ctx)) {
        return;
    }
    BoardMembers* runtime = RuleHelpers::members(ctx);
    if (runtime == nullptr) {
        return;
    }
    // Rounded to a whole number and clamped at 0. With a limit of 0 the relic can't pay, since
    // even a count of 0 reaches it.
    const int64_t limit = std::max<int64_t>(
        0, std::llround(resolve_rule_real(ctx, VALUE_BUCKET_LIMIT, static_cast<double>(bucket_limit))));
    int64_t positive = 0;
    for (BucketActor* node : runtime->bucket_container_nodes()) {
        auto item = node != nullptr ? node->bucket_item() : nullptr;
        // Scores are previewed with the current stat registry, so modifiers can move a bucket
        // across zero. A score of exactly 0 does not count as positive, and null nodes or nodes
        // without an item are skipped.
        if (item && item->get_preview_score_value(ctx.stat_registry()) > 0.0) {
            ++positive;
        }
    }
    // The limit itself is already too many: at 3, two positive buckets pay and three do not.
    if (positive >= limit) {
        return;
    }
    ctx.settlement().multiply_bucket_extra(resolve_rule_real(ctx, VALUE_MULTIPLIER, multiplier),
                                           ctx.owner ? ctx.owner->item : nullptr,
                                           RuleHelpers::ball_item(ctx));
}

eng::Array LowPositiveBucketCountExtraMultiplier::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{eng::Variant(std::llround(
                          resolve_rule_real(context, VALUE_BUCKET_LIMIT, static_cast<double>(bucket_limit)))),
                      eng::Variant(format_number(resolve_rule_real(context, VALUE_MULTIPLIER, multiplier)))};
}

}  // namespace game
