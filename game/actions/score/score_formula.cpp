#include "game/actions/score/score_formula.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "game/actions/score/finite_score.h"
#include "game/actions/score/score_settlement.h"
#include "game/core/same_text.h"
#include "game/core/score_lane.h"

namespace game {

namespace {

int32_t clamp_priority(int64_t priority) {
    return static_cast<int32_t>(std::clamp<int64_t>(priority, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

std::shared_ptr<ScoreCalculationBlock> ScoreFormula::compile(
    const std::vector<ScoreModifierEntryRef>& entries, std::string_view settlement_type,
    double peg_hit_multiplier, double ball_hit_multiplier, double temp_ball_multiplier) {
    auto block = std::make_shared<ScoreCalculationBlock>();
    compile_into(*block, entries, settlement_type, peg_hit_multiplier, ball_hit_multiplier,
                 temp_ball_multiplier);
    return block;
}

namespace {

/// Counts the entries of a compilation one by one, in order: the compiling shared by a list of
/// entries and a trace's list, whose light records are read as they are.
class Compiler {
public:
    Compiler(ScoreCalculationBlock& block, std::string_view settlement_type)
        : _block(block), _settlement_type(settlement_type) {}

    /// One entry at `at`, named by `source_item_id` / `source_catalog_id` (`text`: the outliving
    /// text the source is named by, or null), with an item (`has_item`) or without.
    [[gnu::always_inline]] void count(size_t at, std::string_view source_item_id,
                                      std::string_view source_catalog_id,
                                      ScoreCalculationBlock::SourceText text, bool has_item,
                                      const ScoreLaneDefinition* lane, double value, int64_t priority) {
        ScoreCalculationBlock& block = _block;
        // Most entries name no source: index 0, without the call.
        int32_t source = 0;
        if (!source_item_id.empty() || !source_catalog_id.empty()) {
            source = text.text != nullptr ? block.source_of_text(text) : -1;
            if (source < 0) {
                source = block.source_index_as_before(source_item_id, source_catalog_id, text);
            }
            int32_t& first_item = block.first_item_entry[static_cast<size_t>(source)];
            if (first_item < 0 && has_item) {
                first_item = static_cast<int32_t>(at);
            }
        }
        // Entries come in runs on one lane: what a lane row says is read once per run.
        if (lane != _last_lane || !lane) {
            _last_lane = lane;
            _counted =
                (!lane || !same_text(lane->settlement_type, _settlement_type)) ? Counted::NO : lane->counted;
        }
        if (_counted != Counted::NO) {
            const auto figure = static_cast<size_t>(lane->figure);
            ScoreCalculationBlock::SourceFigures& figures = block.by_source[static_cast<size_t>(source)];
            if (_counted == Counted::ADD) {
                block.add_totals[figure] += value;
                figures.add[figure] += value;
                block.touch(source, ScoreCalculationBlock::add_bit(lane->figure));
            } else if (_counted == Counted::MULTIPLY) {
                block.touch(source, ScoreCalculationBlock::multiply_bit(lane->figure));
                if (value == 0.0) {
                    ++block.multiply_totals[figure].zero_count;
                    ++figures.multiply[figure].zero_count;
                } else {
                    block.multiply_totals[figure].product *= value;
                    figures.multiply[figure].product *= value;
                }
            } else {
                block.touch(source, ScoreCalculationBlock::override_bit(lane->figure));
                ScoreCalculationBlock::Override& winner = figures.override_entry[figure];
                const int32_t clamped = clamp_priority(priority);
                // Every entry's order is above those before it, so ">=" lets the later one win.
                if (clamped >= winner.priority) {
                    winner.value = value;
                    winner.priority = clamped;
                    winner.order = _order;
                }
            }
        }
        ++_order;
    }

    [[gnu::always_inline]] void count(size_t at, const ScoreModifierEntry& entry) {
        const bool by_catalog = entry.source_item_id.empty();
        const ScoreCalculationBlock::SourceText text{
            by_catalog ? entry.source_catalog_id.lasting_text() : entry.source_item_id.lasting_text(),
            by_catalog};
        count(at, entry.source_item_id, entry.source_catalog_id, text, entry.source_item != nullptr,
              entry.lane_definition(), entry.value, entry.priority);
    }

private:
    using Counted = ScoreLaneDefinition::Counted;

    ScoreCalculationBlock& _block;
    std::string_view _settlement_type;
    const ScoreLaneDefinition* _last_lane = nullptr;
    Counted _counted = Counted::NO;
    int32_t _order = 0;
};

void start_compiling(ScoreCalculationBlock& block, std::string_view settlement_type,
                     double peg_hit_multiplier, double ball_hit_multiplier, double temp_ball_multiplier) {
    block.clear();
    block.set_settlement_type(settlement_type);
    block.peg_hit_multiplier = peg_hit_multiplier;
    block.ball_hit_multiplier = ball_hit_multiplier;
    block.temp_ball_multiplier = temp_ball_multiplier;
}

}  // namespace

void ScoreFormula::compile_into(ScoreCalculationBlock& block, const ScoreModifierEntryRef* entries,
                                size_t count, std::string_view settlement_type, double peg_hit_multiplier,
                                double ball_hit_multiplier, double temp_ball_multiplier) {
    start_compiling(block, settlement_type, peg_hit_multiplier, ball_hit_multiplier, temp_ball_multiplier);
    Compiler compiler(block, settlement_type);
    for (size_t at = 0; at < count; ++at) {
        // Null entries are skipped entirely: they take no order.
        if (const ScoreModifierEntryRef& entry = entries[at]) {
            compiler.count(at, *entry);
        }
    }
    block.finalize_overrides();
}

void ScoreFormula::compile_into(ScoreCalculationBlock& block, const ScoreEntryList& entries,
                                std::string_view settlement_type, double peg_hit_multiplier,
                                double ball_hit_multiplier, double temp_ball_multiplier) {
    if (!entries.has_light()) {
        // Only entries: read as a list of them, with no place asked whether it holds a record.
        compile_into(block, entries.data(), entries.size(), settlement_type, peg_hit_multiplier,
                     ball_hit_multiplier, temp_ball_multiplier);
        return;
    }
    start_compiling(block, settlement_type, peg_hit_multiplier, ball_hit_multiplier, temp_ball_multiplier);
    Compiler compiler(block, settlement_type);
    const size_t count = entries.size();
    for (size_t at = 0; at < count; ++at) {
        if (entries.is_light(at)) {
            // A light record counts as the entry made of it would: the source's item id, which
            // it had when the record was written, and the item.
            const ScoreEntryList::Light& record = entries.light(at);
            if (const ItemRef& item = record.source) {
                const std::string& id = item->item_instance_id;
                compiler.count(at, id, item->catalog_id, ScoreCalculationBlock::SourceText{&id, false}, true,
                               record.lane, record.value, record.priority);
            } else {
                compiler.count(at, std::string_view(), std::string_view(),
                               ScoreCalculationBlock::SourceText{}, false, record.lane, record.value,
                               record.priority);
            }
            continue;
        }
        // Read in place: asking the list for the entry would make those of the records.
        if (const ScoreModifierEntryRef& entry = entries.entry_at(at)) {
            compiler.count(at, *entry);
        }
    }
    block.finalize_overrides();
}

void ScoreFormula::finish_counted(ScoreCalculationBlock& block, std::string_view settlement_type,
                                  double peg_hit_multiplier, double ball_hit_multiplier,
                                  double temp_ball_multiplier) {
    // What `start_compiling` sets after clearing, and the overrides picked as the compilation
    // ends.
    block.set_settlement_type(settlement_type);
    block.peg_hit_multiplier = peg_hit_multiplier;
    block.ball_hit_multiplier = ball_hit_multiplier;
    block.temp_ball_multiplier = temp_ball_multiplier;
    block.finalize_overrides();
}

namespace {

/// The figures without one source, asked of the block.
struct Without {
    const ScoreCalculationBlock& block;
    int32_t excluded;

    double add(int figure) const { return block.add_without(figure, excluded); }
    double product(int figure) const { return block.product_without(figure, excluded); }
    const ScoreCalculationBlock::Override* override_entry(int figure) const {
        return block.override_without(figure, excluded);
    }
};

/// The figures each source's leave-one-out does not change, worked out once for all sources.
struct Untouched {
    std::array<double, ScoreLane::ADD_FIGURE_COUNT> add{};
    std::array<double, ScoreLane::MULTIPLY_FIGURE_COUNT> product{};

    explicit Untouched(const ScoreCalculationBlock& block) {
        for (int figure = 0; figure < ScoreLane::ADD_FIGURE_COUNT; ++figure) {
            add[static_cast<size_t>(figure)] = block.add_untouched(figure);
        }
        for (int figure = 0; figure < ScoreLane::MULTIPLY_FIGURE_COUNT; ++figure) {
            product[static_cast<size_t>(figure)] = block.product_untouched(figure);
        }
    }
};

/// `Without` for a source of the block (1 to count - 1): a source mostly counts on one or two
/// figures, and the others read what `Untouched` worked out, which is what the block would give.
struct WithoutTouched {
    const ScoreCalculationBlock& block;
    int32_t excluded;
    uint32_t touched;
    const Untouched& untouched;

    double add(int figure) const {
        return (touched & ScoreCalculationBlock::add_bit(figure)) != 0U
                   ? block.add_without(figure, excluded)
                   : untouched.add[static_cast<size_t>(figure)];
    }
    double product(int figure) const {
        return (touched & ScoreCalculationBlock::multiply_bit(figure)) != 0U
                   ? block.product_without(figure, excluded)
                   : untouched.product[static_cast<size_t>(figure)];
    }
    const ScoreCalculationBlock::Override* override_entry(int figure) const {
        return block.override_without(figure, excluded);
    }
};

// Inlined into every caller: the breakdown evaluates every source of every settled score, and the
// call and its result cost about as much as the formula.
template <typename Figures>
[[gnu::always_inline]] inline ScoreEvaluation evaluate_with(const ScoreCalculationBlock& block,
                                                            const Figures& figures) {
    ScoreEvaluation result;
    using Formula = ScoreCalculationBlock::Formula;
    if (block.formula == Formula::PEG_HIT) {
        const auto* hit_override = figures.override_entry(ScoreLane::OVR_HIT);
        const double base = hit_override ? hit_override->value : figures.add(ScoreLane::ADD_HIT_BASE_SCORE);
        result.score = base * (1.0 + figures.add(ScoreLane::ADD_PEG_MULTIPLIER)) *
                       figures.product(ScoreLane::MUL_HIT_BASE) * block.peg_hit_multiplier *
                       block.ball_hit_multiplier * figures.product(ScoreLane::MUL_HIT_EXTRA) *
                       block.temp_ball_multiplier;
    } else if (block.formula == Formula::BUCKET_LAND) {
        const auto* base_override = figures.override_entry(ScoreLane::OVR_BUCKET_BASE);
        const auto* money_override = figures.override_entry(ScoreLane::OVR_BUCKET_MONEY);
        const double base =
            base_override ? base_override->value : figures.add(ScoreLane::ADD_BUCKET_BASE_SCORE);
        const double money =
            money_override ? money_override->value : figures.add(ScoreLane::ADD_BUCKET_MONEY_VALUE);
        result.score = (base + money) * figures.product(ScoreLane::MUL_BUCKET_BASE) *
                       figures.product(ScoreLane::MUL_BUCKET_EXTRA) * block.temp_ball_multiplier;
        // Only a landing pays cash: the other formulas leave both at 0, which is finite.
        result.cash_capped = finite_score(figures.add(ScoreLane::ADD_CASH_CAPPED));
        result.cash_uncapped = finite_score(figures.add(ScoreLane::ADD_CASH_UNCAPPED));
    } else if (block.formula == Formula::DESTROY_GROWTH) {
        result.score = figures.product(ScoreLane::MUL_DESTROY);
    }
    result.score = finite_score(result.score);
    return result;
}

[[gnu::always_inline]] inline ScoreEvaluation evaluate_without(const ScoreCalculationBlock& block,
                                                               int32_t excluded) {
    return evaluate_with(block, Without{block, excluded});
}

}  // namespace

ScoreEvaluation ScoreFormula::evaluate_block(const ScoreCalculationBlock& block, int32_t excluded) {
    return evaluate_without(block, excluded);
}

void ScoreFormula::scores_without_each_source(const ScoreCalculationBlock& block,
                                              std::vector<double>& scores) {
    const auto count = static_cast<size_t>(block.source_count());
    scores.resize(count);
    if (count == 0) {
        return;
    }
    scores[0] = evaluate_without(block, 0).score;
    if (count == 1) {
        return;
    }
    // Most sources of a hit only add to its base score, and no override stands: the hit's other
    // figures are then the same without any of them, read once.
    using Block = ScoreCalculationBlock;
    std::optional<BaseOnlyHit> base_only;
    if (BaseOnlyHit::applies_to_base_sources(block)) {
        base_only.emplace(block);
    }
    // Every figure of the other sources, worked out only when one of them asks.
    std::optional<Untouched> untouched;
    for (size_t source = 1; source < count; ++source) {
        const uint32_t touched = block.by_source[source].touched;
        if (base_only && (touched & ~Block::add_bit(ScoreLane::ADD_HIT_BASE_SCORE)) == 0U) {
            scores[source] = base_only->score_without(source);
            continue;
        }
        if (!untouched) {
            untouched.emplace(block);
        }
        scores[source] =
            evaluate_with(block, WithoutTouched{block, static_cast<int32_t>(source), touched, *untouched})
                .score;
    }
}

ScoreEvaluation ScoreFormula::evaluate(const std::vector<ScoreModifierEntryRef>& entries,
                                       std::string_view settlement_type, double peg_hit_multiplier,
                                       double ball_hit_multiplier, double temp_ball_multiplier) {
    return evaluate_block(
        *compile(entries, settlement_type, peg_hit_multiplier, ball_hit_multiplier, temp_ball_multiplier));
}

}  // namespace game
