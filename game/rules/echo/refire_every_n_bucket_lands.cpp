/*
 * Counts bucket landings in state held by the owning relic and, when the count reaches a multiple
 * of the threshold, pushes one regeneration delta onto the ball that landed. The handler and the
 * rule text both take the threshold from _every(), so both go through the same resolution of the
 * tunable.
 */
#include "game/rules/echo/refire_every_n_bucket_lands.h"

#include <algorithm>
#include <cmath>

#include "game/actions/rule_context.h"
#include "game/rules/echo/echo_refire.h"
#include "game/rules/echo/pending_regeneration_refire.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void RefireEveryNBucketLands::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("lands_per_refire", &lands_per_refire);
}

void RefireEveryNBucketLands::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::BUCKET_LAND,
                      ActionPhase::MODIFY, ActionRole::EQUIPPED_RELIC,
                      &RefireEveryNBucketLands::on_bucket_land);
}

int64_t RefireEveryNBucketLands::_every(RuleContextView view) const {
    return RuleHelpers::resolved_count(*this, view, VALUE_LANDS_PER_REFIRE, lands_per_refire);
}

void RefireEveryNBucketLands::on_bucket_land(RuleContext& ctx) {
    const std::shared_ptr<BallItem> ball = EchoRefire::node_ball_item(ctx);
    // Checked before the counter is bumped, so a landing without a ball item does not advance the
    // count.
    if (!ball) {
        return;
    }
    const int64_t every = _every(ctx);
    // The counter is not reset after a payout; the remainder picks the landing. With a threshold
    // of 3, counts 1 and 2 return here and counts 3 and 6 go on.
    if (ctx.bump_owner_state(STATE_LAND_COUNT, 1) % every != 0) {
        return;
    }
    RuleHelpers::push_keyword_delta(ctx, ball, PendingRegenerationRefire::KEYWORD_REGENERATION, 1,
                                    RuleHelpers::landed_feedback_position(ctx));
}

eng::Array RefireEveryNBucketLands::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{eng::Variant(_every(context))};
}

}  // namespace game
