/*
 * Makes and commits the command that uses up an escape-pod peg together with the bucket it
 * guarded. The record links to both actors, and its catalogue ids are worked out from those links
 * when asked for. The handler destroys the peg first, then consumes the bucket and shows the
 * escape text at it; each step is skipped when its actor or board service is absent.
 */
#include "game/actions/commands/consume_escape_pod_bucket_command.h"

#include <utility>

#include "game/actions/board/board_bucket_field.h"
#include "game/actions/board/board_destroy_services.h"
#include "game/actions/board/board_feedback.h"
#include "game/actions/command_dispatch/command_runtime.h"
#include "game/items/bucket_item.h"
#include "game/items/peg_destroy_event.h"
#include "game/items/peg_item.h"
#include "game/itemtext/feedback_text.h"

namespace game {

std::shared_ptr<ConsumeEscapePodBucketCommand> ConsumeEscapePodBucketCommand::make(PegActor* escape_peg,
                                                                                   BucketActor* target_bucket,
                                                                                   ActionSourceRef source) {
    auto command = std::make_shared<ConsumeEscapePodBucketCommand>();
    command->escape_peg = escape_peg;
    command->target_bucket = target_bucket;
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& ConsumeEscapePodBucketCommand::_fields() const {
    using enum DirectiveField::Use;
    // The table is built on the first call and shared by all commands of this type, which works
    // because it holds pointers to members and not values. The two catalogue ids are member
    // functions, listed for description.
    static const std::vector<DirectiveField> fields{
        {"escape_peg", &ConsumeEscapePodBucketCommand::escape_peg},
        {"target_bucket", &ConsumeEscapePodBucketCommand::target_bucket},
        {"feedback_text", &ConsumeEscapePodBucketCommand::feedback_text},
        {"peg_catalog_id", &ConsumeEscapePodBucketCommand::peg_catalog_id, DESCRIBE},
        {"bucket_catalog_id", &ConsumeEscapePodBucketCommand::bucket_catalog_id, DESCRIBE},
    };
    return fields;
}

// Read through the link at the time of the call, not stored by the factory. A link without an
// actor, or an actor without an item, gives an empty string.
std::string ConsumeEscapePodBucketCommand::peg_catalog_id() const {
    PegActor* actor = escape_peg.get();
    auto item = actor ? actor->peg_item() : nullptr;
    return item ? item->catalog_id : std::string();
}

std::string ConsumeEscapePodBucketCommand::bucket_catalog_id() const {
    BucketActor* actor = target_bucket.get();
    auto item = actor ? actor->bucket_item() : nullptr;
    return item ? item->catalog_id : std::string();
}

ActionValue ConsumeEscapePodBucketCommandHandler::_commit(
    const ConsumeEscapePodBucketCommandRef& command,
    [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
    [[maybe_unused]] const eng::Dictionary& options) {
    // The peg and the bucket are handled independently: without a peg, or without the destroy
    // service, the bucket is still consumed below.
    if (PegActor* peg = command->escape_peg.get()) {
        if (BoardDestroyServices* destroy = runtime->destroy()) {
            destroy->destroy_peg_for_round_node(peg, PegDestroyEvent::Source::UNKNOWN, command->source_item,
                                                nullptr, nullptr, true);
        }
    }
    // The link is read after the peg's destruction, so the check below judges the bucket as that
    // step left it. Returning there does not bring the peg back.
    BucketActor* bucket = command->target_bucket.get();
    BoardBucketField* buckets = runtime->buckets();
    if (!bucket || !buckets) {
        return {};
    }
    buckets->consume_field_bucket(bucket);
    if (BoardFeedback* feedback = runtime->feedback()) {
        // The command starts out with the escape text already filled in, so the lookup here serves
        // a command whose text was emptied afterwards.
        feedback->show_feedback_text(command->feedback_text.empty()
                                         ? feedback->tr_feedback(FeedbackText::ESCAPE)
                                         : command->feedback_text,
                                     bucket->get_score_feedback_position());
    }
    return {};
}

}  // namespace game
