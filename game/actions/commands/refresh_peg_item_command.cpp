/*
 * Passes one peg item to the board's peg field so that the peg showing it is refreshed. The
 * command names the item and not the peg, which leaves finding the peg to the field.
 */
#include "game/actions/commands/refresh_peg_item_command.h"

#include <utility>

#include "game/actions/board/board_peg_field.h"
#include "game/actions/command_dispatch/command_runtime.h"

namespace game {

std::shared_ptr<RefreshPegItemCommand> RefreshPegItemCommand::make(std::shared_ptr<PegItem> peg_item,
                                                                   ActionSourceRef source) {
    auto command = std::make_shared<RefreshPegItemCommand>();
    command->peg_item = std::move(peg_item);
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& RefreshPegItemCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"peg_item", &RefreshPegItemCommand::peg_item},
        {"peg_catalog_id", DirectiveField::catalog_id_of(&RefreshPegItemCommand::peg_item), DESCRIBE},
    };
    return fields;
}

ActionValue RefreshPegItemCommandHandler::_commit(const RefreshPegItemCommandRef& command,
                                                  [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                                  [[maybe_unused]] const eng::Dictionary& options) {
    BoardPegField* pegs = runtime->pegs();
    // Both the field and the item must exist; if either is missing, the command ends quietly with
    // the same empty result.
    if (pegs && command->peg_item) {
        pegs->refresh_peg_by_item(command->peg_item);
    }
    return {};
}

}  // namespace game
