/*
 * Turns a spawn command into a temporary ball on the board or a permanent ball in the deck. The
 * command first passes checks that may drop it, start a launch effect or queue it, and is_temp
 * then picks the path. Only a ball placed on the board is returned, so an empty result may mean
 * dropped, delayed or added to the deck.
 */
#include "game/actions/command_handlers/spawn_ball_command_handler.h"

#include <algorithm>

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/ball_physics_actor.h"
#include "game/actions/board/board_ball_services.h"
#include "game/actions/board/board_command_scheduler.h"
#include "game/actions/board/board_destroy_services.h"
#include "game/actions/commands/spawn_ball_command.h"
#include "game/items/ball_item.h"

namespace game {

ActionValue SpawnBallCommandHandler::_commit(const SpawnBallCommandRef& command,
                                             [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                             [[maybe_unused]] const eng::Dictionary& options) {
    BoardCommandScheduler* scheduler = runtime->commands();
    if (!command->ball_item) {
        return {};
    }
    // The split limit is checked on every pass, so a command that waited for an effect or in the
    // queue can still be dropped when it comes back.
    if (scheduler && scheduler->is_over_limit_split_spawn_command(*command)) {
        return {};
    }
    const bool launch_vfx_completed = option_flag(options, OPTION_LAUNCH_VFX_COMPLETED);
    // A command coming back after its launch effect skips this block. Otherwise its effect id
    // would start the effect again and the ball would never appear.
    if (!launch_vfx_completed && scheduler) {
        if (!command->launch_vfx_id.empty()) {
            scheduler->start_delayed_spawn_with_vfx(command, scheduler->current_resolver_action_id());
            return {};
        }
        // Commands with an effect id have already returned above, so this drop applies only to
        // those without one.
        if (command->drop_when_generation_full && scheduler->is_ball_generation_pressure_active()) {
            scheduler->record_generation_saturation_drop();
            return {};
        }
    }
    // OPTION_IMMEDIATE skips this queueing alone; the split limit, launch effect and saturation
    // drop above still apply.
    if (!option_flag(options, OPTION_IMMEDIATE) && scheduler &&
        scheduler->should_queue_generation_mutation()) {
        scheduler->queue_world_mutation(command, scheduler->current_resolver_action_id());
        return {};
    }
    int64_t source_action_id = scheduler ? scheduler->current_resolver_action_id() : 0;
    // An id in the options replaces the scheduler's current one, so a delayed spawn can keep the
    // action that caused it: with 7 current and 3 in the options, 3 is used.
    if (options.has(OPTION_SOURCE_ACTION_ID)) {
        source_action_id = options.get(OPTION_SOURCE_ACTION_ID).as_int();
    }
    const bool defer_collision_restore = option_flag(options, OPTION_DEFER_COLLISION_RESTORE);
    // Permanent balls end here, so the clone, velocity, gravity and bounce settings below have no
    // effect on them.
    if (!command->is_temp) {
        if (BoardDestroyServices* destroy = runtime->destroy()) {
            destroy->add_perm_ball_to_deck(command->ball_item, command->feedback_position);
        }
        return {};
    }
    BoardBallServices* balls = runtime->balls();
    if (!balls) {
        return {};
    }
    BoardBallServices::TempSpawn spawn;
    spawn.ball_item = command->ball_item;
    // Without this flag the spawn gets the command's own item. With it, a clone that is not a
    // BallItem cancels the spawn.
    if (command->clone_ball_item_on_commit) {
        spawn.ball_item = std::dynamic_pointer_cast<BallItem>(command->ball_item->clone_item());
        if (!spawn.ball_item) {
            return {};
        }
    }
    spawn.target = command->target_position;
    spawn.feedback_position = command->feedback_position;
    spawn.feedback_text = command->feedback_text;
    spawn.source_item = command->spawn_source_item;
    spawn.stat_snapshot = command->launch_stat_snapshot;
    spawn.rule_value_snapshot = command->launch_rule_value_snapshot;
    spawn.split_settlement_source_ball_id = command->split_settlement_source_ball_id;
    spawn.generation_kind = command->generation_kind;
    spawn.apply_round_generated_regeneration = command->apply_round_generated_regeneration;
    spawn.exclude_multiplier_snapshot = command->exclude_multiplier_snapshot;
    spawn.source_action_id = source_action_id;
    BallActor* ball = balls->spawn_temp_ball(spawn);
    if (!ball) {
        return {};
    }
    if (auto* physics = dynamic_cast<BallPhysicsActor*>(ball)) {
        if (defer_collision_restore) {
            // Nothing in this method restores the collisions, so whoever passes the option has to
            // do it.
            physics->suspend_collisions();
        }
        // Negative gravity and bounce values keep what the new ball already has.
        if (command->gravity_scale >= 0.0) {
            physics->set_gravity_scale(command->gravity_scale);
        }
        if (command->bounce_multiplier >= 0.0) {
            // The lower value wins, so a spawn command can dampen the ball's bounce but not raise
            // it.
            physics->set_bounce_multiplier(
                std::min(physics->get_bounce_multiplier(), command->bounce_multiplier));
            physics->refresh_physics_bounce();
        }
        if (!command->initial_velocity.is_unset()) {
            physics->set_linear_velocity(command->initial_velocity);
        }
    }
    return ActionValue(ball);
}

}  // namespace game
