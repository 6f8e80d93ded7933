/*
 * Destroys a ball permanently or temporarily, or queues the command while the scheduler wants
 * world changes held back.
 */
#include "game/actions/command_handlers/destroy_ball_command_handler.h"

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_command_scheduler.h"
#include "game/actions/board/board_destroy_services.h"
#include "game/actions/commands/destroy_ball_command.h"

namespace game {

ActionValue DestroyBallCommandHandler::_commit(const DestroyBallCommandRef& command,
                                               [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                               [[maybe_unused]] const eng::Dictionary& options) {
    BallActor* ball = command->ball.get();
    if (!ball) {
        return {};
    }
    BoardCommandScheduler* scheduler = runtime->commands();
    // The command is queued whole, before destroy services are looked up. OPTION_IMMEDIATE skips
    // the queue; without it, a queued command dispatched while the scheduler still defers would be
    // queued again.
    if (scheduler && scheduler->should_queue_world_mutation() && !option_flag(options, OPTION_IMMEDIATE)) {
        scheduler->queue_world_mutation(command);
        return {};
    }
    BoardDestroyServices* destroy = runtime->destroy();
    if (!destroy) {
        return {};
    }
    // Any kind other than "perm", including an empty or misspelt one, destroys temporarily. Only
    // that branch passes on the feedback text.
    if (command->kind == "perm") {
        destroy->destroy_ball_perm(ball, command->source_kind, command->source_item,
                                   command->source_ball.get(), command->source_peg.get());
    } else {
        destroy->destroy_ball_temp(ball, command->feedback_text, command->source_kind, command->source_item,
                                   command->source_ball.get(), command->source_peg.get());
    }
    return {};
}

}  // namespace game
