#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "game/actions/command_handlers/command_handler.h"
#include "game/actions/command_handlers/typed_command_handler.h"
#include "game/actions/commands/destroy_ball_command.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Carries out "destroy_ball" commands (DestroyBallCommand) on the dispatcher's runtime; stateless, one per
/// dispatcher.
class DestroyBallCommandHandler : public TypedCommandHandler<DestroyBallCommand> {
protected:
    ActionValue _commit(const DestroyBallCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
