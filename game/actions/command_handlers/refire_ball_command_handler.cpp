/*
 * Queues a ball item to be fired again after a landing, or puts the command off when the scheduler
 * asks for that. Both kinds of delay end up in the scheduler's world mutation queue, and
 * OPTION_IMMEDIATE skips both checks.
 */
#include "game/actions/command_handlers/refire_ball_command_handler.h"

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_command_scheduler.h"
#include "game/actions/board/board_feedback.h"
#include "game/actions/commands/refire_ball_command.h"

namespace game {

std::string RefireBallCommandHandler::command_type() const {
    return RefireBallCommand::TYPE;
}

ActionValue RefireBallCommandHandler::commit(const GameplayCommandRef& command,
                                             [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                             [[maybe_unused]] const eng::Dictionary& options) {
    // The command arrives as the base type, so the cast gives null for an empty reference or
    // another kind of command, and both are ignored.
    auto* cmd = dynamic_cast<RefireBallCommand*>(command.get());
    if (!cmd || !runtime) {
        return {};
    }
    BoardCommandScheduler* scheduler = runtime->commands();
    if (!scheduler || !cmd->ball_item) {
        return {};
    }
    if (!option_flag(options, OPTION_IMMEDIATE)) {
        if (scheduler->should_queue_world_mutation()) {
            scheduler->queue_world_mutation(command);
            return {};
        }
        if (scheduler->should_queue_generation_mutation()) {
            // This delay queues a new command filled field by field. A field added to the command
            // must be copied here too, or the queued one goes without it.
            auto copy = RefireBallCommand::make(cmd->ball_item, cmd->source);
            copy->source_item = cmd->source_item;
            copy->source_catalog_id = cmd->source_catalog_id;
            copy->source_rule_id = cmd->source_rule_id;
            copy->feedback_position = cmd->feedback_position;
            copy->feedback_text = cmd->feedback_text;
            copy->stat_snapshot = cmd->stat_snapshot;
            copy->rule_value_snapshot = cmd->rule_value_snapshot;
            scheduler->queue_world_mutation(copy);
            return {};
        }
    }
    // Comparing the count before and after shows whether the refire was taken: 2 to 3 allows the
    // text, while 2 to 2 shows none.
    const int64_t before = scheduler->queued_refire_count();
    scheduler->queue_refire_ball_item_after_land(cmd->ball_item, cmd->feedback_position, cmd->stat_snapshot,
                                                 cmd->rule_value_snapshot, true);
    BoardFeedback* feedback = runtime->feedback();
    if (feedback && scheduler->queued_refire_count() > before && !cmd->feedback_text.empty() &&
        !cmd->feedback_position.is_unset()) {
        feedback->show_feedback_text(cmd->feedback_text, cmd->feedback_position);
    }
    return {};
}

}  // namespace game
