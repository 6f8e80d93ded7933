#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/dictionary.h"

namespace game {

/// The board's round runtime, score breakdown tracker and shot budget, as the resolver and the
/// command handlers see them. Implemented by the board.
class BoardRoundServices {
public:
    virtual ~BoardRoundServices() = default;

    virtual void add_round_generated_ball_regeneration_layers(int64_t layers) = 0;
    virtual void record_round_score_attribution_entries(const std::vector<eng::Dictionary>& entries,
                                                        double final_score) = 0;
    /// Counted while a shot is active.
    virtual void record_action_processed() = 0;
    virtual void record_command_committed() = 0;
};

}  // namespace game
