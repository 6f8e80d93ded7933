#include "game/actions/score/score_formula.h"

#include <algorithm>
#include <limits>

#include "game/actions/score/score_settlement.h"
#include "game/core/score_lane.h"
#include "game/core/score_value.h"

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

void ScoreFormula::compile_into(ScoreCalculationBlock& block,
                                const std::vector<ScoreModifierEntryRef>& entries,
                                std::string_view settlement_type, double peg_hit_multiplier,
                                double ball_hit_multiplier, double temp_ball_multiplier) {
    block.clear();
    block.set_settlement_type(settlement_type);
    block.peg_hit_multiplier = peg_hit_multiplier;
    block.ball_hit_multiplier = ball_hit_multiplier;
    block.temp_ball_multiplier = temp_ball_multiplier;

    // Entries come in runs on one lane: what a lane row says is read once per run, not per entry.
    enum class Counted { NO, ADD, MULTIPLY, OVERRIDE };
    const ScoreLaneDefinition* last_lane = nullptr;
    Counted counted = Counted::NO;
    int32_t order = 0;
    for (size_t at = 0; at < entries.size(); ++at) {
        const ScoreModifierEntryRef& entry = entries[at];
        if (!entry) {
            continue;
        }
        // Most entries name no source: index 0, without the call.
        int32_t source = 0;
        if (!entry->source_item_id.empty() || !entry->source_catalog_id.empty()) {
            source =
                block.source_index(entry->source_item_id, entry->source_catalog_id, entry->source_item.get());
            int32_t& first_item = block.first_item_entry[static_cast<size_t>(source)];
            if (first_item < 0 && entry->source_item) {
                first_item = static_cast<int32_t>(at);
            }
        }
        const ScoreLaneDefinition* lane = entry->lane_definition();
        if (lane != last_lane || !lane) {
            last_lane = lane;
            if (!lane || lane->figure < 0 || lane->settlement_type != settlement_type) {
                counted = Counted::NO;
            } else if (lane->operation == ScoreLane::OP_ADD) {
                counted = Counted::ADD;
            } else if (lane->operation == ScoreLane::OP_MULTIPLY) {
                counted = Counted::MULTIPLY;
            } else {
                counted = Counted::OVERRIDE;
            }
        }
        if (counted != Counted::NO) {
            const auto figure = static_cast<size_t>(lane->figure);
            ScoreCalculationBlock::SourceFigures& figures = block.by_source[static_cast<size_t>(source)];
            if (counted == Counted::ADD) {
                block.add_totals[figure] += entry->value;
                figures.add[figure] += entry->value;
            } else if (counted == Counted::MULTIPLY) {
                if (entry->value == 0.0) {
                    ++block.multiply_totals[figure].zero_count;
                    ++figures.multiply[figure].zero_count;
                } else {
                    block.multiply_totals[figure].product *= entry->value;
                    figures.multiply[figure].product *= entry->value;
                }
            } else {
                ScoreCalculationBlock::Override& winner = figures.override_entry[figure];
                const int32_t priority = clamp_priority(entry->priority);
                // Every entry's order is above those before it, so ">=" lets the later one win.
                if (priority >= winner.priority) {
                    winner.value = entry->value;
                    winner.priority = priority;
                    winner.order = order;
                }
            }
        }
        ++order;
    }
    block.finalize_overrides();
}

namespace {

// Inlined into both callers: the breakdown evaluates every source of every settled score, and the
// call and its result cost about as much as the formula.
[[gnu::always_inline]] inline ScoreEvaluation evaluate_without(const ScoreCalculationBlock& block,
                                                               int32_t excluded) {
    ScoreEvaluation result;
    using Formula = ScoreCalculationBlock::Formula;
    if (block.formula == Formula::PEG_HIT) {
        const auto* hit_override = block.override_without(ScoreLane::OVR_HIT, excluded);
        const double base =
            hit_override ? hit_override->value : block.add_without(ScoreLane::ADD_HIT_BASE_SCORE, excluded);
        result.score = base * (1.0 + block.add_without(ScoreLane::ADD_PEG_MULTIPLIER, excluded)) *
                       block.product_without(ScoreLane::MUL_HIT_BASE, excluded) * block.peg_hit_multiplier *
                       block.ball_hit_multiplier * block.product_without(ScoreLane::MUL_HIT_EXTRA, excluded) *
                       block.temp_ball_multiplier;
    } else if (block.formula == Formula::BUCKET_LAND) {
        const auto* base_override = block.override_without(ScoreLane::OVR_BUCKET_BASE, excluded);
        const auto* money_override = block.override_without(ScoreLane::OVR_BUCKET_MONEY, excluded);
        const double base = base_override ? base_override->value
                                          : block.add_without(ScoreLane::ADD_BUCKET_BASE_SCORE, excluded);
        const double money = money_override ? money_override->value
                                            : block.add_without(ScoreLane::ADD_BUCKET_MONEY_VALUE, excluded);
        result.score = (base + money) * block.product_without(ScoreLane::MUL_BUCKET_BASE, excluded) *
                       block.product_without(ScoreLane::MUL_BUCKET_EXTRA, excluded) *
                       block.temp_ball_multiplier;
        // Only a landing pays cash: the other formulas leave both at 0, which is finite.
        result.cash_capped = ScoreValue::finite(block.add_without(ScoreLane::ADD_CASH_CAPPED, excluded));
        result.cash_uncapped = ScoreValue::finite(block.add_without(ScoreLane::ADD_CASH_UNCAPPED, excluded));
    } else if (block.formula == Formula::DESTROY_GROWTH) {
        result.score = block.product_without(ScoreLane::MUL_DESTROY, excluded);
    }
    result.score = ScoreValue::finite(result.score);
    return result;
}

}  // namespace

ScoreEvaluation ScoreFormula::evaluate_block(const ScoreCalculationBlock& block, int32_t excluded) {
    return evaluate_without(block, excluded);
}

void ScoreFormula::scores_without_each_source(const ScoreCalculationBlock& block,
                                              std::vector<double>& scores) {
    const auto count = static_cast<size_t>(block.source_count());
    scores.resize(count);
    for (size_t source = 0; source < count; ++source) {
        scores[source] = evaluate_without(block, static_cast<int32_t>(source)).score;
    }
}

ScoreEvaluation ScoreFormula::evaluate(const std::vector<ScoreModifierEntryRef>& entries,
                                       std::string_view settlement_type, double peg_hit_multiplier,
                                       double ball_hit_multiplier, double temp_ball_multiplier) {
    return evaluate_block(
        *compile(entries, settlement_type, peg_hit_multiplier, ball_hit_multiplier, temp_ball_multiplier));
}

}  // namespace game
