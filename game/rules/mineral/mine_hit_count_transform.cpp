/*
 * Turns a peg into a random mineral after enough hits, handing its own level on. on_peg_hit counts
 * on the owner's state, and only a completed count goes on to make the mineral, set its level,
 * swap it in and play the effect. The badge reads the same progress key as the handler.
 */
#include "game/rules/mineral/mine_hit_count_transform.h"

#include <algorithm>

#include "game/actions/rule_context.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/items/rules/rule_text_context.h"
#include "game/rules/mineral/mineral_discovery_picker.h"
#include "game/rules/mineral/mineral_rule_support.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void MineHitCountTransform::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("hits_to_transform", &hits_to_transform);
    tunables.add("mineral_templates", &mineral_templates);
}

void MineHitCountTransform::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    // Bound to the target role, so the rule answers for the peg being hit, unlike an aura that
    // listens to the whole board.
    RuleHelpers::bind(registry, owner, this, rule_index, DEFAULT_RULE_ID, ActionType::PEG_HIT,
                      ActionPhase::MODIFY, ActionRole::TARGET_PEG, &MineHitCountTransform::on_peg_hit);
}

void MineHitCountTransform::on_peg_hit(RuleContext& ctx) {
    if (!RuleHelpers::valid_hit(ctx)) {
        return;
    }
    // The count starts again before the attempt: a transform that cannot happen still resets it.
    if (!RuleHelpers::count_to(ctx, STATE_HIT_PROGRESS, hits_to_transform)) {
        return;
    }
    PegActor* peg = MineralRuleSupport::hit_peg_node(ctx);
    if (peg == nullptr) {
        return;
    }
    std::shared_ptr<PegItem> mineral = MineralRuleSupport::make_mineral(
        ctx, mineral_templates, MineralDiscoveryPicker::default_first_discovery_order());
    // With no mineral to place, the peg stays as it is and has to be dug again from zero.
    if (!mineral) {
        return;
    }
    const Item* mine = ctx.owner ? ctx.owner->item.get() : nullptr;
    // The level is never below 1: a mine of level 4 gives a level 4 mineral, while level 0 or a
    // missing owner gives 1.
    mineral->level = std::max<int64_t>(mine != nullptr ? mine->level : 1, 1);
    // Read before the swap, so the effect plays where the mine stood.
    const eng::Vector2 position = peg->get_global_position();
    const Item* made = mineral.get();
    MineralRuleSupport::transform_permanently(ctx, peg, mineral);
    MineralRuleSupport::emit_converge(ctx, position, made);
}

std::vector<RuleStateBadgeRef> MineHitCountTransform::get_state_badges(RuleTextContext& context) {
    const int64_t threshold =
        resolve_rule_value(&context, VALUE_HITS_TO_TRANSFORM, eng::Variant(hits_to_transform)).as_int();
    return RuleHelpers::progress_badge(context, STATE_HIT_PROGRESS, eng::Variant(threshold));
}

eng::Array MineHitCountTransform::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{resolve_rule_value(context, VALUE_HITS_TO_TRANSFORM, eng::Variant(hits_to_transform))};
}

}  // namespace game
