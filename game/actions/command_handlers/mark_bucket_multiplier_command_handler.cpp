/*
 * Marks one bucket with a multiplier through the bucket field, then shows a text at that bucket's
 * score position.
 */
#include "game/actions/command_handlers/mark_bucket_multiplier_command_handler.h"

#include "engine/core/text_filler.h"
#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_bucket_field.h"
#include "game/actions/board/board_feedback.h"
#include "game/actions/commands/mark_bucket_multiplier_command.h"
#include "game/itemtext/feedback_text.h"

namespace game {

ActionValue MarkBucketMultiplierCommandHandler::_commit(
    const MarkBucketMultiplierCommandRef& command, [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
    [[maybe_unused]] const eng::Dictionary& options) {
    BoardBucketField* buckets = runtime->buckets();
    // The bucket is needed twice, for the mark and for the position of the text, so a command
    // without one does nothing at all.
    if (!command->bucket || !buckets) {
        return {};
    }
    BucketActor* bucket = command->bucket.get();
    // A bucket without a reward is refused the mark, but the roll is still shown where it fell.
    buckets->mark_bucket_multiplier(bucket, command->multiplier, command->source_item);
    if (BoardFeedback* feedback = runtime->feedback()) {
        std::string text = command->feedback_text;
        // The command's own text wins. An empty one is replaced by the MARKED template, filled
        // with the multiplier in compact form.
        if (text.empty()) {
            text = eng::fill_text(feedback->tr_feedback(FeedbackText::MARKED),
                                  {eng::Variant(feedback->format_compact_number(command->multiplier))});
        }
        feedback->show_feedback_text(text, bucket->get_score_feedback_position());
    }
    return {};
}

}  // namespace game
