#pragma once

#include <vector>

#include "engine/core/math.h"

namespace game {

/// The geometry of the peg board miniature of the edit screen: it fits the board's peg slot
/// layout into the miniature keeping its proportions, finds the slot nearest to a point within
/// a radius, and picks the free slot a hint drag should point at. Stateless; all positions are
/// in one space chosen by the caller.
class PegBoardMapping {
public:
    /// Size of a slot marker; added to the layout's span so markers at the edge fit.
    static constexpr double SLOT_MARKER_SIZE = 76.0;
    /// Space kept free on every side of the miniature.
    static constexpr double BOARD_INSET = 18.0;

    /// Maps `source_positions` (the slots' global positions, slot order) into `target_rect`
    /// shrunk by BOARD_INSET: centred, one uniform scale over the span of the positions plus one
    /// marker. Empty in, empty out.
    static std::vector<eng::Vector2> map_slots(const std::vector<eng::Vector2>& source_positions,
                                               const eng::Rect& target_rect);

    /// The slot within `radius` of `point` (a slot exactly at the radius counts); on equal
    /// distances the higher index wins. -1 when none.
    static int nearest_slot(const std::vector<eng::Vector2>& slots, eng::Vector2 point, double radius);

    /// The slot a hint drag from `source_slot` should point at: the nearest slot that is neither
    /// the source nor in `occupied`; when none is free, the nearest other slot. The strictly
    /// nearer wins, so on equal distances the lower index. -1 when there is no other slot or the
    /// source is out of range.
    static int nearest_free_slot(const std::vector<eng::Vector2>& slots, int source_slot,
                                 const std::vector<int>& occupied);
};

}  // namespace game
