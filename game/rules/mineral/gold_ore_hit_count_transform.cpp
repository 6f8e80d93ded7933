/*
 * Runs a peg that pays cash while it is being dug and finally becomes another peg. on_peg_hit
 * keeps two counters in the owner's state, one for the dig and one for the cash. The dig counter
 * also drives the badge and the picture chosen by get_runtime_peg_texture, so its key ties all
 * three together. Once the dig is complete both counters restart and the swap is tried.
 */
#include "game/rules/mineral/gold_ore_hit_count_transform.h"

#include <algorithm>
#include <cmath>

#include "game/actions/commands/add_cash_command.h"
#include "game/actions/commands/add_item_to_bag_command.h"
#include "game/actions/rule_context.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/items/rules/rule_text_context.h"
#include "game/rules/mineral/gold_ore_stage_textures.h"
#include "game/rules/mineral/mineral_rule_support.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void GoldOreHitCountTransform::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("hits_to_transform", &hits_to_transform);
    tunables.add("cash_every_hits", &cash_every_hits);
    tunables.add("cash_per_trigger", &cash_per_trigger);
    tunables.add("target_template", &target_template);
    tunables.add("bonus_relic_template", &bonus_relic_template);
    tunables.add("progression_textures", &progression_textures);
}

void GoldOreHitCountTransform::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, DEFAULT_RULE_ID, ActionType::PEG_HIT,
                      ActionPhase::MODIFY, ActionRole::TARGET_PEG, &GoldOreHitCountTransform::on_peg_hit);
}

void GoldOreHitCountTransform::on_peg_hit(RuleContext& ctx) {
    if (!RuleHelpers::valid_hit(ctx)) {
        return;
    }
    PegActor* peg = MineralRuleSupport::hit_peg_node(ctx);
    const eng::Vector2 position = MineralRuleSupport::feedback_position(ctx, peg);
    const int64_t hits = ctx.bump_owner_state(STATE_HIT_PROGRESS, 1);
    // Cash has its own counter and is settled before the dig is tested, so the hit that completes
    // the dig can still pay.
    const int64_t triggers = RuleHelpers::count_triggers(ctx, STATE_CASH_PROGRESS, cash_every_hits);
    if (triggers > 0) {
        ctx.commit_command(AddCashCommand::make(cash_per_trigger * static_cast<double>(triggers), false,
                                                position, ctx.source_for_owner()));
    }
    if (hits < hits_to_transform) {
        return;
    }
    // Both counters are cleared before the peg and the template are checked. A swap that cannot
    // happen therefore starts a new dig instead of being tried again on every later hit.
    ctx.set_owner_state(STATE_HIT_PROGRESS, int64_t{0});
    ctx.set_owner_state(STATE_CASH_PROGRESS, int64_t{0});
    if (peg == nullptr) {
        return;
    }
    auto target = std::dynamic_pointer_cast<PegItem>(MineralRuleSupport::item_template(ctx, target_template));
    if (!target) {
        return;
    }
    // A clone goes onto the board, which leaves the template itself out of play.
    MineralRuleSupport::transform_permanently(ctx, peg,
                                              std::dynamic_pointer_cast<PegItem>(target->clone_item()));
    // Reached only after the swap, so no relic is given when the target template is absent or not
    // a peg.
    if (ItemRef relic = MineralRuleSupport::item_template(ctx, bonus_relic_template)) {
        ctx.commit_command(AddItemToBagCommand::make(relic, position, true, ctx.source_for_owner()));
    }
}

eng::TextureRef GoldOreHitCountTransform::get_runtime_peg_texture(PegItem& peg_item, int64_t rule_index) {
    if (progression_textures.empty()) {
        return nullptr;
    }
    const eng::Dictionary& state = peg_item.ensure_state_slot(rule_index);
    const auto count = static_cast<int64_t>(progression_textures.size());
    // At least 1, since it is the divisor below.
    const int64_t total = std::max<int64_t>(1, hits_to_transform);
    const eng::Variant stored = state.get(STATE_HIT_PROGRESS, int64_t{0});
    // A stored value that is not a number counts as no progress, and the clamp keeps the index
    // from going below zero.
    const int64_t progress = std::clamp<int64_t>(stored.is_number() ? stored.as_int() : 0, 0, total);
    // Splits the dig into equal stages. With 4 pictures and 300 hits, 74 hits give index 0, 75
    // give 1 and 225 give 3; 300 would give 4, so the minimum holds it at the last picture.
    const auto index = std::min<int64_t>(
        count - 1, static_cast<int64_t>(std::floor(static_cast<double>(progress) /
                                                   static_cast<double>(total) * static_cast<double>(count))));
    return GoldOreStageTextures::named(progression_textures[static_cast<size_t>(index)]);
}

std::vector<RuleStateBadgeRef> GoldOreHitCountTransform::get_state_badges(RuleTextContext& context) {
    return RuleHelpers::progress_badge(
        context, STATE_HIT_PROGRESS,
        resolve_rule_value(&context, VALUE_HITS_TO_TRANSFORM, eng::Variant(hits_to_transform)));
}

eng::Array GoldOreHitCountTransform::_text_args(RuleTextContext* /*context*/, bool /*rich*/) const {
    return eng::Array{eng::Variant(cash_every_hits), eng::Variant(format_number(cash_per_trigger)),
                      eng::Variant(hits_to_transform)};
}

}  // namespace game
