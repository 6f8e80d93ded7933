/*
 * Takes a snapshot of a relayed hit and queues it with the board's action services on commit. Pegs
 * are reduced to slots and positions, the ball to ids and the hit event to its counters, so the
 * record holds no pointer to any of them. The handler needs at least one target and returns an
 * empty value either way.
 */
#include "game/actions/commands/queue_relay_chain_command.h"

#include <algorithm>
#include <utility>

#include "engine/core/object_id.h"
#include "engine/core/project_settings.h"
#include "game/actions/command_dispatch/board_action_services.h"
#include "game/actions/command_dispatch/command_runtime.h"
#include "game/items/ball_item.h"
#include "game/items/hit_event.h"

namespace game {

std::shared_ptr<QueueRelayChainCommand> QueueRelayChainCommand::make(
    PegActor* source_peg, const std::vector<PegActor*>& targets, BallActor* ball,
    const std::shared_ptr<HitEvent>& hit_event, ActionSourceRef source) {
    auto command = std::make_shared<QueueRelayChainCommand>();
    // The setting is read for each new record and replaces the field's own default. Negative
    // values are raised to zero: -0.2 gives 0.0, while 0.25 stays.
    command->animation_seconds =
        std::max(0.0, eng::ProjectSettings::get_float("brimwold/performance/relay_animation_seconds", 0.4));
    if (source_peg) {
        command->source_peg_slot = source_peg->slot_index();
        command->source_position = source_peg->get_global_position();
    }
    // Both lists grow together, so one index names the same peg in each. Null targets are skipped
    // in both: {A, null, B} gives two entries, with B at index 1. Order and duplicates are kept.
    for (PegActor* target : targets) {
        if (target) {
            command->target_peg_slots.push_back(target->slot_index());
            command->target_positions.push_back(target->get_global_position());
        }
    }
    // Casting a null ball gives null, so no separate check is needed. If the ball is not an
    // eng::Object, this id keeps its default, yet the item id below can still be filled.
    if (const auto* object = dynamic_cast<const eng::Object*>(ball)) {
        command->ball_instance_id = object->id();
    }
    if (ball) {
        if (auto item = ball->item()) {
            command->ball_item_id = item->id();
        }
    }
    // Without a hit event, the depth and bump counters stay 0.
    if (hit_event) {
        command->effect_chain_depth = hit_event->effect_chain_depth;
        command->bumps_this_fire = hit_event->bumps_this_fire;
        command->bumps_this_round = hit_event->bumps_this_round;
        command->bumps_highest_this_run = hit_event->bumps_highest_this_run;
    }
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& QueueRelayChainCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"source_peg_slot", &QueueRelayChainCommand::source_peg_slot, READ_AND_DESCRIBE},
        {"source_position", &QueueRelayChainCommand::source_position},
        {"ball_item_id", &QueueRelayChainCommand::ball_item_id},
        {"target_count", DirectiveField::count_of(&QueueRelayChainCommand::target_peg_slots), DESCRIBE},
        {"effect_chain_depth", &QueueRelayChainCommand::effect_chain_depth, READ_AND_DESCRIBE},
        {"bumps_this_fire", &QueueRelayChainCommand::bumps_this_fire},
        {"bumps_this_round", &QueueRelayChainCommand::bumps_this_round},
        {"bumps_highest_this_run", &QueueRelayChainCommand::bumps_highest_this_run},
        {"animation_seconds", &QueueRelayChainCommand::animation_seconds, READ_AND_DESCRIBE},
    };
    return fields;
}

ActionValue QueueRelayChainCommandHandler::_commit(const QueueRelayChainCommandRef& command,
                                                   [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                                   [[maybe_unused]] const eng::Dictionary& options) {
    // A list holding only null pegs also ends up empty here. A missing source peg or ball does not
    // prevent queueing.
    if (command->target_peg_slots.empty()) {
        return {};
    }
    if (BoardActionServices* actions = runtime->action_services()) {
        actions->queue_relay_chain(*command);
    }
    return {};
}

}  // namespace game
