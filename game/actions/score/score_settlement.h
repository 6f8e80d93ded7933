#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "game/actions/score/score_calculation_block.h"
#include "game/actions/score/score_evaluation.h"
#include "game/actions/score/score_formula.h"
#include "game/actions/score/score_modifier_entry.h"
#include "game/actions/score/score_settlement_result.h"
#include "game/actions/score/score_trace.h"
#include "game/items/item.h"
#include "game/items/rules/hit_score_share.h"

namespace game {

class BallItem;
class PegItem;
class StatModifierRegistry;

/// The ledger of one action's score and cash. Rules never compute a score: they add entries on
/// score lanes; after the modify phase the resolver resolves the settlement once, with the fixed
/// formula of its type (ScoreFormula), and can then ask for the score without any one source.
/// One per ActionFrame, reset when the frame takes up an action; the frame owns it.
///
/// A settlement is reset thousands of times a second on a busy board, so `reset` keeps what
/// nobody else holds any more (its trace, the entries, the calculation block) and hands it out
/// again cleared, instead of allocating the same records anew for every action. Whatever is still
/// shared (a trace or entry a caller kept) is left alone and replaced by a new one.
class ScoreSettlement {
public:
    static constexpr const char* SETTLEMENT_PEG_HIT = "peg_hit_score";
    static constexpr const char* SETTLEMENT_BUCKET_LAND = "bucket_land_score";
    static constexpr const char* SETTLEMENT_DESTROY_GROWTH = "destroy_growth";

    std::string settlement_type = SETTLEMENT_PEG_HIT;
    std::shared_ptr<ScoreTrace> trace = std::make_shared<ScoreTrace>();
    /// Terms with the keys "kind", "style", "label", "value", "source_position",
    /// "source_item_id", "source_catalog_id".
    std::vector<eng::Dictionary> animation_terms;
    /// Null until resolved.
    std::shared_ptr<ScoreCalculationBlock> calculation_block;

    /// Every field back to its default, with a fresh trace (the same object, emptied, when nobody
    /// else holds it).
    void reset();

    /// The bound inputs are read when the settlement resolves; the registry is not owned and must
    /// outlive the resolution.
    void bind_peg_hit(std::shared_ptr<PegItem> peg_item, std::shared_ptr<BallItem> ball_item,
                      const StatModifierRegistry* stat_registry);
    void bind_bucket_land(std::shared_ptr<BallItem> ball_item, const StatModifierRegistry* stat_registry);
    void bind_destroy_growth(const StatModifierRegistry* stat_registry);

    const std::shared_ptr<PegItem>& bound_peg_item() const { return _peg_item; }
    const std::shared_ptr<BallItem>& bound_ball_item() const { return _ball_item; }
    const StatModifierRegistry* bound_stat_registry() const { return _stat_registry; }

    /// A new entry on the lane, with the lane's operation and the source (rule index -1) and
    /// target set, appended to the trace. The lane's settlement type is not checked: an entry of
    /// another type is recorded but not counted. Null (nothing recorded) for a lane not in the
    /// table, which logs "ScoreLane: unregistered lane <id>".
    ScoreModifierEntryRef add(std::string_view lane_id, double value, ItemRef source_item = nullptr,
                              ItemRef target_item = nullptr,
                              std::string_view duration = ScoreModifierEntry::DURATION_INSTANT,
                              std::string_view consume_key = "", int64_t priority = 0,
                              std::string_view note = "");

