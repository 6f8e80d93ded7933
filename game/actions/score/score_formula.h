#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "game/actions/score/score_calculation_block.h"
#include "game/actions/score/score_evaluation.h"
#include "game/actions/score/score_modifier_entry.h"
#include "game/actions/score/score_trace.h"

namespace game {

/// The score formulas of the three settlement types, over a compiled ScoreCalculationBlock:
///
///   peg hit:        base x (1 + peg multiplier add) x hit base multiplier x peg-hit multiplier
///                   x ball-hit multiplier x hit extra multiplier x temporary-ball multiplier,
///                   base = the winning hit override's value, else the hit base score; no cash.
///   bucket landing: (base + money) x bucket base multiplier x bucket extra multiplier
///                   x temporary-ball multiplier, base and money each overridable; cash is the
///                   capped and uncapped cash totals, never multiplied.
///   destroy growth: the destroy growth multiplier (1 without entries); no cash.
///
/// Used only by ScoreSettlement. Stateless.
class ScoreFormula {
public:
    ScoreFormula() = delete;

    /// Entries on lanes of another settlement type (or not in the lane table) are skipped but
    /// still register their source; null entries are skipped entirely.
    static std::shared_ptr<ScoreCalculationBlock> compile(const std::vector<ScoreModifierEntryRef>& entries,
                                                          std::string_view settlement_type,
                                                          double peg_hit_multiplier,
                                                          double ball_hit_multiplier,
                                                          double temp_ball_multiplier);
    /// `compile` into a block the caller keeps: it is cleared first, so the result is the same as
    /// a new block's while its lists keep their storage.
    static void compile_into(ScoreCalculationBlock& block, const std::vector<ScoreModifierEntryRef>& entries,
                             std::string_view settlement_type, double peg_hit_multiplier,
                             double ball_hit_multiplier, double temp_ball_multiplier) {
        compile_into(block, entries.data(), entries.size(), settlement_type, peg_hit_multiplier,
                     ball_hit_multiplier, temp_ball_multiplier);
    }
    /// `compile_into` over the `count` entries from `entries` (a trace's list).
    static void compile_into(ScoreCalculationBlock& block, const ScoreModifierEntryRef* entries, size_t count,
                             std::string_view settlement_type, double peg_hit_multiplier,
                             double ball_hit_multiplier, double temp_ball_multiplier);
    /// `compile_into` over a trace's list, whose light records count as their entries would
    /// without being made into entries.
    static void compile_into(ScoreCalculationBlock& block, const ScoreEntryList& entries,
                             std::string_view settlement_type, double peg_hit_multiplier,
                             double ball_hit_multiplier, double temp_ball_multiplier);
    /// Finishes a block whose entries were counted one by one as they were written
    /// (ScoreCalculationBlock::count_add, after `clear`) into what `compile_into` gives for them.
    static void finish_counted(ScoreCalculationBlock& block, std::string_view settlement_type,
                               double peg_hit_multiplier, double ball_hit_multiplier,
                               double temp_ball_multiplier);
    /// The formula of the block's type without the entries of source `excluded` (-1: nothing
    /// left out; index 0 and indexes past the last source also leave nothing out). Finite.
    static ScoreEvaluation evaluate_block(const ScoreCalculationBlock& block, int32_t excluded = -1);
    /// `evaluate_block(block, source).score` for every source index in order (index 0 leaves
    /// nothing out), into `scores`, which keeps its storage.
    static void scores_without_each_source(const ScoreCalculationBlock& block, std::vector<double>& scores);
    static ScoreEvaluation evaluate(const std::vector<ScoreModifierEntryRef>& entries,
                                    std::string_view settlement_type, double peg_hit_multiplier,
                                    double ball_hit_multiplier, double temp_ball_multiplier);
};

}  // namespace game
