#include "game/actions/commands/destroy_ball_command.h"

#include <utility>

#include "game/items/ball_item.h"

namespace game {

std::shared_ptr<DestroyBallCommand> DestroyBallCommand::make(BallActor* ball, std::string kind,
                                                             ActionSourceRef source) {
    auto command = std::make_shared<DestroyBallCommand>();
    command->ball = ball;
    command->kind = std::move(kind);
    command->_with_source(std::move(source));
    return command;
}

eng::Dictionary DestroyBallCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    description.set("kind", kind);
    description.set("ball_catalog_id", ball_catalog_id());
    return description;
}

ActionValue DestroyBallCommand::get_field(std::string_view name) const {
    if (name == "ball") {
        return ball.get();
    }
    if (name == "kind") {
        return eng::Variant(kind);
    }
    if (name == "source_kind") {
        return eng::Variant(source_kind);
    }
    if (name == "source_ball") {
        return source_ball.get();
    }
    if (name == "source_peg") {
        return source_peg.get();
    }
    if (name == "feedback_text") {
        return eng::Variant(feedback_text);
    }
    return {};
}

std::string DestroyBallCommand::ball_catalog_id() const {
    BallActor* actor = ball.get();
    auto item = actor ? actor->item() : nullptr;
    return item ? item->catalog_id : std::string();
}

}  // namespace game
