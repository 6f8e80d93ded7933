#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "game/actions/command_handlers/command_handler.h"
#include "game/actions/command_handlers/typed_command_handler.h"
#include "game/actions/commands/destroy_peg_command.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Carries out "destroy_peg" commands (DestroyPegCommand) on the dispatcher's runtime; stateless, one per
/// dispatcher.
class DestroyPegCommandHandler : public TypedCommandHandler<DestroyPegCommand> {
protected:
    ActionValue _commit(const DestroyPegCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
