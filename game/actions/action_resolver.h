#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/actions/action_frame.h"
#include "game/actions/action_participants.h"
#include "game/actions/action_queue.h"
#include "game/actions/action_trace.h"
#include "game/actions/board/action_frame_observer.h"
#include "game/actions/commands/add_score_command.h"
#include "game/actions/gameplay_action.h"
#include "game/actions/item_lookup.h"
#include "game/items/rules/action_phase.h"
#include "game/items/rules/rule_registry.h"

namespace game {

class ActionRuntime;
class CommandDispatcher;
class RuleContext;
class RunState;

/// The action engine: numbers gameplay actions into chains, keeps the waiting ones in an
/// ActionQueue and resolves each through its phases against the rule registry, then commits the
/// commands its rules made. The board's action runtime owns one per play screen (pumped once
/// every physics frame under an action and a time budget); the loadout service makes one per
/// immediate resolution.
///
/// Re-entrant on the one game thread: a handler or board service running inside a resolution may
/// call `resolve_now` or `resolve_decision_now`; the nested resolution has its own frame, made
/// current until it ends, and the outer one is current again afterwards on every path.
class ActionResolver {
public:
    static constexpr int64_t MAX_ACTIONS_PER_PUMP = 512;
    static constexpr int64_t MAX_ACTION_PUMP_USEC = 6000;
    static constexpr int64_t MAX_ACTIONS_PER_RESOLVE_NOW = 8192;
    static constexpr int64_t MAX_CHAIN_DEPTH = 256;
    static constexpr int64_t MAX_EFFECTS_PER_FRAME = 512;
    static constexpr int64_t MAX_FACTS_PER_FRAME = 512;
    static constexpr const char* SCORE_BREAKDOWN_SETTING = "brimwold/debug/score_breakdown_enabled";
    /// Finished frames kept aside for later actions; one per level of nesting is plenty.
    static constexpr size_t MAX_SPARE_FRAMES = 4;

    /// Reads the score-breakdown setting once.
    ActionResolver();
    /// Out of line: the kept phase context is of a class this header only names.
    ~ActionResolver();

    /// The bindings to run; the owner may replace it between actions (taken at each lookup).
    RuleRegistryRef registry;
    ParticipantCollector collector;
    /// Receives every command that does not become a child action.
    std::shared_ptr<CommandDispatcher> command_dispatcher;
    /// Not owning; null for a resolver without runtime.
    ActionRuntime* board = nullptr;
    /// Taken from the runtime at setup; not owning.
    RunState* run_state = nullptr;
    bool score_breakdown_enabled = false;
    int64_t max_actions_per_pump = MAX_ACTIONS_PER_PUMP;
    /// 0 or less: no time limit.
    int64_t max_action_pump_usec = MAX_ACTION_PUMP_USEC;
    int64_t max_actions_per_resolve_now = MAX_ACTIONS_PER_RESOLVE_NOW;
    /// The diagnostic record of every resolution; off, and nothing in the game turns it on. While
    /// on, settlements build their breakdown too.
    ActionTrace trace;

    void setup(ActionRuntime* runtime, RuleRegistryRef rules,
               std::shared_ptr<CommandDispatcher> dispatcher = nullptr);
    /// Not owning; null removes it. Timings are measured only when `record_timings` is set and the
    /// observer wants them.
    void set_frame_observer(ActionFrameObserver* observer, bool record_timings = true);

    /// The frame of the action being resolved (the innermost one), or null between actions. The
    /// handle is the resolution's own: copy it to keep the frame past the end of that resolution.
    const ActionFrameRef& current_frame() const { return _current_frame ? *_current_frame : NO_FRAME; }

    /// Numbers the action as a new root and queues it; returns it.
    GameplayActionRef enqueue_root(GameplayActionRef action);
    /// Starts the shared pump budget of a physics frame; -1 reads the runtime's frame counter.
    void begin_physics_frame(int64_t frame_id = -1);
    /// Resolves queued actions within the frame's action budget and the time budget; the number
    /// resolved. What the budgets leave waits for the next pump.
    int64_t pump_budgeted(int64_t limit = MAX_ACTIONS_PER_PUMP);
    /// Resolves the action before returning, then drains the whole queue (at most 8192 actions,
    /// past which every waiting action is dropped with a warning).
    ActionFrameRef resolve_now(GameplayActionRef action);
    /// Resolves the action before returning and leaves its children queued.
    ActionFrameRef resolve_decision_now(GameplayActionRef action);
    /// Takes an action that waits in the queue (a replacement a decision left there) out of it
    /// and resolves it at once as a decision, keeping its place in its chain; its own children
    /// are queued. Null when the action is not waiting.
    ActionFrameRef resolve_queued_now(const GameplayActionRef& action);

