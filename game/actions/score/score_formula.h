#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "game/actions/score/finite_score.h"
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
    /// The hit whose sources count on its base score alone, with no override standing: what each
    /// source leaves without it is worked out from its own base entry and the figures no source
    /// changes, read once. Most hits are such; the breakdown reads their sources through it
    /// without a list of the scores.
    class BaseOnlyHit {
    public:
        /// Whether `block` is such a hit: every source's figures read this way.
        static bool applies(const ScoreCalculationBlock& block) {
            using Block = ScoreCalculationBlock;
            return block.formula == Block::Formula::PEG_HIT &&
                   (block.touched_any() & ~Block::add_bit(ScoreLane::ADD_HIT_BASE_SCORE)) == 0U;
        }
        /// Whether the hit's sources that touched only its base score read this way.
        static bool applies_to_base_sources(const ScoreCalculationBlock& block) {
            using Block = ScoreCalculationBlock;
            return block.formula == Block::Formula::PEG_HIT &&
                   (block.touched_any() & Block::override_bit(ScoreLane::OVR_HIT)) == 0U;
        }
        explicit BaseOnlyHit(const ScoreCalculationBlock& block)
            : _block(block),
              _by_source(block.by_source.data()),
              _base_total(block.add_totals[ScoreLane::ADD_HIT_BASE_SCORE]),
              _unit_factors(_has_unit_totals(block)) {
            if (_unit_factors) {
                return;  // every factor is 1, as they stand
            }
            _one_plus_peg = 1.0 + block.add_untouched(ScoreLane::ADD_PEG_MULTIPLIER);
            _hit_base = block.product_untouched(ScoreLane::MUL_HIT_BASE);
            _peg_hit = block.peg_hit_multiplier;
            _ball_hit = block.ball_hit_multiplier;
            _hit_extra = block.product_untouched(ScoreLane::MUL_HIT_EXTRA);
            _temp_ball = block.temp_ball_multiplier;
            _unit_factors = ((_bits(_one_plus_peg) ^ ONE_BITS) | (_bits(_hit_base) ^ ONE_BITS) |
                             (_bits(_peg_hit) ^ ONE_BITS) | (_bits(_ball_hit) ^ ONE_BITS) |
                             (_bits(_hit_extra) ^ ONE_BITS) | (_bits(_temp_ball) ^ ONE_BITS)) == 0U;
        }
        /// `evaluate_block(block, source).score` for a source (1 to count - 1) that touched
        /// nothing but the base score. The product is taken in the formula's own order, so the
        /// score comes out the same to the bit.
        double score_without(size_t source) const {
            double score = 0.0;
            if (score_without_in_bounds(source, score)) {
                return score;
            }
            return _score_without_at_bounds(_by_source[source], source);
        }
        /// `score_without` into `score` for a source that added to the base and leaves it inside
        /// the bounds without it, nearly every one: worked out with no call. False, with `score`
        /// untouched, for any other.
        bool score_without_in_bounds(size_t source, double& score) const {
            const ScoreCalculationBlock::SourceFigures& figures = _by_source[source];
            if (figures.touched == 0U) {
                return false;
            }
            // `add_without`, whose checks the source's index passes: a difference inside the
            // bounds is finite, so both figures were (an infinity or a NaN in either carries
            // through), and it is what `add_without` gives and what the clamp leaves.
            const double base = _base_total - figures.add[ScoreLane::ADD_HIT_BASE_SCORE];
            if (!(std::fabs(base) <= ScoreValue::MAX_VALUE)) {
                return false;
            }
            score = _unit_factors ? base : _times_factors(base);
            return true;
        }

    private:
        /// A figure is 1 exactly when its bits are those of 1: no other value compares equal to it.
        static constexpr uint64_t ONE_BITS = std::bit_cast<uint64_t>(1.0);
        static uint64_t _bits(double value) { return std::bit_cast<uint64_t>(value); }

        /// Whether the figures the factors are read from stand as a hit without multipliers
        /// leaves them (no peg multiplier added, both products 1 with no zero factor, every
        /// multiplier 1): the factors are then 1 without being worked out. Most hits are such; any
        /// other is worked out in full.
        static bool _has_unit_totals(const ScoreCalculationBlock& block) {
            const ScoreCalculationBlock::Product& hit_base = block.multiply_totals[ScoreLane::MUL_HIT_BASE];
            const ScoreCalculationBlock::Product& hit_extra = block.multiply_totals[ScoreLane::MUL_HIT_EXTRA];
            return (_bits(block.add_totals[ScoreLane::ADD_PEG_MULTIPLIER]) |
                    (_bits(hit_base.product) ^ ONE_BITS) | (_bits(hit_extra.product) ^ ONE_BITS) |
                    (_bits(block.peg_hit_multiplier) ^ ONE_BITS) |
                    (_bits(block.ball_hit_multiplier) ^ ONE_BITS) |
                    (_bits(block.temp_ball_multiplier) ^ ONE_BITS) |
                    static_cast<uint64_t>(
                        static_cast<uint32_t>(hit_base.zero_count | hit_extra.zero_count))) == 0U;
        }

        const ScoreCalculationBlock& _block;
        const ScoreCalculationBlock::SourceFigures* _by_source;
        double _base_total;
        // The factors of the product, in the formula's order; read only when not all 1.
        double _one_plus_peg = 1.0;
        double _hit_base = 1.0;
        double _peg_hit = 1.0;
        double _ball_hit = 1.0;
        double _hit_extra = 1.0;
        double _temp_ball = 1.0;
        /// Every factor of the product is 1: the score without a source is its base.
        bool _unit_factors;

        double _times_factors(double base) const {
            return finite_score(base * _one_plus_peg * _hit_base * _peg_hit * _ball_hit * _hit_extra *
                                _temp_ball);
        }
        /// `score_without` for a source that counted nothing (rare: the hit's whole base) or
        /// whose base without it lies past the bounds.
        double _score_without_at_bounds(const ScoreCalculationBlock::SourceFigures& figures,
                                        size_t source) const {
            double base = 0.0;
            if (figures.touched == 0U) {
                base = _block.add_untouched(ScoreLane::ADD_HIT_BASE_SCORE);
            } else {
                base = _base_total - figures.add[ScoreLane::ADD_HIT_BASE_SCORE];
                if (!std::isfinite(base)) {
                    base = _block.add_without(ScoreLane::ADD_HIT_BASE_SCORE, static_cast<int32_t>(source));
                }
            }
            if (_unit_factors) {
                return finite_score(base);  // a product by 1 is its factor, to the bit
            }
            return _times_factors(base);
        }
    };
    static ScoreEvaluation evaluate(const std::vector<ScoreModifierEntryRef>& entries,
                                    std::string_view settlement_type, double peg_hit_multiplier,
                                    double ball_hit_multiplier, double temp_ball_multiplier);
};

}  // namespace game
