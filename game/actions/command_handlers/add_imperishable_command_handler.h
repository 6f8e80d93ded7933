#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "game/actions/command_handlers/command_handler.h"
#include "game/actions/command_handlers/typed_command_handler.h"
#include "game/actions/commands/add_imperishable_command.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Carries out "add_imperishable" commands (AddImperishableCommand) on the dispatcher's runtime; stateless,
/// one per dispatcher.
class AddImperishableCommandHandler : public TypedCommandHandler<AddImperishableCommand> {
protected:
    ActionValue _commit(const AddImperishableCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
