/*
 * Turns the run's wallet cash into hit score on each valid peg hit, reading the wallet afresh
 * every time, so cash gained or spent changes the next hit without any stored state.
 */
#include "game/rules/score/gold_reserve_wallet_hit_score.h"

#include <algorithm>

#include "game/actions/rule_context.h"
#include "game/items/peg_item.h"
#include "game/items/run_state.h"
#include "game/rules/support/relic_rule_helpers.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void GoldReserveWalletHitScore::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("cash_per_layer", &cash_per_layer);
}

void GoldReserveWalletHitScore::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::PEG_HIT, ActionPhase::MODIFY,
                      ActionRole::EQUIPPED_RELIC, &GoldReserveWalletHitScore::on_peg_hit);
}

void GoldReserveWalletHitScore::on_peg_hit(RuleContext& ctx) {
    if (!RuleHelpers::valid_hit(ctx)) {
        return;
    }
    const double wallet = ctx.run_state != nullptr ? ctx.run_state->wallet_cash : 0.0;
    // The floor keeps a zero or negative setting from dividing by zero or flipping the sign: 5
    // cash at a setting of 0 gives 5 / 0.001 = 5000.
    const double value = wallet / std::max(cash_per_layer, 0.001);
    // Written as a negation so that NaN is turned away too, along with an empty or negative
    // wallet.
    if (!(value > 0.0)) {
        return;
    }
    ctx.settlement().add_hit_score(value, ctx.owner ? ctx.owner->item : nullptr,
                                   RelicRuleHelpers::target_peg_item(ctx));
}

eng::Array GoldReserveWalletHitScore::_text_args(RuleTextContext* /*context*/, bool /*rich*/) const {
    return eng::Array{eng::Variant(format_number(cash_per_layer))};
}

}  // namespace game
