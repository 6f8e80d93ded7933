/*
 * Makes a struck peg grant one echo to the ball, up to a limit per ball that lasts for the round.
 * The hit handler looks up the ball's count in a dictionary kept in the peg's state, raises it and
 * commits the grant. The refire itself is not done here.
 */
#include "game/rules/echo/refire_current_ball_after_land_on_hit.h"

#include "game/actions/commands/add_regeneration_command.h"
#include "game/actions/rule_context.h"
#include "game/items/peg_actor.h"
#include "game/items/rules/per_ball_limit_key_script.h"
#include "game/rules/echo/echo_refire.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void RefireCurrentBallAfterLandOnHit::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("max_echo_layers_per_ball", &max_echo_layers_per_ball);
}

void RefireCurrentBallAfterLandOnHit::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, std::string(BINDING_ID) + ".mark",
                      ActionType::PEG_HIT, ActionPhase::MODIFY, ActionRole::TARGET_PEG,
                      &RefireCurrentBallAfterLandOnHit::on_peg_hit);
    RuleHelpers::bind(registry, owner, this, rule_index, std::string(BINDING_ID) + ".round_start",
                      ActionType::ROUND_START, ActionPhase::AFTER, ActionRole::BOARD_PEG,
                      &RefireCurrentBallAfterLandOnHit::on_round_start);
}

void RefireCurrentBallAfterLandOnHit::on_peg_hit(RuleContext& ctx) {
    if (!RuleHelpers::valid_hit(ctx)) {
        return;
    }
    const std::shared_ptr<BallItem> ball = EchoRefire::node_ball_item(ctx);
    if (!ball) {
        return;
    }
    // The limit is keyed on the source ball participant, while the grant goes to the item of the
    // ball node in play.
    const std::string key = PerBallLimitKeyScript::for_target(ctx.source_ball().get());
    eng::Variant granted = ctx.get_owner_state(STATE_GRANTED_BY_BALL);
    // On the first hit after a round start nothing is stored, so counting begins with an empty
    // dictionary.
    eng::Dictionary counts = granted.is_dictionary() ? granted.as_dictionary() : eng::Dictionary();
    const int64_t count = counts.get(key, int64_t{0}).as_int();
    // With a limit of 2, counts 0 and 1 pass and the third hit is refused; a limit of 0 refuses
    // every hit.
    if (count >= max_echo_layers_per_ball) {
        return;
    }
    counts[key] = count + 1;
    ctx.set_owner_state(STATE_GRANTED_BY_BALL, counts);
    auto grant = AddRegenerationCommand::make(ball, 1, ctx.source_for_owner());
    const ActionTargetRef target = ctx.primary_peg();
    // A missing peg only leaves the feedback position unset; the grant is still committed.
    if (PegActor* peg = target ? target->peg.get() : nullptr) {
        grant->feedback_position = peg->get_global_position();
    }
    ctx.commit_command(grant);
}

void RefireCurrentBallAfterLandOnHit::on_round_start(RuleContext& ctx) {
    // Drops the whole dictionary, which gives each ball its full allowance with this peg again.
    ctx.clear_owner_state(STATE_GRANTED_BY_BALL);
}

}  // namespace game
