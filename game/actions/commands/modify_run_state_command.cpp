#include "game/actions/commands/modify_run_state_command.h"

#include <utility>

namespace game {

std::shared_ptr<ModifyRunStateCommand> ModifyRunStateCommand::make(std::string property_name, double delta,
                                                                   ActionSourceRef source) {
    auto command = std::make_shared<ModifyRunStateCommand>();
    command->property_name = std::move(property_name);
    command->delta = delta;
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& ModifyRunStateCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"property_name", &ModifyRunStateCommand::property_name, READ_AND_DESCRIBE},
        {"delta", &ModifyRunStateCommand::delta, READ_AND_DESCRIBE},
    };
    return fields;
}

}  // namespace game
