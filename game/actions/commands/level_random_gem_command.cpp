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

const std::vector<DirectiveField>& LevelRandomGemCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"amount", &LevelRandomGemCommand::amount, READ_AND_DESCRIBE},
        {"trigger_count", &LevelRandomGemCommand::trigger_count, READ_AND_DESCRIBE},
        {"feedback_position", &LevelRandomGemCommand::feedback_position},
    };
    return fields;
}

}  // namespace game
