#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "engine/core/object_id.h"
#include "engine/time/cancel_token.h"
#include "engine/time/task.h"
#include "game/actions/action_payload.h"
#include "game/actions/action_resolver.h"
#include "game/actions/action_source.h"
#include "game/actions/command_dispatch/board_action_services.h"
#include "game/board/actors/bucket_landing_runtime.h"
#include "game/board/runtime/round_score.h"
#include "game/items/actor_link.h"
#include "game/items/board_actions.h"

namespace eng {
class Node;
}

namespace game {

class ActionRuntime;
class ActionSource;
class BallActor;
class BallItem;
class BoardBallPlay;
class BoardFeedback;
class BoardRoundLedger;
class BoardRuleQueries;
class BoardRuntimeHost;
class BoardWorldMutations;
class BucketActor;
class BucketFieldController;
class HitEvent;
class ItemsDatabase;
class PegActor;
class PegFieldController;
class RunState;
class ShotBudget;

/// The bridge between the board and the action engine. It owns the board's ActionResolver,
/// builds and rebuilds the rule registry the resolver dispatches against, and turns every board
/// event (peg hit, landing, drop, round start and end, launch, teleport, cash, level-up) into a
/// gameplay action: queued for the physics pump, resolved at once, or decided at once. It also
/// carries out peg-level changes and runs the two timed effects of the board: relay chains
/// (merged by key, a few groups in flight, started in turn) and the neutron star pulse.
///
/// One per play screen (the board's `actions`), owned by GameplayController. Queued actions name
/// balls, pegs and buckets by identity only (the event record), never by live reference.
class BoardActionRuntime : public BoardActions,
                           public BoardActionServices,
                           public BucketLandingRuntime,
                           public RoundScoreRules {
public:
    static constexpr int64_t MAX_RELAY_CHAIN_DEPTH_KEY = 256;
    static constexpr size_t RELAY_QUEUE_COMPACT_PREFIX = 64;
    static constexpr double NEUTRON_STAR_VFX_TIMEOUT_MARGIN_SECONDS = 0.25;
    static constexpr const char* RELAY_GROUPS_SETTING = "brimwold/performance/relay_groups_in_flight";
    /// A queued hit's payload once resolving: its record, the peg, the ball, their items, the hit.
    static constexpr size_t HIT_PAYLOAD_SIZE = 6;

    /// One waiting relay group, as queued from a relay command.
    struct RelayEntry {
        int64_t source_peg_slot = -1;
        eng::Vector2 source_position;
        std::vector<int64_t> target_peg_slots;
        std::vector<eng::Vector2> target_positions;
        eng::ObjectId ball_instance_id;
        std::string ball_item_id;
        int64_t effect_chain_depth = 0;
        int64_t bumps_this_fire = 0;
        int64_t bumps_this_round = 0;
        int64_t bumps_highest_this_run = 0;
        double animation_seconds = 0.4;
        std::string source_item_id;
        std::string source_catalog_id;
        std::string source_rule_id;
        int64_t count = 1;
    };

    /// What the runtime works with; each may be null, and the owner links again whenever one of
    /// them is rebuilt. `rule_board` is the rules' view of the board, which the resolver and the
    /// catalogue's rule registry act on.
    struct Links {
        ActionRuntime* rule_board = nullptr;
        BoardRuntimeHost* host = nullptr;
        BoardWorldMutations* commands = nullptr;
        BoardRoundLedger* rounds = nullptr;
        ShotBudget* shot_budget = nullptr;
        BoardBallPlay* balls = nullptr;
        BucketFieldController* buckets = nullptr;
        PegFieldController* pegs = nullptr;
        BoardFeedback* feedback = nullptr;
        BoardRuleQueries* queries = nullptr;
    };

    /// Reads the relay setting once.
    BoardActionRuntime();

    /// The pegs container is where the neutron star's sweep is drawn.
    void setup(RunState* run_state, ItemsDatabase* database, eng::Node* pegs_container);
    void link(const Links& links) { _links = links; }
    void setup_action_resolver();
    RuleRegistryRef build_rule_registry();
    void rebuild_rule_registry() override;
    void notify_rule_participants_changed() override;
    void flush_rule_participants_changed() override;
    bool is_rebuild_pending() const { return _rebuild_pending; }
    void ensure_ball_item_rules_registered(const std::shared_ptr<BallItem>& ball_item);
    void unregister_inactive_temp_ball_item_rules(const std::shared_ptr<BallItem>& ball_item);
    /// Neutron pulses and relay chains; step 5 of the board's round reset.
    void reset_round_runtime();
    const ActionResolverRef& action_resolver() const { return _resolver; }

    // ---- queue ------------------------------------------------------------------------------
    /// Queues the action as a new root; queued hits, landings and drops keep identities only.
    void enqueue_action(const GameplayActionRef& action);
    /// 0 or less means the resolver's per-pump limit; returns how many resolved.
    int64_t pump_action_queue(int64_t max_actions = 0);
    bool has_pending_actions() const;
    BallActor* current_resolver_ball() const override;
    PegActor* current_resolver_peg() const override;

    // ---- board events -----------------------------------------------------------------------
    void resolve_peg_hit_score(PegActor* peg, BallActor* ball, std::shared_ptr<HitEvent> hit) override;
    void trigger_bucket_land_rule(BallActor* ball, BucketActor* bucket) override;
    void notify_ball_dropped(BallActor* ball, int64_t pending_count_after_drop = -1);
    void notify_cash_gained(double amount) override;
    void notify_round_start();
    void notify_round_over();
    void notify_round_over_relics();
    void notify_player_launch_ready(const std::shared_ptr<BallItem>& ball_item,
                                    int64_t pending_count_after_drop);
    void notify_ball_scored(const std::shared_ptr<BallItem>& ball_item);
    void notify_space_teleport(BallActor* ball, const ItemRef& source_item);
    void notify_money_peg_scored(BallActor* ball, PegActor* peg, double amount) override;
    void notify_level_item_upgraded(const ItemRef& source) override;
    bool resolve_ball_roll(BallActor* ball);
    bool resolve_ball_drop_velocity_ready(BallActor* ball);
    void notify_ball_generated(const ItemRef& source_item,
                               const std::shared_ptr<BallItem>& generated_ball_item,
                               const std::string& generation_kind = "");

    // ---- levels and rule queries --------------------------------------------------------------
    int64_t set_peg_level(PegActor* peg, int64_t target_level) override;
    int64_t apply_peg_level_delta(PegActor* peg, int64_t delta) override;
    void record_gem_level_gain(int64_t amount) override;
    bool item_has_effective_tag(const Item* item, Item::Tag tag) override;
    int64_t extra_gem_level_gain(const GameplayCommand& level_command) override;
    std::vector<PegActor*> get_board_gem_pegs() override;
    std::optional<int64_t> get_owned_money_item_count() override;
    int64_t resolve_copy_layers(int64_t base_layers) override;
    int64_t resolve_split_layers(int64_t base_layers) override;

    // ---- relays and pulses ----------------------------------------------------------------------
    void queue_relay_chain(const GameplayCommand& relay_command) override;
    bool has_pending_relay_chains() const;
    void queue_neutron_star_pulse(const GameplayCommand& pulse_command) override;
    bool has_pending_neutron_star_pulses() const;
    static std::string relay_key(const RelayEntry& entry);
    void reset_relay_state();
    int64_t max_relay_groups_in_flight = 4;
    int64_t relay_groups_in_flight() const { return _relay_in_flight; }
    int64_t relay_epoch() const { return _relay_epoch; }
    /// The entries still waiting, oldest key first (a merged key appears once).
    std::vector<RelayEntry> waiting_relay_entries() const;

private:
    struct PulseRecord {
        ActorLink<PegActor> source_peg;
        ActorLink<BallActor> ball;
        std::shared_ptr<HitEvent> hit_event;
        eng::Dictionary vfx_params;
        std::vector<ActorLink<PegActor>> peg_targets;
        std::vector<ActorLink<BucketActor>> bucket_targets;
        int64_t max_effect_chain_depth = 1;
        double sweep_start_delay = 0.15;
        ItemRef source_item;
        std::string source_catalog_id;
        std::string source_rule_id;
    };

    GameplayActionRef _make(const std::string& type, ActionPayload payload, const std::string& label) const;
    /// The source with only the system label `label`: one kept per label and shared by every
    /// action raised under it, since a source is never changed once made.
    const ActionSourceRef& _system_source(const std::string& label) const;
    void _resolve_now(const GameplayActionRef& action);
    bool _owned_binding(const std::string& action_type, const Item* owner);
    void _register_item(RuleRegistry& registry, Item* item, bool with_passives);
    void _pump_relay_queue();
    eng::Task _run_relay_group(RelayEntry entry, int64_t epoch);
    void _queue_relay_hits(const RelayEntry& entry, const std::shared_ptr<ActionSource>& source);
    eng::Task _drain_pulses();
    std::shared_ptr<ActionSource> _relay_source(const RelayEntry& entry) const;
    bool _forcing_settle() const;

    Links _links;
    eng::ObjectId _pegs_container;
    RunState* _run_state = nullptr;
    ItemsDatabase* _database = nullptr;
    ActionResolverRef _resolver;
    bool _rebuild_pending = false;

    std::vector<std::string> _relay_order;
    size_t _relay_head = 0;
    std::unordered_map<std::string, RelayEntry> _relay_entries;
    int64_t _relay_in_flight = 0;
    int64_t _relay_epoch = 0;

    std::deque<PulseRecord> _pulses;
    bool _pulse_running = false;
    eng::CancelToken _life;
    /// `_system_source`'s kept sources; a handful of labels.
    mutable std::vector<ActionSourceRef> _system_sources;
};

}  // namespace game
