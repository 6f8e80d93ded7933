#include "game/actions/commands/consume_imperishable_command.h"

#include <utility>

namespace game {

std::shared_ptr<ConsumeImperishableCommand> ConsumeImperishableCommand::make(ItemRef target_item,
                                                                             ActionSourceRef source) {
    auto command = std::make_shared<ConsumeImperishableCommand>();
    command->target_item = std::move(target_item);
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& ConsumeImperishableCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"target_item", &ConsumeImperishableCommand::target_item},
        {"feedback_position", &ConsumeImperishableCommand::feedback_position},
        {"feedback_text", &ConsumeImperishableCommand::feedback_text},
        {"target_catalog_id", DirectiveField::catalog_id_of(&ConsumeImperishableCommand::target_item),
         DESCRIBE},
    };
    return fields;
}

}  // namespace game
