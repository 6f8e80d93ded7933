/*
 * Hands a relay chain command to the board's action services, provided the command names at least
 * one target peg slot.
 */
#include "game/actions/command_handlers/queue_relay_chain_command_handler.h"

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_action_services.h"
#include "game/actions/commands/queue_relay_chain_command.h"

namespace game {

ActionValue QueueRelayChainCommandHandler::_commit(const QueueRelayChainCommandRef& command,
                                                   [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                                   [[maybe_unused]] const eng::Dictionary& options) {
    // An empty slot list is a normal no-op: nothing is queued and nothing is logged.
    if (command->target_peg_slots.empty()) {
        return {};
    }
    if (BoardActionServices* actions = runtime->action_services()) {
        actions->queue_relay_chain(*command);
    }
    return {};
}

}  // namespace game
