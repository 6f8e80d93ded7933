/*
 * Counts the valid hits of a ball and turns each full set of them into a lasting multiplier bonus.
 * A hit goes through the progress kept in the owner's state. When that yields one or more tails,
 * the tail count is raised, one command adds their joint gain, and a floating text shows it. The
 * rule text reads the same state and values back, so it reports what the hits have built up.
 */
#include "game/rules/score/comet_tail_multiplier_growth.h"

#include <algorithm>
#include <cmath>

#include "engine/core/text_filler.h"
#include "game/actions/commands/modify_value_command.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_actor.h"
#include "game/items/rules/rule_text_context.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void CometTailMultiplierGrowth::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("hits_per_tail", &hits_per_tail);
    tunables.add("multiplier_gain", &multiplier_gain);
}

void CometTailMultiplierGrowth::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    // The role ties the rule to the ball that hits, so the owner state used below belongs to that
    // ball.
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::PEG_HIT, ActionPhase::MODIFY,
                      ActionRole::SOURCE_BALL, &CometTailMultiplierGrowth::on_peg_hit);
}

// Both the hit handler and the rule text ask here, so the count shown is resolved the same way as
// the count played.
int64_t CometTailMultiplierGrowth::_hits_per_tail(RuleContextView view) const {
    return RuleHelpers::resolved_count(*this, view, VALUE_HITS_PER_TAIL, hits_per_tail);
}

void CometTailMultiplierGrowth::on_peg_hit(RuleContext& ctx) {
    if (!RuleHelpers::valid_hit(ctx)) {
        return;
    }
    const std::shared_ptr<BallItem> ball = RuleHelpers::ball_item(ctx);
    if (!ball) {
        return;
    }
    const int64_t every = _hits_per_tail(ctx);
    const double gain = resolve_rule_real(ctx, VALUE_MULTIPLIER_GAIN, multiplier_gain);
    // A lowered hits-per-tail may leave the stored progress several tails ahead.
    const int64_t gained = RuleHelpers::count_triggers(ctx, STATE_PROGRESS, every);
    // No tail was completed by this hit, so there is neither a layer to store nor a command to
    // commit.
    if (gained == 0) {
        return;
    }
    // Several tails go into one command: with a gain of 0.25 and 2 tails, 0.5 is added at once.
    const double total = gain * static_cast<double>(gained);
    // Stores the number of tails, not the multiplier added; the rule text multiplies it by the
    // gain it resolves itself.
    ctx.bump_owner_state(STATE_LAYERS, gained);
    ctx.commit_command(ModifyValueCommand::make_stat(ball, "multiplier", "flat_add", total,
                                                     "comet_tail_multiplier", "run", ctx.source_for_owner()));
    if (BallActor* node = RuleHelpers::ball_node(ctx)) {
        RuleHelpers::show_text(ctx, eng::fill_text("+%sx", {eng::Variant(format_number(total))}),
                               node->get_global_position());
    }
}

std::string CometTailMultiplierGrowth::_text_key(RuleTextContext* context) const {
    return _is_card_view(context) ? "rule.comet_tail_multiplier_growth.card"
                                  : "rule.comet_tail_multiplier_growth";
}

eng::Array CometTailMultiplierGrowth::_text_args(RuleTextContext* context, bool /*rich*/) const {
    const int64_t every = _hits_per_tail(context);
    const double gain = resolve_rule_real(context, VALUE_MULTIPLIER_GAIN, multiplier_gain);
    // The null test must stay ahead of the state reads below, which go through the context.
    if (_is_card_view(context) || context == nullptr) {
        return eng::Array{eng::Variant(every), eng::Variant(format_number(gain))};
    }
    const int64_t progress = context->get_state(STATE_PROGRESS, int64_t{0}).as_int();
    const int64_t layers = context->get_state(STATE_LAYERS, int64_t{0}).as_int();
    // With the defaults, 10 hits of progress and 3 tails, this gives 25, 10, 25, 0.25 and 0.75.
    return eng::Array{eng::Variant(every), eng::Variant(progress), eng::Variant(every),
                      eng::Variant(format_number(gain)),
                      eng::Variant(format_number(gain * static_cast<double>(layers)))};
}

}  // namespace game
