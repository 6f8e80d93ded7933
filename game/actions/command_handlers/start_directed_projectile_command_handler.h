#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "game/actions/command_handlers/command_handler.h"
#include "game/actions/command_handlers/typed_command_handler.h"
#include "game/actions/commands/start_directed_projectile_command.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Carries out "start_directed_projectile" commands (StartDirectedProjectileCommand) on the dispatcher's
/// runtime; stateless, one per dispatcher.
class StartDirectedProjectileCommandHandler : public TypedCommandHandler<StartDirectedProjectileCommand> {
protected:
    ActionValue _commit(const StartDirectedProjectileCommandRef& command,
                        const std::shared_ptr<ActionFrame>& frame, const eng::Dictionary& options) override;
};

}  // namespace game