    bool has_pending_actions() const { return _queue.has_pending(); }
    size_t pending_action_count() const { return _queue.pending_count(); }
    /// The id the next numbered action gets.
    int64_t next_action_id() const { return _next_id; }

private:
    void _number_root(GameplayAction& action);
    void _number_child(GameplayAction& action, const GameplayAction& parent);
    void _number_nested(GameplayAction& action);
    void _assign_id(GameplayAction& action);
    /// Numbers an action resolved at once: nested while another is being resolved, else a root.
    void _number_immediate(GameplayAction& action);
    int64_t _drain(int64_t limit, int64_t deadline_usec);
    void _flush_participants();
    /// Reads the perf-trace setting once per pump or immediate resolution: the lookup is not free.
    void _read_perf_tracing();

    ActionFrameRef _resolve(const GameplayActionRef& action);
    /// The item lookup of the runtime `board` is now, for the event records a queued action
    /// carries; kept from action to action instead of made for each.
    const ItemLookup& _item_lookup_of_board();
    /// A frame for the next action: a released one nobody holds, else a new one. Inline: every
    /// action takes one, nearly always the one the last action left; the making of a new one is
    /// apart, so that the take carries none of the frame's construction.
    [[gnu::always_inline]] ActionFrameRef _take_frame() {
        while (!_spare_frames.empty()) {
            ActionFrameRef frame = std::move(_spare_frames.back());
            _spare_frames.pop_back();
            if (frame && frame.use_count() == 1) {
                return frame;
            }
        }
        return _new_frame();
    }
    [[gnu::noinline, gnu::cold]] static ActionFrameRef _new_frame();
    /// Keeps a finished frame for reuse when nobody else holds it; drops it otherwise. Inline, as
    /// the next three: each is one step of every action, called from one place, which would
    /// otherwise pay a call's entry and exit for a few lines.
    [[gnu::always_inline]] inline void _recycle_frame(ActionFrameRef&& frame);
    [[gnu::always_inline]] inline void _bind_settlement(ActionFrame& frame);
    /// Runs the phase's bindings for the frame's participants. Inline where it is called: a phase
    /// nothing listens to costs a few loads here, and most are such.
    [[gnu::always_inline]] void _dispatch_phase(const ActionFrameRef& frame, ActionPhase phase) {
        const bool listened = _listened(*frame, phase);
        if (listened || trace.is_enabled() || _time_steps) {
            _run_phase(frame, phase, listened);
        }
    }
    /// What `_dispatch_phase` would find for every phase of the frame's action at once, one bit a
    /// phase that some binding answers; false when that is not known without asking the registry,
    /// or when the trace or step timings are on (a phase then runs whatever it finds).
    bool _read_listened(const ActionFrame& frame, uint32_t& listened) const {
        const RuleRegistry* rules = registry.get();
        if (rules == nullptr || !frame.action_type_id || trace.is_enabled() || _time_steps) {
            return false;
        }
        const ListenedPhases& known = _listened_phases[frame.action_type_id->index()];
        listened = known.phases;
        return known.generation == rules->generation();
    }
    /// `_dispatch_phase` of the next of the phases an action goes through in a row, with what
    /// `_read_listened` found before it (`known`, `listened`), which is read again after a phase
    /// that ran unless `last` says none follows.
    [[gnu::always_inline]] void _dispatch_in_turn(const ActionFrameRef& frame, ActionPhase phase, bool& known,
                                                  uint32_t& listened, bool last = false) {
        frame->phase = phase;
        if (known) {
            // Known, with neither the trace nor timings on: a phase nothing answers is one
            // `_dispatch_phase` would pass over.
            if (((listened >> phase.index()) & 1U) == 0) {
                return;
            }
            _run_phase(frame, phase, true);
        } else {
            _dispatch_phase(frame, phase);
        }
        if (!last) {
            known = _read_listened(*frame, listened);
        }
    }
    /// `listened`: whether any binding answers the phase, as `_listened` told.
    [[gnu::noinline]] void _run_phase(const ActionFrameRef& frame, ActionPhase phase, bool listened);
    void _dispatch_listened_phase(const ActionFrameRef& frame, ActionPhase phase);
    /// The walk of a listened phase with `context` made for it.
    void _dispatch_listened_phase_with(const ActionFrameRef& frame, ActionPhase phase, RuleContext& context);
    /// Where a kept walk handed the phase over to the full one: the run (in walk order) and the
    /// participant it goes on from, and whether that run is served by its role's index (else one
    /// participant after another as `visit` finds them).
    struct WalkResume {
        size_t run = SIZE_MAX;
        size_t at = 0;
        bool by_role = false;
    };
    struct KeptWalk;
    class RegistryHold;
    /// The phase walked from the kept walk: true when it walked every participant; false when a
    /// run changed what the walk was read from (the registry, or anything through a nested
    /// dispatch), and the full walk goes on from `resume`.
    bool _walk_kept(const KeptWalk& kept, const ActionFrameRef& frame, ActionPhase phase,
                    RuleContext& context, RegistryHold& held, WalkResume& resume);
    /// The full walk of a phase, from the start or from where a kept walk left it.
    void _walk_phase(const ActionFrameRef& frame, ActionPhase phase, RuleContext& context, RegistryHold& held,
                     const WalkResume& resume);
    /// The runs of one role of the frame's collected participants (`roles`, by position), in list
    /// and in modify order. Worked out again only when the roles differ from the last plan's:
    /// action after action, a board lists the same roles in the same places.
    void _plan_runs(ActionFrame& frame, const std::vector<ActionRole>& roles);
    /// `_plan_runs` for roles other than the last plan's (`same_roles` false) or a frame that has
    /// not taken it up; apart, so that the plan kept on the frame kept, which is nearly every
    /// action's, costs a comparison where it is asked.
    [[gnu::noinline]] void _plan_runs_anew(ActionFrame& frame, const std::vector<ActionRole>& roles,
                                           bool same_roles);
    /// Makes the plan of `roles` the last plan.
    void _plan_roles(const std::vector<ActionRole>& roles);
    /// The typed role of the frame's participant at `index`, found on first use in the action.
    static const ActionFrame::ParticipantRole& _role_of(ActionFrame& frame, size_t index);
    /// Runs what of `bindings` serves the participant, draining what each run leaves.
    void _run_listed(RuleContext& context, const ActionFrameRef& frame, const ActionTargetRef& participant,
                     const RuleBindingList& bindings, ActionPhase phase);
    /// `phase` NONE for a fact reaction; its label is read only when bindings are timed.
    /// False when the binding's rule turned the participant away: then nothing of it ran.
    bool _run_binding(RuleContext& context, const ActionFrameRef& frame, const RuleBinding& binding,
                      const ActionTargetRef& participant, ActionPhase phase);
    /// The binding's run while bindings are timed; apart, so that the untimed run, which is every
    /// run in play, carries none of the timing's texts.
    [[gnu::noinline, gnu::cold]] void _run_binding_timed(RuleContext& context, const ActionFrameRef& frame,
                                                         const RuleBinding& binding, ActionPhase phase);
    void _drain_effects_and_facts(const ActionFrameRef& frame);
    void _dispatch_fact(const ActionFrameRef& frame, const ActionPayload& fact);
    [[gnu::always_inline]] inline void _settle(ActionFrame& frame);
    /// The trace entry of a dispatched phase; only while the trace is on.
    void _trace_phase(const ActionFrame& frame, ActionPhase phase, size_t first_contribution);
    [[gnu::always_inline]] inline void _commit_step(const ActionFrameRef& frame);
    void _commit_commands_from(const ActionFrameRef& frame, size_t first);
    /// `_commit_commands_from` while the perf trace is on: each command between its markers.
    [[gnu::noinline, gnu::cold]] void _commit_commands_marked(const ActionFrameRef& frame, size_t first,
                                                              size_t end);
    /// Commits the speed score of a resolved landing (SpeedScoreSettlement). Inline: every action
    /// asks, and only a landing has one.
    void _speed_score(const ActionFrameRef& frame) {
        if (frame->action_type_id == ActionType::BUCKET_LAND) {
            _settle_speed_score(frame);
        }
    }
    void _settle_speed_score(const ActionFrameRef& frame);
    void _after_phase(const ActionFrameRef& frame);
    /// Numbers and queues the follow-ups an after phase left; apart, as nearly no action has any.
    [[gnu::noinline]] void _queue_after_actions(const ActionFrame& frame);
    /// The trace entry of the follow-ups an after phase queues; only while the trace is on.
    [[gnu::noinline, gnu::cold]] void _trace_after(const ActionFrame& frame);
    void _replaced_path(const ActionFrameRef& frame);
    void _guarded_path(const ActionFrameRef& frame);
    void _short_path(const ActionFrameRef& frame);
    void _queue_child(const GameplayActionRef& child, const GameplayAction& parent);
    /// Queues the settled score's command on the frame: the one kept from an earlier action once
    /// nobody holds it, else a new one (then kept).
    [[gnu::always_inline]] inline void _enqueue_score_command(ActionFrame& frame, double score,
                                                              eng::Vector2 position, bool crit);
    /// Inline: a resolver without an observer has nothing to tell, and one that times no action
    /// only hands the frame on.
    void _notify_observer(const ActionFrameRef& frame, int64_t start_usec) {
        if (_observer) {
            if (_time_actions) {
                _tell_observer(frame, start_usec);
            } else {
                _observer->record_action_frame(frame);
            }
        }
    }
    void _tell_observer(const ActionFrameRef& frame, int64_t start_usec);
    void _time_step(const std::string& action_type, std::string_view step, int64_t start_usec);
    int64_t _step_clock() const;

