/*
 * Pairs a bucket link with the handler that, at commit, passes the bucket to the runtime's bucket
 * field to use up its mark, at once and with no deferral step.
 */
#include "game/actions/commands/consume_marked_bucket_multiplier_command.h"

#include <utility>

#include "game/actions/board/board_bucket_field.h"
#include "game/actions/command_dispatch/command_runtime.h"

namespace game {

std::shared_ptr<ConsumeMarkedBucketMultiplierCommand> ConsumeMarkedBucketMultiplierCommand::make(
    BucketActor* bucket) {
    auto command = std::make_shared<ConsumeMarkedBucketMultiplierCommand>();
    command->bucket = bucket;
    return command;
}

const std::vector<DirectiveField>& ConsumeMarkedBucketMultiplierCommand::_fields() const {
    static const std::vector<DirectiveField> fields{
        {"bucket", &ConsumeMarkedBucketMultiplierCommand::bucket},
    };
    return fields;
}

ActionValue ConsumeMarkedBucketMultiplierCommandHandler::_commit(
    const ConsumeMarkedBucketMultiplierCommandRef& command,
    [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
    [[maybe_unused]] const eng::Dictionary& options) {
    BoardBucketField* buckets = runtime->buckets();
    // The link is checked here and not in make, so a command whose bucket is null, or a runtime
    // with no bucket field, ends as a no-op with an empty result.
    if (!command->bucket || !buckets) {
        return {};
    }
    buckets->consume_marked_bucket_multiplier(command->bucket.get());
    return {};
}

}  // namespace game
