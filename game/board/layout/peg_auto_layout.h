#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace game {

class Peg;
class PegActor;

/// The board's peg container and the row builder of its peg slots. The slots are built once
/// (in the editor, or by the board's scene builder, which stands for the stored scene) and kept:
/// at run time entering the tree changes nothing, and `row_counts` must keep describing the
/// stored slots, because item rules read it to map slot indices to rows and columns.
/// Slot i lies in the first row whose running total of counts exceeds i; rows from the top.
class PegAutoLayout : public eng::Node {
public:
    static constexpr double PREVIEW_RADIUS = 15.3;
    static constexpr eng::Color PREVIEW_FILL{0.85f, 0.78f, 0.35f, 1.0f};
    static constexpr eng::Color PREVIEW_STROKE{0.08f, 0.06f, 0.02f, 1.0f};

    using SlotFactory = std::function<std::unique_ptr<Peg>()>;

    explicit PegAutoLayout(std::string name = "PegsContainer");

    /// The stock board's rows, for boards whose peg container is not a layout (tests, tools).
    static const std::vector<int64_t>& default_row_counts();
    /// The rows of the layout that holds `peg`, else `default_row_counts()`; never null. The
    /// reference lives as long as the layout (or the process, for the default).
    static const std::vector<int64_t>& row_counts_of(const PegActor* peg);

    std::vector<int64_t> row_counts = default_row_counts();
    double horizontal_spacing = 110.0;
    double vertical_spacing = 100.0;
    double peg_scale = 1.0;
    double center_x = 360.0;
    double bottom_y = 960.0;
    /// Editor mode builds, arranges and previews on entering the tree; play mode never does.
    bool editor_mode = false;
    /// What a slot is made from; a plain Peg when unset.
    SlotFactory slot_scene;

    /// Slot positions in this node's space, in slot order.
    std::vector<eng::Vector2> slot_positions() const;
    int64_t slot_count() const;
    /// The row and column of a slot index; (-1, -1) out of range.
    std::pair<int64_t, int64_t> row_and_column(int64_t slot_index) const;

    /// Frees every child at once and makes "Peg0", "Peg1", ... at their positions.
    void rebuild_pegs();
    /// Re-places the slots (rebuilding when their number is wrong).
    void arrange_children();

    void draw(eng::DrawList& list) override;

protected:
    void on_enter_tree() override;
};

}  // namespace game
