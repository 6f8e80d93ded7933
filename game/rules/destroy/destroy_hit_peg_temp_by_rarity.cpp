/*
 * Destroys a peg hit by the owner ball for the round and, when such a destroy pays out, multiplies
 * the ball's multiplier by a factor of the peg's rarity. The work is split over two bindings:
 * on_peg_hit commits the effect and the destroy, and on_destroy_payout applies the factor later.
 * The two handlers pass nothing to each other; each reads the rarity from the peg item it is
 * given. A hit without a payout therefore changes no multiplier.
 */
#include "game/rules/destroy/destroy_hit_peg_temp_by_rarity.h"

#include "engine/core/object_id.h"
#include "game/actions/commands/emit_vfx_command.h"
#include "game/actions/commands/modify_value_command.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_item.h"
#include "game/items/destroy_payout_event.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/rules/destroy/peg_transform_helpers.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void DestroyHitPegTempByRarity::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("common_multiplier", &common_multiplier);
    tunables.add("rare_multiplier", &rare_multiplier);
    tunables.add("epic_multiplier", &epic_multiplier);
    tunables.add("mythic_multiplier", &mythic_multiplier);
}

void DestroyHitPegTempByRarity::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, std::string(DEFAULT_RULE_ID) + ".hit",
                      ActionType::PEG_HIT, ActionPhase::MODIFY, ActionRole::SOURCE_BALL,
                      &DestroyHitPegTempByRarity::on_peg_hit);
    RuleHelpers::bind(registry, owner, this, rule_index, std::string(DEFAULT_RULE_ID) + ".payout",
                      ActionType::DESTROY_PAYOUT, ActionPhase::MODIFY, ActionRole::SOURCE_BALL,
                      &DestroyHitPegTempByRarity::on_destroy_payout);
}

double DestroyHitPegTempByRarity::rarity_factor(Item::Rarity rarity) const {
    switch (rarity) {
        case Item::Rarity::RARE:
            return rare_multiplier;
        case Item::Rarity::EPIC:
            return epic_multiplier;
        case Item::Rarity::MYTHIC:
            return mythic_multiplier;
        // Common pegs land here too, as does any rarity without a case of its own.
        default:
            return common_multiplier;
    }
}

void DestroyHitPegTempByRarity::on_peg_hit(RuleContext& ctx) {
    const PegTransformHelpers::Hit hit = PegTransformHelpers::hit_of(ctx);
    // A set ball also guarantees the peg and its item, so this one test covers the dereferences
    // below.
    if (!hit.ball) {
        return;
    }
    eng::Dictionary params;
    // The effect flies to the ball; it finds the node again by its id.
    const auto* ball_object = dynamic_cast<const eng::Object*>(RuleHelpers::ball_node(ctx));
    // The id stays empty when the ball node is missing or is not an engine object.
    params.set("ball", ball_object != nullptr ? eng::Variant(ball_object->id()) : eng::Variant());
    params.set("multiplier", rarity_factor(hit.peg_item->rarity));
    params.set("rarity", static_cast<int64_t>(hit.peg_item->rarity));
    ctx.commit_command(EmitVfxCommand::make(ABSORB_VFX_ID, hit.peg->get_global_position(), std::move(params),
                                            ctx.source_for_owner()));
    PegTransformHelpers::destroy_for_round(ctx, hit);
}

void DestroyHitPegTempByRarity::on_destroy_payout(RuleContext& ctx) {
    std::shared_ptr<BallItem> ball;
    const auto payout = PegTransformHelpers::owner_payout(ctx, &ball);
    if (!payout) {
        return;
    }
    // A payout that carries no peg item still counts, at the common factor. With the defaults a
    // mythic peg gives 2.5 and a missing item 1.2.
    const double factor = payout->peg_item ? rarity_factor(payout->peg_item->rarity) : common_multiplier;
    ctx.commit_command(ModifyValueCommand::make_stat(ball, "multiplier", "multiply", factor, DEFAULT_RULE_ID,
                                                     "launch", ctx.source_for_owner()));
}

}  // namespace game
