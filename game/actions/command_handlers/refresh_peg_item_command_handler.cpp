#include "game/actions/command_handlers/refresh_peg_item_command_handler.h"

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_peg_field.h"
#include "game/actions/commands/refresh_peg_item_command.h"

namespace game {

std::string RefreshPegItemCommandHandler::command_type() const {
    return RefreshPegItemCommand::TYPE;
}

ActionValue RefreshPegItemCommandHandler::commit(const GameplayCommandRef& command,
                                                 [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                                 [[maybe_unused]] const eng::Dictionary& options) {
    auto* cmd = dynamic_cast<RefreshPegItemCommand*>(command.get());
    if (!cmd || !runtime) {
        return {};
    }
    BoardPegField* pegs = runtime->pegs();
    if (pegs && cmd->peg_item) {
        pegs->refresh_peg_by_item(cmd->peg_item);
    }
    return {};
}

}  // namespace game
