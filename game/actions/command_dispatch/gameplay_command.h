#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "game/actions/action_source.h"
#include "game/actions/gameplay_directive.h"
#include "game/items/item.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Base of the records a rule commits through its RuleContext: one change to carry out after the
/// action's phases ("add_score", "destroy_peg", "refire_ball" ...). A command is data; its one
/// handler (by `type_name()`) carries it out. Concrete commands are `<Type>Command` classes made
/// by a static factory whose last argument is the producing rule's source, which they copy with
/// `_with_source`, and they list their fields in `_fields()`. Stored in action payloads as this
/// family (see ActionValue).
class GameplayCommand : public GameplayDirective {
public:
    using action_value_family = GameplayCommand;

    /// The command type handlers are registered under; "gameplay_command" in the base.
    std::string type_name() const override { return "gameplay_command"; }

protected:
    GameplayCommand() = default;
    GameplayCommand(const GameplayCommand&) = default;
    GameplayCommand& operator=(const GameplayCommand&) = default;
};

using GameplayCommandRef = std::shared_ptr<GameplayCommand>;

}  // namespace game
