#include "game/actions/command_handlers/destroy_peg_command_handler.h"

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_command_scheduler.h"
#include "game/actions/board/board_destroy_services.h"
#include "game/actions/commands/destroy_peg_command.h"

namespace game {

std::string DestroyPegCommandHandler::command_type() const {
    return DestroyPegCommand::TYPE;
}

ActionValue DestroyPegCommandHandler::commit(const GameplayCommandRef& command,
                                             [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                             [[maybe_unused]] const eng::Dictionary& options) {
    auto* cmd = dynamic_cast<DestroyPegCommand*>(command.get());
    if (!cmd || !runtime) {
        return {};
    }
    PegActor* peg = cmd->peg.get();
    if (!peg) {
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
        destroy->destroy_peg_perm_node(peg, cmd->source_kind, cmd->source_item, cmd->source_ball.get(),
                                       cmd->source_peg.get());
    } else if (cmd->kind == "round") {
        destroy->destroy_peg_for_round_node(peg, cmd->source_kind, cmd->source_item, cmd->source_ball.get(),
                                            cmd->source_peg.get(), cmd->show_feedback);
    } else {
        destroy->destroy_peg_temp_node(peg, cmd->source_kind, cmd->source_item, cmd->source_ball.get(),
                                       cmd->source_peg.get(), cmd->show_feedback);
    }
    return {};
}

}  // namespace game
