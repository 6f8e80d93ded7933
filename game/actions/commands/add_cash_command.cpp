#include "game/actions/commands/add_cash_command.h"

#include <utility>

namespace game {

std::shared_ptr<AddCashCommand> AddCashCommand::make(double amount, bool capped,
                                                     eng::Vector2 feedback_position, ActionSourceRef source) {
    auto command = std::make_shared<AddCashCommand>();
    command->amount = amount;
    command->capped = capped;
    command->feedback_position = feedback_position;
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& AddCashCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"amount", &AddCashCommand::amount, READ_AND_DESCRIBE},
        {"capped", &AddCashCommand::capped, READ_AND_DESCRIBE},
        {"feedback_position", &AddCashCommand::feedback_position},
    };
    return fields;
}

}  // namespace game
