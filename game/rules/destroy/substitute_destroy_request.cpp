/*
 * Redirects the destroy request of another peg to the rule's owner, and separately grants the
 * owner charges when a ball is dropped. The replace handler blocks the original request and puts a
 * new request aimed at the owner in its place. When that new request is processed, the pulse
 * handler recognises its owner as the target and draws the effect. The redirected flag on the
 * request ties the two together: it prevents a second handover and marks the request that gets a
 * pulse.
 */
#include "game/rules/destroy/substitute_destroy_request.h"

#include "game/actions/commands/add_imperishable_command.h"
#include "game/actions/commands/emit_vfx_command.h"
#include "game/actions/gameplay_action.h"
#include "game/actions/rule_context.h"
#include "game/items/destroy_request.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void SubstituteDestroyRequest::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("launch_charges", &launch_charges);
    tunables.add("player_launch_only", &player_launch_only);
}

void SubstituteDestroyRequest::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    const std::string id = BINDING_ID;
    RuleHelpers::bind(registry, owner, this, rule_index, id + ".redirect_pulse",
                      ActionType::PEG_DESTROY_REQUEST, ActionPhase::BEFORE, ActionRole::TARGET_PEG,
                      &SubstituteDestroyRequest::on_redirect_pulse);
    RuleHelpers::bind(registry, owner, this, rule_index, id + ".redirect", ActionType::PEG_DESTROY_REQUEST,
                      ActionPhase::REPLACE, ActionRole::BOARD_PEG, &SubstituteDestroyRequest::on_redirect);
    RuleHelpers::bind(registry, owner, this, rule_index, id + ".dropped", ActionType::BALL_DROPPED,
                      ActionPhase::MODIFY, ActionRole::BOARD_PEG, &SubstituteDestroyRequest::on_ball_dropped);
}

void SubstituteDestroyRequest::on_redirect(RuleContext& ctx) {
    const auto request = ctx.get_payload("request").object<DestroyRequest>();
    PegActor* peg = RuleHelpers::owner_peg_node(ctx);
    const auto owner = std::dynamic_pointer_cast<PegItem>(ctx.owner ? ctx.owner->item : nullptr);
    // The flag is set on both the original and the substitute request, so another substitute peg
    // that sees either one leaves it alone. A request already aimed at the owner needs no
    // handover.
    if (!request || request->redirected || peg == nullptr || !owner || request->get_target_item() == owner) {
        return;
    }
    // Only the target changes. Kind, source, source item, source ball and source peg are copied
    // from the original, so rules that ask what caused the destroy get the same answer.
    auto substitute = DestroyRequest::make_peg(
        peg, owner, request->peg_kind, static_cast<PegDestroyEvent::Source>(request->source),
        request->source_item, request->source_ball.get(), request->source_peg.get());
    substitute->redirected = true;
    // The spared peg's position is stored here because the new request no longer names that peg;
    // the pulse starts from this point.
    substitute->redirect_origin = request->get_target_position();
    request->redirected = true;
    // The original is also changed in place, so code still holding it can see that the removal is
    // blocked and follow the link to the substitute.
    request->actual_removal_blocked = true;
    request->redirected_request = substitute;
    ActionPayload payload;
    payload.set("request", ActionValue(substitute));
    payload.set("peg", ActionValue(peg));
    payload.set("peg_item", ActionValue(owner));
    payload.set("source_peg", ctx.get_payload("source_peg"));
    payload.set("source_ball", ctx.get_payload("source_ball"));
    ctx.replace_with(
        {GameplayAction::make("peg_destroy_request", std::move(payload), ctx.source_for_owner())},
        ctx.source_for_owner());
}

void SubstituteDestroyRequest::on_redirect_pulse(RuleContext& ctx) {
    const auto request = ctx.get_payload("request").object<DestroyRequest>();
    PegActor* peg = RuleHelpers::owner_peg_node(ctx);
    const ItemRef owner = ctx.owner ? ctx.owner->item : nullptr;
    // The original request carries the flag too, but it targets the spared peg and so fails the
    // owner check. If a peg at (10, 20) is spared, the new request targets the owner with origin
    // (10, 20), and the pulse runs from there to the owner.
    if (!request || !request->redirected || peg == nullptr || !owner || request->get_target_item() != owner ||
        request->redirect_origin.is_unset()) {
        return;
    }
    const eng::Vector2 origin = request->redirect_origin;
    ctx.commit_command(EmitVfxCommand::make(
        SUBSTITUTE_REDIRECT_PULSE_VFX, origin,
        eng::Dictionary{{"origin", origin}, {"target", peg->get_global_position()}}, ctx.source_for_owner()));
}

void SubstituteDestroyRequest::on_ball_dropped(RuleContext& ctx) {
    const ItemRef owner = ctx.owner ? ctx.owner->item : nullptr;
    if (!owner) {
        return;
    }
    if (player_launch_only) {
        // The board counts the balls left only for a ball the player launched.
        const ActionValue pending = ctx.get_payload("round_pending_ball_count_after_drop");
        // Zero passes: launching the last ball leaves none pending and still earns the charges. A
        // missing, non-numeric or negative count earns nothing.
        if (!pending.is_value() || !pending.value().is_number() || pending.as_int() < 0) {
            return;
        }
    }
    auto grant = AddImperishableCommand::make(owner, launch_charges, ctx.source_for_owner());
    // The position serves the feedback alone, so without a peg node the charges are still granted.
    if (const PegActor* peg = RuleHelpers::owner_peg_node(ctx)) {
        grant->feedback_position = peg->get_global_position();
    }
    ctx.commit_command(grant);
}

}  // namespace game
