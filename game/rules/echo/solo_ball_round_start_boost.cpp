/*
 * Gives a lone ball its boosts once a round, when the launch becomes ready, and marks the relic's
 * state so that later readiness events in that round do nothing. Regeneration and the score
 * multiplier are committed as commands at once. The imperishable grant takes a longer path: it is
 * pushed as a keyword delta, and a second handler, bound to the fact that a delta was applied,
 * turns what remains of it into charges. A third handler clears the mark at round start.
 */
#include "game/rules/echo/solo_ball_round_start_boost.h"

#include <algorithm>
#include <cmath>

#include "game/actions/board/board_ball_services.h"
#include "game/actions/board/board_fields.h"
#include "game/actions/commands/add_imperishable_command.h"
#include "game/actions/commands/add_regeneration_command.h"
#include "game/actions/commands/modify_value_command.h"
#include "game/actions/rule_context.h"
#include "game/itemtext/feedback_text.h"
#include "game/rules/echo/imperishable_current_ball_every_hits.h"
#include "game/rules/echo/imperishable_grant_taker.h"
#include "game/rules/support/rule_binder.h"
#include "game/rules/support/rule_helpers.h"
#include "game/rules/support/rule_loadout_helper.h"

namespace game {

void SoloBallRoundStartBoost::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("imperishable_charges", &imperishable_charges);
    tunables.add("regeneration_layers", &regeneration_layers);
    tunables.add("hit_score_multiplier", &hit_score_multiplier);
    tunables.add("feedback_text", &feedback_text);
}

void SoloBallRoundStartBoost::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::PLAYER_LAUNCH_READY,
                      ActionPhase::AFTER, ActionRole::EQUIPPED_RELIC,
                      &SoloBallRoundStartBoost::on_launch_ready);
    // The suffixes give the three bindings of this rule separate ids.
    RuleHelpers::bind(registry, owner, this, rule_index, std::string(BINDING_ID) + ".reset",
                      ActionType::ROUND_START, ActionPhase::AFTER, ActionRole::EQUIPPED_RELIC,
                      &SoloBallRoundStartBoost::on_round_start);
    // Bound to a fact rather than an action. Its late priority matters: run earlier, it would take
    // the whole delta before the conversion relics had their share.
    RuleBinder::bind_fact(registry, owner, this, rule_index, std::string(BINDING_ID) + ".grant",
                          ImperishableGrantTaker::FACT_KEYWORD_DELTA_APPLIED, ActionRole::EQUIPPED_RELIC,
                          OWN_GRANT_PRIORITY, &SoloBallRoundStartBoost::on_own_grant_applied);
}

// Resolves in floating point, then rounds halves away from zero and clamps: 2.5 becomes 3 and -1
// becomes 0. The callers can therefore treat 0 as "no grant". Taking a view lets the handler and
// the rule text share it.
int64_t SoloBallRoundStartBoost::_resolved_count(RuleContextView view, const char* key, int64_t base) const {
    return std::max<int64_t>(0, std::llround(resolve_rule_real(view, key, static_cast<double>(base))));
}

