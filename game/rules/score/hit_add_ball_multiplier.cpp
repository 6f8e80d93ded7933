#include "game/rules/score/hit_add_ball_multiplier.h"

#include <utility>

#include "game/actions/commands/modify_value_command.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_actor.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void HitAddBallMultiplier::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("multiplier_bonus", &multiplier_bonus);
}

void HitAddBallMultiplier::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind<&HitAddBallMultiplier::on_peg_hit>(registry, owner, this, rule_index, BINDING_ID,
                                                         ActionType::PEG_HIT, ActionPhase::MODIFY,
                                                         ActionRole::TARGET_PEG);
}

void HitAddBallMultiplier::on_peg_hit(RuleContext& ctx) {
    if (!RuleHelpers::valid_hit(ctx)) {
        return;
    }
    std::shared_ptr<BallItem> ball = RuleHelpers::ball_item(ctx);
    if (!ball) {
        return;
    }
    const double bonus = resolve_rule_real(ctx, VALUE_MULTIPLIER_BONUS, multiplier_bonus);
    // Read before the command: its change counts from the next action on.
    const double before = ball->get_multiplier_value(ctx.stat_registry());
    // One source for both commands: the context hands out the one it keeps for the owner, and
    // queueing the first changes nothing it is made from.
    ActionSourceRef source = ctx.source_for_owner();
    // The ball's last use: handed over, not shared again.
    ctx.commit_command(ModifyValueCommand::make_stat(std::move(ball), "multiplier", "flat_add", bonus,
                                                     "hit_add_ball_multiplier", "launch", source));
    if (BallActor* node = RuleHelpers::ball_node(ctx)) {
        RuleHelpers::show_multiplier(ctx, before + bonus, node->get_global_position(), std::move(source));
    }
}

eng::Array HitAddBallMultiplier::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{
        eng::Variant(format_number(resolve_rule_real(context, VALUE_MULTIPLIER_BONUS, multiplier_bonus)))};
}

}  // namespace game
