#include "game/actions/commands/add_imperishable_command.h"

#include <utility>

namespace game {

std::shared_ptr<AddImperishableCommand> AddImperishableCommand::make(ItemRef target_item, int64_t charges,
                                                                     ActionSourceRef source) {
    auto command = std::make_shared<AddImperishableCommand>();
    command->target_item = std::move(target_item);
    command->charges = charges;
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& AddImperishableCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"target_item", &AddImperishableCommand::target_item},
        {"target_catalog_id", DirectiveField::catalog_id_of(&AddImperishableCommand::target_item), DESCRIBE},
        {"charges", &AddImperishableCommand::charges, READ_AND_DESCRIBE},
        {"feedback_position", &AddImperishableCommand::feedback_position},
        {"feedback_text", &AddImperishableCommand::feedback_text},
    };
    return fields;
}

}  // namespace game
