/*
 * Filters a ball's stat modifiers and a run's rule-value modifiers down to those of launch
 * duration and returns copies in their original order.
 */
#include "game/rules/echo/launch_snapshot.h"

#include "game/items/rule_value_store.h"
#include "game/items/run_state.h"
#include "game/items/stat_block.h"
#include "game/items/stat_duration.h"

namespace game {

std::vector<StatModifierRef> LaunchSnapshot::stat_modifiers(const std::shared_ptr<BallItem>& ball_item) {
    std::vector<StatModifierRef> out;
    if (!ball_item || !ball_item->stat_block) {
        return out;
    }
    for (const StatModifierRef& modifier : ball_item->stat_block->modifiers()) {
        // Null entries are skipped, and modifiers of other durations stay behind with the ball.
        if (modifier && modifier->duration == StatDuration::LAUNCH) {
            out.push_back(modifier->duplicate());
        }
    }
    return out;
}

std::vector<std::shared_ptr<RuleValueModifier>> LaunchSnapshot::rule_value_modifiers(RunState* run_state) {
    std::vector<std::shared_ptr<RuleValueModifier>> out;
    if (run_state == nullptr) {
        return out;
    }
    for (const auto& modifier : run_state->ensure_rule_value_store().modifiers()) {
        if (modifier && modifier->duration == RuleValueModifier::DURATION_LAUNCH) {
            // A new object is made for each entry because sharing the pointer would let a later
            // edit to the run's modifier reach the snapshot.
            out.push_back(std::make_shared<RuleValueModifier>(*modifier));
        }
    }
    return out;
}

}  // namespace game
