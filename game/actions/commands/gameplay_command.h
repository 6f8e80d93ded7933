#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/dictionary.h"
#include "game/actions/action_source.h"
#include "game/items/rules/action_value.h"
#include "game/items/item.h"

namespace game {

/// Base of the records a rule commits through its RuleContext: one change to carry out after the
/// action's phases ("add_score", "destroy_peg", "refire_ball" ...). A command is data; its one
/// handler (by `type_name()`) carries it out. Concrete commands are `<Type>Command` classes made
/// by a static factory whose last argument is the producing rule's source, which they copy with
/// `_with_source`. Stored in action payloads as this family (see ActionValue).
class GameplayCommand {
public:
    using action_value_family = GameplayCommand;

    virtual ~GameplayCommand() = default;

    ActionSourceRef source;
    ItemRef source_item;
    std::string source_catalog_id;
    std::string source_rule_id;

    /// The command type handlers are registered under; "gameplay_command" in the base.
    virtual std::string type_name() const { return "gameplay_command"; }
    /// {"type", "source_catalog_id", "source_rule_id"}; kinds add their fields.
    virtual eng::Dictionary describe() const;
    /// The command's field of that name as a value ("ball_item", "peg", "kind" ...), none when it
    /// has no such field. The resolver builds lifecycle child payloads from it, and the context
    /// finds refire commands by their "ball_item".
    virtual ActionValue get_field([[maybe_unused]] std::string_view name) const { return {}; }

protected:
    GameplayCommand() = default;
    GameplayCommand(const GameplayCommand&) = default;
    GameplayCommand& operator=(const GameplayCommand&) = default;

    /// Keeps `source` (also none) and, when given, copies its item, catalogue id and rule id.
    void _with_source(ActionSourceRef source);
};

using GameplayCommandRef = std::shared_ptr<GameplayCommand>;

}  // namespace game
