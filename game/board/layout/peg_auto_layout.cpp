/*
 * Maps a list of row counts to peg positions and keeps one child peg per position.
 * slot_positions() is the common source for building, re-placing and previewing, and its order
 * defines the slot index given to each peg. The row lookups walk the same counts in the same
 * order, so indices, positions and rows agree as long as row_counts is unchanged since the pegs
 * were built.
 */
#include "game/board/layout/peg_auto_layout.h"

#include <numbers>

#include "engine/render/draw_list.h"
#include "game/board/actors/peg.h"
#include "game/items/rules/peg_grid_adjacency_script.h"

namespace game {

const std::vector<int64_t>& PegAutoLayout::default_row_counts() {
    return PegGridAdjacencyScript::default_row_counts();
}

const std::vector<int64_t>& PegAutoLayout::row_counts_of(const PegActor* peg) {
    // Peg slots are nodes as well as peg actors; anything else (a test fake) has no layout.
    const auto* node = dynamic_cast<const eng::Node*>(peg);
    // A null peg, a peg without a parent and a parent of another type all end as null here and so
    // get the default rows.
    const auto* layout = node != nullptr ? dynamic_cast<const PegAutoLayout*>(node->get_parent()) : nullptr;
    return layout != nullptr ? layout->row_counts : default_row_counts();
}

PegAutoLayout::PegAutoLayout(std::string name) : eng::Node(std::move(name)) {
    set_update_enabled(false);
    set_physics_update_enabled(false);
}

std::vector<eng::Vector2> PegAutoLayout::slot_positions() const {
    std::vector<eng::Vector2> out;
    const int64_t rows = static_cast<int64_t>(row_counts.size());
    for (int64_t r = 0; r < rows; ++r) {
        const int64_t c = row_counts[static_cast<size_t>(r)];
        for (int64_t k = 0; k < c; ++k) {
            // Each row is centred on center_x: five pegs run from x 140 to 580, six from 85 to
            // 635, which staggers neighbouring rows by half a spacing. Rows are measured upwards
            // from bottom_y, so with five rows the first lies at 960 - 4 * 100 = 560.
            out.push_back({center_x - (c - 1) * horizontal_spacing / 2.0 + k * horizontal_spacing,
                           bottom_y - (rows - 1 - r) * vertical_spacing});
        }
    }
    return out;
}

int64_t PegAutoLayout::slot_count() const {
    int64_t total = 0;
    for (int64_t c : row_counts)
        total += std::max<int64_t>(c, 0);
    return total;
}

std::pair<int64_t, int64_t> PegAutoLayout::row_and_column(int64_t slot_index) const {
    int64_t start = 0;
    for (size_t r = 0; r < row_counts.size(); ++r) {
        const int64_t c = std::max<int64_t>(row_counts[r], 0);
        // `start` is the index of the row's first slot. With rows 5, 6, 5, 6, 5, slot 12 passes 0
        // and 5, then matches start 11 and yields row 2, column 1.
        if (slot_index >= start && slot_index < start + c) {
            return {static_cast<int64_t>(r), slot_index - start};
        }
        start += c;
    }
    return {-1, -1};
}

void PegAutoLayout::on_enter_tree() {
    // In play mode the pegs made beforehand must stay as they are, so nothing is built or moved.
    if (!editor_mode) {
        return;
    }
    if (get_child_count() == 0) {
        rebuild_pegs();
    } else {
        arrange_children();
    }
}

void PegAutoLayout::rebuild_pegs() {
    while (get_child_count() > 0) {
        // Taking the last child each time empties the container without shifting the ones still to
        // be removed.
        remove_child(get_child(-1));
    }
    const std::vector<eng::Vector2> positions = slot_positions();
    for (size_t i = 0; i < positions.size(); ++i) {
        std::unique_ptr<Peg> made = slot_scene ? slot_scene() : std::make_unique<Peg>();
        made->set_name("Peg" + std::to_string(i));
        // add() takes ownership; the returned pointer is just for the setup that follows.
        Peg* slot = add(std::move(made));
        slot->set_position(positions[i]);
        slot->set_scale({peg_scale, peg_scale});
        slot->set_slot_index(static_cast<int64_t>(i));
    }
    request_redraw();
}

void PegAutoLayout::arrange_children() {
    const std::vector<eng::Vector2> positions = slot_positions();
    // Existing pegs can be matched to positions by child order only when the counts agree;
    // otherwise the row is made anew.
    if (static_cast<size_t>(get_child_count()) != positions.size()) {
        rebuild_pegs();
        return;
    }
    for (size_t i = 0; i < positions.size(); ++i) {
        eng::Node* child = get_child(static_cast<int>(i));
        child->set_position(positions[i]);
        child->set_scale({peg_scale, peg_scale});
        if (auto* slot = dynamic_cast<Peg*>(child)) {
            slot->set_slot_index(static_cast<int64_t>(i));
            // The peg has just been moved and rescaled, so its physics bodies have to be brought
            // in line with the node.
            slot->sync_bodies();
        }
    }
    request_redraw();
}

void PegAutoLayout::draw(eng::DrawList& list) {
    if (!editor_mode) {
        return;
    }
    // The preview scales with the pegs, so a peg_scale of 2 draws circles of radius 30.6.
    const double r = PREVIEW_RADIUS * peg_scale;
    for (const eng::Vector2& p : slot_positions()) {
        list.draw_circle(p, r, PREVIEW_FILL);
        list.draw_arc(p, r, 0.0, 2.0 * std::numbers::pi, 40, PREVIEW_STROKE, 2.0, true);
    }
}

}  // namespace game
