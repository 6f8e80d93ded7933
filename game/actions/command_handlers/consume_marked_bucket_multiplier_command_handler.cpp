#include "game/actions/command_handlers/consume_marked_bucket_multiplier_command_handler.h"

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_bucket_field.h"
#include "game/actions/commands/consume_marked_bucket_multiplier_command.h"

namespace game {

std::string ConsumeMarkedBucketMultiplierCommandHandler::command_type() const {
    return ConsumeMarkedBucketMultiplierCommand::TYPE;
}

ActionValue ConsumeMarkedBucketMultiplierCommandHandler::commit(
    const GameplayCommandRef& command, [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
    [[maybe_unused]] const eng::Dictionary& options) {
    auto* cmd = dynamic_cast<ConsumeMarkedBucketMultiplierCommand*>(command.get());
    if (!cmd || !runtime) {
        return {};
    }
    BoardBucketField* buckets = runtime->buckets();
    if (!cmd->bucket || !buckets) {
        return {};
    }
    buckets->consume_marked_bucket_multiplier(cmd->bucket.get());
    return {};
}

}  // namespace game
