#pragma once

#include <vector>

#include "engine/core/dictionary.h"

namespace game {

/// What resolving a settlement gives (ScoreSettlement::resolve). All figures are finite.
struct ScoreSettlementResult {
    double score = 0.0;
    /// The same number as `score`.
    double score_value = 0.0;
    double cash_capped = 0.0;
    double cash_uncapped = 0.0;
    std::vector<eng::Dictionary> animation_terms;
    /// Entry descriptions by lane order; empty unless asked for.
    std::vector<eng::Dictionary> breakdown;

    /// {"score", "score_value", "cash_capped", "cash_uncapped", "animation_terms", "breakdown"}.
    eng::Dictionary to_dictionary() const;
};

}  // namespace game
