/*
 * Brings a new ball into play, either as a permanent card for the deck or as a temporary ball on
 * the board. Before that, the command may be dropped for a limit, held back for a launch effect,
 * or queued until the board can take it. The order of these checks matters, because a held command
 * can be committed again with options that say which stages are done. For a temporary ball, the
 * handler fills a spawn request, lets the ball services create the actor, and then applies the
 * physics overrides to it.
 */
#include "game/actions/commands/spawn_ball_command.h"

#include <algorithm>
#include <utility>

#include "game/actions/board/ball_physics_actor.h"
#include "game/actions/board/board_ball_services.h"
#include "game/actions/board/board_destroy_services.h"
#include "game/actions/command_dispatch/board_command_scheduler.h"
#include "game/actions/command_dispatch/command_runtime.h"
#include "game/items/ball_item.h"

namespace game {

std::shared_ptr<SpawnBallCommand> SpawnBallCommand::make(std::shared_ptr<BallItem> ball_item,
                                                         ActionSourceRef source) {
    auto command = std::make_shared<SpawnBallCommand>();
    command->ball_item = std::move(ball_item);
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& SpawnBallCommand::_fields() const {
    using enum DirectiveField::Use;
    // The has_initial_velocity and ball_catalog_id entries are worked out from other members, so
    // they follow those members without being stored.
    static const std::vector<DirectiveField> fields{
        {"ball_item", &SpawnBallCommand::ball_item},
        {"target_position", &SpawnBallCommand::target_position},
        {"feedback_position", &SpawnBallCommand::feedback_position},
        {"feedback_text", &SpawnBallCommand::feedback_text},
        {"spawn_source_item", &SpawnBallCommand::spawn_source_item},
        {"generation_kind", &SpawnBallCommand::generation_kind},
        {"split_settlement_source_ball_id", &SpawnBallCommand::split_settlement_source_ball_id},
        {"ball_catalog_id", DirectiveField::catalog_id_of(&SpawnBallCommand::ball_item), DESCRIBE},
        {"is_temp", &SpawnBallCommand::is_temp, READ_AND_DESCRIBE},
        {"apply_round_generated_regeneration", &SpawnBallCommand::apply_round_generated_regeneration},
        {"exclude_multiplier_snapshot", &SpawnBallCommand::exclude_multiplier_snapshot},
        {"initial_velocity", &SpawnBallCommand::initial_velocity},
        {"gravity_scale", &SpawnBallCommand::gravity_scale},
        {"bounce_multiplier", &SpawnBallCommand::bounce_multiplier},
        {"has_initial_velocity", DirectiveField::is_set_of(&SpawnBallCommand::initial_velocity), DESCRIBE},
        {"clone_ball_item_on_commit", &SpawnBallCommand::clone_ball_item_on_commit, READ_AND_DESCRIBE},
        {"drop_when_generation_full", &SpawnBallCommand::drop_when_generation_full, READ_AND_DESCRIBE},
        {"launch_vfx_id", &SpawnBallCommand::launch_vfx_id, READ_AND_DESCRIBE},
        {"launch_vfx_position", &SpawnBallCommand::launch_vfx_position},
        {"launch_vfx_params", &SpawnBallCommand::launch_vfx_params},
    };
    return fields;
}

ActionValue SpawnBallCommandHandler::_commit(const SpawnBallCommandRef& command,
                                             [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                             [[maybe_unused]] const eng::Dictionary& options) {
    BoardCommandScheduler* scheduler = runtime->commands();
    if (!command->ball_item) {
        return {};
    }
    // Tested before the effect and the queue, so a split spawn over the limit starts no effect and
    // takes no place in the queue.
    if (scheduler && scheduler->is_over_limit_split_spawn_command(*command)) {
        return {};
    }
    // Marks a commit made after the launch effect has run. It skips the whole block below; without
    // it, a command with a launch_vfx_id would start its effect again instead of spawning.
    const bool launch_vfx_completed = option_flag(options, OPTION_LAUNCH_VFX_COMPLETED);
    if (!launch_vfx_completed && scheduler) {
        if (!command->launch_vfx_id.empty()) {
            scheduler->start_delayed_spawn_with_vfx(command, scheduler->current_resolver_action_id());
            return {};
        }
        // Under generation pressure such a spawn is counted as dropped and not kept for later.
        // This has to come before the queue check, which would otherwise hold on to it. A command
        // with a launch effect has already left above, so it does not reach this test.
        if (command->drop_when_generation_full && scheduler->is_ball_generation_pressure_active()) {
            scheduler->record_generation_saturation_drop();
            return {};
        }
    }
    if (!option_flag(options, OPTION_IMMEDIATE) && scheduler &&
        scheduler->should_queue_generation_mutation()) {
        // The command itself is queued, not a copy, together with the id of the action now being
        // resolved.
        scheduler->queue_world_mutation(command, scheduler->current_resolver_action_id());
        return {};
    }
    int64_t source_action_id = scheduler ? scheduler->current_resolver_action_id() : 0;
    // An id given in the options replaces the scheduler's current one, so a spawn committed later
    // can still be credited to the action that caused it. With neither an option nor a scheduler
    // the id is 0.
    if (options.has(OPTION_SOURCE_ACTION_ID)) {
        source_action_id = options.get(OPTION_SOURCE_ACTION_ID).as_int();
    }
    const bool defer_collision_restore = option_flag(options, OPTION_DEFER_COLLISION_RESTORE);
    // A permanent ball goes to the deck and the command ends, so cloning, snapshots, velocity and
    // the other spawn settings below apply to temporary balls only.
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
    if (command->clone_ball_item_on_commit) {
        // clone_item returns a general item, so the copy is cast back to a ball item; if that
        // gives null, nothing is spawned. Without the clone flag the spawn uses the command's own
        // item.
        spawn.ball_item = std::dynamic_pointer_cast<BallItem>(command->ball_item->clone_item());
        if (!spawn.ball_item) {
            return {};
        }
    }
    spawn.target = command->target_position;
    spawn.feedback_position = command->feedback_position;
    spawn.feedback_text = command->feedback_text;
    spawn.source_item = command->spawn_source_item;
    // The snapshots come from the command's launch_ members and are handed over as they stand.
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
        // Collisions are suspended before the overrides below are applied. They are not restored
        // in this handler, so whoever sets the option has to do that.
        if (defer_collision_restore) {
            physics->suspend_collisions();
        }
        if (command->gravity_scale >= 0.0) {
            physics->set_gravity_scale(command->gravity_scale);
        }
        // As with gravity, a negative value keeps the ball's own. Otherwise the lower of the two
        // wins: a ball at 0.6 given 0.9 stays at 0.6.
        if (command->bounce_multiplier >= 0.0) {
            physics->set_bounce_multiplier(
                std::min(physics->get_bounce_multiplier(), command->bounce_multiplier));
            physics->refresh_physics_bounce();
        }
        // An unset velocity leaves the ball with whatever motion the spawn gave it.
        if (!command->initial_velocity.is_unset()) {
            physics->set_linear_velocity(command->initial_velocity);
        }
    }
    // The one path with a non-empty result. A caller that gets an empty value cannot tell a queued
    // spawn from a dropped one or from a permanent ball added to the deck.
    return ActionValue(ball);
}

}  // namespace game
