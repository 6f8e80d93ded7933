#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/scene/node.h"
#include "engine/ui/pointer_filter.h"

namespace eng {

class Theme;
struct InputEvent;

/// Sides of a rectangle, for anchors, offsets and margins.
enum class Side { LEFT = 0, TOP = 1, RIGHT = 2, BOTTOM = 3 };

/// Where a child of a container sits in the room its container gives it along one axis.
enum class Fit : uint8_t {
    FILL,    ///< stretched over the whole room
    START,   ///< its minimum size at the left or top
    CENTER,  ///< its minimum size in the middle, rounded down to a whole pixel
    END,     ///< its minimum size at the right or bottom
};

/// How a child of a container takes room along one axis: `fit` places it in the room it gets,
/// and `grow` asks a box or a grid for a share of the spare room (weighted by the stretch ratio).
struct LayoutPolicy {
    Fit fit = Fit::FILL;
    bool grow = false;

    /// Takes a share of the spare room and is placed in it by `fit`.
    static constexpr LayoutPolicy growing(Fit fit = Fit::FILL) { return {fit, true}; }
    /// Keeps its minimum size, placed by `fit`.
    static constexpr LayoutPolicy fixed(Fit fit) { return {fit, false}; }

    bool operator==(const LayoutPolicy&) const = default;
};

enum class AnchorPreset {
    TOP_LEFT,
    TOP_RIGHT,
    BOTTOM_LEFT,
    BOTTOM_RIGHT,
    CENTER,
    TOP_WIDE,
    BOTTOM_WIDE,
    LEFT_WIDE,
    RIGHT_WIDE,
    FILL_PARENT,
};

/// The base of every UI control: a rectangle placed by anchors (fractions of the parent
/// widget's size, or of the viewport for a widget without widget parent) plus pixel offsets,
/// with minimum sizes, container stretch flags, a pivot for scale and rotation, clipping and
/// pointer handling. A Node, so the scene tree owns it; it draws in its local space with (0, 0)
/// at its top-left corner.
///
/// Layout is immediate: changing a size, a minimum size, a visibility or a container's children
/// (added, removed) lays the affected widgets out again before the call returns, so a caller may
/// read sizes right away. Only a reorder (`move_child`) waits for the container's next update.
/// Scale and rotation turn about `pivot_offset`; set them through Widget (not through a Node
/// pointer) so the pivot is honoured.
class Widget : public Node {
public:
    explicit Widget(std::string name = "Widget");
    ~Widget() override;

    // ---- rectangle ---------------------------------------------------------------------
    /// Top-left corner in the parent widget's space (before pivot, scale and rotation).
    Vector2 get_position() const { return _rect_position; }
    void set_position(Vector2 position);
    /// Never below the combined minimum size.
    Vector2 get_size() const { return _size; }
    void set_size(Vector2 size);
    Rect get_rect() const { return Rect(_rect_position, _size); }
    /// Screen-space rectangle: the global position of the top-left corner and the size scaled
    /// by the global scale (rotation is ignored).
    Rect get_global_rect() const;
    void set_global_position(Vector2 position);
    /// Position and size at once, with a single resize notification.
    void set_rect(const Rect& rect);

    // ---- anchors and offsets -------------------------------------------------------------
    double get_anchor(Side side) const { return _anchors[static_cast<int>(side)]; }
    /// Moves one anchor (0..1 of the parent's size); keeps the rect where it is unless
    /// `keep_offset`, which keeps the offset and so moves the edge.
    void set_anchor(Side side, double anchor, bool keep_offset = false);
    double get_offset(Side side) const { return _offsets[static_cast<int>(side)]; }
    void set_offset(Side side, double offset);
    /// Sets the anchors of a preset and keeps the rect where it is.
    void set_anchor_preset(AnchorPreset preset);
    /// Sets the anchors of a preset and offsets that put the rect at its minimum size in that
    /// place (wide presets fill their axis), `margin` pixels in from the parent's edges.
    void place_at_preset(AnchorPreset preset, double margin = 0.0);
    /// Size of the area the anchors refer to: the parent widget's size, or the viewport's.
    Vector2 get_parent_area_size() const;

    // ---- minimum size and stretching -----------------------------------------------------
    void set_min_size(Vector2 size);
    Vector2 get_min_size() const { return _min_size; }
    /// The size the content needs (text, style margins, children of containers).
    virtual Vector2 get_content_min_size() const { return {}; }
    /// Per axis the larger of the custom and the content minimum.
    Vector2 get_required_min_size() const;
    /// Tells the parent container (and this widget's size) that the minimum size may have
    /// changed. Subclasses call it when their content changes.
    void notify_min_size_changed();

    LayoutPolicy get_layout_horizontal() const { return _layout_h; }
    void set_layout_horizontal(LayoutPolicy policy);
    LayoutPolicy get_layout_vertical() const { return _layout_v; }
    void set_layout_vertical(LayoutPolicy policy);
    /// Share of the spare room relative to sibling children that grow.
    double get_stretch_ratio() const { return _stretch_ratio; }
    void set_stretch_ratio(double ratio);

