/*
 * Swaps the board's bucket field for empty buckets and one bonus bucket, then shows an optional
 * text. The field does the replacement and reports success; feedback follows only on success. The
 * text's position comes from the command or, failing that, from the ball launch point.
 */
#include "game/actions/commands/replace_bucket_field_command.h"

#include <utility>

#include "game/actions/board/board_ball_services.h"
#include "game/actions/board/board_bucket_field.h"
#include "game/actions/board/board_feedback.h"
#include "game/actions/command_dispatch/command_runtime.h"

namespace game {

std::shared_ptr<ReplaceBucketFieldCommand> ReplaceBucketFieldCommand::make(std::string empty_catalog_id,
                                                                           std::string bonus_catalog_id,
                                                                           ActionSourceRef source) {
    // make leaves the feedback text empty and its position unset, so a caller who wants a message
    // sets them on the command afterwards.
    auto command = std::make_shared<ReplaceBucketFieldCommand>();
    command->empty_bucket_catalog_id = std::move(empty_catalog_id);
    command->bonus_bucket_catalog_id = std::move(bonus_catalog_id);
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& ReplaceBucketFieldCommand::_fields() const {
    static const std::vector<DirectiveField> fields{
        {"empty_bucket_catalog_id", &ReplaceBucketFieldCommand::empty_bucket_catalog_id},
        {"bonus_bucket_catalog_id", &ReplaceBucketFieldCommand::bonus_bucket_catalog_id},
        {"feedback_text", &ReplaceBucketFieldCommand::feedback_text},
        {"feedback_position", &ReplaceBucketFieldCommand::feedback_position},
    };
    return fields;
}

ActionValue ReplaceBucketFieldCommandHandler::_commit(
    const ReplaceBucketFieldCommandRef& command, [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
    [[maybe_unused]] const eng::Dictionary& options) {
    BoardBucketField* buckets = runtime->buckets();
    // A missing field and a refused replacement end the same way, so no text can announce a change
    // that did not happen.
    if (!buckets || !buckets->replace_field_with_empty_and_bonus_bucket(command->empty_bucket_catalog_id,
                                                                        command->bonus_bucket_catalog_id)) {
        return {};
    }
    if (!command->feedback_text.empty()) {
        BoardFeedback* feedback = runtime->feedback();
        BoardBallServices* balls = runtime->balls();
        eng::Vector2 position = command->feedback_position;
        // The launch point stands in only for an unset position; one given by the command wins.
        if (position.is_unset() && balls) {
            position = balls->get_board_launch_point();
        }
        // The position is tested again because it stays unset when there are no ball services to
        // ask.
        if (feedback && !position.is_unset()) {
            feedback->show_feedback_text(command->feedback_text, position);
        }
    }
    return {};
}

}  // namespace game
