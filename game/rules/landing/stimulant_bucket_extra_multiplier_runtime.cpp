/*
 * Keeps one run-wide landing multiplier that grows through activations during a round. The static
 * activate() writes it to the run's gameplay state store, the landing handler reads it from there
 * and applies it, and the round-start handler erases it. Since the state sits in the store and not
 * in the object, activate() needs no instance.
 */
#include "game/rules/landing/stimulant_bucket_extra_multiplier_runtime.h"

#include "game/actions/rule_context.h"
#include "game/items/gameplay_state_store.h"
#include "game/items/run_state.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void StimulantBucketExtraMultiplierRuntime::setup_rules(RuleRegistry& registry, Item* owner,
                                                        int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, std::string(BINDING_ID) + ".bucket",
                      ActionType::BUCKET_LAND, ActionPhase::MODIFY, ActionRole::SOURCE_BALL,
                      &StimulantBucketExtraMultiplierRuntime::on_bucket_land);
    RuleHelpers::bind(registry, owner, this, rule_index, std::string(BINDING_ID) + ".reset",
                      ActionType::ROUND_START, ActionPhase::AFTER, ActionRole::SOURCE_BALL,
                      &StimulantBucketExtraMultiplierRuntime::on_round_start);
}

bool StimulantBucketExtraMultiplierRuntime::activate(RuleContext* ctx, const Item* source_item, double amount,
                                                     const std::string& activation_key) {
    // These checks come before the state is created, so a refused call with an amount of about 1
    // leaves no entry in the store.
    if (ctx == nullptr || ctx->run_state == nullptr || source_item == nullptr ||
        RuleHelpers::approx_equal(amount, 1.0)) {
        return false;
    }
    const std::string key = activation_key.empty() ? source_item->id() : activation_key;
    eng::Dictionary& state = ctx->run_state->ensure_gameplay_state_store().ensure_state(
        STATE_KEY, eng::Dictionary{{STATE_MULTIPLIER, 1.0}, {STATE_ACTIVATED_ITEM_IDS, eng::Dictionary{}}});
    eng::Dictionary activated = state.get(STATE_ACTIVATED_ITEM_IDS).as_dictionary();
    // Must come before the multiplication: a key seen earlier in the round may not multiply again.
    if (activated.has(key)) {
        return false;
    }
    activated[key] = true;
    state[STATE_ACTIVATED_ITEM_IDS] = activated;
    // Amounts compound: 1.5 and then 2.0 under different keys give 3.0, while a repeat of either
    // key leaves it at 3.0.
    state[STATE_MULTIPLIER] = state.get(STATE_MULTIPLIER, 1.0).as_float() * amount;
    return true;
}

void StimulantBucketExtraMultiplierRuntime::on_bucket_land(RuleContext& ctx) {
    if (ctx.run_state == nullptr || !ctx.run_state->gameplay_state_store) {
        return;
    }
    const eng::Dictionary state = ctx.run_state->gameplay_state_store->get_state(STATE_KEY);
    // With no activation this round the multiplier falls back to 1.0, and the landing gets no
    // entry.
    const double multiplier = state.get(STATE_MULTIPLIER, 1.0).as_float();
    if (RuleHelpers::approx_equal(multiplier, 1.0)) {
        return;
    }
    // No source item is passed, because the product may come from several activations.
    ctx.settlement().multiply_bucket_extra(multiplier, nullptr, RuleHelpers::ball_item(ctx));
}

void StimulantBucketExtraMultiplierRuntime::on_round_start(RuleContext& ctx) {
    if (ctx.run_state != nullptr && ctx.run_state->gameplay_state_store) {
        // Erases the multiplier and the used keys together, so an item that activated last round
        // can do so again.
        ctx.run_state->gameplay_state_store->erase_state(STATE_KEY);
    }
}

}  // namespace game
