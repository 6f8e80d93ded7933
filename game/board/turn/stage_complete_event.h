#pragma once

#include <cstdint>
#include <string>

#include "engine/core/dictionary.h"

namespace game {

class RunState;

/// The analytics events of a cleared round: the progression "complete" for ("run", stage,
/// round) and the design event "stage_score:complete:<stage>:<round>" whose value is the round's
/// score in a compact encoding (linear up to 100000, then 10000 per factor of ten).
///
/// Stateless: it only describes the events; the analytics service sends them. The play screen
/// reports after the round-clear sequence and before the round advances, so the level and round
/// are those of the round just cleared.
class StageCompleteEvent {
public:
    static constexpr double SCORE_ENCODING_LINEAR_LIMIT = 100000.0;
    static constexpr double SCORE_ENCODING_LOG_STEP = 10000.0;
    static constexpr const char* SCORE_ENCODING_LABEL = "linear_100k_log10_step_10k";

    /// "stage_%02d" of max(level, 1) and "round_%02d" of max(round, 1).
    static std::string stage_id(int64_t level);
    static std::string round_id(int64_t round);
    /// Never below 0; unchanged up to 100000; above it 100000 + (log10(score) - 5) * 10000.
    static double encode_score(double score);
    /// "0_1k", "1k_10k", "10k_100k", "100k_1m", "1m_1b" or "1b_plus".
    static std::string score_band(double score);
    /// Both events of `run`'s current level, round and score.
    struct Report {
        std::string stage;
        std::string round;
        /// "stage_score:complete:<stage>:<round>".
        std::string design_event_id;
        double encoded_score = 0.0;
        /// "level", "round", "score_sci", "score_band", "score_encoding".
        eng::Dictionary fields;
    };
    static Report describe(const RunState& run);
};

}  // namespace game
