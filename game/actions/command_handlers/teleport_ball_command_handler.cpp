/*
 * Sends a command's ball to the top through the runtime's ball services, passing along the item
 * that caused it, and returns an empty result.
 */
#include "game/actions/command_handlers/teleport_ball_command_handler.h"

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_ball_services.h"
#include "game/actions/commands/teleport_ball_command.h"

namespace game {

ActionValue TeleportBallCommandHandler::_commit(const TeleportBallCommandRef& command,
                                                [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                                [[maybe_unused]] const eng::Dictionary& options) {
    BallActor* ball = command->ball.get();
    BoardBallServices* balls = runtime->balls();
    // Either may be null: without a ball or ball services the command is dropped quietly.
    if (ball && balls) {
        balls->teleport_ball_to_top(ball, command->source_item);
    }
    return {};
}

}  // namespace game
