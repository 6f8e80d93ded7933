/*
 * Passes the command's bucket count to the bucket field, which replaces its lowest buckets.
 */
#include "game/actions/command_handlers/replace_lowest_buckets_command_handler.h"

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_bucket_field.h"
#include "game/actions/commands/replace_lowest_buckets_command.h"

namespace game {

ActionValue ReplaceLowestBucketsCommandHandler::_commit(
    const ReplaceLowestBucketsCommandRef& command, [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
    [[maybe_unused]] const eng::Dictionary& options) {
    // The count goes through unchecked, so zero or negative values are left to the field.
    if (BoardBucketField* buckets = runtime->buckets()) {
        buckets->replace_lowest_buckets(command->bucket_count);
    }
    return {};
}

}  // namespace game
