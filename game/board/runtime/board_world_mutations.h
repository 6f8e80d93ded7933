#pragma once

#include <cstdint>
#include <string>

#include "engine/core/dictionary.h"
#include "game/actions/command_dispatch/board_command_scheduler.h"
#include "game/actions/command_dispatch/command_dispatcher.h"
#include "game/items/rules/action_value.h"

namespace game {

/// The board's command runtime as its fellow runtimes see it: the handlers' scheduler, plus the
/// board's dispatcher, the commit that does not wait, the flush after a landing, and the ball
/// generation slots a spawn holds while it runs.
class BoardWorldMutations : public BoardCommandScheduler {
public:
    static constexpr int64_t MAX_COMMANDS_PER_PHYSICS_FRAME = 128;
    static constexpr int64_t MAX_WORLD_MUTATIONS_PER_PHYSICS_FRAME = MAX_COMMANDS_PER_PHYSICS_FRAME;

    /// Null until the board's dispatcher is made.
    virtual const CommandDispatcherRef& command_dispatcher() const = 0;
    /// Dispatches at once with "immediate"; an effect command gives its completion handle.
    virtual ActionValue commit_world_mutation_now(const GameplayCommandRef& command,
                                                  const eng::Dictionary& options = {}) = 0;
    /// Starts a physics frame's budgets; -1 reads the board's frame counter.
    virtual void begin_physics_frame(int64_t frame_id = -1) = 0;
    /// Commits queued mutations within the frame's budgets, then starts queued refires.
    virtual void flush_world_mutations(int64_t max_mutations = MAX_WORLD_MUTATIONS_PER_PHYSICS_FRAME) = 0;
    /// True while a queued transform would make a unique peg of that catalogue id.
    virtual bool has_pending_unique_peg_transform(const std::string& catalog_id) const = 0;
    virtual bool is_forcing_shot_settle() = 0;
    virtual bool reserve_ball_generation_slot() = 0;
    virtual void release_ball_generation_slot() = 0;
    virtual void record_ball_spawn_dropped() = 0;
};

}  // namespace game
