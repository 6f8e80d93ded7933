/*
 * Repeats a destroy payout by queueing extra payout actions built from copies of its record. It is
 * bound to the AFTER phase, unlike the payout rules that act in MODIFY, and it queues actions
 * instead of changing values itself, so other payout handlers can respond to the repeats.
 */
#include "game/rules/destroy/retrigger_destroy_payout.h"

#include "game/actions/gameplay_action.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_actor.h"
#include "game/items/destroy_event.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_destroy_event.h"
#include "game/items/peg_item.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void RetriggerDestroyPayout::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("extra_triggers", &extra_triggers);
}

void RetriggerDestroyPayout::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::DESTROY_PAYOUT,
                      ActionPhase::AFTER, ActionRole::EQUIPPED_RELIC,
                      &RetriggerDestroyPayout::on_destroy_payout);
}

void RetriggerDestroyPayout::on_destroy_payout(RuleContext& ctx) {
    const auto record = RuleHelpers::payout_event(ctx);
    // This test stops the chain: a repeat arrives at this handler as a payout too, and without the
    // bonus flag it would queue further repeats without end.
    if (!record || record->is_bonus_trigger) {
        return;
    }
    // Each pass makes its own copy, so queued actions do not share a record. A count of 2 queues
    // two actions; zero or less queues none.
    for (int64_t i = 0; i < extra_triggers; ++i) {
        const std::shared_ptr<DestroyPayoutEvent> copy = record->make_bonus_copy();
        if (!copy) {
            return;
        }
        ActionPayload payload;
        payload.set("destroy_event", ActionValue(copy));
        // One copy goes in under both keys.
        payload.set("destroy_payout_event", ActionValue(copy));
        payload.set("ball_destroy_event", ActionValue(copy->ball_destroy_event));
        payload.set("peg_destroy_event", ActionValue(copy->peg_destroy_event));
        payload.set("ball", ActionValue(copy->ball.get()));
        payload.set("peg", ActionValue(copy->peg.get()));
        payload.set("source_ball", ActionValue(copy->source_ball.get()));
        payload.set("source_peg", ActionValue(copy->source_peg.get()));
        payload.set("excluded_peg_item", ActionValue(copy->peg_item));
        ctx.enqueue_action(
            GameplayAction::make("destroy_payout", std::move(payload), ctx.source_for_owner()));
    }
}

eng::Array RetriggerDestroyPayout::_text_args(RuleTextContext* /*context*/, bool /*rich*/) const {
    return eng::Array{eng::Variant(extra_triggers)};
}

}  // namespace game
