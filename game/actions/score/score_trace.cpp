#include "game/actions/score/score_trace.h"

#include <utility>

namespace game {

void ScoreTrace::add(ScoreModifierEntryRef entry) {
    if (entry) {
        entries.push_back(std::move(entry));
    }
}

void ScoreTrace::clear() {
    entries.clear();
    resolved_score = 0.0;
    resolved_cash_capped = 0.0;
    resolved_cash_uncapped = 0.0;
    result_breakdown.clear();
}

}  // namespace game
