/*
 * Cancels peg destroy requests in the guard phase, by marking the request and by guarding the
 * context with a fixed reason.
 */
#include "game/rules/keywords/sturdy_peg_destroy_guard.h"

#include "game/actions/rule_context.h"
#include "game/items/destroy_request.h"
#include "game/items/rules/action_phase.h"
#include "game/items/rules/action_role.h"
#include "game/items/rules/action_type.h"
#include "game/items/rules/rule_registry.h"

namespace game {

// Only the peg request is bound, so this rule does not act on ball destroy requests.
void SturdyPegDestroyGuard::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    registry.register_binding(RuleBinding::make("sturdy_peg_destroy_guard", ActionType::PEG_DESTROY_REQUEST,
                                                ActionPhase::GUARD,
                                                RuleContext::handler(&SturdyPegDestroyGuard::guard_destroy),
                                                ActionRole::TARGET_PEG, PRIORITY)
                                  ->with_owner(owner, _self_ref(), rule_index));
}

void SturdyPegDestroyGuard::guard_destroy(RuleContext& context) {
    std::shared_ptr<DestroyRequest> request = context.get_payload("request").object<DestroyRequest>();
    if (!request) {
        return;
    }
    // Cancels the whole destroy path, whereas the imperishable guard sets actual_removal_blocked.
    // The second flag records which rule did it. Both are written only after the payload is known
    // to hold a request; without one, the context is not guarded either.
    request->destroy_path_cancelled = true;
    request->cancelled_by_sturdy = true;
    context.guard(GUARD_REASON, context.source_for_owner());
}

}  // namespace game
