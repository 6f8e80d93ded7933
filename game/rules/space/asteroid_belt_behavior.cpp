/*
 * Shatters a peg when it is hit and pays the hit score later, when the peg's destruction is paid
 * out. The hit handler remembers the ball, shows the effect and commits the destruction; the
 * payout handler finds the ball again and scores for it. Owner state carries the ball handle
 * between the two, so it has to be written before the destruction is committed.
 */
#include "game/rules/space/asteroid_belt_behavior.h"

#include "game/actions/commands/destroy_peg_command.h"
#include "game/actions/commands/emit_vfx_command.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_actor.h"
#include "game/items/ball_item.h"
#include "game/items/destroy_payout_event.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_destroy_event.h"
#include "game/items/peg_item.h"
#include "game/rules/support/ball_motion.h"
#include "game/rules/support/rule_ball_handle.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void AsteroidBeltBehavior::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("hit_score_layers", &hit_score_layers);
}

// The two bindings share one rule and owner, so each has its own id.
void AsteroidBeltBehavior::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, HIT_BINDING_ID, ActionType::PEG_HIT,
                      ActionPhase::MODIFY, ActionRole::TARGET_PEG, &AsteroidBeltBehavior::on_peg_hit);
    RuleHelpers::bind(registry, owner, this, rule_index, DESTROY_BINDING_ID, ActionType::DESTROY_PAYOUT,
                      ActionPhase::MODIFY, ActionRole::TARGET_PEG, &AsteroidBeltBehavior::on_destroy_payout);
}

void AsteroidBeltBehavior::on_peg_hit(RuleContext& ctx) {
    const HitEventRef hit = RuleHelpers::valid_hit(ctx);
    PegActor* peg = hit ? hit->peg.get() : nullptr;
    if (peg == nullptr) {
        return;
    }
    BallActor* ball = RuleHelpers::ball_node(ctx);
    ctx.set_owner_state(STATE_SOURCE_BALL, RuleBallHandle::make(ball));
    const eng::Vector2 at = peg->get_global_position();
    // These defaults, straight up at a speed of 260, serve a hit that has no ball node.
    eng::Vector2 direction(0.0, -1.0);
    double speed = 260.0;
    if (ball != nullptr) {
        const eng::Vector2 velocity = BallMotion::velocity(ball);
        const eng::Vector2 towards = at - ball->get_global_position();
        // The debris flies from the ball towards the peg: a ball at (100, 100) and a peg at (100,
        // 130) give (0, 1). When the centres nearly coincide, within about 0.03 units, that
        // direction means little, so the ball's velocity supplies it, with up as the last resort.
        direction = towards.length_squared() > 0.001
                        ? towards.normalized()
                        : BallMotion::direction_or(velocity, eng::Vector2(0.0, -1.0), 0.001);
        speed = velocity.length();
    }
    ctx.commit_command(EmitVfxCommand::make("peg.asteroid_shatter", at,
                                            eng::Dictionary{{"direction", direction}, {"velocity", speed}},
                                            ctx.source_for_owner()));
    RuleHelpers::commit_self_destroy(ctx, peg, ball, DestroyKind::TEMP);
}

void AsteroidBeltBehavior::on_destroy_payout(RuleContext& ctx) {
    const std::shared_ptr<DestroyPayoutEvent> payout = RuleHelpers::own_temp_peg_payout(ctx);
    if (!payout) {
        return;
    }
    const ItemRef owner = ctx.owner->item;
    // The ball named by the payout event comes first; the handle saved at the hit is only a
    // fallback. If neither leads to a ball with an item, nothing is paid.
    BallActor* ball = payout->source_ball.get();
    if (ball == nullptr) {
        ball = RuleBallHandle::resolve(ctx.get_owner_state(STATE_SOURCE_BALL));
    }
    const std::shared_ptr<BallItem> ball_item = ball != nullptr ? ball->item() : nullptr;
    if (!ball_item) {
        return;
    }
    const double factor =
        _hit_score_ball_score_factor(ctx, static_cast<double>(hit_score_layers), owner.get());
    // The ball item is passed twice, as the ball that scores and as the last argument, where the
    // owner is the peg's item.
    _add_hit_score_from_ball_base(&ctx, ball_item, factor, owner, ball_item);
}

eng::Array AsteroidBeltBehavior::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{eng::Variant(
        format_number(_hit_score_ball_score_factor(context, static_cast<double>(hit_score_layers))))};
}

}  // namespace game
