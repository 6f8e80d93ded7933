/*
 * Lets a peg swallow the ball that hits it and turn everything absorbed so far into a burst of
 * chain hits. One handler does it all in order: it reads the ball's score and multiplier, adds
 * them to totals in owner state, shows the effects, queues the chain hits and finally commits the
 * ball's destruction. The burst uses the totals after this hit was added, so each burst is
 * stronger than the last as long as the absorbed minimums are positive.
 */
#include "game/rules/space/black_hole_consume_growth.h"

#include <algorithm>
#include <cmath>

#include "game/actions/board/run_catalog.h"
#include "game/actions/commands/destroy_ball_command.h"
#include "game/actions/commands/emit_vfx_command.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_actor.h"
#include "game/items/ball_item.h"
#include "game/items/destroy_event.h"
#include "game/items/peg_actor.h"
#include "game/items/stat_id.h"
#include "game/itemtext/feedback_text.h"
#include "game/rules/space/space_chain_hit.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void BlackHoleConsumeGrowth::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("min_absorb_score", &min_absorb_score);
    tunables.add("min_absorb_multiplier", &min_absorb_multiplier);
    tunables.add("score_factor", &score_factor);
}

void BlackHoleConsumeGrowth::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::PEG_HIT, ActionPhase::MODIFY,
                      ActionRole::TARGET_PEG, &BlackHoleConsumeGrowth::on_peg_hit);
}

// Stored scores up to 64 give the minimum of 32, 100 gives 40, and 576 or more gives the maximum
// of 96. The inner max keeps a negative score away from the square root.
double BlackHoleConsumeGrowth::event_horizon_hint(double stored_score) {
    return std::clamp(std::sqrt(std::max(0.0, stored_score)) * 4.0, 32.0, 96.0);
}

// Used by both the handler and the rule text, so the factor shown follows the same calculation as
// the one applied.
double BlackHoleConsumeGrowth::_score_factor(RuleContextView context) const {
    return _x_effect_value(context, resolve_rule_real(context, VALUE_SCORE_FACTOR, score_factor));
}

void BlackHoleConsumeGrowth::on_peg_hit(RuleContext& ctx) {
    const HitEventRef hit = RuleHelpers::valid_hit(ctx);
    // Only hits at chain depth 0 count, so a hit caused by a chain effect neither feeds the hole
    // nor starts another burst.
    if (!hit || hit->effect_chain_depth != 0) {
        return;
    }
    RunCatalog* runtime = RuleHelpers::catalog(ctx);
    PegActor* hole = hit->peg.get();
    BallActor* ball = RuleHelpers::ball_node(ctx);
    const std::shared_ptr<BallItem> ball_item = RuleHelpers::ball_item(ctx);
    // Everything the handler depends on is checked before the totals change, so an early return
    // leaves them untouched.
    if (runtime == nullptr || hole == nullptr || ball == nullptr || !ball_item) {
        return;
    }
    StatModifierRegistry* registry = ctx.stat_registry();
    // With the default factor of 0.1, a score of 50 adds 5, while a score of 4 would add 0.4 and
    // is raised to the minimum of 1.
    const double absorbed_score = std::max(
        ball_item->get_stat_value(StatId::SCORE, registry, ball_item->score_value) * _score_factor(ctx),
        min_absorb_score);
    const double absorbed_multiplier =
        std::max(ball_item->get_multiplier_value(registry), min_absorb_multiplier);
    // The multiplier total starts from 1 and the score total from 0. Multipliers are summed, not
    // multiplied: first absorbing a ball with multiplier 2 gives 3, and a second such ball gives
    // 5.
    const double stored_score = ctx.get_owner_state(STATE_ABSORBED_SCORE, 0.0).as_float() + absorbed_score;
    const double stored_multiplier =
        ctx.get_owner_state(STATE_ABSORBED_MULTIPLIER, 1.0).as_float() + absorbed_multiplier;
    ctx.set_owner_state(STATE_ABSORBED_SCORE, stored_score);
    ctx.set_owner_state(STATE_ABSORBED_MULTIPLIER, stored_multiplier);
    ctx.bump_owner_state(STATE_ABSORBED_COUNT);

    const eng::Vector2 origin = hole->get_global_position();
    ctx.commit_command(EmitVfxCommand::make(
        "peg.black_hole_absorb", origin,
        eng::Dictionary{{"origin", origin}, {"ball_position", ball->get_global_position()}},
        ctx.source_for_owner()));
    ctx.commit_command(EmitVfxCommand::make(
        "peg.black_hole_burst", origin,
        eng::Dictionary{{"origin", origin},
                        {"event_horizon_visual_radius_hint", event_horizon_hint(stored_score)}},
        ctx.source_for_owner()));

    // The template is cloned because the fields below are overwritten, and the catalog's own item
    // must keep its values. If the template is missing or is not a ball, the burst is skipped but
    // the ball is still swallowed.
    auto standard = std::dynamic_pointer_cast<BallItem>(runtime->get_item_template(STANDARD_BALL_CATALOG_ID));
    auto burst = standard ? std::dynamic_pointer_cast<BallItem>(standard->clone_item()) : nullptr;
    if (burst) {
        // The burst ball never enters the board: it only scores the chain hits, as a temporary
        // ball that no loadout or save ever sees.
        burst->temp = true;
        burst->score_value = stored_score;
        burst->multiplier_value = stored_multiplier;
        burst->temp_score_multiplier = stored_multiplier;
        burst->bucket_score_enabled = false;
        burst->ensure_stat_block();
        burst->mark_generated_by(ctx.owner ? ctx.owner->item.get() : nullptr);
        burst->active_ball = ball;
        // The chain hits are queued as separate actions, and all of them share the one burst item,
        // so a change to it during one hit would be seen by the next.
        for (PegActor* peg : ctx.board_peg_nodes()) {
            if (SpaceChainHit::is_eligible(peg, hole, burst.get())) {
                ctx.enqueue_action(SpaceChainHit::make(ctx, *hit, ball, peg, burst));
            }
        }
    }
    // The swallow is committed last because the steps above still use the ball node for its
    // position and as an argument of the chain hits. The same node is recorded as the source,
    // together with the hole.
    auto swallow = DestroyBallCommand::make(ball, DestroyKind::TEMP, ctx.source_for_owner());
    swallow->feedback_text = FeedbackText::text(FeedbackText::ABSORB);
    swallow->source_kind = DestroyEvent::Source::PEG;
    swallow->source_ball = ball;
    swallow->source_peg = hole;
    ctx.commit_command(swallow);
}

eng::Array BlackHoleConsumeGrowth::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{eng::Variant(format_number(_score_factor(context)))};
}

}  // namespace game
