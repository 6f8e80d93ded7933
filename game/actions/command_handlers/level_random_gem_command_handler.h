#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "game/actions/command_handlers/command_handler.h"
#include "game/actions/command_handlers/typed_command_handler.h"
#include "game/actions/commands/level_random_gem_command.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Carries out "level_random_gem" commands (LevelRandomGemCommand) on the dispatcher's runtime; stateless,
/// one per dispatcher.
class LevelRandomGemCommandHandler : public TypedCommandHandler<LevelRandomGemCommand> {
protected:
    ActionValue _commit(const LevelRandomGemCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
