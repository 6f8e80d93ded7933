#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "game/actions/command_handlers/command_handler.h"
#include "game/actions/command_handlers/typed_command_handler.h"
#include "game/actions/commands/refire_ball_command.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Carries out "refire_ball" commands (RefireBallCommand) on the dispatcher's runtime; stateless, one per
/// dispatcher.
class RefireBallCommandHandler : public TypedCommandHandler<RefireBallCommand> {
protected:
    ActionValue _commit(const RefireBallCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
