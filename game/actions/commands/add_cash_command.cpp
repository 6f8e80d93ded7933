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

eng::Dictionary AddCashCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    description.set("amount", amount);
    description.set("capped", capped);
    return description;
}

ActionValue AddCashCommand::get_field(std::string_view name) const {
    if (name == "amount") {
        return eng::Variant(amount);
    }
    if (name == "capped") {
        return eng::Variant(capped);
    }
    if (name == "feedback_position") {
        return eng::Variant(feedback_position);
    }
    return {};
}

}  // namespace game
