#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "game/actions/command_handlers/command_handler.h"
#include "game/actions/command_handlers/typed_command_handler.h"
#include "game/actions/commands/add_regeneration_command.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Carries out "add_regeneration" commands (AddRegenerationCommand) on the dispatcher's runtime; stateless,
/// one per dispatcher.
class AddRegenerationCommandHandler : public TypedCommandHandler<AddRegenerationCommand> {
protected:
    ActionValue _commit(const AddRegenerationCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
