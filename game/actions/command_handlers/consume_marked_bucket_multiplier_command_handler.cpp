/*
 * Asks the board's bucket field to consume the marked multiplier of the command's bucket.
 */
#include "game/actions/command_handlers/consume_marked_bucket_multiplier_command_handler.h"

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_bucket_field.h"
#include "game/actions/commands/consume_marked_bucket_multiplier_command.h"

namespace game {

ActionValue ConsumeMarkedBucketMultiplierCommandHandler::_commit(
    const ConsumeMarkedBucketMultiplierCommandRef& command,
    [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
    [[maybe_unused]] const eng::Dictionary& options) {
    BoardBucketField* buckets = runtime->buckets();
    // A missing bucket or bucket field makes the command a no-op, and the empty result is the same
    // as after a successful consume.
    if (!command->bucket || !buckets) {
        return {};
    }
    buckets->consume_marked_bucket_multiplier(command->bucket.get());
    return {};
}

}  // namespace game
