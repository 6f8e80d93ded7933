/*
 * Holds the base handler's fallbacks: a commit that only warns, an option reader, and the choice
 * between changing the world now and queueing the change.
 */
#include "game/actions/command_dispatch/command_handler.h"

#include "engine/core/log.h"
#include "game/actions/action_runtime.h"
#include "game/actions/command_dispatch/board_command_scheduler.h"

namespace game {

ActionValue CommandHandler::commit([[maybe_unused]] const GameplayCommandRef& command,
                                   [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                   [[maybe_unused]] const eng::Dictionary& options) {
    eng::Log::warning("", "CommandHandler.commit not overridden: " + command_type());
    return {};
}

bool CommandHandler::option_flag(const eng::Dictionary& options, const char* key) {
    // A missing key reads as false, so callers need pass only the flags they set.
    return options.get(key, false).as_bool();
}

bool CommandHandler::defer_world_mutation(const GameplayCommandRef& command,
                                          const eng::Dictionary& options) const {
    BoardCommandScheduler* scheduler = runtime != nullptr ? runtime->commands() : nullptr;
    if (!scheduler || !scheduler->should_queue_world_mutation() || option_flag(options, OPTION_IMMEDIATE)) {
        return false;
    }
    // The flush commits the command again with "immediate", which makes the test above fail and
    // keeps it from being queued twice.
    scheduler->queue_world_mutation(command);
    return true;
}

}  // namespace game
