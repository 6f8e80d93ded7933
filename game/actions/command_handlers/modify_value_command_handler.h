#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "game/items/rules/action_value.h"
#include "game/actions/command_handlers/command_handler.h"

namespace game {

/// Carries out "modify_value" commands (ModifyValueCommand) on the dispatcher's runtime; stateless, one per
/// dispatcher.
class ModifyValueCommandHandler : public CommandHandler {
public:
    std::string command_type() const override;
    ActionValue commit(const GameplayCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                       const eng::Dictionary& options) override;
};

}  // namespace game
