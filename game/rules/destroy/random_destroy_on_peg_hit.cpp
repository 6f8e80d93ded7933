/*
 * Rolls a chance on each valid hit of the owner ball and, on success, shows a shell break and
 * commits a temporary destroy of the ball itself. The roll lives in a static function that takes
 * the chance and the run, so it can be used without a rule context.
 */
#include "game/rules/destroy/random_destroy_on_peg_hit.h"

#include <cmath>

#include "engine/core/rng.h"
#include "game/actions/commands/destroy_ball_command.h"
#include "game/actions/commands/emit_vfx_command.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_actor.h"
#include "game/items/destroy_event.h"
#include "game/items/run_state.h"
#include "game/rules/support/ball_motion.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void RandomDestroyOnPegHit::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("chance", &chance);
}

void RandomDestroyOnPegHit::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::PEG_HIT, ActionPhase::MODIFY,
                      ActionRole::SOURCE_BALL, &RandomDestroyOnPegHit::on_peg_hit);
}

bool RandomDestroyOnPegHit::roll_break(double chance, const RunState* run_state) {
    // The limits are settled before any draw, so a chance of 0 or 100 uses up no random number.
    if (chance <= 0.0) {
        return false;
    }
    if (chance >= 100.0) {
        return true;
    }
    if (run_state != nullptr) {
        return RunState::roll_chance_with_luck(chance, RunState::LuckDirection::BAD_CHANCE, run_state->luck);
    }
    // With a chance of 10 the draws 1 to 10 break the ball. A fraction below 1 can never succeed
    // here, since the lowest draw is 1.
    return static_cast<double>(eng::Rng::global().randi_range(1, 100)) <= chance;
}

void RandomDestroyOnPegHit::on_peg_hit(RuleContext& ctx) {
    if (!RuleHelpers::valid_hit(ctx)) {
        return;
    }
    if (!roll_break(static_cast<double>(chance), ctx.run_state)) {
        return;
    }
    BallActor* ball = RuleHelpers::ball_node(ctx);
    if (ball == nullptr) {
        return;
    }
    const eng::Vector2 velocity = BallMotion::velocity(ball);
    // The pieces fly back against the motion. Below a speed of about 0.01 there is no useful
    // direction to normalize, so they go straight up.
    const eng::Vector2 direction =
        velocity.length_squared() > 0.0001 ? -velocity.normalized() : eng::Vector2(0.0, -1.0);
    ctx.commit_command(EmitVfxCommand::make(
        "egg.shell.break", ball->get_global_position(),
        eng::Dictionary{{"direction", direction}, {"piece_count", int64_t{6}}, {"speed_scale", 0.7}},
        ctx.source_for_owner()));
    auto destroy = DestroyBallCommand::make(ball, "temp", ctx.source_for_owner());
    destroy->source_kind = static_cast<int64_t>(DestroyEvent::Source::BALL_SELF);
    destroy->source_ball = ball;
    ctx.commit_command(destroy);
}

eng::Array RandomDestroyOnPegHit::_text_args(RuleTextContext* context, bool /*rich*/) const {
    const double shown = resolve_rule_real(context, VALUE_CHANCE, static_cast<double>(chance));
    // The text shows a whole percent, with halves rounded away from zero: 12.5 reads as 13.
    return eng::Array{eng::Variant(static_cast<int64_t>(std::llround(shown)))};
}

}  // namespace game
