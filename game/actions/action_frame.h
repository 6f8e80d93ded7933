#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "game/actions/action_payload.h"
#include "game/actions/action_result.h"
#include "game/actions/action_source.h"
#include "game/actions/command_dispatch/gameplay_command.h"
#include "game/actions/effects/gameplay_effect.h"
#include "game/actions/gameplay_action.h"
#include "game/actions/keyword_delta_entry.h"
#include "game/actions/rule_contribution.h"
#include "game/actions/score/score_settlement.h"
#include "game/items/item.h"
#include "game/items/rules/action_role.h"
#include "game/items/rules/action_target.h"
#include "game/items/rules/action_type.h"

namespace game {

class StatModifierRegistry;

/// The working record of one action's resolution: everything its rules say and ask, gathered in
/// filing order. The resolver gives every action a frame of its own (an action resolved at once
/// from inside another gets its own), keeps it current until the action is done, then hands it to
/// whoever asked; nothing in it outlives the action except what was committed. Rules never see it
/// directly: they go through RuleContext.
///
/// A frame that nobody kept after its action may be taken up again for a later one: the resolver
/// calls `release_for_reuse` and then `reset`, which together leave it as a new frame would be,
/// only with its lists' storage already in place.
class ActionFrame {
public:
    static constexpr const char* SCOPE_ACTION = "action";
    /// Any scope other than SCOPE_ACTION uses the chain set.
    static constexpr const char* SCOPE_CHAIN = "chain";

    /// The keyword deltas of one item, keywords in first-delta order.
    struct ItemKeywordDeltas {
        std::string item_key;
        /// The object the group was made for; found by identity too, since an item may be given
        /// its instance id (changing its key) while the action runs.
        const Item* item = nullptr;
        std::vector<KeywordDeltaEntry> entries;
    };

    /// A participant's role as a typed value, as the resolver reads it for every phase: found
    /// once per action; `target` tells an entry whose participant has been replaced since.
    struct ParticipantRole {
        const ActionTarget* target = nullptr;
        /// False for a role text that names no ActionRole (its bindings are asked for by text).
        bool typed = false;
        ActionRole role;
        /// Its turn in the modify phase (1 to 6).
        int modify_pass = 1;
    };

    GameplayActionRef action;
    /// The action's type as a typed value, none when its text names no ActionType; set by reset.
    std::optional<ActionType> action_type_id;
    ActionPhase phase = ActionPhase::INTENT;
    /// A copy of the action's participants at reset; the resolver replaces it with the collected
    /// list when the action came without any.
    std::vector<ActionTargetRef> targets;
    /// Filled by the resolver as it reads `targets`, by position, for a list whose runs it did
    /// not plan (`participant_runs` carries the roles of a planned one).
    std::vector<ParticipantRole> participant_roles;
    /// The modify phase's visiting order of `targets` (by pass, then position); the resolver's.
    std::vector<uint32_t> modify_order;
    /// Neighbouring participants of one collected role, [first, end) of `targets`, with that role
    /// and its turn in the modify phase.
    struct ParticipantRun {
        uint32_t first = 0;
        uint32_t end = 0;
        ActionRole role;
        int modify_pass = 1;
    };
    /// The runs of `targets` in list order, when the resolver collected the list and knows every
    /// role in it (empty otherwise): a phase passes over a role that nothing serves at once.
    std::vector<ParticipantRun> participant_runs;
    /// The same runs in the modify phase's order: by pass, then position.
    std::vector<ParticipantRun> modify_runs;
    /// The resolver's stamp of the plan both lists were copied from, 0 for none: a frame taken up
    /// again for an action of the same plan keeps them as they are. Kept by `release_for_reuse`,
    /// which leaves the lists to the resolver's next plan (or its emptying them).
    uint64_t planned_runs_stamp = 0;
    /// The board slot of each collected board peg, in list order (which is slot order), and the
    /// collector's record version they were listed at (0: not collected); the resolver's.
    std::vector<uint32_t> board_peg_slots;
    uint64_t board_peg_records_version = 0;
    /// Never null; reset with the frame.
    std::shared_ptr<ScoreSettlement> settlement = std::make_shared<ScoreSettlement>();
    ActionResultRef result = std::make_shared<ActionResult>();
    std::vector<RuleContributionRef> contributions;
    std::vector<GameplayCommandRef> commands;
    /// Follow-up actions, queued as children once the after phase has run.
    std::vector<GameplayActionRef> after_actions;
    /// Pushed by rules and not yet applied.
    std::vector<GameplayEffectRef> effects;
    /// Every fact emitted during the action, kept for the trace.
    std::vector<ActionPayload> facts;
    /// Facts not yet reacted to.
    std::vector<ActionPayload> fact_queue;
    /// Rule trace entries, each {"key": text, "data": dictionary}.
    std::vector<eng::Dictionary> trace;
    std::unordered_set<std::string> once_keys_this_action;
    std::unordered_set<std::string> once_keys_this_chain;
    /// Pending keyword charges, items in first-delta order.
    std::vector<ItemKeywordDeltas> keyword_deltas;
    /// Values several bindings of one action would otherwise compute again.
    ActionPayload action_cache;
    /// The scoring rules' shared record of the action (see ItemRule), emptied with the cache:
    /// held here so that a hit finds it without a keyed lookup.
    std::shared_ptr<void> hit_score_cache;
    /// The run's registry of run-wide stat modifiers; set by the resolver before `reset`. Not owning.
    StatModifierRegistry* stat_registry = nullptr;

