#include "game/actions/commands/level_minerals_command.h"

#include <utility>

namespace game {

std::shared_ptr<LevelMineralsCommand> LevelMineralsCommand::make(int64_t amount, ActionSourceRef source) {
    auto command = std::make_shared<LevelMineralsCommand>();
    command->amount = amount;
    command->_with_source(std::move(source));
    return command;
}

eng::Dictionary LevelMineralsCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    description.set("amount", amount);
    description.set("target_tag", target_tag);
    return description;
}

ActionValue LevelMineralsCommand::get_field(std::string_view name) const {
    if (name == "amount") {
        return eng::Variant(amount);
    }
    if (name == "feedback_position") {
        return eng::Variant(feedback_position);
    }
    if (name == "target_tag") {
        return eng::Variant(target_tag);
    }
    return {};
}

}  // namespace game
