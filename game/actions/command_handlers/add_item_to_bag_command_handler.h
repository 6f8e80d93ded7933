#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "game/actions/command_handlers/command_handler.h"
#include "game/actions/command_handlers/typed_command_handler.h"
#include "game/actions/commands/add_item_to_bag_command.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Carries out "add_item_to_bag" commands (AddItemToBagCommand) on the dispatcher's runtime; stateless, one
/// per dispatcher.
class AddItemToBagCommandHandler : public TypedCommandHandler<AddItemToBagCommand> {
protected:
    ActionValue _commit(const AddItemToBagCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
