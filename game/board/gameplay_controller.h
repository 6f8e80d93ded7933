#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object_id.h"
#include "engine/core/object_watch.h"
#include "engine/core/signal.h"
#include "engine/time/cancel_token.h"
#include "engine/time/task.h"
#include "engine/time/task_scheduler.h"
#include "game/actions/action_resolver.h"
#include "game/actions/action_runtime.h"
#include "game/actions/board/board_round_services.h"
#include "game/board/actors/board_actor_context.h"
#include "game/board/actors/bucket_field_controller.h"
#include "game/board/actors/peg_field_controller.h"
#include "game/board/runtime/board_action_runtime.h"
#include "game/board/runtime/board_ball_controller.h"
#include "game/board/runtime/board_command_runtime.h"
#include "game/board/runtime/board_destroy_controller.h"
#include "game/board/runtime/board_events.h"
#include "game/board/runtime/board_feedback_presenter.h"
#include "game/board/runtime/board_physics_step.h"
#include "game/board/runtime/board_round_runtime.h"
#include "game/board/runtime/board_rule_queries.h"
#include "game/board/runtime/board_runtime_host.h"
#include "game/board/runtime/round_score.h"
#include "game/board/runtime/round_score_breakdown_tracker.h"
#include "game/board/runtime/shot_budget.h"

namespace eng {
class Node;
}

namespace game {

class Ball;
class BallPool;
class Bucket;
class GameEventBus;
class GameState;
class ItemsDatabase;
class RunLoadoutService;
class ShopSession;
class StatModifierRegistry;
class TestLogger;

/// The composition root of one play screen and the `board` of everything that plays on it: the
/// rule context's board, the runtime of every board command handler, the board of balls, pegs,
/// peg items and relics. It builds the board runtimes in a fixed order and links each to the
/// narrow ports of the others it uses (again whenever one is rebuilt), wires their signals, owns
/// the resolver (through the action runtime), the board dispatcher (through the command runtime)
/// and the physics step that advances the board once per physics frame.
///
/// Made and owned by the play screen, one per screen (a new one every round); it owns every
/// runtime. The nodes and services handed to `setup` are not owned and must outlive it. Code
/// outside the board reaches the runtimes by these accessor names and treats null as absent:
/// `actions`, `balls`, `pegs`, `buckets`, `queries`, `destroy`, `commands`, `feedback`, `round_score`,
/// `rounds`, `score_breakdown`, `shot_budget`, `action_resolver`, `physics_step`.
class GameplayController : public ActionRuntime, public BoardActorContext, public BoardRuntimeHost {
public:
    GameplayController();
    ~GameplayController() override;
    GameplayController(const GameplayController&) = delete;
    GameplayController& operator=(const GameplayController&) = delete;

    /// Stores the services and nodes and builds every runtime. Called once when the play screen
    /// is wired (also for a throwaway prewarm context). Any node may be null.
    void setup(RunState* run_state, ItemsDatabase* database, RunLoadoutService* loadout,
               ShopSession* shop_session, eng::Node* board_node, eng::Node* pegs_container,
               eng::Node* balls_container, eng::Node* buckets_container, eng::Node* drop_area,
               BallPool* ball_pool, eng::Node* world_vfx_layer, GameEventBus* event_bus = nullptr);
    /// Clears the per-round state of every runtime; at each round start, before pegs and
    /// buckets are set up and the registry is rebuilt.
    void reset_round_runtime();
    /// The screen tree was paused or resumed: the shot clock stands still meanwhile. Connected
    /// to the board node's stage at setup; callable directly for a pause the stage does not see.
    void set_screen_paused(bool paused);

    /// The run's game state, or null (prewarm, tests). Set by the in-run flow.
    GameState* get_game_state() const override { return _game_state; }
    /// Also makes this board the state's `event_board`, so the run's relic events reach it.
    void set_game_state(GameState* state);
    /// Null means the process-wide logger; tests may install their own.
    void set_test_logger(TestLogger* logger) { _test_logger = logger; }

    // ---- the board contract ------------------------------------------------------------------
    BoardActionRuntime* actions() override { return _actions.get(); }
    BoardBallController* balls() override { return _balls.get(); }
    PegFieldController* pegs() override { return _pegs.get(); }
    BucketFieldController* buckets() override { return _buckets.get(); }
    BoardRuleQueries* queries() { return _queries.get(); }
    BoardDestroyController* destroy() override { return _destroy.get(); }
    BoardCommandRuntime* commands() override { return _commands.get(); }
    BoardFeedbackPresenter* feedback() override { return _feedback.get(); }
    RoundScore* round_score() override { return _score.get(); }
    BoardRoundRuntime* rounds() override { return _rounds.get(); }
    RoundScoreBreakdownTracker* score_breakdown() { return _score_breakdown.get(); }
    ShotBudget* shot_budget() { return _shot_budget.get(); }
    /// The action runtime's resolver, or null.
    ActionResolver* action_resolver() { return _actions ? _actions->action_resolver().get() : nullptr; }
    /// The board's one physics step; the play screen runs it once per physics frame.
    BoardPhysicsStep& physics_step() { return _physics_step; }
    RunState* run_state() override { return _run_state; }
    eng::Node* pegs_container() override;
    eng::Node* balls_container() override;
    TestLogger* test_logger() override;

    /// Runs timed board work (teleports, refires, relays, pulses, delayed spawns) on the board
    /// node's stage, owned by the board node; without a stage (headless tests) on the
    /// controller's own scheduler, which the physics step runs.
    eng::TaskId start_board_task(eng::Task task, eng::CancelWatch watch) override;

    /// Lets tests and tools drop a runtime to exercise the on-demand rebuilds.
    void drop_runtime_for_test(const std::string& name);

