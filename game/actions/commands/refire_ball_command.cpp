#include "game/actions/commands/refire_ball_command.h"

#include <utility>

namespace game {

std::shared_ptr<RefireBallCommand> RefireBallCommand::make(std::shared_ptr<BallItem> ball_item,
                                                           ActionSourceRef source) {
    auto command = std::make_shared<RefireBallCommand>();
    command->ball_item = std::move(ball_item);
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& RefireBallCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"ball_item", &RefireBallCommand::ball_item},
        {"feedback_position", &RefireBallCommand::feedback_position},
        {"feedback_text", &RefireBallCommand::feedback_text},
        {"ball_catalog_id", DirectiveField::catalog_id_of(&RefireBallCommand::ball_item), DESCRIBE},
    };
    return fields;
}

}  // namespace game
