#include "game/actions/command_handlers/destroy_ball_command_handler.h"

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_command_scheduler.h"
#include "game/actions/board/board_destroy_services.h"
#include "game/actions/commands/destroy_ball_command.h"

namespace game {

std::string DestroyBallCommandHandler::command_type() const {
    return DestroyBallCommand::TYPE;
}

ActionValue DestroyBallCommandHandler::commit(const GameplayCommandRef& command,
                                              [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                              [[maybe_unused]] const eng::Dictionary& options) {
    auto* cmd = dynamic_cast<DestroyBallCommand*>(command.get());
    if (!cmd || !runtime) {
        return {};
    }
    BallActor* ball = cmd->ball.get();
    if (!ball) {
        return {};
    }
    BoardCommandScheduler* scheduler = runtime->commands();
    if (scheduler && scheduler->should_queue_world_mutation() && !option_flag(options, OPTION_IMMEDIATE)) {
        scheduler->queue_world_mutation(command);
        return {};
    }
    BoardDestroyServices* destroy = runtime->destroy();
    if (!destroy) {
        return {};
    }
    if (cmd->kind == "perm") {
        destroy->destroy_ball_perm(ball, cmd->source_kind, cmd->source_item, cmd->source_ball.get(),
                                   cmd->source_peg.get());
    } else {
        destroy->destroy_ball_temp(ball, cmd->feedback_text, cmd->source_kind, cmd->source_item,
                                   cmd->source_ball.get(), cmd->source_peg.get());
    }
    return {};
}

}  // namespace game
