/*
 * Holds the shared steps of a mineral transform: find the hit peg, resolve catalogue ids to
 * templates, choose and clone a mineral, commit the transform and show its effect. make_mineral
 * joins the catalogue lookup to MineralDiscoveryPicker and hands back a fresh item, which
 * transform_permanently then puts into the peg's slot. Changes to the board and effects go out as
 * commands through the rule context, with the rule's owner as their source.
 */
#include "game/rules/mineral/mineral_rule_support.h"

#include <algorithm>
#include <typeinfo>

#include "game/actions/board/run_catalog.h"
#include "game/actions/commands/emit_vfx_command.h"
#include "game/actions/commands/transform_peg_command.h"
#include "game/actions/rule_context.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/rules/mineral/mineral_discovery_picker.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

namespace {
constexpr const char* CONVERGE_VFX_ID = "peg.crystal_star_converge";
}

std::shared_ptr<PegItem> MineralRuleSupport::hit_peg_item(const RuleContext& ctx) {
    const ActionTargetRef target = ctx.primary_peg();
    if (!target) {
        return nullptr;
    }
    // A peg item of exactly that class, the common case, needs no search of the class graph.
    if (target->item && typeid(*target->item) == typeid(PegItem)) {
        return std::static_pointer_cast<PegItem>(target->item);
    }
    // This catches classes derived from PegItem, which the exact type test above lets through.
    if (auto item = std::dynamic_pointer_cast<PegItem>(target->item)) {
        return item;
    }
    PegActor* node = target->peg.get();
    return node != nullptr ? node->peg_item() : nullptr;
}

const PegItem* MineralRuleSupport::hit_peg_item_ptr(const RuleContext& ctx) {
    return ctx.target_peg_item_ptr();
}

PegActor* MineralRuleSupport::hit_peg_node(const RuleContext& ctx) {
    const ActionTargetRef target = ctx.primary_peg();
    return target ? target->peg.get() : nullptr;
}

std::shared_ptr<Item> MineralRuleSupport::item_template(const RuleContext& ctx,
                                                        const std::string& catalog_id) {
    RunCatalog* runtime = RuleHelpers::catalog(ctx);
    return runtime != nullptr && !catalog_id.empty() ? runtime->get_item_template(catalog_id) : nullptr;
}

std::vector<std::shared_ptr<PegItem>> MineralRuleSupport::peg_templates(
    const RuleContext& ctx, const std::vector<std::string>& catalog_ids) {
    std::vector<std::shared_ptr<PegItem>> out;
    for (const std::string& id : catalog_ids) {
        // Unknown ids and definitions that are not pegs are dropped, so the result can be shorter
        // than `catalog_ids` and its positions need not match.
        if (auto peg = std::dynamic_pointer_cast<PegItem>(item_template(ctx, id))) {
            out.push_back(std::move(peg));
        }
    }
    return out;
}

std::shared_ptr<PegItem> MineralRuleSupport::make_mineral(
    RuleContext& ctx, const std::vector<std::string>& catalog_ids,
    const std::vector<std::string>& first_discovery_order) {
    const std::vector<std::shared_ptr<PegItem>> templates = peg_templates(ctx, catalog_ids);
    if (templates.empty()) {
        return nullptr;
    }
    eng::Dictionary excluded;
    if (RunCatalog* runtime = RuleHelpers::catalog(ctx)) {
        // The picker must get these ids before it chooses; filtering afterwards could throw away
        // the pick while another mineral was still allowed.
        excluded = runtime->unavailable_unique_peg_catalog_ids(
            std::vector<ItemRef>(templates.begin(), templates.end()));
    }
    const std::shared_ptr<PegItem> chosen =
        MineralDiscoveryPicker::pick_template(templates, ctx.run_state, first_discovery_order, excluded);
    // The clone keeps the catalogue's template untouched by whatever later happens to the mineral
    // on the board. The result is null when every template was excluded.
    return chosen ? std::dynamic_pointer_cast<PegItem>(chosen->clone_item()) : nullptr;
}

eng::Vector2 MineralRuleSupport::owner_board_position(const RuleContext& ctx) {
    const auto* owner = ctx.owner ? dynamic_cast<const PegItem*>(ctx.owner->item.get()) : nullptr;
    return owner != nullptr ? owner->global_peg_position : eng::Vector2::unset();
}

eng::Vector2 MineralRuleSupport::feedback_position(const RuleContext& ctx, const PegActor* peg) {
    if (peg != nullptr) {
        return peg->get_global_position();
    }
    const eng::Vector2 owner = owner_board_position(ctx);
    return owner.is_unset() ? eng::Vector2(0.0f, 0.0f) : owner;
}

// `peg` must not be null, since its slot index is read at once. A caller that moves its only
// pointer to the mineral in here can no longer use it for emit_converge.
void MineralRuleSupport::transform_permanently(RuleContext& ctx, PegActor* peg,
                                               std::shared_ptr<PegItem> mineral) {
    auto command = TransformPegCommand::make(peg->slot_index(), std::move(mineral), ctx.source_for_owner());
    // The flag has to be set before the commit, as it is what makes the transform permanent.
    command->mark_temp = false;
    ctx.commit_command(command);
}

void MineralRuleSupport::emit_converge(RuleContext& ctx, eng::Vector2 position, const Item* mineral) {
    eng::Dictionary params;
    params.set("color", MineralDiscoveryPicker::vfx_color_for_mineral(mineral));
    ctx.commit_command(
        EmitVfxCommand::make(CONVERGE_VFX_ID, position, std::move(params), ctx.source_for_owner()));
}

}  // namespace game
