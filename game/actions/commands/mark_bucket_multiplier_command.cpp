/*
 * Puts a multiplier mark on one bucket and shows the result above it. The rule names the bucket
 * and the multiplier through make; the handler asks the bucket field to apply the mark on behalf
 * of the command's source item, then shows either the command's own text or a default one built
 * from the multiplier.
 */
#include "game/actions/commands/mark_bucket_multiplier_command.h"

#include <utility>

#include "engine/core/text_filler.h"
#include "game/actions/board/board_bucket_field.h"
#include "game/actions/board/board_feedback.h"
#include "game/actions/command_dispatch/command_runtime.h"
#include "game/itemtext/feedback_text.h"

namespace game {

std::shared_ptr<MarkBucketMultiplierCommand> MarkBucketMultiplierCommand::make(BucketActor* bucket,
                                                                               double multiplier,
                                                                               ActionSourceRef source) {
    auto command = std::make_shared<MarkBucketMultiplierCommand>();
    command->bucket = bucket;
    command->multiplier = multiplier;
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& MarkBucketMultiplierCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"bucket", &MarkBucketMultiplierCommand::bucket},
        {"multiplier", &MarkBucketMultiplierCommand::multiplier, READ_AND_DESCRIBE},
        {"feedback_text", &MarkBucketMultiplierCommand::feedback_text},
    };
    return fields;
}

ActionValue MarkBucketMultiplierCommandHandler::_commit(
    const MarkBucketMultiplierCommandRef& command, [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
    [[maybe_unused]] const eng::Dictionary& options) {
    BoardBucketField* buckets = runtime->buckets();
    // The bucket link is tested at commit time, since the command was made earlier; without a
    // bucket there is neither a mark nor a place for the text.
    if (!command->bucket || !buckets) {
        return {};
    }
    BucketActor* bucket = command->bucket.get();
    // A bucket without a reward is refused the mark, but the roll is still shown where it fell.
    buckets->mark_bucket_multiplier(bucket, command->multiplier, command->source_item);
    if (BoardFeedback* feedback = runtime->feedback()) {
        std::string text = command->feedback_text;
        if (text.empty()) {
            // The default text has a placeholder that takes the compactly formatted multiplier; a
            // text set on the command is shown as it is, with nothing filled in.
            text = eng::fill_text(feedback->tr_feedback(FeedbackText::MARKED),
                                  {eng::Variant(feedback->format_compact_number(command->multiplier))});
        }
        // The position is read from the bucket after the mark call.
        feedback->show_feedback_text(text, bucket->get_score_feedback_position());
    }
    return {};
}

}  // namespace game
