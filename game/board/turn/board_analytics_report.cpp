/*
 * Passes a cleared round's run on to the stage tracker, if one is set.
 */
#include "game/board/turn/board_analytics_report.h"

#include "game/board/turn/stage_complete_tracker.h"

namespace game {

void BoardAnalyticsReport::report_round_cleared(const RunState& run) const {
    if (_tracker != nullptr) {
        _tracker->track_stage_complete(&run);
    }
}

}  // namespace game