    /// What the bindings of one action type and phase make of the board's pegs, by board slot:
    /// the answer of a slot holds while the registry is at the same generation (which no other
    /// registry ever has) and the collector's board-peg records are at the same version (so the
    /// slot's item is the same).
    struct BoardPegAnswers {
        ActionType type;
        ActionPhase phase;
        uint64_t generation = 0;
        uint64_t records_version = 0;
        /// New at every refill: a walk notices that a nested resolution refilled the entry.
        uint64_t fill = 0;
        /// The registry's list of what may serve the slot's item; null when nothing does, and
        /// NOT_ASKED until the slot is first asked about. The lists are the registry's own, alive
        /// while its generation stays the same, and while the registry is held.
        std::vector<const RuleBindingList*> by_slot;
        /// The slots whose answer has something to walk, and those not asked about yet, both
        /// ascending: once no slot of a list is left to ask, a walk visits the served slots alone
        /// instead of passing over every peg of the board.
        std::vector<uint32_t> served_slots;
        std::vector<uint32_t> unasked_slots;
        /// Moves on with every answer given and every refill: a walk notices a nested one's.
        uint64_t asked = 0;
        /// Keeps both lists in step with the slot's first answer.
        void record_answer(uint32_t slot, const RuleBindingList* listed);
    };
    static constexpr size_t BOARD_PEG_ANSWER_SETS = 8;
    /// The entry for (type, phase) at these keys: the kept one while its keys hold, else refilled
    /// with no answer for `slots` slots.
    BoardPegAnswers& _board_peg_answers_for(ActionType type, ActionPhase phase, uint64_t generation,
                                            uint64_t records_version, size_t slots);

