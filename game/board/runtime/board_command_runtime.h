#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "engine/time/cancel_token.h"
#include "engine/time/task.h"
#include "game/actions/command_dispatch/command_dispatcher.h"
#include "game/board/runtime/board_world_mutations.h"
#include "game/items/rules/action_value.h"
#include "game/items/stat_modifier.h"

namespace game {

class ActionResolver;
class ActionRuntime;
class Ball;
class BallItem;
class BoardActionRuntime;
class BoardBallPlay;
class BoardFeedback;
class BoardRoundLedger;
class BoardRuntimeHost;
class ItemsDatabase;
struct RuleValueModifier;
class ShotBudget;
class SpawnBallCommand;

/// The board's world-mutation scheduler and echo-refire queue. A world-changing command that
/// arrives while an action is being resolved (or, for generated balls and gated effects, while
/// too many balls are in play) is held here and committed once per physics frame, after the
/// action pump, under fixed budgets: destroys first, then one of every other kind in turn, then
/// the rest in order. It also holds spawns back at 27 balls in play, runs spawns that wait for a
/// launch effect and starts queued refires a few per frame behind their echo animation.
///
/// One per play screen (the board's `commands`), owned by GameplayController; it owns the
/// board's CommandDispatcher. Timed work runs as board tasks and is voided by the round epoch.
class BoardCommandRuntime : public BoardWorldMutations {
public:
    static constexpr int64_t ACTIVE_BALL_GENERATION_LIMIT = 27;
    static constexpr int64_t MAX_BALL_SPAWNS_PER_PHYSICS_FRAME = 8;
    static constexpr int64_t MAX_VFX_COMMANDS_PER_PHYSICS_FRAME = 48;
    static constexpr const char* GENERATION_KIND_SPLIT = "split";
    static constexpr double DELAYED_SPAWN_VFX_TIMEOUT_SECONDS = 1.1;
    static constexpr double ECHO_REFIRE_VFX_TIMEOUT_MARGIN_SECONDS = 0.25;
    static constexpr int64_t REFIRE_QUEUE_COMPACT_PREFIX = 64;
    static constexpr eng::Vector2 REFIRE_FALLBACK_START{360.0f, 960.0f};
    /// The echo refire's "ball_texture" for a ball without a picture of its own.
    static constexpr const char* STANDARD_BALL_TEXTURE = "items/balls/standard_ball/standard_ball";
    static constexpr const char* REFIRES_PER_FRAME_SETTING = "brimwold/performance/refires_per_physics_frame";
    static constexpr const char* REFIRES_IN_FLIGHT_SETTING =
        "brimwold/performance/refire_animations_in_flight";
    static constexpr const char* REFIRE_SECONDS_SETTING = "brimwold/performance/refire_animation_seconds";

    /// Mutation kinds, from the command's type.
    static constexpr const char* KIND_DESTROY_BALL = "destroy_ball";
    static constexpr const char* KIND_DESTROY_PEG = "destroy_peg";
    static constexpr const char* KIND_DESTROY_PEG_FROM_DAMAGE = "destroy_peg_from_damage";
    static constexpr const char* KIND_TRANSFORM_PEG = "transform_peg";
    static constexpr const char* KIND_EMIT_VFX = "emit_vfx";
    static constexpr const char* KIND_SPAWN_BALL = "spawn_ball";
    static constexpr const char* KIND_REFIRE_BALL = "refire_ball";
    static constexpr std::array<const char*, 4> FAIR_MUTATION_KINDS = {KIND_TRANSFORM_PEG, KIND_EMIT_VFX,
                                                                       KIND_SPAWN_BALL, KIND_REFIRE_BALL};

    struct WorldMutation {
        std::string kind;
        GameplayCommandRef command;
        int64_t source_action_id = 0;
    };

    struct RefireRequest {
        std::shared_ptr<BallItem> ball_item;
        eng::Vector2 feedback_position = eng::Vector2::unset();
        std::vector<StatModifierRef> stat_modifier_snapshot;
        std::vector<std::shared_ptr<RuleValueModifier>> rule_value_snapshot;
        bool exclude_multiplier_snapshot = false;
    };

    /// What the runtime works with; each may be null, and the owner links again whenever one of
    /// them is rebuilt. `rule_board` is the rules' view of the board, which the dispatcher's
    /// handlers act on.
    struct Links {
        ActionRuntime* rule_board = nullptr;
        BoardRuntimeHost* host = nullptr;
        ItemsDatabase* database = nullptr;
        ShotBudget* shot_budget = nullptr;
        BoardActionRuntime* actions = nullptr;
        BoardBallPlay* balls = nullptr;
        BoardRoundLedger* rounds = nullptr;
        BoardFeedback* feedback = nullptr;
    };

    /// Reads the refire settings once.
    BoardCommandRuntime();

    void link(const Links& links) { _links = links; }
    /// Makes the board dispatcher when there is none yet.
    void ensure_command_dispatcher();
    /// Adopts `dispatcher` (set up with the board) or makes the board dispatcher.
    void setup_command_dispatcher(CommandDispatcherRef dispatcher = nullptr);
    const CommandDispatcherRef& command_dispatcher() const override { return _dispatcher; }
    void reset_round_runtime();

