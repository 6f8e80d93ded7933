#include "game/actions/commands/level_all_gems_command.h"

#include <utility>

namespace game {

std::shared_ptr<LevelAllGemsCommand> LevelAllGemsCommand::make(int64_t target_level, ActionSourceRef source) {
    auto command = std::make_shared<LevelAllGemsCommand>();
    command->target_level = target_level;
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& LevelAllGemsCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"target_level", &LevelAllGemsCommand::target_level, READ_AND_DESCRIBE},
        {"feedback_position", &LevelAllGemsCommand::feedback_position},
    };
    return fields;
}

}  // namespace game
