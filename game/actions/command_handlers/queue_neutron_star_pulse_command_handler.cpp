#include "game/actions/command_handlers/queue_neutron_star_pulse_command_handler.h"

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_action_services.h"
#include "game/actions/commands/queue_neutron_star_pulse_command.h"

namespace game {

std::string QueueNeutronStarPulseCommandHandler::command_type() const {
    return QueueNeutronStarPulseCommand::TYPE;
}

ActionValue QueueNeutronStarPulseCommandHandler::commit(
    const GameplayCommandRef& command, [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
    [[maybe_unused]] const eng::Dictionary& options) {
    auto* cmd = dynamic_cast<QueueNeutronStarPulseCommand*>(command.get());
    if (!cmd || !runtime) {
        return {};
    }
    if (!cmd->source_peg || !cmd->ball) {
        return {};
    }
    if (BoardActionServices* actions = runtime->action_services()) {
        actions->queue_neutron_star_pulse(*cmd);
    }
    return {};
}

}  // namespace game
