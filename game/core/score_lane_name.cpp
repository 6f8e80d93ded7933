/*
 * Resolves assigned text to a lane row once, so later reads and comparisons need no lookup.
 */
#include "game/core/score_lane_name.h"

#include <ostream>

#include "game/core/score_lane.h"

namespace game {

ScoreLaneName& ScoreLaneName::operator=(std::string_view lane_id) {
    if (const ScoreLaneDefinition* definition = ScoreLane::find(lane_id)) {
        set(*definition);
    } else {
        // Cleared because text() prefers a row over the kept name.
        _definition = nullptr;
        _unknown.assign(lane_id);
    }
    return *this;
}

std::ostream& operator<<(std::ostream& out, const ScoreLaneName& lane) {
    return out << lane.text();
}

}  // namespace game
