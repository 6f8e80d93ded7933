#include "game/actions/commands/queue_relay_chain_command.h"

#include <algorithm>
#include <utility>

#include "engine/core/object_id.h"
#include "engine/core/project_settings.h"
#include "game/items/ball_item.h"
#include "game/items/hit_event.h"

namespace game {

std::shared_ptr<QueueRelayChainCommand> QueueRelayChainCommand::make(
    PegActor* source_peg, const std::vector<PegActor*>& targets, BallActor* ball,
    const std::shared_ptr<HitEvent>& hit_event, ActionSourceRef source) {
    auto command = std::make_shared<QueueRelayChainCommand>();
    command->animation_seconds =
        std::max(0.0, eng::ProjectSettings::get_float("brimwold/performance/relay_animation_seconds", 0.4));
    if (source_peg) {
        command->source_peg_slot = source_peg->slot_index();
        command->source_position = source_peg->get_global_position();
    }
    for (PegActor* target : targets) {
        if (target) {
            command->target_peg_slots.push_back(target->slot_index());
            command->target_positions.push_back(target->get_global_position());
        }
    }
    if (const auto* object = dynamic_cast<const eng::Object*>(ball)) {
        command->ball_instance_id = object->id();
    }
    if (ball) {
        if (auto item = ball->item()) {
            command->ball_item_id = item->id();
        }
    }
    if (hit_event) {
        command->effect_chain_depth = hit_event->effect_chain_depth;
        command->bumps_this_fire = hit_event->bumps_this_fire;
        command->bumps_this_round = hit_event->bumps_this_round;
        command->bumps_highest_this_run = hit_event->bumps_highest_this_run;
    }
    command->_with_source(std::move(source));
    return command;
}

eng::Dictionary QueueRelayChainCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    description.set("source_peg_slot", source_peg_slot);
    description.set("target_count", static_cast<int64_t>(target_peg_slots.size()));
    description.set("effect_chain_depth", effect_chain_depth);
    description.set("animation_seconds", animation_seconds);
    return description;
}

ActionValue QueueRelayChainCommand::get_field(std::string_view name) const {
    if (name == "source_peg_slot") {
        return eng::Variant(source_peg_slot);
    }
    if (name == "source_position") {
        return eng::Variant(source_position);
    }
    if (name == "ball_item_id") {
        return eng::Variant(ball_item_id);
    }
    if (name == "effect_chain_depth") {
        return eng::Variant(effect_chain_depth);
    }
    if (name == "bumps_this_fire") {
        return eng::Variant(bumps_this_fire);
    }
    if (name == "bumps_this_round") {
        return eng::Variant(bumps_this_round);
    }
    if (name == "bumps_highest_this_run") {
        return eng::Variant(bumps_highest_this_run);
    }
    if (name == "animation_seconds") {
        return eng::Variant(animation_seconds);
    }
    return {};
}

}  // namespace game
