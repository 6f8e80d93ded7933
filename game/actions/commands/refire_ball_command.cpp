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

eng::Dictionary RefireBallCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    description.set("ball_catalog_id", (ball_item ? ball_item->catalog_id : std::string()));
    return description;
}

ActionValue RefireBallCommand::get_field(std::string_view name) const {
    if (name == "ball_item") {
        return ball_item;
    }
    if (name == "feedback_position") {
        return eng::Variant(feedback_position);
    }
    if (name == "feedback_text") {
        return eng::Variant(feedback_text);
    }
    return {};
}

}  // namespace game
