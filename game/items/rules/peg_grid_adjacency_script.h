#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace game {

class PegActor;

/// Neighbourhood of two slots on the staggered peg grid (rows of 5, 6, 5, 6, 5 by default): each
/// peg of a short row sits between two pegs of the long rows around it. The board's rows come
/// from its peg layout (`PegActor::layout_row_counts`); the pairs of the last rows asked about are
/// kept per thread, compared with the rows asked about on every call.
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
    /// The same for two slots of the rows: false for a negative slot, one past the rows, or the
    /// same slot twice.
    static bool slots_adjacent(const std::vector<int64_t>& row_counts, int64_t source_slot,
                               int64_t target_slot);
    /// (row, column) of a slot, or (-1, -1) past the last row (or for a negative slot).
    static Coordinates slot_coordinates(const std::vector<int64_t>& row_counts, int64_t slot_index);
    /// Symmetric in the two coordinates.
    static bool coordinates_are_adjacent(const std::vector<int64_t>& row_counts, Coordinates a,
                                         Coordinates b);

private:
    /// `slots_adjacent` worked out from the rows, with no table.
    static bool _walk_slots_adjacent(const std::vector<int64_t>& rows, int64_t source_slot,
                                     int64_t target_slot);
};

}  // namespace game
