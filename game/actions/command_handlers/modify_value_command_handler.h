#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "game/actions/command_handlers/command_handler.h"
#include "game/actions/command_handlers/typed_command_handler.h"
#include "game/actions/commands/modify_value_command.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Carries out "modify_value" commands (ModifyValueCommand) on the dispatcher's runtime; stateless, one per
/// dispatcher.
class ModifyValueCommandHandler : public TypedCommandHandler<ModifyValueCommand> {
protected:
    ActionValue _commit(const ModifyValueCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
