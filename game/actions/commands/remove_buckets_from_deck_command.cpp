/*
 * Takes all cards with one catalog id out of the run's bucket deck, then clears the buckets on the
 * board that hold the same kind. The deck decides whether anything else happens: the field is
 * touched only after the deck reports a removal. Labels and rule participants are brought up to
 * date last, once the buckets are cleared.
 */
#include "game/actions/commands/remove_buckets_from_deck_command.h"

#include <utility>

#include "game/actions/board/board_bucket_field.h"
#include "game/actions/command_dispatch/board_action_services.h"
#include "game/actions/command_dispatch/command_runtime.h"
#include "game/items/bucket_actor.h"
#include "game/items/bucket_deck.h"
#include "game/items/bucket_item.h"
#include "game/items/run_state.h"

namespace game {

std::shared_ptr<RemoveBucketsFromDeckCommand> RemoveBucketsFromDeckCommand::make(std::string catalog_id,
                                                                                 ActionSourceRef source) {
    auto command = std::make_shared<RemoveBucketsFromDeckCommand>();
    command->catalog_id = std::move(catalog_id);
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& RemoveBucketsFromDeckCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"catalog_id", &RemoveBucketsFromDeckCommand::catalog_id, READ_AND_DESCRIBE},
    };
    return fields;
}

ActionValue RemoveBucketsFromDeckCommandHandler::_commit(
    const RemoveBucketsFromDeckCommandRef& command,
    [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
    [[maybe_unused]] const eng::Dictionary& options) {
    RunState* run_state = runtime->run_state();
    if (!run_state || !run_state->bucket_deck) {
        return {};
    }
    // A count of zero ends the command here, so a matching bucket on the field stays when the deck
    // held no such card.
    if (run_state->bucket_deck->remove_all(command->catalog_id) <= 0) {
        return {};
    }
    BoardBucketField* buckets = runtime->buckets();
    if (!buckets) {
        return {};
    }
    for (BucketActor* bucket : buckets->bucket_nodes()) {
        // Null buckets and buckets without an item both give a null item, which the next test
        // skips.
        auto item = bucket ? bucket->bucket_item() : nullptr;
        if (item && item->catalog_id == command->catalog_id) {
            buckets->clear_bucket_item(bucket);
        }
    }
    // Runs once after the loop, so labels and markers are worked out from the final field.
    buckets->refresh_labels_and_top_markers();
    if (BoardActionServices* actions = runtime->action_services()) {
        actions->notify_rule_participants_changed();
    }
    return {};
}

}  // namespace game