    // ---- transform about the pivot -------------------------------------------------------
    Vector2 get_pivot_offset() const { return _pivot_offset; }
    void set_pivot_offset(Vector2 pivot);
    Vector2 get_scale() const { return _widget_scale; }
    void set_scale(Vector2 scale);
    double get_rotation() const { return _widget_rotation; }
    void set_rotation(double radians);

    // ---- clipping and pointer handling --------------------------------------------------
    /// When set, the renderer clips this widget's children to its rect, and picking ignores
    /// the parts of children outside it.
    bool is_clipping_children() const { return _clip_children; }
    void set_clip_children(bool clip);
    PointerFilter get_pointer_filter() const { return _pointer_filter; }
    void set_pointer_filter(PointerFilter filter) { _pointer_filter = filter; }
    /// Whether a point in local space lies on the widget (its rect by default).
    virtual bool has_point(Vector2 local_point) const;
    /// Screen point to this widget's local space (pivot, scale and rotation undone).
    Vector2 to_local(Vector2 global_point) const;

    /// A pointer event over the widget, or for a pointer it captured; positions are local.
    /// Call `mark_input_handled()` to consume it. Default: emits `gui_event`.
    virtual void handle_pointer_input(const InputEvent& event);
    /// Marks the event being delivered as consumed, so it bubbles no further.
    void mark_input_handled() { _event_accepted = true; }
    /// The press this widget captured was taken over (a scroll view began dragging): forget it
    /// without acting on it.
    virtual void on_pointer_cancelled(int pointer_index) {}
    virtual void on_mouse_entered() { mouse_entered.emit(); }
    virtual void on_mouse_exited() { mouse_exited.emit(); }
    bool is_hovered() const { return _hovered; }

    // ---- theme -------------------------------------------------------------------------
    /// A theme for this widget and the widgets below it (null: inherit). Every widget below is
    /// told through `on_theme_changed`.
    void set_theme(std::shared_ptr<Theme> theme);
    const std::shared_ptr<Theme>& get_own_theme() const { return _theme; }
    /// The nearest theme up the tree, else the default theme.
    const Theme& get_theme() const;

    // ---- tree helpers ------------------------------------------------------------------
    /// The parent if it is a widget.
    Widget* get_parent_widget() const;
    /// Lays out every widget under `root` that follows anchors or is a container. The app calls
    /// it after the viewport size changes; tests call it after building a tree outside a stage.
    static void layout_tree(Node* root);
    /// For CanvasRenderer::set_clip_query: whether `node` is a widget clipping its children, and
    /// to which local rect.
    static bool query_clip(const Node& node, Rect& local_rect);
    /// The area top-level widgets outside a stage anchor to (720 x 1280 by default); inside a
    /// stage they anchor to its visible size.
    static Vector2 viewport_size();
    static void set_viewport_size(Vector2 size);

    // ---- signals -----------------------------------------------------------------------
    Signal<> resized;
    Signal<> minimum_size_changed;
    Signal<const InputEvent&> gui_event;
    Signal<> mouse_entered;
    Signal<> mouse_exited;

    // Router bookkeeping (WidgetInputRouter only).
    bool take_event_accepted() { return std::exchange(_event_accepted, false); }
    void set_hovered(bool hovered) { _hovered = hovered; }

protected:
    /// After the size changed (also from layout). Default does nothing.
    virtual void on_resized() {}
    /// The theme in force changed; widgets caching themed values drop them here. Default:
    /// re-reads the minimum size and redraws.
    virtual void on_theme_changed();
    void on_enter_tree() override;
    void on_exit_tree() override;

    /// Containers place their children through this: position and size in the container's space.
    void place(const Rect& rect);

private:
    friend class Container;

    void apply_anchors();
    void store_offsets_from_rect();
    void sync_node_transform();
    void notify_parent_layout();

    double _anchors[4] = {0.0, 0.0, 0.0, 0.0};
    double _offsets[4] = {0.0, 0.0, 0.0, 0.0};
    Vector2 _rect_position;
    Vector2 _size;
    Vector2 _min_size;
    Vector2 _last_minimum_size{-1.0, -1.0};
    LayoutPolicy _layout_h;
    LayoutPolicy _layout_v;
    double _stretch_ratio = 1.0;
    Vector2 _pivot_offset;
    Vector2 _widget_scale{1.0, 1.0};
    double _widget_rotation = 0.0;
    bool _clip_children = false;
    PointerFilter _pointer_filter = PointerFilter::STOP;
    bool _event_accepted = false;
    bool _hovered = false;
    bool _in_size_update = false;
    std::shared_ptr<Theme> _theme;
    Connection _stage_size_connection;
};

}  // namespace eng
