/*
 * Declares the handler that forwards regeneration layers to the round services, using the typed
 * base so that the override receives the concrete command type.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "game/actions/command_handlers/command_handler.h"
#include "game/actions/command_handlers/typed_command_handler.h"
#include "game/actions/commands/add_round_generated_ball_regeneration_command.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Carries out "add_round_generated_ball_regeneration" commands (AddRoundGeneratedBallRegenerationCommand) on
/// the dispatcher's runtime; stateless, one per dispatcher.
class AddRoundGeneratedBallRegenerationCommandHandler
    : public TypedCommandHandler<AddRoundGeneratedBallRegenerationCommand> {
protected:
    // Returns an empty value whether the layers were added or ignored, so callers cannot read
    // success from the result.
    ActionValue _commit(const AddRoundGeneratedBallRegenerationCommandRef& command,
                        const std::shared_ptr<ActionFrame>& frame, const eng::Dictionary& options) override;
};

}  // namespace game
