/*
 * Destroys a peg when a copyable ball hits it, then spawns clones of that ball from the destroy
 * payout. The hit handler stores a handle to the ball in owner state before committing the
 * destroy, and the payout handler reads it back when the payout names no ball. Both handlers check
 * that the ball may be copied, and the clones are marked as not copyable, so a copy hitting such a
 * peg neither breaks it nor multiplies.
 */
#include "game/rules/spawn/mitosis_copy_on_hit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/rng.h"
#include "game/actions/command_dispatch/board_action_services.h"
#include "game/actions/command_dispatch/command_runtime.h"
#include "game/actions/commands/destroy_peg_command.h"
#include "game/actions/commands/spawn_ball_command.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_actor.h"
#include "game/items/ball_item.h"
#include "game/items/destroy_payout_event.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_destroy_event.h"
#include "game/items/peg_item.h"
#include "game/itemtext/feedback_text.h"
#include "game/rules/support/rule_ball_handle.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void MitosisCopyOnHit::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("copy_layers", &copy_layers);
    tunables.add("effect_chance_scale_multiplier", &effect_chance_scale_multiplier);
}

void MitosisCopyOnHit::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, HIT_BINDING_ID, ActionType::PEG_HIT,
                      ActionPhase::MODIFY, ActionRole::TARGET_PEG, &MitosisCopyOnHit::on_peg_hit);
    RuleHelpers::bind(registry, owner, this, rule_index, PAYOUT_BINDING_ID, ActionType::DESTROY_PAYOUT,
                      ActionPhase::MODIFY, ActionRole::TARGET_PEG, &MitosisCopyOnHit::on_destroy_payout);
}

void MitosisCopyOnHit::on_peg_hit(RuleContext& ctx) {
    const HitEventRef hit = RuleHelpers::valid_hit(ctx);
    BallActor* ball = RuleHelpers::ball_node(ctx);
    const ActionTargetRef source = ctx.source_ball();
    const auto ball_item = source ? std::dynamic_pointer_cast<BallItem>(source->item) : nullptr;
    PegActor* peg = hit ? hit->peg.get() : nullptr;
    // Checked before anything is stored or destroyed, so a ball that may not be copied leaves the
    // peg standing and the remembered ball unchanged.
    if (peg == nullptr || ball == nullptr || !ball_item || !ball_item->can_be_copied) {
        return;
    }
    // Must come before the self-destroy, because the payout it leads to may need this handle.
    ctx.set_owner_state(STATE_SOURCE_BALL, RuleBallHandle::make(ball));
    RuleHelpers::commit_self_destroy(ctx, peg, ball, DestroyKind::ROUND);
}

void MitosisCopyOnHit::on_destroy_payout(RuleContext& ctx) {
    const std::shared_ptr<DestroyPayoutEvent> payout = RuleHelpers::own_temp_peg_payout(ctx);
    if (!payout) {
        return;
    }
    BallActor* ball = payout->source_ball.get();
    // The ball named by the payout wins; the stored handle is only the fallback. If that does not
    // resolve either, the null check below ends the payout without copies.
    if (ball == nullptr) {
        ball = RuleBallHandle::resolve(ctx.get_owner_state(STATE_SOURCE_BALL));
    }
    const std::shared_ptr<BallItem> ball_item = ball != nullptr ? ball->item() : nullptr;
    if (!ball_item || !ball_item->can_be_copied) {
        return;
    }
    CommandRuntime* runtime = RuleHelpers::command_runtime(ctx);
    BoardActionServices* services = runtime != nullptr ? runtime->action_services() : nullptr;
    // The board services have the say over the number of copies. Without them the tunable is used
    // directly, with at least one copy even if it is 0 or negative.
    const int64_t copies =
        services != nullptr ? services->resolve_copy_layers(copy_layers) : std::max<int64_t>(1, copy_layers);
    const eng::Vector2 at = ball->get_global_position();
    eng::Rng& rng = eng::Rng::global();
    for (int64_t i = 0; i < copies; ++i) {
        auto copy = std::dynamic_pointer_cast<BallItem>(ball_item->clone_item());
        if (!copy) {
            continue;
        }
        copy->temp = true;
        copy->can_be_copied = false;
        // Scales the value the clone took over from the ball: at 0.5, a ball with a scale of 1.0
        // yields copies with 0.5. The original ball is not changed.
        copy->effect_chance_scale *= effect_chance_scale_multiplier;
        const double dx = rng.randf_range(-10.0, 10.0);
        // The vertical offset is never positive while the horizontal one goes both ways, so for a
        // ball at (100, 200) copies appear with x from 90 to 110 and y from 190 to 200. The
        // feedback text stays at the ball's exact position.
        const double dy = rng.randf_range(-10.0, 0.0);
        auto spawn = SpawnBallCommand::make(copy, ctx.source_for_owner());
        spawn->target_position = at + eng::Vector2(dx, dy);
        spawn->feedback_position = at;
        spawn->feedback_text = FeedbackText::text(FeedbackText::COPY);
        // The source is the ball that was copied, not the peg; the peg's rule is already named by
        // the command's own source.
        spawn->spawn_source_item = ball_item;
        spawn->generation_kind = "copy";
        ctx.commit_command(spawn);
    }
}

eng::Array MitosisCopyOnHit::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{
        eng::Variant(RuleHelpers::resolved_count(*this, context, VALUE_COPY_LAYERS, copy_layers))};
}

}  // namespace game
