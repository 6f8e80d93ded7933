#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "game/actions/command_handlers/command_handler.h"
#include "game/actions/command_handlers/typed_command_handler.h"
#include "game/actions/commands/damage_peg_command.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Carries out "damage_peg" commands (DamagePegCommand) on the dispatcher's runtime; stateless, one per
/// dispatcher.
class DamagePegCommandHandler : public TypedCommandHandler<DamagePegCommand> {
protected:
    ActionValue _commit(const DamagePegCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