    // Typed adders: `add` on one lane with the hit's or the landing's duration.
    ScoreModifierEntryRef add_hit_score(double value, ItemRef source_item = nullptr,
                                        ItemRef target_item = nullptr);
    ScoreModifierEntryRef add_hit_base_score(double value, ItemRef source_item = nullptr,
                                             ItemRef target_item = nullptr);
    ScoreModifierEntryRef multiply_hit_extra(double value, ItemRef source_item = nullptr,
                                             ItemRef target_item = nullptr);
    ScoreModifierEntryRef override_hit_score(double value, ItemRef source_item = nullptr,
                                             ItemRef target_item = nullptr, int64_t priority = 0);
    ScoreModifierEntryRef add_bucket_base_score(double value, ItemRef source_item = nullptr,
                                                ItemRef target_item = nullptr);
    ScoreModifierEntryRef add_bucket_money_value(double value, ItemRef source_item = nullptr,
                                                 ItemRef target_item = nullptr);
    ScoreModifierEntryRef multiply_bucket_base(double value, ItemRef source_item = nullptr,
                                               ItemRef target_item = nullptr);
    ScoreModifierEntryRef multiply_bucket_extra(double value, ItemRef source_item = nullptr,
                                                ItemRef target_item = nullptr);
    ScoreModifierEntryRef add_capped_cash(double value, ItemRef source_item = nullptr,
                                          ItemRef target_item = nullptr);
    /// `add_hit_score` for a caller that does not keep the entry: nothing to hand back, so no
    /// share of it is made. The rules' own adder, several times a hit: the items are taken from
    /// the caller's own, so passing them on makes and frees no handle of its own.
    void record_hit_score(double value, ItemRef&& source_item, ItemRef&& target_item);
    /// The same for items the caller keeps: the entry holds its own handles on them.
    void record_hit_score(double value, const ItemRef& source_item, const ItemRef& target_item);
    /// `record_hit_score(share.value * factor, share.item, target_item)` for every share whose
    /// amount is above 0, in order; `total` plus those amounts, added in that order. One call for
    /// a hit's shares, and no handle made to pass a peg on as an item.
    double record_shared_hit_scores(const std::vector<HitScoreShare>& shares, double factor,
                                    const ItemRef& target_item, double total);
    /// `record_hit_score(base, source_item, target_item)` when `base` is above 0, then, with
    /// `shares`, `record_shared_hit_scores(*shares, factor, target_item, ...)`; the amounts
    /// recorded, added in that order. A ball's base score and its shares, recorded by every
    /// scoring rule of a hit, in one call.
    double record_ball_base_hit_scores(double base, const ItemRef& source_item,
                                       const std::vector<HitScoreShare>* shares, double factor,
                                       const ItemRef& target_item);

    /// Appends a term; an empty label becomes "x" and the short number text of the value. The
    /// source ids come from `source_item` ("" without one).
    void add_animation_term(double value, std::string_view label = "",
                            eng::Vector2 source_position = eng::Vector2::unset(),
                            std::string_view kind = "multiplier", std::string_view style = "normal",
                            const ItemRef& source_item = nullptr);

    /// Freezes the bound inputs (stat changes made later do not count), compiles and evaluates
    /// the entries, stores the figures in the trace and, when asked, the breakdown by lane order.
    /// At most once: a second call logs "ScoreSettlement: ScoreSettlement resolved more than once"
    /// and gives the first result again.
    /// The result is the settlement's own, kept until the next `reset`.
    const ScoreSettlementResult& resolve(bool include_breakdown = false);
    /// The figures of the resolved entries with source `source_index` left out (ScoreFormula).
    /// Before `resolve` it logs "ScoreSettlement: ScoreSettlement source exclusion requires a
    /// resolved calculation block" and gives zeros.
    /// `evaluate_without_source(index).score` for every source index of the resolved block, in
    /// order (index 0: the full score), into `scores`. Before `resolve` it logs as
    /// `evaluate_without_source` does and leaves `scores` empty.
    void scores_without_each_source(std::vector<double>& scores) const {
        // Inline: the round's breakdown asks for every settled score.
        if (!_resolved || !calculation_block) {
            _unresolved_exclusion();
            scores.clear();
            return;
        }
        ScoreFormula::scores_without_each_source(*calculation_block, scores);
    }
    ScoreEvaluation evaluate_without_source(int32_t source_index) const {
        // Inline: the round's breakdown asks once for every source of every settled score.
        if (!_resolved || !calculation_block) {
            return _unresolved_exclusion();
        }
        return ScoreFormula::evaluate_block(*calculation_block, source_index);
    }

    bool is_resolved() const { return _resolved; }
    bool inputs_frozen() const { return _inputs_frozen; }
    double frozen_peg_hit_multiplier() const { return _peg_hit_multiplier; }
    double frozen_ball_hit_multiplier() const { return _ball_hit_multiplier; }
    double frozen_temp_ball_multiplier() const { return _temp_ball_multiplier; }

private:
    /// The source each share of a list counted under in this action's block, by the share's place
    /// in its list, and the counting run (`_counting_run`) it was counted in. An item counted in
    /// a run is held by its record for as long as the run goes on (the list as counted), so an
    /// item at the same address in the same run is that item and takes its source without a
    /// search.
    struct ShareSource {
        const Item* item = nullptr;
        int32_t source = 0;
        uint64_t run = 0;
    };

