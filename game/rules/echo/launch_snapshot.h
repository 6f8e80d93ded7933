#pragma once

#include <memory>
#include <vector>

#include "game/items/ball_item.h"
#include "game/items/rule_value_modifier.h"
#include "game/items/stat_modifier.h"

namespace game {

class RunState;

/// What a refired ball takes along into its next fire: deep copies of its own stat modifiers of
/// duration "launch" and of the run's rule-value modifiers of duration "launch", taken when the
/// refire is asked for, so a later change of either does not leak into the echo.
class LaunchSnapshot {
public:
    /// Empty for a null ball or one without a stat block.
    static std::vector<StatModifierRef> stat_modifiers(const std::shared_ptr<BallItem>& ball_item);
    /// Empty without a run state.
    static std::vector<std::shared_ptr<RuleValueModifier>> rule_value_modifiers(RunState* run_state);
};

}  // namespace game
