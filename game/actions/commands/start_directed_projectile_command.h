/*
 * Declares the settings of one directed flight and the handler that applies them. The members are
 * public so that a producer can adjust them between make and the commit, and their defaults form a
 * complete flight for a caller that names only a ball. A new setting takes effect only once the
 * handler passes it on, and it reaches payloads or descriptions only through the field list.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/array.h"
#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "game/actions/action_source.h"
#include "game/actions/command_dispatch/command_handler.h"
#include "game/actions/command_dispatch/gameplay_command.h"
#include "game/actions/command_dispatch/typed_command_handler.h"
#include "game/items/actor_link.h"
#include "game/items/ball_actor.h"
#include "game/items/hit_event.h"
#include "game/items/item.h"
#include "game/items/peg_actor.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Switches a ball to constant-speed directed flight.
/// A single-use record made during one action and committed once; its handler is
/// StartDirectedProjectileCommandHandler.
class StartDirectedProjectileCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "start_directed_projectile";

    // May give no actor by the time of the commit; the handler then does nothing.
    ActorLink<BallActor> ball;
    // With max_bounces, one of the two settings that are both readable and shown in descriptions.
    double flight_speed = 1100.0;
    int64_t max_bounces = 4;
    double max_flight_time = 2.4;
    double downward_bias = 0.28;
    double min_downward_y = 0.18;
    // Both gravity scales are handed over when the flight starts, so changing the second one on
    // this record after the commit has no effect here.
    double gravity_scale_during_flight = 0.0;
    double gravity_scale_after_flight = 0.8;
    bool pierce_pegs = true;
    bool face_velocity = true;
    /// Radians.
    double visual_rotation_offset = 0.0;
    bool force_2d_visual = true;

    static std::shared_ptr<StartDirectedProjectileCommand> make(BallActor* ball,
                                                                ActionSourceRef source = nullptr);

    std::string type_name() const override { return TYPE; }
    // Computed from the ball on each call, so a description shows the item the ball has at that
    // moment.
    std::string ball_catalog_id() const;

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using StartDirectedProjectileCommandRef = std::shared_ptr<StartDirectedProjectileCommand>;

/// Carries out "start_directed_projectile" commands (StartDirectedProjectileCommand) on the dispatcher's
/// runtime; stateless, one per dispatcher.
class StartDirectedProjectileCommandHandler : public TypedCommandHandler<StartDirectedProjectileCommand> {
protected:
    ActionValue _commit(const StartDirectedProjectileCommandRef& command,
                        const std::shared_ptr<ActionFrame>& frame, const eng::Dictionary& options) override;
};

}  // namespace game
