#include "game/rules/landing/critical_eye_aura.h"

#include <string>

#include "game/actions/rule_context.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void CriticalEyeAura::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("chance", &chance);
    tunables.add("multiplier", &multiplier);
}

void CriticalEyeAura::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::BUCKET_LAND,
                      ActionPhase::MODIFY, ActionRole::BOARD_PEG, &CriticalEyeAura::on_bucket_land);
}

void CriticalEyeAura::on_bucket_land(RuleContext& ctx) {
    if (!ctx.source_ball()) {
        return;
    }
    if (!RuleHelpers::roll_chance(ctx, static_cast<double>(chance))) {
        return;
    }
    const ItemRef peg = ctx.owner ? ctx.owner->item : nullptr;
    eng::Vector2 position = eng::Vector2::unset();
    if (PegActor* node = RuleHelpers::owner_peg_node(ctx)) {
        position = node->get_global_position();
    } else if (auto peg_item = std::dynamic_pointer_cast<PegItem>(peg);
               peg_item && peg_item->global_peg_position != eng::Vector2()) {
        // The origin is a peg that was never laid on a board: it has no position to fly from.
        position = peg_item->global_peg_position;
    }
    ctx.settlement().multiply_bucket_extra(multiplier, peg, RuleHelpers::ball_item(ctx));
    // Appended after the letter: GCC 12 misreads a literal prepended to a temporary string as an
    // overlapping copy.
    std::string label = "x";
    label += format_number(multiplier);
    ctx.settlement().add_animation_term(multiplier, label, position, "multiplier", "crit", peg);
}

eng::Array CriticalEyeAura::_text_args(RuleTextContext* /*context*/, bool /*rich*/) const {
    return eng::Array{eng::Variant(chance), eng::Variant(format_number(multiplier))};
}

}  // namespace game
