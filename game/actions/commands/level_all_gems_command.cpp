#include "game/actions/commands/level_all_gems_command.h"

#include <utility>

namespace game {

std::shared_ptr<LevelAllGemsCommand> LevelAllGemsCommand::make(int64_t target_level, ActionSourceRef source) {
    auto command = std::make_shared<LevelAllGemsCommand>();
    command->target_level = target_level;
    command->_with_source(std::move(source));
    return command;
}

eng::Dictionary LevelAllGemsCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    description.set("target_level", target_level);
    return description;
}

ActionValue LevelAllGemsCommand::get_field(std::string_view name) const {
    if (name == "target_level") {
        return eng::Variant(target_level);
    }
    if (name == "feedback_position") {
        return eng::Variant(feedback_position);
    }
    return {};
}

}  // namespace game
