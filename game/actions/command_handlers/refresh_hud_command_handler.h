#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "game/actions/command_handlers/command_handler.h"
#include "game/actions/command_handlers/typed_command_handler.h"
#include "game/actions/commands/refresh_hud_command.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Carries out "refresh_hud" commands (RefreshHudCommand) on the dispatcher's runtime; stateless, one per
/// dispatcher.
class RefreshHudCommandHandler : public TypedCommandHandler<RefreshHudCommand> {
protected:
    ActionValue _commit(const RefreshHudCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
