/*
 * Destroys a peg permanently, for the round or temporarily, or queues the command while the
 * scheduler wants world changes held back.
 */
#include "game/actions/command_handlers/destroy_peg_command_handler.h"

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_command_scheduler.h"
#include "game/actions/board/board_destroy_services.h"
#include "game/actions/commands/destroy_peg_command.h"

namespace game {

ActionValue DestroyPegCommandHandler::_commit(const DestroyPegCommandRef& command,
                                              [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                              [[maybe_unused]] const eng::Dictionary& options) {
    // The peg is looked up on each run, so a queued command whose peg no longer resolves ends here
    // without effect.
    PegActor* peg = command->peg.get();
    if (!peg) {
        return {};
    }
    BoardCommandScheduler* scheduler = runtime->commands();
    // OPTION_IMMEDIATE forces the destroy to run now even while mutations are being deferred; with
    // no scheduler it also runs now.
    if (scheduler && scheduler->should_queue_world_mutation() && !option_flag(options, OPTION_IMMEDIATE)) {
        scheduler->queue_world_mutation(command);
        return {};
    }
    BoardDestroyServices* destroy = runtime->destroy();
    if (!destroy) {
        return {};
    }
    // The permanent branch does not pass show_feedback, so that flag has no effect for "perm".
    if (command->kind == "perm") {
        destroy->destroy_peg_perm_node(peg, command->source_kind, command->source_item,
                                       command->source_ball.get(), command->source_peg.get());
    } else if (command->kind == "round") {
        destroy->destroy_peg_for_round_node(peg, command->source_kind, command->source_item,
                                            command->source_ball.get(), command->source_peg.get(),
                                            command->show_feedback);
    } else {
        // Temporary destruction is the fallback: any kind other than "perm" or "round" ends up
        // here, so a new kind needs its own branch above.
        destroy->destroy_peg_temp_node(peg, command->source_kind, command->source_item,
                                       command->source_ball.get(), command->source_peg.get(),
                                       command->show_feedback);
    }
    return {};
}

}  // namespace game