    // ---- GameplayBoard / ActionRuntime ---------------------------------------------------------
    StatModifierRegistry* get_stat_modifier_registry() override;
    bool has_database() override { return _database != nullptr; }
    ItemRef find_item_by_id(std::string_view item_id) override;
    ItemRef get_item_template(std::string_view catalog_id) override;
    std::vector<std::shared_ptr<BallItem>> equipped_balls() override;
    std::vector<std::shared_ptr<RelicItem>> equipped_relics() override;
    std::vector<std::shared_ptr<RelicItem>> active_bag_relics() override;
    bool offers_event_relics() override { return true; }
    /// Equipped relics with their board set to this controller.
    std::vector<std::shared_ptr<RelicItem>> event_relics() override;
    bool append_event_and_bag_relics(std::vector<std::shared_ptr<RelicItem>>& out) override;
    std::vector<PegActor*> peg_container_nodes() override;
    std::vector<BucketActor*> bucket_container_nodes() override;
    void peg_container_nodes_into(std::vector<PegActor*>& out) override;
    void bucket_container_nodes_into(std::vector<BucketActor*>& out) override;
    uint64_t peg_container_nodes_since(std::vector<PegActor*>& out, uint64_t stamp) override;
    uint64_t bucket_container_nodes_since(std::vector<BucketActor*>& out, uint64_t stamp) override;
    uint64_t peg_items_stamp() override;
    uint64_t bucket_items_stamp() override;
    uint64_t members_stamp() override;
    int64_t physics_frame_counter() override;
    eng::Dictionary unavailable_unique_peg_catalog_ids(const std::vector<ItemRef>& definitions) override;
    int64_t shot_sequence() override;
    void add_item_to_run(ItemRef item) override;
    void emit_item_fly_to_bag_requested(const ItemRef& item, eng::Vector2 position) override;
    bool remove_relic_from_run(const std::string& relic_id) override;
    BoardActionServices* action_services() override { return _actions.get(); }

    /// The board's one event stream; the play screen listens.
    BoardEvents& events() { return _events; }

    /// A container's actors as last read, with the children stamp they were read at: every action
    /// asks for the board's pegs and buckets, and the children change far less often.
    template <class Actor>
    struct ActorListCache {
        const eng::Node* container = nullptr;
        /// The container's id, asked whether it lives on every read of the list.
        eng::ObjectWatch container_watch;
        /// The container's `children_stamp` when `actors` was read; 0 for no container.
        uint64_t children_stamp = 0;
        std::vector<Actor*> actors;
    };

private:
    void _ensure_action_runtime();
    void _ensure_command_runtime(bool create_dispatcher);
    void _ensure_ball_controller();
    void _ensure_peg_field_controller();
    /// Hands every runtime the ports of the others it uses; after any runtime is built or dropped.
    void _link_runtimes();
    /// `members_stamp` made from the board as it stands; out of line from the check every hit
    /// makes there, so that the check saves and restores nothing for it.
    [[gnu::noinline]] uint64_t _read_members_stamp();
    void _on_participants_changed();
    void _on_peg_impacted();
    void _connect_bucket_landings();
    void _disconnect_bucket_landings();
    eng::Node* _node(eng::ObjectId id) const;
    /// The node `id` names, read from `cache` while the container it holds is that one.
    template <class Actor>
    const eng::Node* _container_of(eng::ObjectId id, const ActorListCache<Actor>& cache) const;

    RunState* _run_state = nullptr;
    ItemsDatabase* _database = nullptr;
    RunLoadoutService* _loadout = nullptr;
    ShopSession* _shop_session = nullptr;
    GameEventBus* _event_bus = nullptr;
    GameState* _game_state = nullptr;
    TestLogger* _test_logger = nullptr;
    BoardEvents _events;
    eng::ObjectId _board_node;
    eng::ObjectId _pegs_container;
    eng::ObjectId _balls_container;
    eng::ObjectId _buckets_container;
    eng::ObjectId _drop_area;
    eng::ObjectId _ball_pool;
    eng::ObjectId _world_vfx_layer;

    std::shared_ptr<ShotBudget> _shot_budget;
    std::shared_ptr<BoardFeedbackPresenter> _feedback;
    std::shared_ptr<RoundScore> _score;
    std::shared_ptr<BoardRoundRuntime> _rounds;
    std::shared_ptr<RoundScoreBreakdownTracker> _score_breakdown;
    std::shared_ptr<BoardBallController> _balls;
    std::shared_ptr<PegFieldController> _pegs;
    std::shared_ptr<BucketFieldController> _buckets;
    std::shared_ptr<BoardRuleQueries> _queries;
    std::shared_ptr<BoardDestroyController> _destroy;
    std::shared_ptr<BoardActionRuntime> _actions;
    std::shared_ptr<BoardCommandRuntime> _commands;
    struct BucketConnection {
        eng::ObjectId bucket;
        eng::Connection connection;
    };
    std::vector<BucketConnection> _bucket_connections;
    BoardPhysicsStep _physics_step;
    eng::Connection _pause_connection;
    eng::TaskScheduler _stageless_tasks;
    ActorListCache<PegActor> _peg_nodes;
    ActorListCache<BucketActor> _bucket_nodes;
    /// What `members_stamp` was last made from, and the stamp.
    struct MembersStanding {
        uint64_t pegs = 0;
        uint64_t buckets = 0;
        uint64_t peg_items = 0;
        uint64_t bucket_items = 0;
        uint64_t relics = 0;
        const ItemsDatabase* database = nullptr;
        bool operator==(const MembersStanding&) const = default;
    };
    MembersStanding _members_standing;
    uint64_t _members_stamp = 0;
};

}  // namespace game