    /// Whether any binding answers a phase of an action type, one bit a phase, at the registry
    /// generation it was read at: what every phase of every action asks first.
    struct ListenedPhases {
        uint64_t generation = 0;
        uint32_t phases = 0;
    };
    /// Whether the phase of the frame's action has any binding in the current registry.
    bool _listened(const ActionFrame& frame, ActionPhase phase) {
        const RuleRegistry* rules = registry.get();
        if (rules != nullptr && frame.action_type_id) {
            const ListenedPhases& known = _listened_phases[frame.action_type_id->index()];
            if (known.generation == rules->generation()) {
                return ((known.phases >> phase.index()) & 1U) != 0;
            }
        }
        return _learn_listened(frame, phase);
    }
    bool _learn_listened(const ActionFrame& frame, ActionPhase phase);
    std::array<ListenedPhases, ActionType::COUNT> _listened_phases{};

    /// The serving indexes of one action type's phase, by role, as a dispatch of it last read
    /// them from the registry at `generation`: the next dispatch of that phase of the type, at the
    /// same generation, starts from them instead of asking the registry again. They live in the
    /// registry's typed tables, which keep their place while the generation stays the same.
    struct KeptServingIndexes {
        ActionType type;
        ActionPhase phase;
        uint64_t generation = 0;
        std::array<const RuleRegistry::ServingIndex*, ActionRole::COUNT> by_role{};
    };
    static constexpr size_t KEPT_SERVING_INDEX_SETS = 8;
    /// The entry for (type, phase), or null.
    KeptServingIndexes* _kept_serving_indexes_for(ActionType type, ActionPhase phase) {
        for (KeptServingIndexes& kept : _kept_serving_indexes) {
            if (kept.generation != 0 && kept.type == type && kept.phase == phase) {
                return &kept;
            }
        }
        return nullptr;
    }
    std::array<KeptServingIndexes, KEPT_SERVING_INDEX_SETS> _kept_serving_indexes;
    size_t _next_kept_serving_indexes = 0;

