/*
 * Asks the peg field to refresh the peg that belongs to the command's item.
 */
#include "game/actions/command_handlers/refresh_peg_item_command_handler.h"

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_peg_field.h"
#include "game/actions/commands/refresh_peg_item_command.h"

namespace game {

ActionValue RefreshPegItemCommandHandler::_commit(const RefreshPegItemCommandRef& command,
                                                  [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                                  [[maybe_unused]] const eng::Dictionary& options) {
    BoardPegField* pegs = runtime->pegs();
    // The peg is looked up by its item, so without an item there is nothing to find and the
    // command does nothing.
    if (pegs && command->peg_item) {
        pegs->refresh_peg_by_item(command->peg_item);
    }
    return {};
}

}  // namespace game
