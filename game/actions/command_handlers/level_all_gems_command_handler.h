#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "game/actions/command_handlers/command_handler.h"
#include "game/actions/command_handlers/typed_command_handler.h"
#include "game/actions/commands/level_all_gems_command.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Carries out "level_all_gems" commands (LevelAllGemsCommand) on the dispatcher's runtime; stateless, one
/// per dispatcher.
class LevelAllGemsCommandHandler : public TypedCommandHandler<LevelAllGemsCommand> {
protected:
    ActionValue _commit(const LevelAllGemsCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
