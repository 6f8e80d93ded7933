#include "game/actions/score/score_settlement.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/core/log.h"
#include "game/actions/score/score_formula.h"
#include "game/core/same_text.h"
#include "game/core/score_lane.h"
#include "game/core/short_number_text.h"
#include "game/items/ball_item.h"
#include "game/items/peg_item.h"
#include "game/items/stat_id.h"
#include "game/items/stat_resolver.h"

namespace game {

namespace {

/// A reset settlement mostly takes up the type it had: compared, not assigned again. Inlined
/// into the reset and the binds, which run for every action.
[[gnu::always_inline]] inline void set_type(std::string& settlement_type, std::string_view type) {
    if (!same_text(settlement_type, type)) {
        settlement_type.assign(type);
    }
}

}  // namespace

void ScoreSettlement::reset() {
    set_type(settlement_type, SETTLEMENT_PEG_HIT);
    // A trace or block someone kept (a breakdown tracker, a test) must not change under them: only
    // what this settlement alone holds is emptied and kept.
    if (trace && trace.use_count() == 1) {
        trace->clear();
    } else {
        trace = std::make_shared<ScoreTrace>();
    }
    animation_terms.clear();
    if (calculation_block && calculation_block.use_count() == 1) {
        _spare_block = std::move(calculation_block);
    }
    calculation_block.reset();
    _peg_item.reset();
    _ball_item.reset();
    _stat_registry = nullptr;
    _peg_hit_multiplier = 1.0;
    _ball_hit_multiplier = 1.0;
    _temp_ball_multiplier = 1.0;
    _inputs_frozen = false;
    _resolved = false;
    // Emptied in place: the lists keep their storage for the next action.
    _result.score = 0.0;
    _result.score_value = 0.0;
    _result.cash_capped = 0.0;
    _result.cash_uncapped = 0.0;
    _result.animation_terms.clear();
    _result.breakdown.clear();
    _counting = true;
    _counted_started = false;
    _counted_list = &trace->entries;
    _counted_stamp = trace->entries.stamp();
}

void ScoreSettlement::bind_peg_hit(std::shared_ptr<PegItem> peg_item, std::shared_ptr<BallItem> ball_item,
                                   const StatModifierRegistry* stat_registry) {
    set_type(settlement_type, SETTLEMENT_PEG_HIT);
    _peg_item = std::move(peg_item);
    _ball_item = std::move(ball_item);
    _stat_registry = stat_registry;
}

void ScoreSettlement::bind_bucket_land(std::shared_ptr<BallItem> ball_item,
                                       const StatModifierRegistry* stat_registry) {
    set_type(settlement_type, SETTLEMENT_BUCKET_LAND);
    _ball_item = std::move(ball_item);
    _stat_registry = stat_registry;
}

void ScoreSettlement::bind_destroy_growth(const StatModifierRegistry* stat_registry) {
    set_type(settlement_type, SETTLEMENT_DESTROY_GROWTH);
    _stat_registry = stat_registry;
}

ScoreModifierEntryRef ScoreSettlement::add(std::string_view lane_id, double value, ItemRef source_item,
                                           ItemRef target_item, std::string_view duration,
                                           std::string_view consume_key, int64_t priority,
                                           std::string_view note) {
    return _add(ScoreLane::find(lane_id), lane_id, value, std::move(source_item), std::move(target_item),
                duration, consume_key, priority, note);
}

// Inlined into the adders: a hit adds several entries, and nearly every one takes up, in place,
// the one its trace kept from the last action; the rest go through `_append_new_entry`. The
// kept entries are taken up from the first, so each takes up the same add hit after hit and
// mostly finds the items it already holds.
[[gnu::always_inline]] inline ScoreModifierEntry& ScoreSettlement::_append_entry(
    const ScoreLaneDefinition& lane) {
    if (ScoreModifierEntry* kept = trace->entries.take_kept()) {
        return *kept;
    }
    return _append_new_entry(lane);
}

// Inlined into `add`: a binding adds one entry per call, and the nine arguments cost more to pass
// than the work they describe.
[[gnu::always_inline]] inline ScoreModifierEntryRef ScoreSettlement::_add(
    const ScoreLaneDefinition* lane, std::string_view lane_id, double value, ItemRef source_item,
    ItemRef target_item, std::string_view duration, std::string_view consume_key, int64_t priority,
    std::string_view note) {
    if (!lane) {
        ScoreLane::require_definition(lane_id);  // logs the unregistered lane
        return nullptr;
    }
    ScoreModifierEntry& entry = _append_entry(*lane);
    entry.reuse(*lane, value, duration, std::move(source_item), std::move(target_item), consume_key, priority,
                note);
    return trace->entries.entry_at(trace->entries.size() - 1);  // the entry just added
}

template <typename Source, typename Target>
[[gnu::always_inline]] inline ScoreModifierEntry* ScoreSettlement::_add_typed(
    const ScoreLaneDefinition* lane, std::string_view lane_id, double value, Source&& source_item,
    Target&& target_item, const std::string& duration, int64_t priority) {
    if (!lane) {
        ScoreLane::require_definition(lane_id);  // logs the unregistered lane
        return nullptr;
    }
    ScoreModifierEntry& entry = _append_entry(*lane);
    entry.take_up(*lane, value, duration, std::forward<Source>(source_item),
                  std::forward<Target>(target_item), priority);
    return &entry;
}

ScoreModifierEntryRef ScoreSettlement::_added(const ScoreModifierEntry* entry) const {
    // The last place holds the entry just added, never a light record.
    return entry ? trace->entries.entry_at(trace->entries.size() - 1) : nullptr;
}

ScoreModifierEntry& ScoreSettlement::_append_new_entry(const ScoreLaneDefinition& lane) {
    // The kept entry at this place (if any) is still held by a caller or a copy of this
    // settlement: it is theirs now, and a new one takes its place.
    trace->entries.push_back(ScoreModifierEntry::make(lane.lane_id, lane.operation, 0.0));
    return *trace->entries.back();
}

namespace {

/// A typed adder's lane row and its duration's text, found once: neither ever moves.
struct TypedLane {
    const ScoreLaneDefinition* lane;
    const std::string& duration;
    /// The lane's add figure when a hit counts it as an add, else -1.
    int hit_add_figure;

