/*
 * Has the bucket field replace its buckets using an empty and a bonus catalog id, then shows the
 * command's text if the field reports success.
 */
#include "game/actions/command_handlers/replace_bucket_field_command_handler.h"

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_ball_services.h"
#include "game/actions/board/board_bucket_field.h"
#include "game/actions/board/board_feedback.h"
#include "game/actions/commands/replace_bucket_field_command.h"

namespace game {

std::string ReplaceBucketFieldCommandHandler::command_type() const {
    return ReplaceBucketFieldCommand::TYPE;
}

ActionValue ReplaceBucketFieldCommandHandler::commit(
    const GameplayCommandRef& command, [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
    [[maybe_unused]] const eng::Dictionary& options) {
    // A null command or one of another type casts to null and is ignored, as is a handler with no
    // runtime.
    auto* cmd = dynamic_cast<ReplaceBucketFieldCommand*>(command.get());
    if (!cmd || !runtime) {
        return {};
    }
    BoardBucketField* buckets = runtime->buckets();
    // A refused replacement returns here, so the text appears only after a real change.
    if (!buckets || !buckets->replace_field_with_empty_and_bonus_bucket(cmd->empty_bucket_catalog_id,
                                                                        cmd->bonus_bucket_catalog_id)) {
        return {};
    }
    if (!cmd->feedback_text.empty()) {
        BoardFeedback* feedback = runtime->feedback();
        BoardBallServices* balls = runtime->balls();
        eng::Vector2 position = cmd->feedback_position;
        // A position set on the command is kept. Otherwise the launch point is used, and if that
        // is unset too, no text is shown.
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
