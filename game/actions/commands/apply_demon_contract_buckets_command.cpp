/*
 * Makes the command that asks the bucket field to swap buckets under a demon contract, and commits
 * it. The factory fills the record, the field table exposes its two inputs by name, and the
 * handler hands both to the runtime's bucket field, then decides from the returned dictionary
 * whether to show the contract text.
 */
#include "game/actions/commands/apply_demon_contract_buckets_command.h"

#include <utility>

#include "game/actions/board/board_ball_services.h"
#include "game/actions/board/board_bucket_field.h"
#include "game/actions/board/board_feedback.h"
#include "game/actions/command_dispatch/command_runtime.h"
#include "game/itemtext/feedback_text.h"

namespace game {

std::shared_ptr<ApplyDemonContractBucketsCommand> ApplyDemonContractBucketsCommand::make(
    const eng::Dictionary& replacement_catalog_counts, int64_t minimum_removed, ActionSourceRef source) {
    auto command = std::make_shared<ApplyDemonContractBucketsCommand>();
    // A caller that goes on editing its own counts after this call leaves those of the command as
    // they were.
    command->replacement_catalog_counts = replacement_catalog_counts.duplicate();
    command->minimum_removed = minimum_removed;
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& ApplyDemonContractBucketsCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"minimum_removed", &ApplyDemonContractBucketsCommand::minimum_removed, READ_AND_DESCRIBE},
        {"replacement_catalog_counts", &ApplyDemonContractBucketsCommand::replacement_catalog_counts,
         READ_AND_DESCRIBE},
    };
    return fields;
}

ActionValue ApplyDemonContractBucketsCommandHandler::_commit(
    const ApplyDemonContractBucketsCommandRef& command,
    [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
    [[maybe_unused]] const eng::Dictionary& options) {
    BoardBucketField* buckets = runtime->buckets();
    if (!buckets) {
        return {};
    }
    const eng::Dictionary result =
        buckets->apply_demon_contract_buckets(command->replacement_catalog_counts, command->minimum_removed);
    // A missing "removed" reads as 0, so an empty answer, an absent key and a removal of 0 all end
    // here without a text; a removal of 1 is enough to go on.
    if (result.empty() || result.get("removed", int64_t{0}).as_int() <= 0) {
        return {};
    }
    BoardFeedback* feedback = runtime->feedback();
    BoardBallServices* balls = runtime->balls();
    // The text needs one service and its position the other. The bucket field has already been
    // called by now, so lacking either costs just the text.
    if (feedback && balls) {
        feedback->show_feedback_text(feedback->tr_feedback(FeedbackText::CONTRACT),
                                     balls->get_board_launch_point());
    }
    return {};
}

}  // namespace game
