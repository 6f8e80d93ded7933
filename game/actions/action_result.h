#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/dictionary.h"

namespace game {

/// The outcome of one action, held by its frame and filled by the resolver. A guarded, cancelled
/// or replaced action keeps score and cash at 0.
class ActionResult {
public:
    double score = 0.0;
    /// The same value as `score`.
    double score_value = 0.0;
    /// Cash that counts against the round's cash cap.
    double cash_capped = 0.0;
    double cash_uncapped = 0.0;
    /// The settlement's animation terms, shown by the score expression.
    std::vector<eng::Dictionary> animation_terms;
    /// The settlement's breakdown entries; filled only while the breakdown switch is on.
    std::vector<eng::Dictionary> score_breakdown;
    /// The reason of the first guard contribution of a guarded or cancelled action.
    std::string guard_reason;
    bool cancelled = false;
    bool replaced = false;

    /// Reads as a new result again; the lists keep their storage for the next action. Inline:
    /// every frame taken up again resets its result.
    void reset() {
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

    /// {"score", "score_value", "cash_capped", "cash_uncapped", "guard_reason", "cancelled",
    /// "replaced", "breakdown"}, the breakdown copied.
    eng::Dictionary describe() const;
};

using ActionResultRef = std::shared_ptr<ActionResult>;

}  // namespace game