    void begin_physics_frame(int64_t frame_id = -1) override;
    void flush_world_mutations(int64_t max_mutations = MAX_WORLD_MUTATIONS_PER_PHYSICS_FRAME) override;
    ActionValue commit_world_mutation_now(const GameplayCommandRef& command,
                                          const eng::Dictionary& options = {}) override;
    bool has_pending_world_mutations() const;
    const std::vector<WorldMutation>& queued_world_mutations() const { return _queue; }
    static std::string mutation_kind(const GameplayCommand& command);

    // ---- BoardCommandScheduler ----------------------------------------------------------------
    bool should_queue_world_mutation() override;
    bool should_queue_generation_mutation() override;
    bool is_flushing_world_mutations() override { return _flush_depth > 0; }
    void queue_world_mutation(GameplayCommandRef command, int64_t source_action_id = 0) override;
    bool is_over_limit_split_spawn_command(const GameplayCommand& command) override;
    bool is_ball_generation_pressure_active() override;
    void record_generation_saturation_drop() override;
    int64_t current_resolver_action_id() override;
    void start_delayed_spawn_with_vfx(GameplayCommandRef spawn_command,
                                      int64_t source_action_id = 0) override;
    void queue_refire_ball_item_after_land(
        std::shared_ptr<BallItem> ball_item, eng::Vector2 feedback_position,
        const std::vector<StatModifierRef>& stat_snapshot,
        const std::vector<std::shared_ptr<RuleValueModifier>>& rule_value_snapshot,
        bool exclude_multiplier_snapshot) override;
    int64_t queued_refire_count() override;
    bool has_pending_refire_for(const BallItem* ball_item) override;

    bool is_over_limit_spawn_command(const GameplayCommand& command);
    int64_t effective_active_ball_count();
    bool reserve_ball_generation_slot() override;
    void release_ball_generation_slot() override;
    void begin_pending_delayed_ball_spawn() { ++_pending_delayed_spawns; }
    void end_pending_delayed_ball_spawn();
    bool has_pending_delayed_ball_spawns();
    bool has_pending_unique_peg_transform(const std::string& catalog_id) const override;
    bool is_forcing_shot_settle() override;
    void record_ball_spawn_dropped() override;

    // ---- echo refires --------------------------------------------------------------------------
    /// -1 means the per-frame setting.
    void flush_queued_ball_refires(int64_t max_refires = -1);
    bool has_queued_refires() const { return _queued_refire_count() > 0; }

    int64_t active_ball_generation_limit = ACTIVE_BALL_GENERATION_LIMIT;
    int64_t max_refires_per_physics_frame = 4;
    int64_t max_refire_animations_in_flight = 4;
    int64_t generation_saturation_drop_count = 0;
    int64_t refire_animations_in_flight() const { return _refire_animations_in_flight; }
    int64_t refires_started_this_frame() const { return _refires_started_this_frame; }
    int64_t pending_delayed_ball_spawns() const { return _pending_delayed_spawns; }
    int64_t refire_epoch() const { return _refire_epoch; }
    int64_t world_mutations_committed_this_frame() const { return _mutations_this_frame; }

private:
    struct BatchResult {
        std::vector<WorldMutation> leftovers;
        int64_t budget_left = 0;
    };
    BatchResult _commit_batch(std::vector<WorldMutation> batch, int64_t budget);
    bool _drop_test(const WorldMutation& mutation);
    bool _held_back(const std::string& kind);
    bool _kind_limit_reached(const std::string& kind) const;
    void _commit_mutation(const WorldMutation& mutation);
    int64_t _queued_refire_count() const;
    void _compact_refire_queue();
    eng::Task _run_delayed_spawn(std::shared_ptr<SpawnBallCommand> command, int64_t source_action_id,
                                 int64_t epoch);
    eng::Task _run_refire(RefireRequest request, int64_t epoch);
    void _end_refire(const BallItem* ball_item);

    ActionResolver* _resolver() const;

    Links _links;
    CommandDispatcherRef _dispatcher;
    std::vector<WorldMutation> _queue;
    int64_t _flush_depth = 0;
    int64_t _reserved_slots = 0;
    int64_t _pending_delayed_spawns = 0;
    int64_t _refire_epoch = 0;
    int64_t _budget_frame = -1;
    int64_t _mutations_this_frame = 0;
    int64_t _spawns_this_frame = 0;
    int64_t _vfx_this_frame = 0;
    int64_t _refires_started_this_frame = 0;
    int64_t _refire_animations_in_flight = 0;
    size_t _fair_cursor = 0;
    std::vector<Ball*> _spawned_this_flush;
    std::vector<RefireRequest> _queued_refires;
    size_t _queued_refire_head = 0;
    /// The ball items whose echo is in flight (started, not yet dropped again).
    std::vector<const BallItem*> _refires_in_flight;
    eng::CancelToken _life;
};

}  // namespace game
