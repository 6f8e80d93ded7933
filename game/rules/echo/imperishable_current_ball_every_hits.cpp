/*
 * Turns a ball's contact count into periodic imperishable charges. The peg hit handler reads the
 * count from the hit event and reduces it modulo the resolved interval, then stores the result in
 * the owner's state, where the badge picks it up. Handler and badge both go through _every, so
 * they share one interval.
 */
#include "game/rules/echo/imperishable_current_ball_every_hits.h"

#include <algorithm>
#include <cmath>

#include "game/actions/rule_context.h"
#include "game/items/ball_actor.h"
#include "game/items/rules/rule_text_context.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void ImperishableCurrentBallEveryHits::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("hits_per_charge", &hits_per_charge);
    tunables.add("charges", &charges);
}

void ImperishableCurrentBallEveryHits::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::PEG_HIT, ActionPhase::MODIFY,
                      ActionRole::EQUIPPED_RELIC, &ImperishableCurrentBallEveryHits::on_peg_hit);
}

int64_t ImperishableCurrentBallEveryHits::_every(RuleContextView view) const {
    return RuleHelpers::resolved_count(*this, view, VALUE_HITS_PER_CHARGE, hits_per_charge);
}

void ImperishableCurrentBallEveryHits::on_peg_hit(RuleContext& ctx) {
    const HitEventRef hit = RuleHelpers::valid_hit(ctx);
    const std::shared_ptr<BallItem> ball = RuleHelpers::ball_item(ctx);
    if (!hit || !ball) {
        return;
    }
    // With an interval of 3, contacts 1, 2 and 3 give progress 1, 2 and 0, and only the 0 earns
    // charges. The value is stored before the early return so that the badge also drops back to 0
    // on the paying hit.
    const int64_t progress = hit->bumps_this_fire % _every(ctx);
    ctx.set_owner_state(STATE_PROGRESS, progress);
    if (progress != 0) {
        return;
    }
    const BallActor* node = RuleHelpers::ball_node(ctx);
    RuleHelpers::push_keyword_delta(ctx, ball, KEYWORD_IMPERISHABLE, charges,
                                    node != nullptr ? node->get_global_position() : eng::Vector2::unset());
}

std::vector<RuleStateBadgeRef> ImperishableCurrentBallEveryHits::get_state_badges(RuleTextContext& context) {
    return RuleHelpers::progress_badge(context, STATE_PROGRESS, eng::Variant(_every(&context)));
}

}  // namespace game
