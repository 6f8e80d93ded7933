/*
 * Draws a multiplier from a list of outcomes and applies it to a ball when the ball rolls. The
 * draw can happen at two moments: the pre-drop hook may draw early and leave the result in the
 * owner's rule state, and the roll handler then consumes it, or draws itself when nothing was
 * left. Both paths share the same outcome resolution and the same draw, so odds do not depend on
 * which one ran. The rule text lists the outcomes through that same resolution.
 */
#include "game/rules/score/set_multiplier_on_roll.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/joined_text.h"
#include "engine/core/rng.h"
#include "game/actions/board/board_fields.h"
#include "game/actions/board/run_catalog.h"
#include "game/actions/commands/emit_vfx_command.h"
#include "game/actions/commands/modify_value_command.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_actor.h"
#include "game/items/ball_item.h"
#include "game/items/rule_value_store.h"
#include "game/items/rules/rule_text_context.h"
#include "game/items/run_state.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void SetMultiplierOnRoll::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("outcomes", &outcomes);
    tunables.add("label_prefix", &label_prefix);
    tunables.add("show_coin_flip_feedback", &show_coin_flip_feedback);
}

void SetMultiplierOnRoll::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::BALL_ROLL,
                      ActionPhase::MODIFY, ActionRole::SOURCE_BALL, &SetMultiplierOnRoll::on_ball_roll);
}

std::vector<double> SetMultiplierOnRoll::resolved_outcomes(RunState* run_state) const {
    std::vector<double> values;
    values.reserve(outcomes.size());
    // The round trip through float changes values that have no exact 32-bit form: 0.1 becomes
    // about 0.1000000015, while 0.5 and 3.0 stay as they are.
    for (double outcome : outcomes) {
        // The list is authored as 32-bit floats.
        values.push_back(static_cast<double>(static_cast<float>(outcome)));
    }
    // Without a run or its value store, the authored list is the result.
    if (run_state == nullptr || !run_state->rule_value_store) {
        return values;
    }
    eng::Array base;
    for (double value : values) {
        base.push_back(eng::Variant(value));
    }
    const eng::Variant resolved =
        run_state->rule_value_store->resolve(eng::Variant(base), nullptr, this, VALUE_OUTCOMES);
    // A resolved value that is not an array is ignored in favour of the authored list. An empty
    // array is accepted, which is why callers check for an empty result.
    if (!resolved.is_array()) {
        return values;
    }
    values.clear();
    for (const eng::Variant& value : resolved.as_array()) {
        values.push_back(value.as_float());
    }
    return values;
}

std::string SetMultiplierOnRoll::multiplier_label(double m) {
    // Narrowing to float gives the shortest 32-bit text, so 0.1 does not show its double digits. A
    // whole number printed as "3" gets ".0" appended; text with a point or an exponent is left
    // alone, and the "n" in the search set does the same for "inf" and "nan".
    std::string text = fmt::format("{}", static_cast<float>(m));
    if (text.find_first_of(".eEn") == std::string::npos) {
        text += ".0";
    }
    return text;
}

// The list must not be empty: with a count of 0 the upper bound would be -1, below the lower bound
// of both the draw and the clamp. Both callers return before this when there are no outcomes.
double SetMultiplierOnRoll::_roll(const std::vector<double>& values, RunState* run_state) {
    const int64_t count = static_cast<int64_t>(values.size());
    // Luck applies only when a run is present; otherwise the draw comes from the global generator.
    // Since high indices count as good, the outcomes should be listed from worst to best: in {0.5,
    // 3.0}, index 1 gives 3.0.
    const int64_t index =
        run_state != nullptr
            ? RunState::roll_index_with_luck(count, RunState::LuckDirection::HIGH_ROLL_GOOD, run_state->luck)
            : eng::Rng::global().randi_range(0, count - 1);
    return values[static_cast<size_t>(std::clamp<int64_t>(index, 0, count - 1))];
}

