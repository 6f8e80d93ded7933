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

const std::vector<DirectiveField>& DestroyBallCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"ball", &DestroyBallCommand::ball},
        {"kind", &DestroyBallCommand::kind, READ_AND_DESCRIBE},
        {"source_kind", &DestroyBallCommand::source_kind},
        {"source_ball", &DestroyBallCommand::source_ball},
        {"source_peg", &DestroyBallCommand::source_peg},
        {"feedback_text", &DestroyBallCommand::feedback_text},
        {"ball_catalog_id", &DestroyBallCommand::ball_catalog_id, DESCRIBE},
    };
    return fields;
}

std::string DestroyBallCommand::ball_catalog_id() const {
    BallActor* actor = ball.get();
    auto item = actor ? actor->item() : nullptr;
    return item ? item->catalog_id : std::string();
}

}  // namespace game
