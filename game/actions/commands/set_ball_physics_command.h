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

/// Changes a ball's velocity or gravity at once, or pauses it.
/// A single-use record made during one action and committed once; its handler is
/// SetBallPhysicsCommandHandler.
class SetBallPhysicsCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "set_ball_physics";

    ActorLink<BallActor> ball;
    /// Unset keeps the ball's own.
    eng::Vector2 linear_velocity = eng::Vector2::unset();
    eng::Vector2 resume_linear_velocity = eng::Vector2::unset();
    /// -1 keeps the ball's own.
    double gravity_scale = -1.0;
    /// -1 keeps the ball's own; otherwise the ball's bounce multiplier is lowered to at most this
    /// and its physical bounce refreshed at once.
    double bounce_multiplier = -1.0;
    /// Seconds.
    double pause_duration = 0.0;
    bool stop_speed_charge = false;

    static std::shared_ptr<SetBallPhysicsCommand> make(BallActor* ball, ActionSourceRef source = nullptr);

    std::string type_name() const override { return TYPE; }

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using SetBallPhysicsCommandRef = std::shared_ptr<SetBallPhysicsCommand>;

/// Carries out "set_ball_physics" commands (SetBallPhysicsCommand) on the dispatcher's runtime; stateless,
/// one per dispatcher.
class SetBallPhysicsCommandHandler : public TypedCommandHandler<SetBallPhysicsCommand> {
protected:
    ActionValue _commit(const SetBallPhysicsCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
