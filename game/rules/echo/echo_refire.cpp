/*
 * Holds the shared steps for firing a ball again: whether a refire may happen, how its command is
 * built, and which item the ball in the context stands for. The commit step repeats none of the
 * permission checks, so a caller that wants them must ask first.
 */
#include "game/rules/echo/echo_refire.h"

#include "game/actions/board/board_fields.h"
#include "game/actions/command_dispatch/board_command_scheduler.h"
#include "game/actions/command_dispatch/command_runtime.h"
#include "game/actions/commands/refire_ball_command.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_actor.h"
#include "game/rules/echo/launch_snapshot.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

bool EchoRefire::may_refire(const RuleContext& ctx, const BallItem* ball_item) {
    // Together with the scheduler check at the end, this prevents a double refire: here for
    // commands already in this context, there for those still pending.
    if (ball_item == nullptr || ctx.has_refire_command_for_ball(ball_item)) {
        return false;
    }
    // A ball node that has not landed in a bucket blocks the refire. A context without a node does
    // not, since the item alone is enough to go on.
    if (const BallActor* node = RuleHelpers::ball_node(ctx);
        node != nullptr && !node->has_landed_in_bucket()) {
        return false;
    }
    CommandRuntime* runtime = RuleHelpers::command_runtime(ctx);
    BoardCommandScheduler* scheduler = runtime != nullptr ? runtime->commands() : nullptr;
    // Without a scheduler there is no queue to ask, so the refire is allowed.
    return scheduler == nullptr || !scheduler->has_pending_refire_for(ball_item);
}

void EchoRefire::commit_refire(RuleContext& ctx, const std::shared_ptr<BallItem>& ball_item,
                               eng::Vector2 position, const std::string& text) {
    auto command = RefireBallCommand::make(ball_item, ctx.source_for_owner());
    command->feedback_position = position;
    command->feedback_text = text;
    // Without a ball controller nothing restores the snapshots, so none are taken.
    BoardFields* runtime = RuleHelpers::fields(ctx);
    if (runtime != nullptr && runtime->balls() != nullptr) {
        command->stat_snapshot = LaunchSnapshot::stat_modifiers(ball_item);
        command->rule_value_snapshot = LaunchSnapshot::rule_value_modifiers(ctx.run_state);
    }
    ctx.commit_command(command);
}

std::shared_ptr<BallItem> EchoRefire::node_ball_item(const RuleContext& ctx) {
    // The node's own item takes precedence; the context's ball item is the fallback when there is
    // no node or the node has no item.
    if (const BallActor* node = RuleHelpers::ball_node(ctx)) {
        if (std::shared_ptr<BallItem> item = node->item()) {
            return item;
        }
    }
    return RuleHelpers::ball_item(ctx);
}

}  // namespace game
