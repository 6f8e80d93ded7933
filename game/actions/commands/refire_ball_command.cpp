/*
 * Puts a landed ball in line for another launch, or holds the command back while the board is not
 * ready to change. The handler may park the command, or a copy of it, in the scheduler's world
 * mutation queue; otherwise it passes the ball and its snapshots to the refire queue. Feedback
 * text appears only when that second queue has grown.
 */
#include "game/actions/commands/refire_ball_command.h"

#include <utility>

#include "game/actions/board/board_feedback.h"
#include "game/actions/command_dispatch/board_command_scheduler.h"
#include "game/actions/command_dispatch/command_runtime.h"

namespace game {

std::shared_ptr<RefireBallCommand> RefireBallCommand::make(std::shared_ptr<BallItem> ball_item,
                                                           ActionSourceRef source) {
    auto command = std::make_shared<RefireBallCommand>();
    command->ball_item = std::move(ball_item);
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& RefireBallCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"ball_item", &RefireBallCommand::ball_item},
        {"feedback_position", &RefireBallCommand::feedback_position},
        {"feedback_text", &RefireBallCommand::feedback_text},
        {"ball_catalog_id", DirectiveField::catalog_id_of(&RefireBallCommand::ball_item), DESCRIBE},
    };
    return fields;
}

ActionValue RefireBallCommandHandler::_commit(const RefireBallCommandRef& command,
                                              [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                              [[maybe_unused]] const eng::Dictionary& options) {
    BoardCommandScheduler* scheduler = runtime->commands();
    if (!scheduler || !command->ball_item) {
        return {};
    }
    // The immediate option skips both waiting checks, so the command goes straight on to the
    // refire queue.
    if (!option_flag(options, OPTION_IMMEDIATE)) {
        if (scheduler->should_queue_world_mutation()) {
            scheduler->queue_world_mutation(command);
            return {};
        }
        if (scheduler->should_queue_generation_mutation()) {
            // The copy starts from make, which carries over just the ball and the source, so the
            // remaining fields are copied by hand. A field added to the command must be added here
            // too, or the queued copy falls back to its default.
            auto copy = RefireBallCommand::make(command->ball_item, command->source);
            copy->source_item = command->source_item;
            copy->source_catalog_id = command->source_catalog_id;
            copy->source_rule_id = command->source_rule_id;
            copy->feedback_position = command->feedback_position;
            copy->feedback_text = command->feedback_text;
            copy->stat_snapshot = command->stat_snapshot;
            copy->rule_value_snapshot = command->rule_value_snapshot;
            scheduler->queue_world_mutation(copy);
            return {};
        }
    }
    // Comparing counts shows whether the refire was accepted: 2 before and 3 after shows the text,
    // while 2 and 2 stays silent.
    const int64_t before = scheduler->queued_refire_count();
    scheduler->queue_refire_ball_item_after_land(command->ball_item, command->feedback_position,
                                                 command->stat_snapshot, command->rule_value_snapshot, true);
    BoardFeedback* feedback = runtime->feedback();
    if (feedback && scheduler->queued_refire_count() > before && !command->feedback_text.empty() &&
        !command->feedback_position.is_unset()) {
        feedback->show_feedback_text(command->feedback_text, command->feedback_position);
    }
    return {};
}

}  // namespace game
