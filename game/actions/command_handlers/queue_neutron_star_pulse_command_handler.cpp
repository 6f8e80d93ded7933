/*
 * Hands a pulse command to the board's action services, provided the command has both its source
 * peg and its ball.
 */
#include "game/actions/command_handlers/queue_neutron_star_pulse_command_handler.h"

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_action_services.h"
#include "game/actions/commands/queue_neutron_star_pulse_command.h"

namespace game {

ActionValue QueueNeutronStarPulseCommandHandler::_commit(
    const QueueNeutronStarPulseCommandRef& command,
    [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
    [[maybe_unused]] const eng::Dictionary& options) {
    // Either one missing drops the command without a log entry, before the services are asked for.
    if (!command->source_peg || !command->ball) {
        return {};
    }
    if (BoardActionServices* actions = runtime->action_services()) {
        actions->queue_neutron_star_pulse(*command);
    }
    return {};
}

}  // namespace game
