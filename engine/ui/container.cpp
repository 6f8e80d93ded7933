/*
 * Runs layout passes for subclasses and gives them the child list and the placing helper they
 * share. A call to request_layout runs sort_children at once, records the child order and emits
 * sort_finished; update compares that record with the current children each frame.
 */
#include "engine/ui/container.h"

#include <algorithm>

namespace eng {

void Container::request_layout() {
    if (_sorting) {
        // A request made from inside sort_children only leaves a mark, which keeps the layout from
        // recursing.
        _sort_again = true;
        return;
    }
    _sorting = true;
    // Children that grow to their own minimum while being placed can ask for another pass;
    // a small cap keeps a layout that never settles from spinning.
    for (int pass = 0; pass < 4; ++pass) {
        _sort_again = false;
        sort_children();
        if (!_sort_again) {
            break;
        }
    }
    // Cleared before the signal, so a listener that asks for a layout gets a full one.
    _sorting = false;
    // Records all children, hidden ones included, because update compares against the full list.
    // The stored pointers are only compared, never followed, so a child may be gone by then.
    _sorted_children.clear();
    for (const auto& child : get_children()) {
        _sorted_children.push_back(child.get());
    }
    request_redraw();
    sort_finished.emit();
}

void Container::update(double delta) {
    const auto& children = get_children();
    bool same = children.size() == _sorted_children.size();
    for (size_t i = 0; same && i < children.size(); ++i) {
        same = children[i].get() == _sorted_children[i];
    }
    if (!same) {
        request_layout();
    }
}

std::vector<Widget*> Container::layout_children() const {
    std::vector<Widget*> out;
    for (const auto& child : get_children()) {
        auto* widget = dynamic_cast<Widget*>(child.get());
        // Nodes that are not widgets, and widgets that are hidden, about to be freed or top level,
        // take up no space.
        if (widget != nullptr && widget->is_visible() && !widget->is_pending_free() &&
            !widget->is_top_level()) {
            out.push_back(widget);
        }
    }
    return out;
}

void Container::fit_child_in_rect(Widget& child, const Rect& rect) {
    const Vector2 min = child.get_required_min_size();
    Rect placed = rect;
    // Handles one axis at a time. CENTER with a minimum of 20 in an extent of 51 from 10 gives 10
    // + floor(15.5) = 25.
    const auto axis = [](LayoutPolicy policy, double start, double extent, double min_len, double& out_pos,
                         double& out_len) {
        if (policy.fit == Fit::FILL) {
            out_pos = start;
            out_len = extent;
            return;
        }
        out_len = min_len;
        switch (policy.fit) {
            case Fit::CENTER:
                out_pos = start + std::floor((extent - min_len) * 0.5);
                break;
            case Fit::END:
                out_pos = start + extent - min_len;
                break;
            default:
                out_pos = start;
                break;
        }
    };
    axis(child.get_layout_horizontal(), rect.position.x, rect.size.x, min.x, placed.position.x,
         placed.size.x);
    axis(child.get_layout_vertical(), rect.position.y, rect.size.y, min.y, placed.position.y, placed.size.y);
    child.place(placed);
}

}  // namespace eng
