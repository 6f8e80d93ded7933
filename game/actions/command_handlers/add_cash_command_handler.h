#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "game/actions/command_handlers/command_handler.h"
#include "game/actions/command_handlers/typed_command_handler.h"
#include "game/actions/commands/add_cash_command.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Carries out "add_cash" commands (AddCashCommand) on the dispatcher's runtime; stateless, one per
/// dispatcher.
class AddCashCommandHandler : public TypedCommandHandler<AddCashCommand> {
protected:
    ActionValue _commit(const AddCashCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
