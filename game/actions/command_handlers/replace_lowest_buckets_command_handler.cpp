#include "game/actions/command_handlers/replace_lowest_buckets_command_handler.h"

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_bucket_field.h"
#include "game/actions/commands/replace_lowest_buckets_command.h"

namespace game {

std::string ReplaceLowestBucketsCommandHandler::command_type() const {
    return ReplaceLowestBucketsCommand::TYPE;
}

ActionValue ReplaceLowestBucketsCommandHandler::commit(
    const GameplayCommandRef& command, [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
    [[maybe_unused]] const eng::Dictionary& options) {
    auto* cmd = dynamic_cast<ReplaceLowestBucketsCommand*>(command.get());
    if (!cmd || !runtime) {
        return {};
    }
    if (BoardBucketField* buckets = runtime->buckets()) {
        buckets->replace_lowest_buckets(cmd->bucket_count);
    }
    return {};
}

}  // namespace game
