/*
 * Builds the identifiers, value and fields of a cleared round's events from the run state.
 * `describe` cleans the score once, and the encoded value, band and scientific text all derive
 * from that number.
 */
#include "game/board/turn/stage_complete_event.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/dictionary.h"
#include "engine/core/text_filler.h"
#include "game/core/score_value.h"
#include "game/items/run_state.h"

namespace game {

std::string StageCompleteEvent::stage_id(int64_t level) {
    return eng::fill_text("stage_%02d", {std::max<int64_t>(level, 1)});
}

std::string StageCompleteEvent::round_id(int64_t round) {
    return eng::fill_text("round_%02d", {std::max<int64_t>(round, 1)});
}

double StageCompleteEvent::encode_score(double score) {
    const double value = std::max(0.0, ScoreValue::finite(score));
    if (value <= SCORE_ENCODING_LINEAR_LIMIT) {
        return value;
    }
    // At the limit log10 is 5, so the two branches meet without a jump; a score of 1000000 gives
    // 100000 + (6 - 5) * 10000 = 110000.
    return SCORE_ENCODING_LINEAR_LIMIT + (std::log10(value) - 5.0) * SCORE_ENCODING_LOG_STEP;
}

// Each upper bound is exclusive: 999 is "0_1k", 1000 is "1k_10k". NaN would fail every comparison
// and land in "1b_plus", so pass a finite score, as `describe` does.
std::string StageCompleteEvent::score_band(double score) {
    if (score < 1e3) {
        return "0_1k";
    }
    if (score < 1e4) {
        return "1k_10k";
    }
    if (score < 1e5) {
        return "10k_100k";
    }
    if (score < 1e6) {
        return "100k_1m";
    }
    if (score < 1e9) {
        return "1m_1b";
    }
    return "1b_plus";
}

StageCompleteEvent::Report StageCompleteEvent::describe(const RunState& run) {
    Report report;
    report.stage = stage_id(run.current_level);
    report.round = round_id(run.level_round);
    report.design_event_id = "stage_score:complete:" + report.stage + ":" + report.round;
    const double score = std::max(0.0, ScoreValue::finite(run.score));
    report.encoded_score = encode_score(score);
    // The raw numbers, not raised to 1 as in the identifiers.
    report.fields.set("level", static_cast<int64_t>(run.current_level));
    report.fields.set("round", static_cast<int64_t>(run.level_round));
    report.fields.set("score_sci", ScoreValue::format_scientific(score, 5));
    report.fields.set("score_band", score_band(score));
    report.fields.set("score_encoding", std::string(SCORE_ENCODING_LABEL));
    return report;
}

}  // namespace game
