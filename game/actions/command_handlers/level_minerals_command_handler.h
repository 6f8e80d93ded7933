#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "game/actions/command_handlers/command_handler.h"
#include "game/actions/command_handlers/typed_command_handler.h"
#include "game/actions/commands/level_minerals_command.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Carries out "level_minerals" commands (LevelMineralsCommand) on the dispatcher's runtime; stateless, one
/// per dispatcher.
class LevelMineralsCommandHandler : public TypedCommandHandler<LevelMineralsCommand> {
protected:
    ActionValue _commit(const LevelMineralsCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
