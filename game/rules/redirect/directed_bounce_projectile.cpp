/*
 * Turns a ball roll into a directed flight: the handler copies the rule's tunables into a command
 * and commits it, and does not move the ball itself.
 */
#include "game/rules/redirect/directed_bounce_projectile.h"

#include "game/actions/commands/start_directed_projectile_command.h"
#include "game/actions/rule_context.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

// A new flight setting needs a line here to be tunable and another in `on_ball_roll` to reach the
// command.
void DirectedBounceProjectile::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("flight_speed", &flight_speed);
    tunables.add("max_bounces", &max_bounces);
    tunables.add("max_flight_time", &max_flight_time);
    tunables.add("downward_bias", &downward_bias);
    tunables.add("min_downward_y", &min_downward_y);
    tunables.add("gravity_scale_during_flight", &gravity_scale_during_flight);
    tunables.add("gravity_scale_after_flight", &gravity_scale_after_flight);
    tunables.add("pierce_pegs", &pierce_pegs);
    tunables.add("face_velocity", &face_velocity);
    tunables.add("visual_rotation_offset_degrees", &visual_rotation_offset_degrees);
    tunables.add("force_2d_visual", &force_2d_visual);
}

void DirectedBounceProjectile::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    // Bound to the source ball's role, so the rule acts for the ball being rolled and not for pegs
    // or relics.
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::BALL_ROLL,
                      ActionPhase::MODIFY, ActionRole::SOURCE_BALL, &DirectedBounceProjectile::on_ball_roll);
}

void DirectedBounceProjectile::on_ball_roll(RuleContext& ctx) {
    // Without a ball actor there is nothing to launch, so no command is made.
    BallActor* ball = RuleHelpers::ball_node(ctx);
    if (ball == nullptr) {
        return;
    }
    constexpr double DEGREES_TO_RADIANS = 3.14159265358979323846 / 180.0;
    auto command = StartDirectedProjectileCommand::make(ball, ctx.source_for_owner());
    command->flight_speed = flight_speed;
    command->max_bounces = max_bounces;
    command->max_flight_time = max_flight_time;
    command->downward_bias = downward_bias;
    command->min_downward_y = min_downward_y;
    command->gravity_scale_during_flight = gravity_scale_during_flight;
    command->gravity_scale_after_flight = gravity_scale_after_flight;
    command->pierce_pegs = pierce_pegs;
    command->face_velocity = face_velocity;
    // The one setting that is converted on the way: the tunable is in degrees, the command takes
    // radians, so 90 becomes about 1.571.
    command->visual_rotation_offset = visual_rotation_offset_degrees * DEGREES_TO_RADIANS;
    command->force_2d_visual = force_2d_visual;
    // Committed last, once every setting is in place.
    ctx.commit_command(command);
}

}  // namespace game