    /// What the last whole walk of one action type's phase visited, for the next walk of it to go
    /// straight through: the runs that serve somebody, in walk order, each with its serving index
    /// and, for the board's pegs, the answers by slot. It holds while the registry is at
    /// `generation` (no other registry ever has it), the frame's runs are those of `plan_stamp`
    /// for as many participants, the board's records are at `records_version` and each board
    /// run's answers entry has given no answer since, while it has one for every slot listed.
    struct KeptWalk {
        struct Step {
            const RuleRegistry::ServingIndex* serving = nullptr;
            /// Null for a run walked by its role's index.
            const BoardPegAnswers* board = nullptr;
            uint64_t board_fill = 0;
            uint64_t board_asked = 0;
            uint32_t run = 0;
            uint32_t first = 0;
            uint32_t end = 0;
            /// A board run's served slots in `served`, from `first_served` on; for a run by its
            /// role's index, its participants' answers in `members`, one a participant from there.
            uint32_t first_served = 0;
            uint32_t served_count = 0;
            /// How many of them tell the pegs whose hits they may take, and the standing check of
            /// the first of them, which its hit index is read at.
            uint32_t told_count = 0;
            uint64_t (*standing_of)(const RuleActionPort& port, eng::ObjectId& hit_peg) = nullptr;
        };
        /// What a participant of a run by its role's index was last answered, by its item's
        /// address: the step's serving index answers an address the same while the registry is at
        /// `generation`, so an item seen there before is answered without asking it again.
        struct MemberAnswer {
            const Item* item = nullptr;
            const RuleBindingList* listed = nullptr;
        };
        /// A served board slot and what serves its item; `only` is the list's one binding when it
        /// has one (most auras are one binding of their peg's), else null. Alive while the
        /// registry is at `generation`: the lists are its own.
        struct Served {
            uint32_t slot = 0;
            /// The entry of `answers` for an `only` that tells the pegs whose hits it may take,
            /// else NO_ANSWERS.
            uint32_t answers = NO_ANSWERS;
            const RuleBinding* only = nullptr;
            const RuleBindingList* listed = nullptr;
            /// For an `only` whose check answers for the whole action: the step's served slots (one
            /// bit a slot, in `served` order from the run's first, for at most 64) whose one binding
            /// has that same check, this one among them; else 0.
            uint64_t same_check = 0;
        };
        static constexpr uint32_t NO_ANSWERS = UINT32_MAX;
        /// What a served slot's one binding told of the pegs whose hits it may take: read on the
        /// first hit at a new standing of what it reads them from (`RuleTypedCall::hit_standing`),
        /// and believed while the standing is the same. `usable` false: it could not tell them,
        /// and is asked of every hit at that standing.
        struct Answers {
            uint64_t standing = 0;
            const ActionTarget* participant = nullptr;
            bool usable = false;
            AnsweringPegs pegs;
        };
        ActionType type;
        ActionPhase phase;
        uint64_t generation = 0;
        uint64_t plan_stamp = 0;
        uint64_t records_version = 0;
        size_t participants = 0;
        std::vector<Step> steps;
        /// The steps of board runs, by place in `steps`: what a lookup checks of the frame's list.
        std::vector<uint32_t> board_steps;
        std::vector<Served> served;
        /// A board run's served slots by the peg hit, one bit a slot (in `served` order, from the
        /// run's first): those that may take a hit on the peg, at one standing of the told slots'
        /// check. Made once every told slot has its answer at that standing, and believed while
        /// the standing stays the same and nothing has run in the walk.
        struct HitIndex {
            uint64_t standing = 0;
            /// The slots visited on every hit: those that do not tell their pegs.
            uint64_t always = 0;
            /// The slots the index tells apart.
            uint64_t told = 0;
            /// The told slots that may take a hit on a peg without id.
            uint64_t without_id = 0;
            /// By peg id, open addressed (a power of two long, half empty at least; id 0 is an
            /// empty place): the told slots that may take a hit on it.
            std::vector<std::pair<int64_t, uint64_t>> by_peg;
            unsigned shift = 64;

