#include "game/actions/commands/level_minerals_command.h"

#include <utility>

namespace game {

std::shared_ptr<LevelMineralsCommand> LevelMineralsCommand::make(int64_t amount, ActionSourceRef source) {
    auto command = std::make_shared<LevelMineralsCommand>();
    command->amount = amount;
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& LevelMineralsCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"amount", &LevelMineralsCommand::amount, READ_AND_DESCRIBE},
        {"feedback_position", &LevelMineralsCommand::feedback_position},
        {"target_tag", &LevelMineralsCommand::target_tag, READ_AND_DESCRIBE},
    };
    return fields;
}

}  // namespace game
