#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "game/actions/command_handlers/command_handler.h"
#include "game/actions/command_handlers/typed_command_handler.h"
#include "game/actions/commands/queue_neutron_star_pulse_command.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Carries out "queue_neutron_star_pulse" commands (QueueNeutronStarPulseCommand) on the dispatcher's
/// runtime; stateless, one per dispatcher.
class QueueNeutronStarPulseCommandHandler : public TypedCommandHandler<QueueNeutronStarPulseCommand> {
protected:
    ActionValue _commit(const QueueNeutronStarPulseCommandRef& command,
                        const std::shared_ptr<ActionFrame>& frame, const eng::Dictionary& options) override;
};

}  // namespace game
