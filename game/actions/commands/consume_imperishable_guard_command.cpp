#include "game/actions/commands/consume_imperishable_guard_command.h"

#include <utility>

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
    static const std::vector<DirectiveField> fields{
        {"target_item", &ConsumeImperishableGuardCommand::target_item},
        {"request", &ConsumeImperishableGuardCommand::request},
        {"feedback_position", &ConsumeImperishableGuardCommand::feedback_position},
        {"target_catalog_id", DirectiveField::catalog_id_of(&ConsumeImperishableGuardCommand::target_item),
         DESCRIBE},
    };
    return fields;
}

}  // namespace game