eng::Dictionary SetMultiplierOnRoll::prepare_pre_drop_feedback(Item& owner, int64_t rule_index,
                                                               GameplayBoard* board,
                                                               eng::Vector2 canvas_position) {
    RunCatalog* catalog = RuleHelpers::catalog(board);
    RunState* run_state = catalog != nullptr ? catalog->run_state() : nullptr;
    const std::vector<double> values = resolved_outcomes(run_state);
    // Leaving before the draw stores nothing, so the roll handler will draw for itself. A negative
    // index has no state slot to hold a result.
    if (!show_coin_flip_feedback || values.empty() || rule_index < 0) {
        return eng::Dictionary{{"has_feedback", false}};
    }
    const double m = _roll(values, run_state);
    // This slot is the only link to the later roll; the returned dictionary just describes the
    // feedback to show.
    owner.ensure_state_slot(rule_index)[STATE_PREPARED_MULTIPLIER] = m;
    return eng::Dictionary{
        {"has_feedback", true},
        {"multiplier", m},
        {"canvas_position", _coin_flip_position(RuleHelpers::fields(board), canvas_position)}};
}

eng::Vector2 SetMultiplierOnRoll::_coin_flip_position(BoardFields* fields, eng::Vector2 position) {
    if (fields != nullptr && fields->feedback() != nullptr) {
        position.y -= COIN_FLIP_OFFSET;
    }
    return position;
}

void SetMultiplierOnRoll::on_ball_roll(RuleContext& ctx) {
    const std::shared_ptr<BallItem> ball = RuleHelpers::ball_item(ctx);
    const std::vector<double> values = resolved_outcomes(ctx.run_state);
    if (!ball || values.empty()) {
        return;
    }
    // Null means that no early draw is waiting. The test is on presence, not on value, so a
    // prepared 0.0 would still be used.
    const eng::Variant prepared = ctx.get_owner_state(STATE_PREPARED_MULTIPLIER);
    const bool was_prepared = !prepared.is_null();
    double m = 0.0;
    if (was_prepared) {
        m = prepared.as_float();
        // Cleared on use, so the next roll cannot repeat this result.
        ctx.clear_owner_state(STATE_PREPARED_MULTIPLIER);
    } else {
        m = _roll(values, ctx.run_state);
    }
    // The change is the difference from the ball's own multiplier, so that the base plus this
    // addition equals the draw: with a base of 1, a draw of 3 adds 2 and a draw of 0.5 adds -0.5.
    ctx.commit_command(ModifyValueCommand::make_stat(ball, "multiplier", "flat_add",
                                                     m - ball->multiplier_value, MODIFIER_KEY, "launch",
                                                     ctx.source_for_owner(), true));
    ball->display_name = label_prefix + multiplier_label(m);
    BallActor* node = RuleHelpers::ball_node(ctx);
    // An early draw has already returned its feedback data to the caller of the pre-drop hook, so
    // a second flip here would show the same result twice.
    if (show_coin_flip_feedback && !was_prepared && node != nullptr) {
        const eng::Vector2 position =
            _coin_flip_position(RuleHelpers::fields(ctx), node->get_global_position());
        ctx.commit_command(EmitVfxCommand::make("coin.flip", position, eng::Dictionary{{"multiplier", m}},
                                                ctx.source_for_owner()));
    }
}

std::string SetMultiplierOnRoll::_outcome_list(RuleTextContext* context, bool rich) const {
    std::string text;
    // Without a context the authored outcomes are listed. In rich text each entry is wrapped
    // separately, leaving the separators plain.
    for (double value : resolved_outcomes(context != nullptr ? context->run_state : nullptr)) {
        if (!text.empty()) {
            text += " / ";
        }
        const std::string entry = eng::joined_text({"x", format_number(value)});
        text += rich ? "<mult>" + entry + "</mult>" : entry;
    }
    return text;
}

eng::Array SetMultiplierOnRoll::_text_args(RuleTextContext* context, bool rich) const {
    return eng::Array{eng::Variant(_outcome_list(context, rich))};
}

}  // namespace game
