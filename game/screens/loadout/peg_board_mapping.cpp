/*
 * Fits a slot layout into a rectangle and answers nearest-slot questions by linear scans over the
 * mapped points. Slots are known by their index, so map_slots keeps the order and number of its
 * input, and both searches return indices into that same list.
 */
#include "game/screens/loadout/peg_board_mapping.h"

#include <algorithm>
#include <limits>

namespace game {

std::vector<eng::Vector2> PegBoardMapping::map_slots(const std::vector<eng::Vector2>& source_positions,
                                                     const eng::Rect& target_rect) {
    std::vector<eng::Vector2> mapped;
    if (source_positions.empty()) {
        return mapped;
    }
    // Starting from a real position keeps the bounds right for layouts that lie wholly at negative
    // coordinates.
    eng::Vector2 low = source_positions.front();
    eng::Vector2 high = source_positions.front();
    for (const eng::Vector2& position : source_positions) {
        low = eng::Vector2(std::min(low.x, position.x), std::min(low.y, position.y));
        high = eng::Vector2(std::max(high.x, position.x), std::max(high.y, position.y));
    }
    const eng::Vector2 source_center = (low + high) * 0.5;
    // One marker is added to the span so the outermost markers still fit inside the target.
    const eng::Vector2 span = (high - low) + eng::Vector2(SLOT_MARKER_SIZE, SLOT_MARKER_SIZE);
    // The inset is taken off both sides, so 300 x 200 becomes 264 x 164; a target smaller than
    // twice the inset shrinks to zero size, never below.
    const eng::Rect target(target_rect.position + eng::Vector2(BOARD_INSET, BOARD_INSET),
                           eng::Vector2(std::max(0.0, target_rect.size.x - 2.0 * BOARD_INSET),
                                        std::max(0.0, target_rect.size.y - 2.0 * BOARD_INSET)));
    // The marker keeps each span at 76 or more, so a single slot or a straight row never divides
    // by zero. Two slots 100 apart in x span 176 x 76; in 264 x 164 the ratios are 1.5 and about
    // 2.16, so 1.5 is used and the slots land 75 either side of the centre.
    const double scale = std::min(target.size.x / span.x, target.size.y / span.y);
    const eng::Vector2 target_center = target.center();
    mapped.reserve(source_positions.size());
    for (const eng::Vector2& position : source_positions) {
        mapped.push_back(target_center + (position - source_center) * scale);
    }
    return mapped;
}

int PegBoardMapping::nearest_slot(const std::vector<eng::Vector2>& slots, eng::Vector2 point, double radius) {
    int best = -1;
    // Starting at the radius makes it the limit for the first hit as well.
    double best_distance = radius;
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        const double distance = point.distance_to(slots[static_cast<size_t>(i)]);
        // "At most" on purpose: the radius itself counts, and a later slot at the same distance wins.
        if (distance <= best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

int PegBoardMapping::nearest_free_slot(const std::vector<eng::Vector2>& slots, int source_slot,
                                       const std::vector<int>& occupied) {
    const int count = static_cast<int>(slots.size());
    if (source_slot < 0 || source_slot >= count) {
        return -1;
    }
    const eng::Vector2 from = slots[static_cast<size_t>(source_slot)];
    auto nearest = [&](bool free_only) {
        int best = -1;
        double best_distance = std::numeric_limits<double>::infinity();
        for (int i = 0; i < count; ++i) {
            if (i == source_slot) {
                continue;
            }
            if (free_only && std::find(occupied.begin(), occupied.end(), i) != occupied.end()) {
                continue;
            }
            const double distance = from.distance_to(slots[static_cast<size_t>(i)]);
            if (distance < best_distance) {
                best = i;
                best_distance = distance;
            }
        }
        return best;
    };
    const int free_slot = nearest(true);
    // On a full board the second pass ignores occupancy, so the hint still has a target.
    return free_slot >= 0 ? free_slot : nearest(false);
}

}  // namespace game
