/*
 * Asks the board's bucket field to empty a number of its lowest positive buckets and, if that
 * changed something, shows the command's text on the board.
 */
#include "game/actions/command_handlers/empty_lowest_positive_buckets_command_handler.h"

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_ball_services.h"
#include "game/actions/board/board_bucket_field.h"
#include "game/actions/board/board_feedback.h"
#include "game/actions/commands/empty_lowest_positive_buckets_command.h"

namespace game {

ActionValue EmptyLowestPositiveBucketsCommandHandler::_commit(
    const EmptyLowestPositiveBucketsCommandRef& command,
    [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
    [[maybe_unused]] const eng::Dictionary& options) {
    BoardBucketField* buckets = runtime->buckets();
    // A missing field and an empty result end the same way, so no text announces a change that did
    // not happen.
    if (!buckets ||
        buckets->empty_lowest_positive_buckets(command->bucket_count, command->empty_bucket_catalog_id)
            .empty()) {
        return {};
    }
    if (!command->feedback_text.empty()) {
        BoardFeedback* feedback = runtime->feedback();
        BoardBallServices* balls = runtime->balls();
        eng::Vector2 position = command->feedback_position;
        // The launch point stands in for an unset position. Without ball services the position
        // stays unset and the text is skipped.
        if (position.is_unset() && balls) {
            position = balls->get_board_launch_point();
        }
        if (feedback && !position.is_unset()) {
            feedback->show_feedback_text(command->feedback_text, position);
        }
    }
    return {};
}

}  // namespace game
