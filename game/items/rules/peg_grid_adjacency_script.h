#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace game {

class PegActor;

/// Neighbourhood of two slots on the staggered peg grid (rows of 5, 6, 5, 6, 5 by default): each
/// peg of a short row sits between two pegs of the long rows around it. Stateless; the board's
/// rows come from its peg layout (`PegActor::layout_row_counts`).
class PegGridAdjacencyScript {
public:
    PegGridAdjacencyScript() = delete;

    using Coordinates = std::pair<int64_t, int64_t>;

    /// 5, 6, 5, 6, 5: the rows of a board whose layout sets none.
    static const std::vector<int64_t>& default_row_counts();

    /// `row_counts` are the board layout's pegs per row from the top; null or empty means no
    /// rows, so nothing is adjacent. False for missing pegs or the same peg twice.
    static bool are_adjacent(const std::vector<int64_t>* row_counts, const PegActor* source,
                             const PegActor* target);
    /// (row, column) of a slot, or (-1, -1) past the last row (or for a negative slot).
    static Coordinates slot_coordinates(const std::vector<int64_t>& row_counts, int64_t slot_index);
    /// Symmetric in the two coordinates.
    static bool coordinates_are_adjacent(const std::vector<int64_t>& row_counts, Coordinates a,
                                         Coordinates b);
};

}  // namespace game
