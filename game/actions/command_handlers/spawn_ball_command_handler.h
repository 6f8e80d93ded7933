#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "game/actions/command_handlers/command_handler.h"
#include "game/actions/command_handlers/typed_command_handler.h"
#include "game/actions/commands/spawn_ball_command.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Carries out "spawn_ball" commands (SpawnBallCommand) on the dispatcher's runtime; stateless, one per
/// dispatcher.
class SpawnBallCommandHandler : public TypedCommandHandler<SpawnBallCommand> {
protected:
    ActionValue _commit(const SpawnBallCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