    /// Binds the action: phase "intent", its participants copied, the settlement reset, a fresh
    /// result, and every list, the "action" once keys, the keyword deltas and the cache emptied.
    /// The "chain" once keys are kept.
    void reset(const GameplayActionRef& action);
    /// Lets go at once of everything the finished action left (its action, participants, commands,
    /// facts, both once-key sets, the cache ...) while keeping the storage. A settlement or result
    /// that someone else still holds is replaced by a new one instead of being emptied under them.
    /// Only for a frame nobody else holds; the resolver calls it before keeping the frame aside.
    void release_for_reuse();

    void add_contribution(RuleContributionRef contribution);
    /// Inline: every action with a score enqueues one, and the call would cost more than the push.
    void enqueue_command(GameplayCommandRef command) {
        if (command) {
            commands.push_back(std::move(command));
        }
    }
    void enqueue_after(GameplayActionRef action);
    /// None is ignored.
    void enqueue_effect(GameplayEffectRef effect);
    /// Appends to `facts` and `fact_queue`; an empty fact is ignored.
    void emit_fact(const ActionPayload& fact);
    void trace_event(std::string_view key, const eng::Dictionary& data = {});
    /// True when the key was already used in that scope; otherwise records it and gives false.
    /// An empty key always gives false and is not recorded.
    bool consume_once_key(std::string_view scope, std::string_view key);

    /// Adds to the item's pending amount for the keyword (negative amounts too). Nothing for no
    /// item, an empty keyword or 0. A given source, a set position and a non-empty text replace
    /// the entry's.
    void add_keyword_delta(const ItemRef& item, std::string_view keyword_id, int64_t amount,
                           const ActionSourceRef& source = nullptr,
                           eng::Vector2 feedback_position = eng::Vector2::unset(),
                           std::string_view feedback_text = "");
    /// The pending amount, 0 when none.
    int64_t get_keyword_delta(const Item* item, std::string_view keyword_id) const;
    /// Takes up to `amount` of what is pending (a pending amount below 0 counts as 0) and returns
    /// what was taken; 0 for a request of 0 or less or no entry.
    int64_t consume_keyword_delta(const Item* item, std::string_view keyword_id, int64_t amount);
    /// Copies of the entries above 0, items in first-delta order, per item keywords in first-delta
    /// order.
    std::vector<KeywordDeltaEntry> remaining_keyword_delta_entries() const;

    // Asked of every action, most of which no rule contributed to: an empty list answers at once.
    bool has_guard() const { return !contributions.empty() && _any_guard(); }
    bool has_cancel() const { return !contributions.empty() && _any_cancel(); }
    /// Whether `replacements` would give any action.
    bool has_replacement() const { return !contributions.empty() && _any_replacement(); }
    /// The replacement actions of every replace contribution, joined in filing order.
    std::vector<GameplayActionRef> replacements() const;

    /// The key keyword deltas are filed under: the instance id; else the catalogue id, ":" and a
    /// number unique to the object while it lives; else that number alone. Never assigns an id.
    static std::string item_key(const Item* item);

private:
    /// Empties the result and every per-action list, keeping their storage. Inlined into both
    /// callers: a frame is released once every action.
    [[gnu::always_inline]] inline void _clear_action_results();
    bool _any_guard() const;
    bool _any_cancel() const;
    bool _any_replacement() const;

    /// True from `release_for_reuse` to the next `reset`, which then has nothing left to empty
    /// (the resolver touches a released frame only through `stat_registry` before it resets it).
    bool _released = false;
    KeywordDeltaEntry* _find_keyword_delta(const Item* item, std::string_view keyword_id);
    const KeywordDeltaEntry* _find_keyword_delta(const Item* item, std::string_view keyword_id) const;
};

using ActionFrameRef = std::shared_ptr<ActionFrame>;

}  // namespace game
