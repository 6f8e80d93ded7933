/*
 * Lays children out row by row in columns as wide as their widest cell and rows as high as their
 * tallest. The measure function finds these minimum tracks for both get_content_min_size and
 * sort_children, so the two agree. Sorting then widens expanding tracks with share_spare and walks
 * the cells in child order.
 */
#include "engine/ui/grid.h"

#include <algorithm>
#include <vector>

#include "engine/ui/theme.h"

namespace eng {

namespace {

struct Tracks {
    std::vector<double> widths;
    std::vector<double> heights;
    std::vector<bool> expand_columns;
    std::vector<bool> expand_rows;
};

Tracks measure(const std::vector<Widget*>& children, int columns) {
    Tracks t;
    const size_t cols = static_cast<size_t>(std::max(1, columns));
    // Rounds up so that a part-filled last row counts: 7 children in 3 columns make (7 + 2) / 3 =
    // 3 rows.
    const size_t rows = (children.size() + cols - 1) / cols;
    // Columns that no child reaches get no track and so no gap: 2 children in a grid of 5 columns
    // make 2 tracks.
    t.widths.assign(std::min(cols, children.size()), 0.0);
    t.heights.assign(rows, 0.0);
    t.expand_columns.assign(t.widths.size(), false);
    t.expand_rows.assign(rows, false);
    for (size_t i = 0; i < children.size(); ++i) {
        const size_t c = i % cols;
        const size_t r = i / cols;
        const Vector2 min = children[i]->get_required_min_size();
        t.widths[c] = std::max(t.widths[c], min.x);
        t.heights[r] = std::max(t.heights[r], min.y);
        // One growing child is enough to make its whole column or row expand.
        t.expand_columns[c] = t.expand_columns[c] || children[i]->get_layout_horizontal().grow;
        t.expand_rows[r] = t.expand_rows[r] || children[i]->get_layout_vertical().grow;
    }
    return t;
}

double sum(const std::vector<double>& values) {
    double total = 0.0;
    for (double v : values) {
        total += v;
    }
    return total;
}

// Splits the spare room equally among expanding tracks, on top of their minimums; stretch ratios
// play no part. A spare of 30 with two expanding tracks adds 15 to each. Without spare room the
// minimums stay and the grid overflows.
void share_spare(std::vector<double>& lengths, const std::vector<bool>& expand, double spare) {
    const auto count = std::count(expand.begin(), expand.end(), true);
    if (count == 0 || spare <= 0.0) {
        return;
    }
    for (size_t i = 0; i < lengths.size(); ++i) {
        if (expand[i]) {
            lengths[i] += spare / static_cast<double>(count);
        }
    }
}

}  // namespace

void Grid::set_columns(int columns) {
    // At least one column is kept, since the cell position comes from dividing by the column
    // count.
    _columns = std::max(1, columns);
    notify_min_size_changed();
    request_layout();
}

void Grid::set_h_separation(double separation) {
    _h_separation = separation;
    notify_min_size_changed();
    request_layout();
}

void Grid::set_v_separation(double separation) {
    _v_separation = separation;
    notify_min_size_changed();
    request_layout();
}

double Grid::get_h_separation() const {
    return _h_separation >= 0.0 ? _h_separation : get_theme().grid_h_separation;
}

double Grid::get_v_separation() const {
    return _v_separation >= 0.0 ? _v_separation : get_theme().grid_v_separation;
}

Vector2 Grid::get_content_min_size() const {
    const std::vector<Widget*> children = layout_children();
    // Without children the track counts are 0, and the unsigned subtraction below would wrap.
    if (children.empty()) {
        return {};
    }
    const Tracks t = measure(children, _columns);
    return {sum(t.widths) + get_h_separation() * static_cast<double>(t.widths.size() - 1),
            sum(t.heights) + get_v_separation() * static_cast<double>(t.heights.size() - 1)};
}

void Grid::sort_children() {
    const std::vector<Widget*> children = layout_children();
    if (children.empty()) {
        return;
    }
    Tracks t = measure(children, _columns);
    const double hsep = get_h_separation();
    const double vsep = get_v_separation();
    // This minimum already includes the gaps, so what remains of the size is purely spare room.
    const Vector2 min = get_content_min_size();
    share_spare(t.widths, t.expand_columns, get_size().x - min.x);
    share_spare(t.heights, t.expand_rows, get_size().y - min.y);

    // Taken from the tracks, not from _columns, so that c stays a valid index into the widths.
    const size_t cols = t.widths.size();
    double y = 0.0;
    size_t row = 0;
    double x = 0.0;
    for (size_t i = 0; i < children.size(); ++i) {
        const size_t c = i % cols;
        if (c == 0 && i > 0) {
            // The finished row's height must be added before row moves on.
            y += t.heights[row] + vsep;
            ++row;
            x = 0.0;
        }
        // Only the rect is rounded; x and y keep their fractions, so rounding errors do not add up
        // across the grid.
        fit_child_in_rect(*children[i], Rect(std::round(x), std::round(y), std::round(t.widths[c]),
                                             std::round(t.heights[row])));
        x += t.widths[c] + hsep;
    }
}

}  // namespace eng
