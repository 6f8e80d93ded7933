#pragma once

#include <memory>
#include <string>

#include "game/actions/gameplay_directive.h"

namespace game {

class RuleContext;

/// Base of the effects a rule pushes through its RuleContext. Unlike a command, an effect is
/// applied right after the pushing rule returns, before the next binding runs, so that other
/// rules can react to what it did (through the facts it emits) within the same action.
/// Stored in action payloads as this family (see ActionValue).
class GameplayEffect : public GameplayDirective {
public:
    using action_value_family = GameplayEffect;

    /// Applies the effect through the drain's context (which has no owner); nothing in the base.
    virtual void apply([[maybe_unused]] RuleContext& ctx) {}
    /// "gameplay_effect" in the base.
    std::string type_name() const override { return "gameplay_effect"; }

protected:
    GameplayEffect() = default;
    GameplayEffect(const GameplayEffect&) = default;
    GameplayEffect& operator=(const GameplayEffect&) = default;
};

using GameplayEffectRef = std::shared_ptr<GameplayEffect>;

}  // namespace game
