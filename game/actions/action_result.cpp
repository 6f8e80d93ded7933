/*
 * Flattens a result into one dictionary of its values and breakdown, leaving out
 * `animation_terms`.
 */
#include "game/actions/action_result.h"

namespace game {

eng::Dictionary ActionResult::describe() const {
    // Rebuilt from the typed vector as an engine array; without entries, "breakdown" is still
    // present, as an empty array.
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
