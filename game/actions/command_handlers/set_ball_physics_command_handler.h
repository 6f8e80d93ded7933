#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "game/actions/command_handlers/command_handler.h"
#include "game/actions/command_handlers/typed_command_handler.h"
#include "game/actions/commands/set_ball_physics_command.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Carries out "set_ball_physics" commands (SetBallPhysicsCommand) on the dispatcher's runtime; stateless,
/// one per dispatcher.
class SetBallPhysicsCommandHandler : public TypedCommandHandler<SetBallPhysicsCommand> {
protected:
    ActionValue _commit(const SetBallPhysicsCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
