#include "game/actions/command_handlers/empty_lowest_positive_buckets_command_handler.h"

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_ball_services.h"
#include "game/actions/board/board_bucket_field.h"
#include "game/actions/board/board_feedback.h"
#include "game/actions/commands/empty_lowest_positive_buckets_command.h"

namespace game {

std::string EmptyLowestPositiveBucketsCommandHandler::command_type() const {
    return EmptyLowestPositiveBucketsCommand::TYPE;
}

ActionValue EmptyLowestPositiveBucketsCommandHandler::commit(
    const GameplayCommandRef& command, [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
    [[maybe_unused]] const eng::Dictionary& options) {
    auto* cmd = dynamic_cast<EmptyLowestPositiveBucketsCommand*>(command.get());
    if (!cmd || !runtime) {
        return {};
    }
    BoardBucketField* buckets = runtime->buckets();
    if (!buckets ||
        buckets->empty_lowest_positive_buckets(cmd->bucket_count, cmd->empty_bucket_catalog_id).empty()) {
        return {};
    }
    if (!cmd->feedback_text.empty()) {
        BoardFeedback* feedback = runtime->feedback();
        BoardBallServices* balls = runtime->balls();
        eng::Vector2 position = cmd->feedback_position;
        if (position.is_unset() && balls) {
            position = balls->get_board_launch_point();
        }
        if (feedback && !position.is_unset()) {
            feedback->show_feedback_text(cmd->feedback_text, position);
        }
    }
    return {};
}

}  // namespace game
