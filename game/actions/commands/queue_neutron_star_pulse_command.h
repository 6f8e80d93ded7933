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
#include "game/items/bucket_actor.h"
#include "game/items/hit_event.h"
#include "game/items/item.h"
#include "game/items/peg_actor.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Hands a neutron-star sweep to the board's action runtime, which runs one pulse at a time.
/// A single-use record made during one action and committed once; its handler is
/// QueueNeutronStarPulseCommandHandler.
class QueueNeutronStarPulseCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "queue_neutron_star_pulse";

    ActorLink<PegActor> source_peg;
    ActorLink<BallActor> ball;
    std::shared_ptr<HitEvent> hit_event = nullptr;
    eng::Dictionary vfx_params;
    std::vector<ActorLink<PegActor>> peg_targets;
    std::vector<ActorLink<BucketActor>> bucket_targets;
    int64_t max_effect_chain_depth = 1;
    /// Carried for the rule; the board does not read it.
    double cooldown_seconds = 0.3;
    double sweep_start_delay = 0.15;

    static std::shared_ptr<QueueNeutronStarPulseCommand> make(PegActor* source_peg, BallActor* ball,
                                                              std::shared_ptr<HitEvent> hit_event,
                                                              ActionSourceRef source = nullptr);

    std::string type_name() const override { return TYPE; }

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using QueueNeutronStarPulseCommandRef = std::shared_ptr<QueueNeutronStarPulseCommand>;

/// Carries out "queue_neutron_star_pulse" commands (QueueNeutronStarPulseCommand) on the dispatcher's
/// runtime; stateless, one per dispatcher.
class QueueNeutronStarPulseCommandHandler : public TypedCommandHandler<QueueNeutronStarPulseCommand> {
protected:
    ActionValue _commit(const QueueNeutronStarPulseCommandRef& command,
                        const std::shared_ptr<ActionFrame>& frame, const eng::Dictionary& options) override;
};

}  // namespace game
