/*
 * Binds one static handler to both ball and peg destroy requests in the guard phase. The handler
 * does its work by marking the request object carried in the payload, then commits a command that
 * refers to the same request and to the charged item.
 */
#include "game/rules/keywords/imperishable_destroy_guard.h"

#include "game/actions/commands/consume_imperishable_guard_command.h"
#include "game/actions/rule_context.h"
#include "game/items/destroy_request.h"
#include "game/items/rules/action_phase.h"
#include "game/items/rules/action_role.h"
#include "game/items/rules/action_type.h"
#include "game/items/rules/rule_registry.h"

namespace game {

void ImperishableDestroyGuard::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    // Both bindings share this one reference to the rule, and their separate ids keep the ball and
    // peg entries apart.
    std::shared_ptr<ItemRule> self = _self_ref();
    registry.register_binding(
        RuleBinding::make(BALL_BINDING_ID, ActionType::BALL_DESTROY_REQUEST, ActionPhase::GUARD,
                          RuleContext::handler(&ImperishableDestroyGuard::guard_destroy),
                          ActionRole::TARGET_BALL, PRIORITY)
            ->with_owner(owner, self, rule_index));
    registry.register_binding(
        RuleBinding::make(PEG_BINDING_ID, ActionType::PEG_DESTROY_REQUEST, ActionPhase::GUARD,
                          RuleContext::handler(&ImperishableDestroyGuard::guard_destroy),
                          ActionRole::TARGET_PEG, PRIORITY)
            ->with_owner(owner, self, rule_index));
}

void ImperishableDestroyGuard::guard_destroy(RuleContext& context) {
    // The owner of the binding is the item under threat, since the bindings use the target roles.
    // With no item or no charge left, the request passes through unmarked.
    ItemRef target = context.owner ? context.owner->item : nullptr;
    if (!target || !target->has_imperishable_charges()) {
        return;
    }
    std::shared_ptr<DestroyRequest> request = context.get_payload("request").object<DestroyRequest>();
    if (!request) {
        return;
    }
    // Removal is blocked by these fields alone; unlike the sturdy guard, this handler does not
    // call guard() on the context.
    request->actual_removal_blocked = true;
    request->blocked_by_imperishable = true;
    // Counts up rather than being set, so the request keeps a total if it is guarded more than
    // once.
    request->consumed_imperishable_charges += 1;
    auto command = ConsumeImperishableGuardCommand::make(target, request, context.source_for_owner());
    command->feedback_position = request->get_target_position();
    context.commit_command(command);
}

}  // namespace game
