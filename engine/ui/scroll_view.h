#pragma once

#include <optional>
#include <string>

#include "engine/ui/box_style.h"
#include "engine/ui/container.h"

namespace eng {

/// A clipped view onto one content child that may be larger than the view, scrolled per axis
/// by the mouse wheel, by dragging its bars, or by dragging the content itself (touch or mouse)
/// once the pointer has moved past a dead zone. A drag that starts on a button inside takes the
/// press away from the button when it passes the dead zone (see WidgetInputRouter), so a
/// scroll never also presses what it started on. A shown bar takes a strip of the view of its
/// own: the content is laid out beside it, never under it, so a bar never covers a card's edge
/// or a button.
class ScrollView : public Container {
public:
    enum class ScrollMode {
        DISABLED,     ///< no scrolling on this axis; the content is as wide (tall) as the view
        AUTO,         ///< scrolls, bar shown when the content is larger than the view
        ALWAYS_SHOW,  ///< scrolls, bar always shown
        NEVER_SHOW,   ///< scrolls, bar never shown
    };

    explicit ScrollView(std::string name = "ScrollView");

    void set_horizontal_mode(ScrollMode mode);
    ScrollMode get_horizontal_mode() const { return _mode_h; }
    void set_vertical_mode(ScrollMode mode);
    ScrollMode get_vertical_mode() const { return _mode_v; }

    /// Scroll offset in pixels, clamped to 0..get_max_scroll().
    Vector2 get_scroll() const { return _scroll; }
    void set_scroll(Vector2 scroll);
    void set_scroll_vertical(double y) { set_scroll(Vector2(_scroll.x, y)); }
    void set_scroll_horizontal(double x) { set_scroll(Vector2(x, _scroll.y)); }
    Vector2 get_max_scroll() const;

    /// Bar thickness; negative uses the theme's.
    void set_bar_width(double width);
    double get_bar_width() const;
    /// Pixels per wheel step.
    void set_scroll_step(double step) { _scroll_step = step; }
    double get_scroll_step() const { return _scroll_step; }
    void set_bar_style(const BoxStyle& bar, const BoxStyle& grabber);

    /// Drag scrolling of the content (on by default).
    void set_drag_scroll_enabled(bool enabled) { _drag_enabled = enabled; }
    bool is_drag_scroll_enabled() const { return _drag_enabled; }
    /// Distance a drag must travel before it scrolls; 0 switches the dead zone off.
    void set_drag_dead_zone(double pixels) { _dead_zone = pixels < 0.0 ? 0.0 : pixels; }
    double get_drag_dead_zone() const { return _dead_zone; }
    bool is_drag_scrolling() const { return _dragging; }

    /// Whether the bar of the axis is shown now.
    bool is_bar_visible(bool vertical) const;
    /// The bar's track in local space (empty when hidden).
    Rect get_bar_rect(bool vertical) const;
    /// The part of the view the content shows in: the view less the strips of the shown bars.
    Vector2 get_viewport_size() const;

    /// The nearest ScrollView above `node` (not `node` itself), or null.
    static ScrollView* nearest_ancestor(const Node* node);

    // Drag takeover, driven by WidgetInputRouter for presses captured by a descendant.
    /// A press of `pointer` began at `global_position` somewhere inside the content.
    void track_press(int pointer, Vector2 global_position);
    /// True once that pointer has moved past the dead zone along an axis that scrolls; the view
    /// is then dragging and wants the pointer's further events.
    bool wants_takeover(int pointer, Vector2 global_position);
    void release_pointer(int pointer);

    Signal<> scrolled;

    Vector2 get_content_min_size() const override;
    void handle_pointer_input(const InputEvent& event) override;
    /// Records the bars; called from an overlay child so they draw above the content.
    void draw_bars(DrawList& list);

protected:
    void sort_children() override;

private:
    bool scrolls(bool vertical) const;
    /// Whether the bar of the axis is shown for content of `content_min` in a view of `view`.
    bool bar_shown_for(bool vertical, double content_length, double view_length) const;
    void drag_to(Vector2 global_position);
    Widget* content() const;

    ScrollMode _mode_h = ScrollMode::AUTO;
    ScrollMode _mode_v = ScrollMode::AUTO;
    Vector2 _scroll;
    /// Width taken by the vertical bar (x) and height by the horizontal one (y), as last laid out.
    Vector2 _reserved;
    double _bar_width = -1.0;
    double _scroll_step = 48.0;
    Node* _bar_overlay = nullptr;
    std::optional<BoxStyle> _bar_style;
    std::optional<BoxStyle> _grabber_style;
    bool _drag_enabled = true;
    double _dead_zone = 10.0;

    int _pointer = -2;  // the pointer being tracked; -2 for none (-1 is the mouse)
    Vector2 _press_position;
    Vector2 _scroll_at_press;
    bool _dragging = false;
    bool _bar_drag = false;
    bool _bar_drag_vertical = true;
};

}  // namespace eng