    void _freeze_inputs();
    /// Logs the exclusion asked of a settlement not resolved; zeros.
    static ScoreEvaluation _unresolved_exclusion();
    /// `add` on a lane already found (null: unregistered, logged under `lane_id`). The typed
    /// adders find their lane in the table once and keep the row, which never moves.
    ScoreModifierEntryRef _add(const ScoreLaneDefinition* lane, std::string_view lane_id, double value,
                               ItemRef source_item, ItemRef target_item, std::string_view duration,
                               std::string_view consume_key = "", int64_t priority = 0,
                               std::string_view note = "");
    /// A typed adder's `_add`: the lane found, its duration's text given, no once key and no note;
    /// null for an unregistered lane (logged under `lane_id`). The entry is the trace's last.
    /// The items are handles to copy or to move from.
    template <typename Source, typename Target>
    ScoreModifierEntry* _add_typed(const ScoreLaneDefinition* lane, std::string_view lane_id, double value,
                                   Source&& source_item, Target&& target_item, const std::string& duration,
                                   int64_t priority = 0);
    /// A recorder's `_add_typed`: a light record of the trace (ScoreEntryList::append_light),
    /// with no priority; nothing for an unregistered lane (logged under `lane_id`). While every
    /// place of the trace is such a record, each is counted into the block as it is written, on
    /// `hit_add_figure` (the lane's add figure when it is an add lane of a hit, else -1: not
    /// counted ahead, and the action compiles its trace when it resolves). `counts` is
    /// `_counts_next(hit_add_figure)` as it stands before the record; the same for the record
    /// after it is given back. `kept`, for a share's record, is where the share's source is kept
    /// for the next rule of the action. `target_holder`, for the records of one call on one
    /// target: the place of the record holding it (ScoreEntryList::Light::target_from), or -1
    /// until one is written, which this record then becomes.
    template <typename Source, typename Target>
    bool _record_light(const ScoreLaneDefinition* lane, std::string_view lane_id, double value,
                       Source&& source_item, Target&& target_item, const std::string& duration,
                       int hit_add_figure, bool counts, ShareSource* kept = nullptr,
                       int64_t* target_holder = nullptr);
    /// `record_shared_hit_scores` given whether its first record counts (`_counts_next`) and the
    /// place of a record of the call that holds `target_item` (-1: none yet).
    double _record_shares(const std::vector<HitScoreShare>& shares, double factor, const ItemRef& target_item,
                          double total, bool counts, int64_t target_holder);
    /// Whether a record on `hit_add_figure` written now is counted: every place before it was
    /// counted and the list is as they left it.
    bool _counts_next(int hit_add_figure) const {
        return _counting && hit_add_figure >= 0 && &trace->entries == _counted_list &&
               trace->entries.stamp() == _counted_stamp;
    }
    /// Gives `_counted_block` a cleared block held here alone, for the action's first record.
    void _start_counting();
    /// Whether the block counted so far is the compilation of the trace as it stands.
    bool _counted_is_trace() const;
    /// The trace's last entry, or null when none was added.
    ScoreModifierEntryRef _added(const ScoreModifierEntry* entry) const;
    /// The trace's next kept entry or a new one, appended to the trace, to be put on `lane` by
    /// the caller.
    ScoreModifierEntry& _append_entry(const ScoreLaneDefinition& lane);
    /// `_append_entry` when the next kept entry is missing or still held elsewhere.
    ScoreModifierEntry& _append_new_entry(const ScoreLaneDefinition& lane);

    std::shared_ptr<PegItem> _peg_item;
    std::shared_ptr<BallItem> _ball_item;
    const StatModifierRegistry* _stat_registry = nullptr;
    double _peg_hit_multiplier = 1.0;
    double _ball_hit_multiplier = 1.0;
    double _temp_ball_multiplier = 1.0;
    bool _inputs_frozen = false;
    bool _resolved = false;
    ScoreSettlementResult _result;
    /// The last calculation block, when nobody else held it at the reset.
    std::shared_ptr<ScoreCalculationBlock> _spare_block;
    /// The block this action's records are counted into as they are written: a hit's scores are
    /// all records, and settling it then compiles nothing. Counting stops for the action at the
    /// first place the trace gets otherwise (an entry added, a record read as its entry, the
    /// list changed by someone else), which `_counted_list` and its stamp tell.
    std::shared_ptr<ScoreCalculationBlock> _counted_block;
    const ScoreEntryList* _counted_list = &trace->entries;
    uint64_t _counted_stamp = trace->entries.stamp();
    bool _counting = true;
    /// `_counted_block` was cleared for this action.
    bool _counted_started = false;
    /// Moves on whenever counting starts into a cleared block.
    uint64_t _counting_run = 0;
    /// By the share's place in the list `record_shared_hit_scores` was given.
    std::vector<ShareSource> _share_sources;
};

using ScoreSettlementRef = std::shared_ptr<ScoreSettlement>;

}  // namespace game
