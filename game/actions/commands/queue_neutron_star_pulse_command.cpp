#include "game/actions/commands/queue_neutron_star_pulse_command.h"

#include <utility>

#include "game/items/hit_event.h"

namespace game {

std::shared_ptr<QueueNeutronStarPulseCommand> QueueNeutronStarPulseCommand::make(
    PegActor* source_peg, BallActor* ball, std::shared_ptr<HitEvent> hit_event, ActionSourceRef source) {
    auto command = std::make_shared<QueueNeutronStarPulseCommand>();
    command->source_peg = source_peg;
    command->ball = ball;
    command->hit_event = std::move(hit_event);
    command->_with_source(std::move(source));
    return command;
}

eng::Dictionary QueueNeutronStarPulseCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    description.set("peg_targets", static_cast<int64_t>(peg_targets.size()));
    description.set("bucket_targets", static_cast<int64_t>(bucket_targets.size()));
    description.set("cooldown_seconds", cooldown_seconds);
    return description;
}

ActionValue QueueNeutronStarPulseCommand::get_field(std::string_view name) const {
    if (name == "source_peg") {
        return source_peg.get();
    }
    if (name == "ball") {
        return ball.get();
    }
    if (name == "hit_event") {
        return hit_event;
    }
    if (name == "vfx_params") {
        return eng::Variant(vfx_params);
    }
    if (name == "max_effect_chain_depth") {
        return eng::Variant(max_effect_chain_depth);
    }
    if (name == "cooldown_seconds") {
        return eng::Variant(cooldown_seconds);
    }
    if (name == "sweep_start_delay") {
        return eng::Variant(sweep_start_delay);
    }
    return {};
}

}  // namespace game
