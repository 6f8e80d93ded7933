/*
 * Makes and commits the command that spends an imperishable charge when an item's destruction is
 * blocked. The record carries the item, the destroy request and a feedback position. The commit
 * leaves the spending to ConsumeImperishableCommandHandler, so both commands follow the same rules
 * for charges, refreshes and the shield.
 */
#include "game/actions/commands/consume_imperishable_guard_command.h"

#include <utility>

#include "game/actions/board/board_feedback.h"
#include "game/actions/board/board_peg_field.h"
#include "game/actions/command_dispatch/command_runtime.h"
#include "game/actions/commands/consume_imperishable_command.h"
#include "game/items/destroy_request.h"

namespace game {

std::shared_ptr<ConsumeImperishableGuardCommand> ConsumeImperishableGuardCommand::make(
    ItemRef target_item, std::shared_ptr<DestroyRequest> request, ActionSourceRef source) {
    auto command = std::make_shared<ConsumeImperishableGuardCommand>();
    command->target_item = std::move(target_item);
    command->request = std::move(request);
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& ConsumeImperishableGuardCommand::_fields() const {
    using enum DirectiveField::Use;
    // The catalogue id is derived from target_item by the accessor, so it follows that field and
    // needs no member of its own.
    static const std::vector<DirectiveField> fields{
        {"target_item", &ConsumeImperishableGuardCommand::target_item},
        {"request", &ConsumeImperishableGuardCommand::request},
        {"feedback_position", &ConsumeImperishableGuardCommand::feedback_position},
        {"target_catalog_id", DirectiveField::catalog_id_of(&ConsumeImperishableGuardCommand::target_item),
         DESCRIBE},
    };
    return fields;
}

// A missing item, or one with no charge to give, ends the commit with nothing shown. With an unset
// position the charge is still spent, and the peg or the HUD refreshed, but no shield appears.
ActionValue ConsumeImperishableGuardCommandHandler::_commit(
    const ConsumeImperishableGuardCommandRef& command,
    [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
    [[maybe_unused]] const eng::Dictionary& options) {
    // Unlike a plain spend, a blocked destroy shows the shield without a text.
    ConsumeImperishableCommandHandler::spend_charge(*runtime, command->target_item,
                                                    command->feedback_position, nullptr);
    return {};
}

}  // namespace game
