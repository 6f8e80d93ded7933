/*
 * Lets a peg trade its slices for echo. A valid hit commits the regeneration grant first, then
 * updates the slice counters in the peg's rule state, shows the gain and finally destroys the peg
 * once the slices are used up. The round start handler erases the counters and asks for a refresh
 * of the peg item. The picture and the badge both read the remaining counter and treat a missing
 * value as a full peg.
 */
#include "game/rules/echo/orange_regeneration_on_hit.h"

#include <algorithm>
#include <cmath>

#include "game/actions/commands/add_regeneration_command.h"
#include "game/actions/commands/destroy_peg_command.h"
#include "game/actions/commands/refresh_peg_item_command.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_actor.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/items/rules/rule_text_context.h"
#include "game/itemtext/feedback_text.h"
#include "game/rules/echo/echo_refire.h"
#include "game/rules/echo/orange_slice_textures.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void OrangeRegenerationOnHit::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("total_slices", &total_slices);
    tunables.add("regeneration_per_hit", &regeneration_per_hit);
    tunables.add("texture_4", &texture_4);
    tunables.add("texture_3", &texture_3);
    tunables.add("texture_2", &texture_2);
    tunables.add("texture_1", &texture_1);
}

void OrangeRegenerationOnHit::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    // The suffixes keep the two binding ids of this one rule apart. Hits are bound for the peg
    // that was struck, round starts for a peg on the board.
    RuleHelpers::bind(registry, owner, this, rule_index, std::string(BINDING_ID) + ".mark",
                      ActionType::PEG_HIT, ActionPhase::MODIFY, ActionRole::TARGET_PEG,
                      &OrangeRegenerationOnHit::on_peg_hit);
    RuleHelpers::bind(registry, owner, this, rule_index, std::string(BINDING_ID) + ".round_start",
                      ActionType::ROUND_START, ActionPhase::AFTER, ActionRole::BOARD_PEG,
                      &OrangeRegenerationOnHit::on_round_start);
}

void OrangeRegenerationOnHit::on_peg_hit(RuleContext& ctx) {
    if (!RuleHelpers::valid_hit(ctx)) {
        return;
    }
    // The grant goes to the item of the ball node in play, which may differ from the participant's
    // own item after a split.
    const std::shared_ptr<BallItem> ball = EchoRefire::node_ball_item(ctx);
    if (!ball) {
        return;
    }
    auto grant = AddRegenerationCommand::make(ball, regeneration_per_hit, ctx.source_for_owner());
    if (const BallActor* node = RuleHelpers::ball_node(ctx)) {
        grant->feedback_position = node->get_global_position();
    }
    ctx.commit_command(grant);
    // The used count decides when the peg goes, while the remaining count serves the picture and
    // the badge. With 4 slices, the first hit stores 1 used and 3 left, the fourth 4 used and 0
    // left. The clamp keeps the remaining count from going below 0 on further hits.
    const int64_t used = ctx.bump_owner_state(STATE_USED_SLICES, 1);
    ctx.set_owner_state(STATE_REMAINING_SLICES, std::max<int64_t>(0, total_slices - used));
    const ActionTargetRef target = ctx.primary_peg();
    PegActor* peg = target ? target->peg.get() : nullptr;
    // The grant and the slice count stand even without a peg node; only the text and the
    // destruction need one.
    if (peg == nullptr) {
        return;
    }
    RuleHelpers::show_text(ctx, FeedbackText::text(FEEDBACK_KEY, {eng::Variant(regeneration_per_hit)}),
                           peg->get_global_position());
    // Comes last because the text above still needs the peg's position. The ROUND kind limits the
    // removal to this round.
    if (used >= total_slices) {
        ctx.commit_command(DestroyPegCommand::make(peg, DestroyKind::ROUND, ctx.source_for_owner()));
    }
}

void OrangeRegenerationOnHit::on_round_start(RuleContext& ctx) {
    // Erasing is enough to refill the peg, since readers fall back to total_slices. It comes
    // before the refresh command so that a picture asked for by then is that of a full peg.
    ctx.clear_owner_state(STATE_USED_SLICES);
    ctx.clear_owner_state(STATE_REMAINING_SLICES);
    // An owner that is missing or is not a peg item skips the refresh.
    if (auto peg_item = std::dynamic_pointer_cast<PegItem>(ctx.owner ? ctx.owner->item : nullptr)) {
        ctx.commit_command(RefreshPegItemCommand::make(peg_item, ctx.source_for_owner()));
    }
}

eng::TextureRef OrangeRegenerationOnHit::get_runtime_peg_texture(PegItem& peg_item, int64_t rule_index) {
    const eng::Dictionary& state = peg_item.ensure_state_slot(rule_index);
    const int64_t remaining = state.get(STATE_REMAINING_SLICES, total_slices).as_int();
    // The starting choice covers counts other than 4, 3 and 2, so 0 left still shows the last
    // slice's picture.
    const std::string* name = &texture_1;
    if (remaining == 4) {
        name = &texture_4;
    } else if (remaining == 3) {
        name = &texture_3;
    } else if (remaining == 2) {
        name = &texture_2;
    }
    return name->empty() ? nullptr : OrangeSliceTextures::get(*name);
}

std::vector<RuleStateBadgeRef> OrangeRegenerationOnHit::get_state_badges(RuleTextContext& context) {
    if (context.run_state == nullptr) {
        return {};
    }
    // A peg not hit since the round start has no stored value and therefore reports total_slices.
    const int64_t remaining = context.get_state(STATE_REMAINING_SLICES, total_slices).as_int();
    const int64_t maximum =
        std::llround(resolve_rule_real(&context, VALUE_TOTAL_SLICES, static_cast<double>(total_slices)));
    return {RuleStateBadge::make(RuleStateBadge::StatKey::REMAINING, eng::Variant(remaining),
                                 eng::Variant(maximum))};
}

eng::Array OrangeRegenerationOnHit::_text_args(RuleTextContext* /*context*/, bool /*rich*/) const {
    return eng::Array{eng::Variant(regeneration_per_hit), eng::Variant(total_slices)};
}

}  // namespace game
