#include "game/actions/commands/teleport_ball_command.h"

#include <utility>

#include "game/items/ball_item.h"

namespace game {

std::shared_ptr<TeleportBallCommand> TeleportBallCommand::make(BallActor* ball, ActionSourceRef source) {
    auto command = std::make_shared<TeleportBallCommand>();
    command->ball = ball;
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& TeleportBallCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"ball", &TeleportBallCommand::ball},
        {"ball_catalog_id", &TeleportBallCommand::ball_catalog_id, DESCRIBE},
    };
    return fields;
}

std::string TeleportBallCommand::ball_catalog_id() const {
    BallActor* actor = ball.get();
    auto item = actor ? actor->item() : nullptr;
    return item ? item->catalog_id : std::string();
}

}  // namespace game
