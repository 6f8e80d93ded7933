/*
 * Carries a request to empty buckets from the rule that makes it to the board's bucket field. A
 * rule builds the record with make, and the handler's _commit passes its count and catalogue id to
 * the field, which picks the buckets. Text is shown only when the field reports at least one
 * emptied bucket.
 */
#include "game/actions/commands/empty_lowest_positive_buckets_command.h"

#include <utility>

#include "game/actions/board/board_ball_services.h"
#include "game/actions/board/board_bucket_field.h"
#include "game/actions/board/board_feedback.h"
#include "game/actions/command_dispatch/command_runtime.h"

namespace game {

// Leaves the feedback text and position at their defaults; a caller wanting text must set it on
// the returned command before the commit.
std::shared_ptr<EmptyLowestPositiveBucketsCommand> EmptyLowestPositiveBucketsCommand::make(
    int64_t bucket_count, std::string empty_bucket_catalog_id, ActionSourceRef source) {
    auto command = std::make_shared<EmptyLowestPositiveBucketsCommand>();
    command->bucket_count = bucket_count;
    command->empty_bucket_catalog_id = std::move(empty_bucket_catalog_id);
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& EmptyLowestPositiveBucketsCommand::_fields() const {
    using enum DirectiveField::Use;
    // Holds pointers to members, not values, so one static list serves every command of this kind.
    static const std::vector<DirectiveField> fields{
        {"bucket_count", &EmptyLowestPositiveBucketsCommand::bucket_count, READ_AND_DESCRIBE},
        {"empty_bucket_catalog_id", &EmptyLowestPositiveBucketsCommand::empty_bucket_catalog_id,
         READ_AND_DESCRIBE},
        {"feedback_text", &EmptyLowestPositiveBucketsCommand::feedback_text},
        {"feedback_position", &EmptyLowestPositiveBucketsCommand::feedback_position},
    };
    return fields;
}

ActionValue EmptyLowestPositiveBucketsCommandHandler::_commit(
    const EmptyLowestPositiveBucketsCommandRef& command,
    [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
    [[maybe_unused]] const eng::Dictionary& options) {
    BoardBucketField* buckets = runtime->buckets();
    // The null test must come first, since the second half of this condition does the emptying.
    if (!buckets ||
        buckets->empty_lowest_positive_buckets(command->bucket_count, command->empty_bucket_catalog_id)
            .empty()) {
        return {};
    }
    if (!command->feedback_text.empty()) {
        BoardFeedback* feedback = runtime->feedback();
        BoardBallServices* balls = runtime->balls();
        eng::Vector2 position = command->feedback_position;
        // An unset position falls back to the launch point; without a ball service it stays unset
        // and no text is shown.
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
