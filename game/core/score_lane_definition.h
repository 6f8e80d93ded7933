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
    /// How the formula counts the lane's entries, told from `operation` and `figure` once when
    /// the table is built, so compiling a settlement compares no texts for it.
    enum class Counted : uint8_t { NO, ADD, MULTIPLY, OVERRIDE };
    Counted counted = Counted::NO;
};

}  // namespace game
