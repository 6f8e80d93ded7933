#pragma once

#include <memory>
#include <vector>

#include "engine/core/dictionary.h"
#include "game/actions/score/score_modifier_entry.h"

namespace game {

/// The entries of one settlement in the order they were added, and what their resolution gave.
/// Owned by its ScoreSettlement.
class ScoreTrace {
public:
    std::vector<ScoreModifierEntryRef> entries;
    double resolved_score = 0.0;
    double resolved_cash_capped = 0.0;
    double resolved_cash_uncapped = 0.0;
    /// Entry descriptions by lane order; empty unless a breakdown was asked for.
    std::vector<eng::Dictionary> result_breakdown;

    /// Appends the entry; none is ignored.
    void add(ScoreModifierEntryRef entry);
    /// Back to a fresh trace's state; the lists keep their storage.
    void clear();
};

using ScoreTraceRef = std::shared_ptr<ScoreTrace>;

}  // namespace game
