#pragma once

namespace game {

/// The three figures one evaluation of a score formula gives, each already finite.
struct ScoreEvaluation {
    double score = 0.0;
    double cash_capped = 0.0;
    double cash_uncapped = 0.0;
};

}  // namespace game
