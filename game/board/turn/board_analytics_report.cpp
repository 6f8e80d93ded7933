#include "game/board/turn/board_analytics_report.h"

#include "game/board/turn/stage_complete_event.h"

namespace game {

void BoardAnalyticsReport::report_round_cleared(const RunState& run) const {
    if (_sdk != nullptr) {
        StageCompleteEvent::send(*_sdk, run);
    }
}

}  // namespace game