void SoloBallRoundStartBoost::on_launch_ready(RuleContext& ctx) {
    if (ctx.get_owner_state(STATE_APPLIED, false).as_bool()) {
        return;
    }
    // Returning here leaves the state unmarked, so a later launch readiness in the same round can
    // still apply the boost if the loadout then qualifies.
    const std::shared_ptr<BallItem> ball = RuleLoadoutHelper::single_non_bomb_ball(&ctx);
    if (!ball) {
        return;
    }
    const int64_t imperishable = _resolved_count(ctx, VALUE_IMPERISHABLE_CHARGES, imperishable_charges);
    const int64_t regeneration = _resolved_count(ctx, VALUE_REGENERATION_LAYERS, regeneration_layers);
    const double multiplier = ctx.resolve_rule_real(this, VALUE_HIT_SCORE_MULTIPLIER, hit_score_multiplier);
    // Only a delta is pushed here; on_own_grant_applied() commits the charges. Adding a direct
    // command here as well would grant them twice.
    if (imperishable > 0) {
        RuleHelpers::push_keyword_delta(ctx, ball, ImperishableCurrentBallEveryHits::KEYWORD_IMPERISHABLE,
                                        imperishable);
    }
    if (regeneration > 0) {
        ctx.commit_command(AddRegenerationCommand::make(ball, regeneration, ctx.source_for_owner()));
    }
    // A multiplier of about 1 would change nothing, so no modifier is committed for it.
    if (!RuleHelpers::approx_equal(multiplier, 1.0)) {
        // The modifier is tagged with BINDING_ID, which differs from the default rule id, while
        // on_own_grant_applied() compares against get_rule_id(). The two are not interchangeable.
        ctx.commit_command(ModifyValueCommand::make_stat(ball, "hit_score_multiplier", "multiply", multiplier,
                                                         BINDING_ID, "round", ctx.source_for_owner()));
    }
    // The text appears at the board's launch point, or at the origin when the board's ball
    // services are not available.
    if (!feedback_text.empty()) {
        BoardFields* runtime = RuleHelpers::fields(ctx);
        BoardBallServices* balls = runtime != nullptr ? runtime->balls() : nullptr;
        RuleHelpers::show_text(ctx, FeedbackText::text(feedback_text),
                               balls != nullptr ? balls->get_board_launch_point() : eng::Vector2(0.0f, 0.0f));
    }
    // Set whenever a lone ball was found, even if every resolved value was neutral and nothing was
    // granted.
    ctx.set_owner_state(STATE_APPLIED, true);
}

void SoloBallRoundStartBoost::on_own_grant_applied(RuleContext& ctx) {
    // The boost comes in the after phase, past the commit that turns pending deltas into charges,
    // so what the conversion relics (earlier in priority) leave of its own grant is given here.
    const char* keyword = ImperishableCurrentBallEveryHits::KEYWORD_IMPERISHABLE;
    // The fact is also raised for other deltas, so both the keyword and the source rule must
    // match; otherwise this relic would turn another rule's grant into charges.
    if (ctx.get_fact("keyword_id").as_string() != keyword ||
        ctx.get_fact("source_rule_id").as_string() != get_rule_id()) {
        return;
    }
    const std::shared_ptr<BallItem> ball = ctx.get_fact("target_item").item<BallItem>();
    if (!ball) {
        return;
    }
    // Asks to consume the full amount still pending, so that it does not stay behind as a delta
    // once it has become charges. If 4 were granted and conversions took 1, the remaining 3 are
    // consumed here and committed as 3 charges; if they took all 4, no command is made.
    const int64_t left = ctx.consume_frame_keyword_delta(ball.get(), keyword,
                                                         ctx.get_frame_keyword_delta(ball.get(), keyword));
    if (left > 0) {
        ctx.commit_command(AddImperishableCommand::make(ball, left, ctx.source_for_owner()));
    }
}

// With the state cleared, the lookup in on_launch_ready() falls back to its default of false and
// the boost can apply again.
void SoloBallRoundStartBoost::on_round_start(RuleContext& ctx) {
    ctx.clear_owner_state(STATE_APPLIED);
}

// The order of the arguments is charges, layers, multiplier. The two counts use the handler's
// rounding and clamping, while the multiplier is formatted as resolved.
eng::Array SoloBallRoundStartBoost::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{
        eng::Variant(_resolved_count(context, VALUE_IMPERISHABLE_CHARGES, imperishable_charges)),
        eng::Variant(_resolved_count(context, VALUE_REGENERATION_LAYERS, regeneration_layers)),
        eng::Variant(
            format_number(resolve_rule_real(context, VALUE_HIT_SCORE_MULTIPLIER, hit_score_multiplier)))};
}

}  // namespace game
