#include "game/items/rules/peg_grid_adjacency_script.h"

#include <algorithm>
#include <cstdlib>

#include "game/items/peg_actor.h"

namespace game {

const std::vector<int64_t>& PegGridAdjacencyScript::default_row_counts() {
    static const std::vector<int64_t> rows{5, 6, 5, 6, 5};
    return rows;
}

bool PegGridAdjacencyScript::are_adjacent(const std::vector<int64_t>* row_counts, const PegActor* source,
                                          const PegActor* target) {
    if (row_counts == nullptr || source == nullptr || target == nullptr || source == target) {
        return false;
    }
    const int64_t source_slot = source->slot_index();
    const int64_t target_slot = target->slot_index();
    if (source_slot < 0 || target_slot < 0) {
        return false;
    }
    // Neighbours stand in one row, or in two rows one after the other: the rows are walked once,
    // to the row of the earlier slot, and the later slot is placed in that row or the next (every
    // aura asks of every hit, and most pairs of a board are told apart there).
    const std::vector<int64_t>& rows = *row_counts;
    const int64_t low = std::min(source_slot, target_slot);
    const int64_t high = std::max(source_slot, target_slot);
    int64_t row_start = 0;
    size_t row = 0;
    for (; row < rows.size(); ++row) {
        const int64_t count = std::max<int64_t>(0, rows[row]);
        if (low < row_start + count) {
            break;
        }
        row_start += count;
    }
    if (row >= rows.size()) {
        return false;
    }
    const int64_t row_end = row_start + std::max<int64_t>(0, rows[row]);
    const Coordinates low_at{static_cast<int64_t>(row), low - row_start};
    Coordinates high_at{static_cast<int64_t>(row), high - row_start};
    if (high >= row_end) {
        // Past the next row (or past an empty one, whose slots are none) is two rows down at least.
        const int64_t next_count = row + 1 < rows.size() ? std::max<int64_t>(0, rows[row + 1]) : 0;
        if (high >= row_end + next_count) {
            return false;
        }
        high_at = {static_cast<int64_t>(row) + 1, high - row_end};
    }
    return source_slot <= target_slot ? coordinates_are_adjacent(rows, low_at, high_at)
                                      : coordinates_are_adjacent(rows, high_at, low_at);
}

PegGridAdjacencyScript::Coordinates PegGridAdjacencyScript::slot_coordinates(
    const std::vector<int64_t>& row_counts, int64_t slot_index) {
    if (slot_index < 0) {
        return {-1, -1};
    }
    int64_t remaining = slot_index;
    for (size_t row = 0; row < row_counts.size(); ++row) {
        const int64_t count = row_counts[row] > 0 ? row_counts[row] : 0;
        if (remaining < count) {
            return {static_cast<int64_t>(row), remaining};
        }
        remaining -= count;
    }
    return {-1, -1};
}

bool PegGridAdjacencyScript::coordinates_are_adjacent(const std::vector<int64_t>& row_counts, Coordinates a,
                                                      Coordinates b) {
    const auto rows = static_cast<int64_t>(row_counts.size());
    if (a.first < 0 || b.first < 0 || a.first >= rows || b.first >= rows) {
        return false;
    }
    if (a.first == b.first) {
        return std::llabs(a.second - b.second) == 1;
    }
    if (std::llabs(a.first - b.first) != 1) {
        return false;
    }
    const int64_t count_a = row_counts[static_cast<size_t>(a.first)];
    const int64_t count_b = row_counts[static_cast<size_t>(b.first)];
    if (count_a == count_b) {
        return a.second == b.second;
    }
    // Order the pair so the test reads from the short row, whichever peg is the source.
    const Coordinates shorter = count_a < count_b ? a : b;
    const Coordinates longer = count_a < count_b ? b : a;
    return longer.second == shorter.second || longer.second == shorter.second + 1;
}

}  // namespace game
