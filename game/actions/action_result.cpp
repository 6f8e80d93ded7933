#include "game/actions/action_result.h"

namespace game {

void ActionResult::reset() {
    score = 0.0;
    score_value = 0.0;
    cash_capped = 0.0;
    cash_uncapped = 0.0;
    animation_terms.clear();
    score_breakdown.clear();
    guard_reason.clear();
    cancelled = false;
    replaced = false;
}

eng::Dictionary ActionResult::describe() const {
    eng::Array breakdown;
    breakdown.reserve(score_breakdown.size());
    for (const eng::Dictionary& entry : score_breakdown) {
        breakdown.push_back(entry);
    }
    return eng::Dictionary{
        {"score", score},
        {"score_value", score_value},
        {"cash_capped", cash_capped},
        {"cash_uncapped", cash_uncapped},
        {"guard_reason", guard_reason},
        {"cancelled", cancelled},
        {"replaced", replaced},
        {"breakdown", std::move(breakdown)},
    };
}

}  // namespace game