    TypedLane(const char* lane_id, const char* duration_id)
        : lane(ScoreLane::find(lane_id)),
          duration(ScoreModifierEntry::duration_text(duration_id)),
          hit_add_figure(lane && lane->counted == ScoreLaneDefinition::Counted::ADD &&
                                 same_text(lane->settlement_type, ScoreSettlement::SETTLEMENT_PEG_HIT)
                             ? lane->figure
                             : -1) {}
};

}  // namespace

ScoreModifierEntryRef ScoreSettlement::add_hit_score(double value, ItemRef source_item, ItemRef target_item) {
    static const TypedLane typed(ScoreLane::HIT_BASE_SCORE_ADD, ScoreModifierEntry::DURATION_THIS_HIT);
    return _added(_add_typed(typed.lane, ScoreLane::HIT_BASE_SCORE_ADD, value, std::move(source_item),
                             std::move(target_item), typed.duration));
}

namespace {

/// `held = given`, skipped when `held` owns the item already: a record written again mostly
/// names the items it named on the last action, and the handle then stays as it is.
template <typename Given>
[[gnu::always_inline]] inline void hold(ItemRef& held, Given&& given) {
    if (held.get() != given.get() || held.owner_before(given) || given.owner_before(held)) {
        held = std::forward<Given>(given);
    }
}

}  // namespace

// Inlined into the recorders: a light record in place of the entry, which is made only when the
// trace is read as entries. The ids are given now, source first, as taking the entry up would.
template <typename Source, typename Target>
[[gnu::always_inline]] inline bool ScoreSettlement::_record_light(const ScoreLaneDefinition* lane,
                                                                  std::string_view lane_id, double value,
                                                                  Source&& source_item, Target&& target_item,
                                                                  const std::string& duration,
                                                                  int hit_add_figure, bool counts,
                                                                  ShareSource* kept, int64_t* target_holder) {
    if (!lane) {
        ScoreLane::require_definition(lane_id);  // logs the unregistered lane
        return counts;
    }
    ScoreEntryList& entries = trace->entries;
    ScoreEntryList::Light& record = entries.append_light();
    record.lane = lane;
    record.duration = &duration;
    record.value = value;
    record.priority = 0;
    if (source_item && source_item->item_instance_id.empty()) {
        source_item->id();
    }
    hold(record.source, std::forward<Source>(source_item));
    if (target_holder != nullptr && *target_holder >= 0) {
        // A record of the same call holds the target, and gave it its id when it was written.
        record.target_from = static_cast<uint32_t>(*target_holder);
        record.target_is_source = false;
        if (record.target) {
            record.target.reset();
        }
    } else {
        if (target_item && target_item->item_instance_id.empty()) {
            target_item->id();
        }
        const auto place = static_cast<uint32_t>(entries.size() - 1);
        record.target_from = place;
        // Most scoring rules credit an item with its own score: its one handle serves for both.
        const bool is_source = record.source.get() == target_item.get() &&
                               !record.source.owner_before(target_item) &&
                               !target_item.owner_before(record.source);
        record.target_is_source = is_source;
        if (is_source) {
            if (record.target) {
                record.target.reset();
            }
        } else {
            hold(record.target, std::forward<Target>(target_item));
        }
        if (target_holder != nullptr) {
            *target_holder = place;
        }
    }
    if (!counts) {
        _counting = false;
        return false;
    }
    if (!_counted_started) {
        _start_counting();
    }
    ScoreCalculationBlock& block = *_counted_block;
    if (kept != nullptr && kept->run == _counting_run && kept->item == record.source.get()) {
        block.count_add_to(kept->source, hit_add_figure, value);
        _counted_stamp = entries.stamp();
        return true;
    }
    const std::string* const source_id = record.source ? &record.source->item_instance_id : nullptr;
    const int32_t source = block.counted_source(entries.size() - 1, record.source, source_id);
    if (source < 0) {
        _counting = false;
        return false;
    }
    block.count_add_to(source, hit_add_figure, value);
    if (kept != nullptr) {
        *kept = {record.source.get(), source, _counting_run};
    }
    _counted_stamp = entries.stamp();
    return true;
}

void ScoreSettlement::_start_counting() {
    // Only a block held here alone is counted into: a copy of this settlement may hold the one
    // it had, or the spare one.
    if (!_counted_block || _counted_block.use_count() != 1) {
        if (_spare_block && _spare_block.use_count() == 1) {
            _counted_block = std::move(_spare_block);
        } else {
            _counted_block = std::make_shared<ScoreCalculationBlock>();
        }
    }
    _counted_block->clear();
    _counted_started = true;
    ++_counting_run;
}

namespace {

/// Whether `type` is a hit's settlement type, as `same_text` would tell, compared as two words
/// that overlap. Forced inline: the resolution asks on every hit, where the general comparison
/// was left a call that cost more than comparing.
[[gnu::always_inline]] inline bool is_peg_hit_type(std::string_view type) {
    constexpr std::string_view HIT{ScoreSettlement::SETTLEMENT_PEG_HIT};
    static_assert(HIT.size() >= sizeof(uint64_t) && HIT.size() <= 2 * sizeof(uint64_t));
    if (type.size() != HIT.size()) {
        return false;
    }
    constexpr size_t LAST_WORD_AT = HIT.size() - sizeof(uint64_t);
    uint64_t first = 0;
    uint64_t last = 0;
    uint64_t hit_first = 0;
    uint64_t hit_last = 0;
    std::memcpy(&first, type.data(), sizeof first);
    std::memcpy(&last, type.data() + LAST_WORD_AT, sizeof last);
    std::memcpy(&hit_first, HIT.data(), sizeof hit_first);
    std::memcpy(&hit_last, HIT.data() + LAST_WORD_AT, sizeof hit_last);
    return first == hit_first && last == hit_last;
}

}  // namespace

bool ScoreSettlement::_counted_is_trace() const {
    return _counting && &trace->entries == _counted_list && trace->entries.stamp() == _counted_stamp &&
           is_peg_hit_type(settlement_type);
}

void ScoreSettlement::record_hit_score(double value, ItemRef&& source_item, ItemRef&& target_item) {
    static const TypedLane typed(ScoreLane::HIT_BASE_SCORE_ADD, ScoreModifierEntry::DURATION_THIS_HIT);
    _record_light(typed.lane, ScoreLane::HIT_BASE_SCORE_ADD, value, std::move(source_item),
                  std::move(target_item), typed.duration, typed.hit_add_figure,
                  _counts_next(typed.hit_add_figure));
}

void ScoreSettlement::record_hit_score(double value, const ItemRef& source_item, const ItemRef& target_item) {
    static const TypedLane typed(ScoreLane::HIT_BASE_SCORE_ADD, ScoreModifierEntry::DURATION_THIS_HIT);
    // The handles are copied only where the record does not hold the items already.
    _record_light(typed.lane, ScoreLane::HIT_BASE_SCORE_ADD, value, source_item, target_item, typed.duration,
                  typed.hit_add_figure, _counts_next(typed.hit_add_figure));
}

// Inlined into the recorders of shares: `counts` is `_counts_next` as it stands before the first
// share's record.
[[gnu::always_inline]] inline double ScoreSettlement::_record_shares(const std::vector<HitScoreShare>& shares,
                                                                     double factor,
                                                                     const ItemRef& target_item, double total,
                                                                     bool counts, int64_t target_holder) {
    static const TypedLane typed(ScoreLane::HIT_BASE_SCORE_ADD, ScoreModifierEntry::DURATION_THIS_HIT);
    double added = total;
    if (_share_sources.size() < shares.size()) {
        _share_sources.resize(shares.size());
    }
    ShareSource* kept = _share_sources.data();
    // The lane's row, read once: read from the table in the loop, it was read again for every
    // share, as the records write memory the row might have been.
    const ScoreLaneDefinition* const lane = typed.lane;
    if (lane == nullptr) {
        for (const HitScoreShare& share : shares) {
            const double amount = share.value * factor;
            if (amount > 0.0) {
                ScoreLane::require_definition(ScoreLane::HIT_BASE_SCORE_ADD);  // logs the unregistered lane
                added += amount;
            }
        }
        return added;
    }
    const std::string& duration = typed.duration;
    const int hit_add_figure = typed.hit_add_figure;
    // Whether the next record counts, carried from one record to the next: nothing but the
    // records changes the trace or the counting meanwhile.
    for (const HitScoreShare& share : shares) {
        const double amount = share.value * factor;
        if (amount > 0.0) {
            counts = _record_light(lane, ScoreLane::HIT_BASE_SCORE_ADD, amount, share.item, target_item,
                                   duration, hit_add_figure, counts, kept, &target_holder);
            added += amount;
        }
        ++kept;
    }
    return added;
}

double ScoreSettlement::record_shared_hit_scores(const std::vector<HitScoreShare>& shares, double factor,
                                                 const ItemRef& target_item, double total) {
    static const TypedLane typed(ScoreLane::HIT_BASE_SCORE_ADD, ScoreModifierEntry::DURATION_THIS_HIT);
    return _record_shares(shares, factor, target_item, total, _counts_next(typed.hit_add_figure), -1);
}

double ScoreSettlement::record_ball_base_hit_scores(double base, const ItemRef& source_item,
                                                    const std::vector<HitScoreShare>* shares, double factor,
                                                    const ItemRef& target_item) {
    static const TypedLane typed(ScoreLane::HIT_BASE_SCORE_ADD, ScoreModifierEntry::DURATION_THIS_HIT);
    // Asked once for the records of both: the base score's record leaves it as the next record
    // finds it, and nothing else runs between them.
    bool counts = _counts_next(typed.hit_add_figure);
    double added = 0.0;
    // The shares name the base score's target: the base's record holds it for them.
    int64_t target_holder = -1;
    if (base > 0.0) {
        counts = _record_light(typed.lane, ScoreLane::HIT_BASE_SCORE_ADD, base, source_item, target_item,
                               typed.duration, typed.hit_add_figure, counts, nullptr, &target_holder);
        added += base;
    }
    return shares != nullptr ? _record_shares(*shares, factor, target_item, added, counts, target_holder)
                             : added;
}

ScoreModifierEntryRef ScoreSettlement::add_hit_base_score(double value, ItemRef source_item,
                                                          ItemRef target_item) {
    static const TypedLane typed(ScoreLane::HIT_BASE_SCORE_ADD, ScoreModifierEntry::DURATION_THIS_HIT);
    return _added(_add_typed(typed.lane, ScoreLane::HIT_BASE_SCORE_ADD, value, std::move(source_item),
                             std::move(target_item), typed.duration));
}

ScoreModifierEntryRef ScoreSettlement::multiply_hit_extra(double value, ItemRef source_item,
                                                          ItemRef target_item) {
    static const TypedLane typed(ScoreLane::HIT_EXTRA_MULTIPLIER, ScoreModifierEntry::DURATION_THIS_HIT);
    return _added(_add_typed(typed.lane, ScoreLane::HIT_EXTRA_MULTIPLIER, value, std::move(source_item),
                             std::move(target_item), typed.duration));
}

ScoreModifierEntryRef ScoreSettlement::override_hit_score(double value, ItemRef source_item,
                                                          ItemRef target_item, int64_t priority) {
    static const TypedLane typed(ScoreLane::HIT_SCORE_OVERRIDE, ScoreModifierEntry::DURATION_THIS_HIT);
    return _added(_add_typed(typed.lane, ScoreLane::HIT_SCORE_OVERRIDE, value, std::move(source_item),
                             std::move(target_item), typed.duration, priority));
}

ScoreModifierEntryRef ScoreSettlement::add_bucket_base_score(double value, ItemRef source_item,
                                                             ItemRef target_item) {
    static const TypedLane typed(ScoreLane::BUCKET_BASE_SCORE_ADD, ScoreModifierEntry::DURATION_THIS_LAND);
    return _added(_add_typed(typed.lane, ScoreLane::BUCKET_BASE_SCORE_ADD, value, std::move(source_item),
                             std::move(target_item), typed.duration));
}

ScoreModifierEntryRef ScoreSettlement::add_bucket_money_value(double value, ItemRef source_item,
                                                              ItemRef target_item) {
    static const TypedLane typed(ScoreLane::BUCKET_MONEY_VALUE_ADD, ScoreModifierEntry::DURATION_THIS_LAND);
    return _added(_add_typed(typed.lane, ScoreLane::BUCKET_MONEY_VALUE_ADD, value, std::move(source_item),
                             std::move(target_item), typed.duration));
}

ScoreModifierEntryRef ScoreSettlement::multiply_bucket_base(double value, ItemRef source_item,
                                                            ItemRef target_item) {
    static const TypedLane typed(ScoreLane::BUCKET_BASE_MULTIPLIER, ScoreModifierEntry::DURATION_THIS_LAND);
    return _added(_add_typed(typed.lane, ScoreLane::BUCKET_BASE_MULTIPLIER, value, std::move(source_item),
                             std::move(target_item), typed.duration));
}

ScoreModifierEntryRef ScoreSettlement::multiply_bucket_extra(double value, ItemRef source_item,
                                                             ItemRef target_item) {
    static const TypedLane typed(ScoreLane::BUCKET_EXTRA_MULTIPLIER, ScoreModifierEntry::DURATION_THIS_LAND);
    return _added(_add_typed(typed.lane, ScoreLane::BUCKET_EXTRA_MULTIPLIER, value, std::move(source_item),
                             std::move(target_item), typed.duration));
}

ScoreModifierEntryRef ScoreSettlement::add_capped_cash(double value, ItemRef source_item,
                                                       ItemRef target_item) {
    static const TypedLane typed(ScoreLane::CAPPED_CASH_GAIN, ScoreModifierEntry::DURATION_THIS_LAND);
    return _added(_add_typed(typed.lane, ScoreLane::CAPPED_CASH_GAIN, value, std::move(source_item),
                             std::move(target_item), typed.duration));
}

void ScoreSettlement::add_animation_term(double value, std::string_view label, eng::Vector2 source_position,
                                         std::string_view kind, std::string_view style,
                                         const ItemRef& source_item) {
    animation_terms.push_back(eng::Dictionary{
        {"kind", kind},
        {"style", style},
        {"label",
         label.empty() ? std::string("x").append(ShortNumberText::format_number(value)) : std::string(label)},
        {"value", value},
        {"source_position", source_position},
        {"source_item_id", source_item ? source_item->id() : std::string()},
        {"source_catalog_id", source_item ? source_item->catalog_id : std::string()},
    });
}

void ScoreSettlement::_freeze_inputs() {
    // By its key, not its name: the name would be read back to the key on every resolution.
    // Most pegs and balls carry nothing that changes their multiplier: the read would give the
    // fallback back, told here for less than the read costs.
    if (_peg_item) {
        _peg_hit_multiplier =
            StatResolver::reads_fallback(_peg_item.get(), StatKey::HIT_SCORE_MULTIPLIER, _stat_registry)
                ? 1.0
                : _peg_item->get_stat_value(StatKey::HIT_SCORE_MULTIPLIER, _stat_registry, 1.0);
    }
    if (_ball_item) {
        _ball_hit_multiplier =
            StatResolver::reads_fallback(_ball_item.get(), StatKey::HIT_SCORE_MULTIPLIER, _stat_registry)
                ? 1.0
                : _ball_item->get_stat_value(StatKey::HIT_SCORE_MULTIPLIER, _stat_registry, 1.0);
        if (_ball_item->temp) {
            _temp_ball_multiplier = _ball_item->temp_score_multiplier;
        }
    }
    _inputs_frozen = true;
}

const ScoreSettlementResult& ScoreSettlement::resolve(bool include_breakdown) {
    if (_resolved) {
        // A second resolve would freeze the inputs again and could change a score the resolver
        // has already committed; keep the first answer.
        eng::Log::error("ScoreSettlement", "ScoreSettlement resolved more than once");
        return _result;
    }
    _resolved = true;
    _freeze_inputs();
    std::shared_ptr<ScoreCalculationBlock> block;
    if (_counted_is_trace()) {
        // Every entry was counted as it was recorded: only what the resolution itself gives is
        // left to set.
        if (!_counted_started) {
            _start_counting();
        }
        if (_counted_block.use_count() == 1) {
            block = std::move(_counted_block);
            ScoreFormula::finish_counted(*block, settlement_type, _peg_hit_multiplier, _ball_hit_multiplier,
                                         _temp_ball_multiplier);
        }
    }
    _counted_started = false;
    if (!block) {
        // A copied settlement shares its blocks with the copy: only a block held here alone is
        // compiled into.
        block = std::move(_counted_block);
        if (!block || block.use_count() != 1) {
            block = std::move(_spare_block);
        }
        if (!block || block.use_count() != 1) {
            block = std::make_shared<ScoreCalculationBlock>();
        }
        ScoreFormula::compile_into(*block, trace->entries, settlement_type, _peg_hit_multiplier,
                                   _ball_hit_multiplier, _temp_ball_multiplier);
    }
    calculation_block = std::move(block);
    const ScoreEvaluation evaluation = ScoreFormula::evaluate_block(*calculation_block);
    trace->resolved_score = evaluation.score;
    trace->resolved_cash_capped = evaluation.cash_capped;
    trace->resolved_cash_uncapped = evaluation.cash_uncapped;

    if (include_breakdown) {
        std::vector<ScoreModifierEntryRef> sorted(trace->entries.begin(), trace->entries.end());
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const ScoreModifierEntryRef& a, const ScoreModifierEntryRef& b) {
                             return ScoreLane::order(a->lane) < ScoreLane::order(b->lane);
                         });
        trace->result_breakdown.clear();
        trace->result_breakdown.reserve(sorted.size());
        for (const ScoreModifierEntryRef& entry : sorted) {
            trace->result_breakdown.push_back(entry->describe());
        }
    }

    _result.score = evaluation.score;
    _result.score_value = evaluation.score;
    _result.cash_capped = evaluation.cash_capped;
    _result.cash_uncapped = evaluation.cash_uncapped;
    // `reset` left both lists of the result empty, and most hits have nothing to copy into them.
    if (!animation_terms.empty()) {
        _result.animation_terms = animation_terms;
    }
    if (!trace->result_breakdown.empty()) {
        _result.breakdown = trace->result_breakdown;
    }
    return _result;
}

ScoreEvaluation ScoreSettlement::_unresolved_exclusion() {
    eng::Log::error("ScoreSettlement",
                    "ScoreSettlement source exclusion requires a resolved calculation block");
    return {};
}

}  // namespace game
