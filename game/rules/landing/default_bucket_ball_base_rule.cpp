/*
 * Writes the landing ball's score and multiplier into the settlement, splitting the multiplier
 * into factors that can be traced to the items behind them. The base goes in first, then flat
 * additions, then multiplications, and last a remainder that brings the product to the ball's real
 * total. The running product `explained` links these steps: each flat addition is converted
 * against it, and the remainder is measured from it.
 */
#include "game/rules/landing/default_bucket_ball_base_rule.h"

#include <cmath>
#include <vector>

#include "engine/core/math.h"
#include "game/actions/board/run_catalog.h"
#include "game/actions/rule_context.h"
#include "game/actions/score/score_modifier_entry.h"
#include "game/actions/score/score_settlement.h"
#include "game/core/score_lane.h"
#include "game/items/ball_item.h"
#include "game/items/rules/action_phase.h"
#include "game/items/rules/action_role.h"
#include "game/items/rules/action_type.h"
#include "game/items/stat_block.h"
#include "game/items/stat_modifier_registry.h"
#include "game/items/stat_operation.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

namespace {

// Guards the divisions by the running product below, where a value this small would blow up the
// factor.
bool near_zero(double value) {
    return std::fabs(value) < 0.00001;
}

}  // namespace

void DefaultBucketBallBaseRule::execute(RuleContext& context) {
    ActionTargetRef participant = context.source_ball();
    auto ball_item = participant ? std::dynamic_pointer_cast<BallItem>(participant->item) : nullptr;
    if (!ball_item || !ball_item->bucket_score_enabled) {
        return;
    }
    const StatModifierRegistry* registry = context.stat_registry();
    ScoreSettlement& settlement = context.settlement();

    const double ball_score = ball_item->get_stat_value("score", registry, ball_item->score_value);
    // A ball tagged as money pays its score into the money value instead of the base score, never
    // into both.
    if (ball_item->has_tag(Item::Tag::MONEY)) {
        settlement.add_bucket_money_value(ball_score, ball_item, ball_item);
    } else {
        settlement.add_bucket_base_score(ball_score, ball_item, ball_item);
    }

    // A base of 0 is added too: such a ball scores nothing on landing whatever it gains later.
    const double base =
        ball_item->ensure_stat_block().get_base_value("multiplier", ball_item->multiplier_value);
    // Must always equal the product of the factors entered so far; an entry added without updating
    // it would be counted again in the remainder.
    double explained = base;
    if (!eng::is_equal_approx(base, 1.0)) {
        settlement.multiply_bucket_base(base, ball_item, ball_item);
    }

    std::vector<StatModifierRef> modifiers = ball_item->ensure_stat_block().get_modifiers("multiplier");
    if (registry) {
        for (StatModifierRef& modifier : registry->get_matching_modifiers(ball_item.get(), "multiplier")) {
            modifiers.push_back(std::move(modifier));
        }
    }
    RunCatalog* runtime = RuleHelpers::catalog(context.board);
    auto add_modifier_entry = [&](const StatModifier& modifier, double factor) {
        ItemRef source_item;
        // When the source item can't be looked up, the entry is still added with a null source,
        // and the modifier's own source data is copied onto it below.
        if (runtime && runtime->has_database() && !modifier.source_item_id.empty()) {
            source_item = runtime->find_item_by_id(modifier.source_item_id);
        }
        ScoreModifierEntryRef entry = settlement.add(ScoreLane::BUCKET_BASE_MULTIPLIER, factor, source_item,
                                                     ball_item, ScoreModifierEntry::DURATION_THIS_LAND);
        if (entry) {
            entry->inherit_source_from_modifier(&modifier);
            entry->inherit_trace_stack_from_modifier(&modifier);
        }
        explained *= factor;
    };
    for (const StatModifierRef& modifier : modifiers) {
        if (!modifier || modifier->operation != StatOperation::FLAT_ADD) {
            continue;
        }
        const double v = modifier->value;
        double factor = 1.0;
        // The lane only multiplies, so an addition becomes a ratio. From a base of 2, adding 1
        // gives 3 / 2 = 1.5 and then adding 3 gives 6 / 3 = 2, for a product of 6.
        if (!near_zero(explained)) {
            factor = (explained + v) / explained;
        } else if (!near_zero(v)) {
            factor = v;
        }
        if (!eng::is_equal_approx(factor, 1.0)) {
            add_modifier_entry(*modifier, factor);
        }
    }
    // Runs after the additions because their ratios depend on the product so far. Base 2 with +2
    // and x3 gives 4 and then 12; multiplying first would give 6 and then 8.
    for (const StatModifierRef& modifier : modifiers) {
        if (!modifier || modifier->operation != StatOperation::MULTIPLY ||
            eng::is_equal_approx(modifier->value, 1.0)) {
            continue;
        }
        add_modifier_entry(*modifier, modifier->value);
    }

    // What the two passes cannot show (percentage additions, overrides, caps) is one remainder.
    const double total = ball_item->get_multiplier_value(registry);
    if (!eng::is_equal_approx(total, explained)) {
        // With a total of 15 and 12 explained, the remainder is 1.25. A product near 0 can't be
        // divided by, so the total itself is used.
        const double remainder = near_zero(explained) ? total : total / explained;
        if (!eng::is_equal_approx(remainder, 1.0)) {
            settlement.multiply_bucket_base(remainder, ball_item, ball_item);
        }
    }
}

RuleBindingRef DefaultBucketBallBaseRule::make_binding() {
    auto rule = std::make_shared<DefaultBucketBallBaseRule>();
    // The handler holds the rule weakly, and the shared pointer given to the binding as last
    // argument keeps it alive. Without that argument the rule would die when this function
    // returns, and the handler would do nothing.
    std::weak_ptr<DefaultBucketBallBaseRule> weak = rule;
    return RuleBinding::make(RULE_ID, ActionType::BUCKET_LAND, ActionPhase::MODIFY,
                             RuleContext::handler([weak](RuleContext& context) {
                                 if (auto held = weak.lock()) {
                                     held->execute(context);
                                 }
                             }),
                             ActionRole::SOURCE_BALL, 0, "", rule);
}

}  // namespace game
