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

eng::Dictionary TeleportBallCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    description.set("ball_catalog_id", ball_catalog_id());
    return description;
}

ActionValue TeleportBallCommand::get_field(std::string_view name) const {
    if (name == "ball") {
        return ball.get();
    }
    return {};
}

std::string TeleportBallCommand::ball_catalog_id() const {
    BallActor* actor = ball.get();
    auto item = actor ? actor->item() : nullptr;
    return item ? item->catalog_id : std::string();
}

}  // namespace game
