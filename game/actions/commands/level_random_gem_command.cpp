#include "game/actions/commands/level_random_gem_command.h"

#include <utility>

namespace game {

std::shared_ptr<LevelRandomGemCommand> LevelRandomGemCommand::make(int64_t amount, int64_t trigger_count,
                                                                   ActionSourceRef source) {
    auto command = std::make_shared<LevelRandomGemCommand>();
    command->amount = amount;
    command->trigger_count = trigger_count;
    command->_with_source(std::move(source));
    return command;
}

eng::Dictionary LevelRandomGemCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    description.set("amount", amount);
    description.set("trigger_count", trigger_count);
    return description;
}

ActionValue LevelRandomGemCommand::get_field(std::string_view name) const {
    if (name == "amount") {
        return eng::Variant(amount);
    }
    if (name == "trigger_count") {
        return eng::Variant(trigger_count);
    }
    if (name == "feedback_position") {
        return eng::Variant(feedback_position);
    }
    return {};
}

}  // namespace game
