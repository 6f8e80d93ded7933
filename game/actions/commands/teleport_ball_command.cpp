/*
 * Builds and commits the command that returns a ball to the top of the board. The handler does not
 * move the ball itself: it passes the ball and the command's source item to the board's ball
 * services, reached through the runtime.
 */
#include "game/actions/commands/teleport_ball_command.h"

#include <utility>

#include "game/actions/board/board_ball_services.h"
#include "game/actions/command_dispatch/command_runtime.h"
#include "game/items/ball_item.h"

namespace game {

std::shared_ptr<TeleportBallCommand> TeleportBallCommand::make(BallActor* ball, ActionSourceRef source) {
    auto command = std::make_shared<TeleportBallCommand>();
    command->ball = ball;
    command->_with_source(std::move(source));
    return command;
}

// Payload readers get the ball itself, while descriptions show only its catalogue id as text.
const std::vector<DirectiveField>& TeleportBallCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"ball", &TeleportBallCommand::ball},
        {"ball_catalog_id", &TeleportBallCommand::ball_catalog_id, DESCRIBE},
    };
    return fields;
}

// Falls back to an empty string without an actor or without an item, so describing a command never
// needs a live ball.
std::string TeleportBallCommand::ball_catalog_id() const {
    BallActor* actor = ball.get();
    auto item = actor ? actor->item() : nullptr;
    return item ? item->catalog_id : std::string();
}

ActionValue TeleportBallCommandHandler::_commit(const TeleportBallCommandRef& command,
                                                [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                                [[maybe_unused]] const eng::Dictionary& options) {
    BallActor* ball = command->ball.get();
    BoardBallServices* balls = runtime->balls();
    // Without a ball or without ball services the command ends quietly, with the same empty result
    // as a teleport.
    if (ball && balls) {
        balls->teleport_ball_to_top(ball, command->source_item);
    }
    return {};
}

}  // namespace game
