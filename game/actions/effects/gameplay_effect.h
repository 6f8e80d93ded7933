#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "game/actions/action_source.h"
#include "game/items/item.h"

namespace game {

class RuleContext;

/// Base of the effects a rule pushes through its RuleContext. Unlike a command, an effect is
/// applied right after the pushing rule returns, before the next binding runs, so that other
/// rules can react to what it did (through the facts it emits) within the same action.
/// Stored in action payloads as this family (see ActionValue).
class GameplayEffect {
public:
    using action_value_family = GameplayEffect;

    virtual ~GameplayEffect() = default;

    ActionSourceRef source;
    ItemRef source_item;
    std::string source_catalog_id;
    std::string source_rule_id;

    /// Applies the effect through the drain's context (which has no owner); nothing in the base.
    virtual void apply([[maybe_unused]] RuleContext& ctx) {}
    /// {"type", "source_catalog_id", "source_rule_id"}.
    virtual eng::Dictionary describe() const;
    std::string type_name() const { return _type_name(); }

protected:
    GameplayEffect() = default;
    GameplayEffect(const GameplayEffect&) = default;
    GameplayEffect& operator=(const GameplayEffect&) = default;

    virtual std::string _type_name() const { return "gameplay_effect"; }
    /// Keeps `source` (also none) and, when given, copies its item, catalogue id and rule id.
    void _with_source(ActionSourceRef source);
};

using GameplayEffectRef = std::shared_ptr<GameplayEffect>;

}  // namespace game
