/*
 * Builds the record that puts one ball into directed flight, exposes its fields to payloads and
 * descriptions, and hands its settings to the ball's physics. A producer calls make, may then
 * change the public settings, and the handler reads whatever the record holds when it is
 * committed. The command itself keeps no flight state: after the commit, the flight belongs to the
 * physics actor.
 */
#include "game/actions/commands/start_directed_projectile_command.h"

#include <utility>

#include "game/actions/board/ball_physics_actor.h"
#include "game/actions/command_dispatch/command_runtime.h"
#include "game/items/ball_item.h"

namespace game {

// Sets only the ball and the source; the flight settings keep the defaults from the class until
// the caller changes them.
std::shared_ptr<StartDirectedProjectileCommand> StartDirectedProjectileCommand::make(BallActor* ball,
                                                                                     ActionSourceRef source) {
    auto command = std::make_shared<StartDirectedProjectileCommand>();
    command->ball = ball;
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& StartDirectedProjectileCommand::_fields() const {
    using enum DirectiveField::Use;
    // Built once on the first call and shared by every command of this kind, which works because
    // the entries hold member pointers, not values. Entries without a use are READ only, so the
    // descriptions leave them out.
    static const std::vector<DirectiveField> fields{
        {"ball", &StartDirectedProjectileCommand::ball},
        {"ball_catalog_id", &StartDirectedProjectileCommand::ball_catalog_id, DESCRIBE},
        {"flight_speed", &StartDirectedProjectileCommand::flight_speed, READ_AND_DESCRIBE},
        {"max_bounces", &StartDirectedProjectileCommand::max_bounces, READ_AND_DESCRIBE},
        {"max_flight_time", &StartDirectedProjectileCommand::max_flight_time},
        {"downward_bias", &StartDirectedProjectileCommand::downward_bias},
        {"min_downward_y", &StartDirectedProjectileCommand::min_downward_y},
        {"gravity_scale_during_flight", &StartDirectedProjectileCommand::gravity_scale_during_flight},
        {"gravity_scale_after_flight", &StartDirectedProjectileCommand::gravity_scale_after_flight},
        {"pierce_pegs", &StartDirectedProjectileCommand::pierce_pegs},
        {"face_velocity", &StartDirectedProjectileCommand::face_velocity},
        {"visual_rotation_offset", &StartDirectedProjectileCommand::visual_rotation_offset},
        {"force_2d_visual", &StartDirectedProjectileCommand::force_2d_visual},
    };
    return fields;
}

// Gives an empty string both when the link has no actor and when the actor has no item.
std::string StartDirectedProjectileCommand::ball_catalog_id() const {
    BallActor* actor = ball.get();
    auto item = actor ? actor->item() : nullptr;
    return item ? item->catalog_id : std::string();
}

ActionValue StartDirectedProjectileCommandHandler::_commit(
    const StartDirectedProjectileCommandRef& command,
    [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
    [[maybe_unused]] const eng::Dictionary& options) {
    // The cast gives null for a missing ball as well as for an actor that is not a
    // BallPhysicsActor, so either case does nothing.
    if (auto* physics = dynamic_cast<BallPhysicsActor*>(command->ball.get())) {
        // The arguments are positional and several neighbours share a type, so two swapped doubles
        // or bools would still compile. Keep this order in step with start_directed_projectile.
        physics->start_directed_projectile(
            command->flight_speed, command->max_bounces, command->max_flight_time, command->downward_bias,
            command->min_downward_y, command->gravity_scale_during_flight,
            command->gravity_scale_after_flight, command->pierce_pegs, command->face_velocity,
            command->visual_rotation_offset, command->force_2d_visual);
    }
    return {};
}

}  // namespace game