            [[gnu::always_inline]] size_t place_of(int64_t id) const {
                return static_cast<size_t>((static_cast<uint64_t>(id) * 0x9E3779B97F4A7C15ULL) >> shift);
            }
            [[gnu::always_inline]] uint64_t visits(eng::ObjectId hit_peg) const {
                const int64_t id = hit_peg.to_int();
                if (id == 0) {
                    return always | without_id;
                }
                const size_t last = by_peg.size() - 1;
                for (size_t at = place_of(id);; at = (at + 1) & last) {
                    const std::pair<int64_t, uint64_t>& known = by_peg[at];
                    if (known.first == id) {
                        return always | known.second;
                    }
                    if (known.first == 0) {
                        return always;
                    }
                }
            }
        };
        /// Written by the walks that go through it, between runs.
        mutable std::vector<Answers> answers;
        /// One a participant of each run by its role's index (`Step::first_served`).
        mutable std::vector<MemberAnswer> members;
        /// One a step (empty but for a board run with told slots).
        mutable std::vector<HitIndex> hit_indexes;
        /// Makes the step's index at `standing` when every told slot has its answer there.
        bool index_hits(size_t step, uint64_t standing) const;
        /// Marks each of a board run's `count` served slots whose one binding's check answers for
        /// the whole action with the slots of that same check (`Served::same_check`).
        static void mark_same_checks(Served* served, uint32_t count);
    };
    static constexpr size_t KEPT_WALKS = 8;
    /// The kept walk the frame's phase may go through, else null.
    const KeptWalk* _kept_walk_for(const ActionFrame& frame, ActionPhase phase) const;
    /// Keeps what a whole walk of the frame's phase, which nothing changed under, visited.
    void _keep_walk(const ActionFrame& frame, ActionPhase phase, uint64_t generation,
                    const std::array<const RuleRegistry::ServingIndex*, ActionRole::COUNT>& indexes);
    std::array<KeptWalk, KEPT_WALKS> _kept_walks;
    size_t _next_kept_walk = 0;

    /// The last plan of `_plan_runs`: the roles it was made for and its runs.
    std::vector<ActionRole> _planned_roles;
    std::vector<ActionFrame::ParticipantRun> _planned_runs;
    std::vector<ActionFrame::ParticipantRun> _planned_modify_runs;
    /// Moves on with every new plan (never 0, a frame's stamp for none).
    uint64_t _plan_stamp = 1;
    std::array<BoardPegAnswers, BOARD_PEG_ANSWER_SETS> _board_peg_answers;
    size_t _next_board_peg_answers = 0;
    uint64_t _board_peg_answer_fills = 0;
    /// Moves on as every dispatch of a listened phase begins: a walk that finds it moved knows a
    /// nested one ran meanwhile.
    uint64_t _listened_dispatches = 0;
    /// The context the outermost dispatch of a listened phase runs its bindings with, made once
    /// and idle (as a new one) between dispatches; a nested dispatch, which finds it taken, makes
    /// its own.
    std::unique_ptr<RuleContext> _phase_context;
    bool _phase_context_taken = false;
    ActionQueue _queue;
    /// The handle `_resolve` holds its frame by, borrowed while that resolution runs (which holds
    /// it all along and gives it back to the outer one as it ends): being current costs the frame
    /// no share of its own. Null between actions.
    const ActionFrameRef* _current_frame = nullptr;
    static inline const ActionFrameRef NO_FRAME;
    std::vector<ActionFrameRef> _spare_frames;
    AddScoreCommandRef _spare_score_command;
    ItemLookup _item_lookup;
    /// The runtime `_item_lookup` asks; null until the first lookup is made.
    ActionRuntime* _item_lookup_board = nullptr;
    ActionFrameObserver* _observer = nullptr;
    bool _time_actions = false;
    bool _time_steps = false;
    bool _time_bindings = false;
    bool _perf_tracing = false;
    int64_t _next_id = 1;
    int64_t _budget_frame = -1;
    int64_t _actions_this_frame = 0;
};

using ActionResolverRef = std::shared_ptr<ActionResolver>;

}  // namespace game
