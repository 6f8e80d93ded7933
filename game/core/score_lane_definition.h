#pragma once

#include <cstdint>
#include <string>

namespace game {

/// One row of the score lane table (ScoreLane). `figure` is the lane's slot in a calculation
/// block: an index into the add, multiply or override figures by `operation`, or -1 for a lane
/// the formula does not read.
struct ScoreLaneDefinition {
    std::string lane_id;
    std::string settlement_type;
    std::string operation;
    int64_t order = 0;
    std::string label_key;
    std::string value_key;
    int figure = -1;
};

}  // namespace game
