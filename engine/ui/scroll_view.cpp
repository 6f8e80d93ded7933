/*
 * Shows one child through a clipped window and scrolls by placing it at minus the offset. Layout
 * (sort_children) decides which bars take a strip, sizes the content and clamps the offset;
 * between layouts set_scroll changes it for the wheel, content drags and bar drags. A press is
 * recorded by track_press, becomes a content drag when wants_takeover finds enough movement, and
 * ends in release_pointer. Positions along that path are global. The bars are drawn by an overlay
 * child, which calls back into draw_bars.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/input_event.h"
#include "engine/ui/theme.h"

namespace eng {

namespace {

constexpr int NO_POINTER = -2;

/// Draws the bars after the content: a plain node (so layout ignores it) one z step above.
class ScrollBarOverlay : public Node {
public:
    // The overlay is made in the view's constructor, before content is added, so the z index is
    // what puts the bars on top.
    explicit ScrollBarOverlay(ScrollView* view) : Node("ScrollBars"), _view(view) { set_z_index(1); }
    void draw(DrawList& list) override { _view->draw_bars(list); }

private:
    ScrollView* _view;
};

}  // namespace

ScrollView::ScrollView(std::string name) : Container(std::move(name)) {
    set_clip_children(true);
    _bar_overlay = make_child<ScrollBarOverlay>(this);
}

void ScrollView::set_horizontal_mode(ScrollMode mode) {
    _mode_h = mode;
    notify_min_size_changed();
    request_layout();
}

void ScrollView::set_vertical_mode(ScrollMode mode) {
    _mode_v = mode;
    notify_min_size_changed();
    request_layout();
}

bool ScrollView::scrolls(bool vertical) const {
    // NEVER_SHOW still scrolls; it just has no bar.
    return (vertical ? _mode_v : _mode_h) != ScrollMode::DISABLED;
}

Widget* ScrollView::content() const {
    const std::vector<Widget*> children = layout_children();
    return children.empty() ? nullptr : children.front();
}

// Takes the lengths as arguments so that sort_children can try out sizes before anything is
// placed. Content exactly as long as the view needs no AUTO bar.
bool ScrollView::bar_shown_for(bool vertical, double content_length, double view_length) const {
    switch (vertical ? _mode_v : _mode_h) {
        case ScrollMode::ALWAYS_SHOW:
            return true;
        case ScrollMode::AUTO:
            return content_length > view_length;
        case ScrollMode::DISABLED:
        case ScrollMode::NEVER_SHOW:
            return false;
    }
    return false;
}

Vector2 ScrollView::get_viewport_size() const {
    const Vector2 size = get_size();
    return {std::max(0.0, size.x - _reserved.x), std::max(0.0, size.y - _reserved.y)};
}

Vector2 ScrollView::get_max_scroll() const {
    const Widget* child = content();
    if (child == nullptr) {
        return {};
    }
    // The reach is the content minus the visible part: 500 high in a 300 high viewport gives 200.
    // A disabled axis gives 0, which pins the offset there.
    const Vector2 size = get_viewport_size();
    const Vector2 content_size = child->get_size();
    return {scrolls(false) ? std::max(0.0, content_size.x - size.x) : 0.0,
            scrolls(true) ? std::max(0.0, content_size.y - size.y) : 0.0};
}

void ScrollView::set_scroll(Vector2 scroll) {
    const Vector2 max = get_max_scroll();
    // Rounding comes before the clamp, so the far end stays reachable when the limit is not whole:
    // with a limit of 99.4, a request for 120 gives 99.4, not 99.
    const Vector2 clamped(std::clamp(std::round(scroll.x), 0.0, max.x),
                          std::clamp(std::round(scroll.y), 0.0, max.y));
    if (clamped == _scroll) {
        return;
    }
    // Stored before scrolled is emitted, so listeners read the new offset.
    _scroll = clamped;
    if (Widget* child = content()) {
        place_child(*child, Rect(-_scroll, child->get_size()));
    }
    request_redraw();
    _bar_overlay->request_redraw();
    scrolled.emit();
}

void ScrollView::set_bar_width(double width) {
    _bar_width = width;
    request_redraw();
}

double ScrollView::get_bar_width() const {
    return _bar_width >= 0.0 ? _bar_width : get_theme().scroll_bar_width;
}

void ScrollView::set_bar_style(const BoxStyle& bar, const BoxStyle& grabber) {
    _bar_style = bar;
    _grabber_style = grabber;
    request_redraw();
}

Vector2 ScrollView::get_content_min_size() const {
    const Widget* child = content();
    const Vector2 content_min = child != nullptr ? child->get_required_min_size() : Vector2();
    // Across a scrolling axis the view holds the content and, beside it, the bar's strip.
    const auto may_show = [this](bool vertical) {
        const ScrollMode mode = vertical ? _mode_v : _mode_h;
        return mode == ScrollMode::AUTO || mode == ScrollMode::ALWAYS_SHOW;
    };
    const double bar = get_bar_width();
    // With vertical AUTO, horizontal DISABLED, content of 200 by 900 and a bar of 8, the view asks
    // for 208 by 0. The strip is counted even while the AUTO bar is hidden, so the content still
    // fits once it appears.
    return {scrolls(false) ? 0.0 : content_min.x + (may_show(true) ? bar : 0.0),
            scrolls(true) ? 0.0 : content_min.y + (may_show(false) ? bar : 0.0)};
}

void ScrollView::sort_children() {
    Widget* child = content();
    if (child == nullptr) {
        _reserved = Vector2();
        return;
    }
    const Vector2 size = get_size();
    const Vector2 min = child->get_required_min_size();
    // Which bars show: a horizontal bar's strip may make the content too tall for the rest.
    const double bar = get_bar_width();
    // Each bar takes room from the other. In a 100 by 100 view with bars of 10, content of 120 by
    // 95 needs no vertical bar at first but gets a horizontal one; that leaves 90 of height, so
    // the vertical bar follows. The horizontal bar is already on by then and needs no second test.
    bool vertical_bar = bar_shown_for(true, min.y, size.y);
    const bool horizontal_bar = bar_shown_for(false, min.x, size.x - (vertical_bar ? bar : 0.0));
    if (!vertical_bar && horizontal_bar) {
        vertical_bar = bar_shown_for(true, min.y, size.y - bar);
    }
    const Vector2 reserved(vertical_bar ? bar : 0.0, horizontal_bar ? bar : 0.0);
    if (reserved != _reserved) {
        // Must be stored before get_viewport_size is called below, which subtracts it.
        _reserved = reserved;
        _bar_overlay->request_redraw();
    }
    const Vector2 view = get_viewport_size();
    // On a scrolling axis the content gets at least the view's length, so short content fills it;
    // on the other it gets exactly that length.
    const Vector2 content_size(scrolls(false) ? std::max(min.x, view.x) : view.x,
                               scrolls(true) ? std::max(min.y, view.y) : view.y);
    place_child(*child, Rect(-_scroll, content_size));
    // The content may have shrunk below the offset.
    const Vector2 max = get_max_scroll();
    const Vector2 clamped(std::min(_scroll.x, max.x), std::min(_scroll.y, max.y));
    // The limit comes from the size just placed. If it has dropped to 100, an offset of 150
    // becomes 100, the child is placed again and listeners hear of it as they do from set_scroll.
    if (clamped != _scroll) {
        _scroll = clamped;
        place_child(*child, Rect(-_scroll, content_size));
        scrolled.emit();
    }
}

bool ScrollView::is_bar_visible(bool vertical) const {
    const ScrollMode mode = vertical ? _mode_v : _mode_h;
    switch (mode) {
        case ScrollMode::DISABLED:
        case ScrollMode::NEVER_SHOW:
            return false;
        case ScrollMode::ALWAYS_SHOW:
            return true;
        case ScrollMode::AUTO:
            return (vertical ? get_max_scroll().y : get_max_scroll().x) > 0.0;
    }
    return false;
}

Rect ScrollView::get_bar_rect(bool vertical) const {
    if (!is_bar_visible(vertical)) {
        return {};
    }
    // Each bar runs along its own strip and stops short of the other bar's.
    const Vector2 size = get_size();
    const Vector2 view = get_viewport_size();
    const double width = get_bar_width();
    // For a 200 by 100 view with both bars 10 wide, this gives (190, 0, 10, 90) and (0, 90, 190,
    // 10), leaving the corner square free.
    return vertical ? Rect(size.x - width, 0.0, width, view.y) : Rect(0.0, size.y - width, view.x, width);
}

ScrollView* ScrollView::nearest_ancestor(const Node* node) {
    // Starts at the parent, so a scroll view passed in gets the one around it, not itself.
    for (Node* n = node != nullptr ? node->get_parent() : nullptr; n != nullptr; n = n->get_parent()) {
        if (auto* view = dynamic_cast<ScrollView*>(n)) {
            return view;
        }
    }
    return nullptr;
}

void ScrollView::track_press(int pointer, Vector2 global_position) {
    _pointer = pointer;
    _press_position = global_position;
    // Drags are measured from this offset, not step by step, so rounding and clamping do not add
    // up.
    _scroll_at_press = _scroll;
    _dragging = false;
}

bool ScrollView::wants_takeover(int pointer, Vector2 global_position) {
    if (!_drag_enabled || pointer != _pointer) {
        return false;
    }
    // Once begun, a drag goes on even if the pointer comes back inside the dead zone.
    if (_dragging) {
        return true;
    }
    const Vector2 moved = global_position - _press_position;
    const Vector2 max = get_max_scroll();
    // An axis counts only when it has room to scroll, so a purely sideways swipe over a vertical
    // view starts no drag.
    const bool past_v = scrolls(true) && max.y > 0.0 && std::fabs(moved.y) >= _dead_zone;
    const bool past_h = scrolls(false) && max.x > 0.0 && std::fabs(moved.x) >= _dead_zone;
    // With the dead zone off, any movement at all starts the drag.
    const bool moved_at_all = moved.x != 0.0 || moved.y != 0.0;
    if ((past_v || past_h) && moved_at_all) {
        _dragging = true;
    }
    return _dragging;
}

void ScrollView::release_pointer(int pointer) {
    if (pointer == _pointer) {
        _pointer = NO_POINTER;
        _dragging = false;
        _bar_drag = false;
    }
}

void ScrollView::drag_to(Vector2 global_position) {
    const Vector2 moved = global_position - _press_position;
    // The first scrolling step carries the whole movement since the press.
    set_scroll(_scroll_at_press - Vector2(scrolls(false) ? moved.x : 0.0, scrolls(true) ? moved.y : 0.0));
}

void ScrollView::handle_pointer_input(const InputEvent& event) {
    Container::handle_pointer_input(event);
    const Vector2 global = get_global_transform().xform(event.position);
    if (event.type == InputEventType::MOUSE_WHEEL) {
        const Vector2 max = get_max_scroll();
        // The wheel drives the horizontal axis just when that axis scrolls and there is no
        // vertical room.
        const bool vertical = max.y > 0.0 || !scrolls(false);
        const double steps = event.wheel.y != 0.0 ? event.wheel.y : -event.wheel.x;
        if (steps != 0.0 && (vertical ? max.y : max.x) > 0.0) {
            const double delta = -steps * _scroll_step;
            set_scroll(vertical ? _scroll + Vector2(0.0, delta) : _scroll + Vector2(delta, 0.0));
            mark_input_handled();
        }
        return;
    }
    if (event.is_pointer_press()) {
        for (const bool vertical : {true, false}) {
            const Rect bar = get_bar_rect(vertical);
            if (bar.size.x > 0.0 && bar.has_point(event.position)) {
                track_press(event.index, global);
                _bar_drag = true;
                _bar_drag_vertical = vertical;
                mark_input_handled();
                return;
            }
        }
        track_press(event.index, global);
        mark_input_handled();
        return;
    }
    if (event.is_pointer_motion() && event.index == _pointer) {
        if (_bar_drag) {
            // The grabber follows the pointer: the track length maps onto the content length.
            const Widget* child = content();
            const double track = _bar_drag_vertical ? get_viewport_size().y : get_viewport_size().x;
            const double length =
                child == nullptr ? track : (_bar_drag_vertical ? child->get_size().y : child->get_size().x);
            // With content of 1000 on a track of 200 the factor is 5, so 10 pixels of pointer
            // movement scroll by 50.
            const double factor = track > 0.0 ? length / track : 0.0;
            const Vector2 moved = global - _press_position;
            set_scroll(_bar_drag_vertical ? Vector2(_scroll.x, _scroll_at_press.y + moved.y * factor)
                                          : Vector2(_scroll_at_press.x + moved.x * factor, _scroll.y));
            mark_input_handled();
            return;
        }
        // The mouse moves with the tested button bit clear, so the press is over although its
        // release did not arrive here; without this the view would go on tracking a hovering
        // mouse.
        if (event.type == InputEventType::MOUSE_MOTION && (event.button_mask & 1u) == 0) {
            release_pointer(event.index);
            return;
        }
        // Whether a motion starts a drag is the router's call (it may have to cancel a press
        // beneath); once dragging, the view follows the pointer.
        if (_dragging) {
            drag_to(global);
            mark_input_handled();
        }
        return;
    }
    if (event.is_pointer_release() && event.index == _pointer) {
        // Tested before release_pointer clears both flags. A press that never became a drag leaves
        // its release unmarked.
        if (_dragging || _bar_drag) {
            mark_input_handled();
        }
        release_pointer(event.index);
    }
}

void ScrollView::draw_bars(DrawList& list) {
    const Theme& theme = get_theme();
    const BoxStyle& bar_style = _bar_style ? *_bar_style : theme.scroll_bar;
    const BoxStyle& grabber_style = _grabber_style ? *_grabber_style : theme.scroll_grabber;
    const Widget* child = content();
    for (const bool vertical : {true, false}) {
        const Rect bar = get_bar_rect(vertical);
        if (bar.size.x <= 0.0 || child == nullptr) {
            continue;
        }
        bar_style.draw(list, bar);
        const double view = vertical ? get_viewport_size().y : get_viewport_size().x;
        const double length = vertical ? child->get_size().y : child->get_size().x;
        const double offset = vertical ? _scroll.y : _scroll.x;
        const double track = vertical ? bar.size.y : bar.size.x;
        // The grabber covers the visible share of the track but at least two bar widths: a track
        // and view of 200 over content of 1000 give 40.
        const double grab = length > 0.0 ? std::max(get_bar_width() * 2.0, track * view / length) : track;
        // The rest of the track maps to the scroll range: with 160 left over and an offset of 400
        // out of 800, the grabber sits at 80. The length test avoids dividing by zero when the
        // content just fills the view.
        const double pos = length > view ? (track - grab) * offset / (length - view) : 0.0;
        grabber_style.draw(list, vertical ? Rect(bar.position.x, pos, bar.size.x, grab)
                                          : Rect(pos, bar.position.y, grab, bar.size.y));
    }
}

}  // namespace eng
