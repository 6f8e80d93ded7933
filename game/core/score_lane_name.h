#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "game/core/score_lane_definition.h"

namespace game {

/// The lane an entry is on: its row of the lane table (ScoreLane), or, for a name the table does
/// not know, that name kept as text. Reads as the lane's id wherever a text is asked for, so the
/// lane of an entry is compared, logged and stored as before; the settlement puts an entry on a
/// lane by its row, which costs a pointer where copying and comparing its name cost more than the
/// rest of adding the entry.
class ScoreLaneName {
public:
    ScoreLaneName() = default;
    explicit ScoreLaneName(const ScoreLaneDefinition& definition) : _definition(&definition) {}
    ScoreLaneName(const ScoreLaneName& other) = default;
    ScoreLaneName(ScoreLaneName&& other) noexcept = default;
    ScoreLaneName& operator=(const ScoreLaneName& other) = default;
    ScoreLaneName& operator=(ScoreLaneName&& other) noexcept = default;
    ~ScoreLaneName() = default;

    /// The row of `lane_id`, or the text itself for a lane not in the table.
    ScoreLaneName& operator=(std::string_view lane_id);
    ScoreLaneName& operator=(const std::string& lane_id) { return *this = std::string_view(lane_id); }
    ScoreLaneName& operator=(const char* lane_id) { return *this = std::string_view(lane_id); }

    /// Puts the name on `definition`'s row without a lookup.
    void set(const ScoreLaneDefinition& definition) {
        _definition = &definition;
        if (!_unknown.empty()) {
            _unknown.clear();
        }
    }

    /// The lane's row; null for a lane not in the table.
    const ScoreLaneDefinition* definition() const { return _definition; }
    const std::string& text() const { return _definition ? _definition->lane_id : _unknown; }
    bool empty() const { return text().empty(); }

    // Read as text by the callers that show, sort or store a lane.
    operator const std::string&() const { return text(); }  // NOLINT(google-explicit-constructor)
    operator std::string_view() const { return text(); }    // NOLINT(google-explicit-constructor)

    friend bool operator==(const ScoreLaneName& a, const ScoreLaneName& b) {
        if (a._definition || b._definition) {
            return a._definition == b._definition;
        }
        return a._unknown == b._unknown;
    }
    friend bool operator==(const ScoreLaneName& lane, std::string_view lane_id) {
        return lane.text() == lane_id;
    }

private:
    const ScoreLaneDefinition* _definition = nullptr;
    /// Only for a name the table does not know.
    std::string _unknown;
};

std::ostream& operator<<(std::ostream& out, const ScoreLaneName& lane);

}  // namespace game
