#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "game/actions/command_handlers/command_handler.h"
#include "game/actions/command_handlers/typed_command_handler.h"
#include "game/actions/commands/refresh_peg_item_command.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Carries out "refresh_peg_item" commands (RefreshPegItemCommand) on the dispatcher's runtime; stateless,
/// one per dispatcher.
class RefreshPegItemCommandHandler : public TypedCommandHandler<RefreshPegItemCommand> {
protected:
    ActionValue _commit(const RefreshPegItemCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
