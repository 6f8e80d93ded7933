#include "game/actions/command_handlers/teleport_ball_command_handler.h"

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_ball_services.h"
#include "game/actions/commands/teleport_ball_command.h"

namespace game {

std::string TeleportBallCommandHandler::command_type() const {
    return TeleportBallCommand::TYPE;
}

ActionValue TeleportBallCommandHandler::commit(const GameplayCommandRef& command,
                                               [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                               [[maybe_unused]] const eng::Dictionary& options) {
    auto* cmd = dynamic_cast<TeleportBallCommand*>(command.get());
    if (!cmd || !runtime) {
        return {};
    }
    BallActor* ball = cmd->ball.get();
    BoardBallServices* balls = runtime->balls();
    if (ball && balls) {
        balls->teleport_ball_to_top(ball, cmd->source_item);
    }
    return {};
}

}  // namespace game
