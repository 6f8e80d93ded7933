/*
 * Destroys the escape peg for the round, then consumes the target bucket and shows a text at its
 * position.
 */
#include "game/actions/command_handlers/consume_escape_pod_bucket_command_handler.h"

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_bucket_field.h"
#include "game/actions/board/board_destroy_services.h"
#include "game/actions/board/board_feedback.h"
#include "game/actions/commands/consume_escape_pod_bucket_command.h"
#include "game/items/peg_destroy_event.h"
#include "game/itemtext/feedback_text.h"

namespace game {

ActionValue ConsumeEscapePodBucketCommandHandler::_commit(
    const ConsumeEscapePodBucketCommandRef& command,
    [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
    [[maybe_unused]] const eng::Dictionary& options) {
    // The peg and bucket steps are independent: a missing peg does not stop the bucket from being
    // consumed, and a missing bucket does not bring the peg back.
    if (PegActor* peg = command->escape_peg.get()) {
        if (BoardDestroyServices* destroy = runtime->destroy()) {
            // The two nulls mean no source ball and no source peg; the final true asks for
            // feedback on the destroyed peg.
            destroy->destroy_peg_for_round_node(peg, static_cast<int64_t>(PegDestroyEvent::Source::UNKNOWN),
                                                command->source_item, nullptr, nullptr, true);
        }
    }
    BucketActor* bucket = command->target_bucket.get();
    BoardBucketField* buckets = runtime->buckets();
    if (!bucket || !buckets) {
        return {};
    }
    buckets->consume_field_bucket(bucket);
    if (BoardFeedback* feedback = runtime->feedback()) {
        // The bucket is still read here after being consumed, so consuming must leave the actor
        // alive.
        feedback->show_feedback_text(command->feedback_text.empty()
                                         ? feedback->tr_feedback(FeedbackText::ESCAPE)
                                         : command->feedback_text,
                                     bucket->get_score_feedback_position());
    }
    return {};
}

}  // namespace game
