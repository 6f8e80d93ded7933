/*
 * Adds up the children's minimum sizes along one axis and takes the largest across it, then places
 * the children one after another. Both get_content_min_size and sort_children start from
 * layout_children and the same gap, so the reported minimum is the length at which sorting has no
 * spare room. Sorting gathers each child's minimum and grow flag, shares the room among expanders
 * by stretch ratio, then walks a pen along the axis.
 */
#include "engine/ui/box_container.h"

#include <algorithm>
#include <vector>

#include "engine/ui/theme.h"

namespace eng {

BoxContainer::BoxContainer(bool vertical, std::string name)
    : Container(std::move(name)), _vertical(vertical) {}

void BoxContainer::set_separation(double separation) {
    _separation = separation;
    notify_min_size_changed();
    request_layout();
}

double BoxContainer::get_separation() const {
    return _separation >= 0.0 ? _separation : get_theme().box_separation;
}

// Alignment moves children without changing the space they need, so no new minimum size is
// announced.
void BoxContainer::set_alignment(Alignment alignment) {
    _alignment = alignment;
    request_layout();
}

Vector2 BoxContainer::get_content_min_size() const {
    const std::vector<Widget*> children = layout_children();
    double main = 0.0;
    double cross = 0.0;
    for (const Widget* child : children) {
        const Vector2 min = child->get_required_min_size();
        main += _vertical ? min.y : min.x;
        cross = std::max(cross, _vertical ? min.x : min.y);
    }
    // The count is unsigned, so subtracting 1 for an empty list would wrap to a huge number. Three
    // children of 20, 30 and 10 with a gap of 4 need 60 + 8 = 68.
    if (children.size() > 1) {
        main += get_separation() * static_cast<double>(children.size() - 1);
    }
    return _vertical ? Vector2(cross, main) : Vector2(main, cross);
}

void BoxContainer::sort_children() {
    const std::vector<Widget*> children = layout_children();
    if (children.empty()) {
        return;
    }
    const double separation = get_separation();
    const Vector2 size = get_size();
    const double extent = _vertical ? size.y : size.x;
    const double cross_extent = _vertical ? size.x : size.y;

    struct Slot {
        double min = 0.0;
        double length = 0.0;
        bool expand = false;
        bool fixed = false;  // an expander that could not shrink to its share
    };
    std::vector<Slot> slots(children.size());
    double min_total = 0.0;
    double ratio_total = 0.0;
    for (size_t i = 0; i < children.size(); ++i) {
        const Vector2 min = children[i]->get_required_min_size();
        slots[i].min = _vertical ? min.y : min.x;
        slots[i].length = slots[i].min;
        const LayoutPolicy policy =
            _vertical ? children[i]->get_layout_vertical() : children[i]->get_layout_horizontal();
        slots[i].expand = policy.grow;
        min_total += slots[i].min;
        if (slots[i].expand) {
            ratio_total += children[i]->get_stretch_ratio();
        }
    }
    const double gaps = separation * static_cast<double>(children.size() - 1);
    // Clamped so that overflowing children start at 0 and are not pushed out before the box's
    // edge.
    const double spare = std::max(0.0, extent - min_total - gaps);

    // Expanders whose ratios add up to 0 count as none, and alignment applies instead.
    bool any_expand = ratio_total > 0.0;
    if (any_expand) {
        // Share the room left after fixed children; an expander whose share is below its own
        // minimum keeps the minimum and leaves the sharing.
        double stretch_room = extent - gaps;
        for (size_t i = 0; i < slots.size(); ++i) {
            if (!slots[i].expand) {
                stretch_room -= slots[i].min;
            }
        }
        bool settled = false;
        // Each unsettled pass fixes one more expander, so the loop ends. With a room of 100, equal
        // ratios and minimums of 70 and 10, the first share of 50 is below 70, so that child is
        // fixed; the next pass gives the other 100 - 70 = 30.
        while (!settled) {
            settled = true;
            double ratio = 0.0;
            double room = stretch_room;
            for (size_t i = 0; i < slots.size(); ++i) {
                if (slots[i].expand && !slots[i].fixed) {
                    ratio += children[i]->get_stretch_ratio();
                } else if (slots[i].expand) {
                    room -= slots[i].min;
                }
            }
            if (ratio <= 0.0) {
                break;
            }
            for (size_t i = 0; i < slots.size(); ++i) {
                if (!slots[i].expand || slots[i].fixed) {
                    continue;
                }
                const double share = room * children[i]->get_stretch_ratio() / ratio;
                if (share < slots[i].min) {
                    slots[i].fixed = true;
                    slots[i].length = slots[i].min;
                    // Shares set earlier in this pass are stale now that the room and the ratio
                    // sum change; the next pass overwrites them.
                    settled = false;
                    break;
                }
                slots[i].length = share;
            }
        }
    }

    double pen = 0.0;
    if (!any_expand) {
        if (_alignment == Alignment::CENTER) {
            pen = std::floor(spare * 0.5);
        } else if (_alignment == Alignment::END) {
            pen = spare;
        }
    }
    for (size_t i = 0; i < children.size(); ++i) {
        // Whole pixels keep text and borders crisp; the rounding error goes to the last child.
        const double begin = std::round(pen);
        const double end = i + 1 == children.size() && any_expand ? std::max(begin + slots[i].min, extent)
                                                                  : std::round(pen + slots[i].length);
        const Rect rect = _vertical ? Rect(0.0, begin, cross_extent, end - begin)
                                    : Rect(begin, 0.0, end - begin, cross_extent);
        fit_child_in_rect(*children[i], rect);
        // The pen stays unrounded, so errors do not build up: three equal shares of 100 without
        // gaps end at 33, 67 and 100.
        pen += slots[i].length + separation;
    }
}

}  // namespace eng
