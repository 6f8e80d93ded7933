#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "game/actions/command_dispatch/gameplay_command.h"
#include "game/items/stat_modifier.h"

namespace game {

class BallItem;
struct RuleValueModifier;

/// The board's world-mutation scheduler as the command handlers see it: it decides whether a
/// change to the balls and pegs in play waits for the flush after the pump, and owns the delayed
/// spawns and echo refires. The board's command runtime implements it.
class BoardCommandScheduler {
public:
    virtual ~BoardCommandScheduler() = default;

    /// True while an action is being resolved.
    virtual bool should_queue_world_mutation() = 0;
    /// False inside a flush, a delayed commit or a refire start; else true inside an action or under
    /// ball-generation pressure.
    virtual bool should_queue_generation_mutation() = 0;
    virtual bool is_flushing_world_mutations() = 0;
    /// The flush commits it again later with "immediate".
    virtual void queue_world_mutation(GameplayCommandRef command, int64_t source_action_id = 0) = 0;
    virtual bool is_over_limit_split_spawn_command(const GameplayCommand& command) = 0;
    virtual bool is_ball_generation_pressure_active() = 0;
    virtual void record_generation_saturation_drop() = 0;
    /// The id of the action being resolved, 0 when none is.
    virtual int64_t current_resolver_action_id() = 0;
    /// Plays the command's launch effect and commits it again once it has played.
    virtual void start_delayed_spawn_with_vfx(GameplayCommandRef spawn_command, int64_t source_action_id) = 0;
    virtual void queue_refire_ball_item_after_land(
        std::shared_ptr<BallItem> ball_item, eng::Vector2 feedback_position,
        const std::vector<StatModifierRef>& stat_snapshot,
        const std::vector<std::shared_ptr<RuleValueModifier>>& rule_value_snapshot,
        bool exclude_multiplier_snapshot) = 0;
    virtual int64_t queued_refire_count() = 0;
    /// True while a refire of that ball item waits as a world mutation, in the refire queue or in
    /// its echo flight, so a second landing of the same fire does not ask for another.
    virtual bool has_pending_refire_for(const BallItem* /*ball_item*/) { return false; }
};

}  // namespace game
