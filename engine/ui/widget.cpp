/*
 * Keeps each widget's rectangle in step with its anchors, its minimum size and its parent. The
 * place is held twice, as a rect in parent space and as anchors with pixel offsets; a change to
 * one is carried over to the other, and `sync_node_transform` writes the result into the Node
 * transform. Size changes run down the tree through `apply_anchors` or a container's layout
 * request. Minimum size changes run up it through `notify_min_size_changed` and
 * `notify_parent_layout`. Inside a Container the parent decides the rect and `apply_anchors` does
 * nothing.
 */
#include "engine/ui/widget.h"

#include <algorithm>

#include "engine/core/input_event.h"
#include "engine/scene/stage.h"
#include "engine/ui/container.h"
#include "engine/ui/theme.h"

namespace eng {

namespace {

Vector2 g_viewport_size{720.0, 1280.0};

Vector2 max_each(Vector2 a, Vector2 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace

Widget::Widget(std::string name) : Node(std::move(name)) {
    // A child shown or hidden changes its container's layout.
    visibility_changed.connect([this] { notify_parent_layout(); });
}

Widget::~Widget() = default;

Vector2 Widget::viewport_size() {
    return g_viewport_size;
}

void Widget::set_viewport_size(Vector2 size) {
    g_viewport_size = size;
}

Widget* Widget::get_parent_widget() const {
    return dynamic_cast<Widget*>(get_parent());
}

// Only the direct parent counts: a widget under a plain Node is measured against the stage, and
// outside a stage against the global viewport size.
Vector2 Widget::get_parent_area_size() const {
    if (const Widget* parent = get_parent_widget()) {
        return parent->get_size();
    }
    if (const Stage* stage = get_stage()) {
        return stage->get_visible_size();
    }
    return g_viewport_size;
}

void Widget::set_position(Vector2 position) {
    _rect_position = position;
    // Without this the next `apply_anchors`, for example when the parent is resized, would move
    // the widget back to its old place.
    store_offsets_from_rect();
    sync_node_transform();
}

void Widget::set_size(Vector2 size) {
    set_rect(Rect(_rect_position, size));
}

void Widget::set_rect(const Rect& rect) {
    _rect_position = rect.position;
    // A rect smaller than the required minimum is grown to the right and downwards; the position
    // stays as given.
    const Vector2 size = max_each(rect.size, get_required_min_size());
    const bool changed = size != _size;
    _size = size;
    store_offsets_from_rect();
    sync_node_transform();
    // A pure move stops here, since children follow through the node transform; only a new size
    // needs a new layout below.
    if (changed) {
        request_redraw();
        on_resized();
        resized.emit();
        if (auto* container = dynamic_cast<Container*>(this)) {
            container->request_layout();
        } else {
            // Each child's `apply_anchors` ends in its own `set_rect`, so the change travels down
            // until a widget keeps its size.
            for (const auto& child : get_children()) {
                if (auto* widget = dynamic_cast<Widget*>(child.get())) {
                    widget->apply_anchors();
                }
            }
        }
    }
}

void Widget::place(const Rect& rect) {
    set_rect(rect);
}

// The size is scaled but not rotated, and a mirrored axis still gives a positive length: 100 x 50
// at scale (-2, 2) gives 200 x 100.
Rect Widget::get_global_rect() const {
    const Transform global = get_global_transform();
    const Vector2 scale = global.get_scale();
    return Rect(global.origin, Vector2(_size.x * std::fabs(scale.x), _size.y * std::fabs(scale.y)));
}

void Widget::set_global_position(Vector2 position) {
    // The parent's global transform is ours without our own local part.
    const Transform parent = get_global_transform() * get_transform().affine_inverse();
    const Vector2 current_corner = get_global_transform().origin;
    // A difference is converted, so only the basis applies and not the translation: under a parent
    // scaled by 2, moving 40 px globally adds 20 to the rect position.
    const Vector2 local_delta = parent.affine_inverse().basis_xform(position - current_corner);
    set_position(_rect_position + local_delta);
}

Vector2 Widget::to_local(Vector2 global_point) const {
    return get_global_transform().affine_inverse().xform(global_point);
}

void Widget::set_anchor(Side side, double anchor, bool keep_offset) {
    const int i = static_cast<int>(side);
    _anchors[i] = anchor;
    // Keeping the offset moves the widget to follow the anchor. Otherwise the rect stays and the
    // offsets are recomputed: a right edge at 150 in a 200 px parent gets the offset -50 for
    // anchor 1.
    if (keep_offset) {
        apply_anchors();
    } else {
        store_offsets_from_rect();
    }
}

void Widget::set_offset(Side side, double offset) {
    _offsets[static_cast<int>(side)] = offset;
    apply_anchors();
}

namespace {

// Fills `out` as left, top, right, bottom. The offsets and the `axis` calls use the same order,
// and the values of `Side` must index it the same way.
void preset_anchors(AnchorPreset preset, double out[4]) {
    double l = 0, t = 0, r = 0, b = 0;
    switch (preset) {
        case AnchorPreset::TOP_LEFT:
            break;
        case AnchorPreset::TOP_RIGHT:
            l = r = 1;
            break;
        case AnchorPreset::BOTTOM_LEFT:
            t = b = 1;
            break;
        case AnchorPreset::BOTTOM_RIGHT:
            l = r = t = b = 1;
            break;
        case AnchorPreset::CENTER:
            l = r = t = b = 0.5;
            break;
        case AnchorPreset::TOP_WIDE:
            r = 1;
            break;
        case AnchorPreset::BOTTOM_WIDE:
            t = b = r = 1;
            break;
        case AnchorPreset::LEFT_WIDE:
            b = 1;
            break;
        case AnchorPreset::RIGHT_WIDE:
            l = r = b = 1;
            break;
        case AnchorPreset::FILL_PARENT:
            r = b = 1;
            break;
    }
    out[0] = l;
    out[1] = t;
    out[2] = r;
    out[3] = b;
}

}  // namespace

// Changes only what the widget is tied to: its rect stays where it is until the parent's size
// changes. `place_at_preset` also moves it.
void Widget::set_anchor_preset(AnchorPreset preset) {
    preset_anchors(preset, _anchors);
    store_offsets_from_rect();
}

void Widget::place_at_preset(AnchorPreset preset, double margin) {
    preset_anchors(preset, _anchors);
    const Vector2 min = get_required_min_size();
    // Per axis: stretched between anchors that differ, else the minimum size placed at the anchor.
    const auto axis = [&](int begin, int end, double min_len, double& off_begin, double& off_end) {
        const double a0 = _anchors[begin];
        const double a1 = _anchors[end];
        if (a0 != a1) {
            off_begin = margin;
            off_end = -margin;
        } else if (a0 == 0.0) {
            off_begin = margin;
            off_end = margin + min_len;
        } else if (a0 == 1.0) {
            // With a minimum of 100 and a margin of 10 the offsets are -110 and -10, so in a 400
            // px parent the widget spans 290 to 390.
            off_begin = -margin - min_len;
            off_end = -margin;
        } else {
            // The margin is not used at a centre anchor; a length of 101 gives the offsets -50 and
            // 51, which keeps whole pixels.
            off_begin = -std::floor(min_len * 0.5);
            off_end = off_begin + min_len;
        }
    };
    axis(0, 2, min.x, _offsets[0], _offsets[2]);
    axis(1, 3, min.y, _offsets[1], _offsets[3]);
    apply_anchors();
}

void Widget::apply_anchors() {
    // A container's children are placed by the container.
    if (dynamic_cast<Container*>(get_parent()) != nullptr) {
        return;
    }
    const Vector2 area = get_parent_area_size();
    const Vector2 begin(area.x * _anchors[0] + _offsets[0], area.y * _anchors[1] + _offsets[1]);
    const Vector2 end(area.x * _anchors[2] + _offsets[2], area.y * _anchors[3] + _offsets[3]);
    // Saved because `set_rect` recomputes the offsets from the grown size. With offsets 10 and 50
    // and a minimum of 60 the widget is 60 wide, yet returns to 40 once the minimum drops.
    const double offsets[4] = {_offsets[0], _offsets[1], _offsets[2], _offsets[3]};
    set_rect(Rect(begin, end - begin));
    // Growing to the minimum size must not rewrite the offsets the caller chose.
    std::copy(std::begin(offsets), std::end(offsets), std::begin(_offsets));
}

// The inverse of the sums in `apply_anchors`, taken against the parent's present size, so it must
// run after the rect has its final values.
void Widget::store_offsets_from_rect() {
    const Vector2 area = get_parent_area_size();
    _offsets[0] = _rect_position.x - _anchors[0] * area.x;
    _offsets[1] = _rect_position.y - _anchors[1] * area.y;
    _offsets[2] = _rect_position.x + _size.x - _anchors[2] * area.x;
    _offsets[3] = _rect_position.y + _size.y - _anchors[3] * area.y;
}

void Widget::sync_node_transform() {
    const Transform basis = Transform::from_parts(Vector2(), _widget_rotation, _widget_scale);
    // Shifts the origin so that the pivot stays put under rotation and scale: a 100 px widget at 0
    // with pivot 50 and scale 2 gets the origin 50 - 100 = -50 and spans -50 to 150.
    Node::set_position(_rect_position + _pivot_offset - basis.basis_xform(_pivot_offset));
    Node::set_rotation(_widget_rotation);
    Node::set_scale(_widget_scale);
}

void Widget::set_min_size(Vector2 size) {
    if (size == _min_size) {
        return;
    }
    _min_size = size;
    notify_min_size_changed();
}

Vector2 Widget::get_required_min_size() const {
    return max_each(_min_size, get_content_min_size());
}

void Widget::notify_min_size_changed() {
    // Applying the anchors below can resize the widget, and its resize handlers may report a new
    // minimum size; such a nested call is dropped instead of recursing.
    if (_in_size_update) {
        return;
    }
    _in_size_update = true;
    const Vector2 minimum = get_required_min_size();
    // An unchanged minimum ends the climb here, so ancestors are not measured again for nothing.
    if (minimum != _last_minimum_size) {
        _last_minimum_size = minimum;
        if (dynamic_cast<Container*>(get_parent()) == nullptr) {
            // Back to what the anchors and offsets ask for, grown to the new minimum only for
            // as long as it lasts.
            apply_anchors();
        }
        minimum_size_changed.emit();
        notify_parent_layout();
    }
    _in_size_update = false;
}

void Widget::notify_parent_layout() {
    if (auto* container = dynamic_cast<Container*>(get_parent())) {
        container->notify_min_size_changed();
        // Needed even when the container's own minimum is unchanged, because its children may have
        // to share the space differently.
        container->request_layout();
    }
}

void Widget::set_layout_horizontal(LayoutPolicy policy) {
    _layout_h = policy;
    notify_parent_layout();
}

void Widget::set_layout_vertical(LayoutPolicy policy) {
    _layout_v = policy;
    notify_parent_layout();
}

void Widget::set_stretch_ratio(double ratio) {
    // Negative ratios and NaN both become 0.
    _stretch_ratio = ratio > 0.0 ? ratio : 0.0;
    notify_parent_layout();
}

void Widget::set_pivot_offset(Vector2 pivot) {
    _pivot_offset = pivot;
    sync_node_transform();
}

void Widget::set_scale(Vector2 scale) {
    _widget_scale = scale;
    sync_node_transform();
}

void Widget::set_rotation(double radians) {
    _widget_rotation = radians;
    sync_node_transform();
}

void Widget::set_clip_children(bool clip) {
    _clip_children = clip;
    request_redraw();
}

bool Widget::has_point(Vector2 local_point) const {
    return Rect(Vector2(), _size).has_point(local_point);
}

void Widget::handle_pointer_input(const InputEvent& event) {
    // An override that still wants `gui_event` to fire has to call this base method, as `Slider`
    // and `TabView` do.
    gui_event.emit(event);
}

void Widget::set_theme(std::shared_ptr<Theme> theme) {
    _theme = std::move(theme);
    // Children first, so a container measuring them afterwards sees their new sizes.
    std::vector<Widget*> stack;
    const auto push_children = [&stack](const Node& node) {
        for (const auto& child : node.get_children()) {
            if (auto* widget = dynamic_cast<Widget*>(child.get())) {
                stack.push_back(widget);
            }
        }
    };
    std::vector<Widget*> order;
    push_children(*this);
    while (!stack.empty()) {
        Widget* widget = stack.back();
        stack.pop_back();
        order.push_back(widget);
        push_children(*widget);
    }
    // `order` lists each widget before its descendants, so walking it backwards reaches the
    // deepest first: for a child B holding C it is B, C, and C is told before B.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        (*it)->on_theme_changed();
    }
    on_theme_changed();
}

void Widget::on_theme_changed() {
    notify_min_size_changed();
    // Colours can change while the minimum size does not, so the redraw is requested in either
    // case.
    request_redraw();
}

const Theme& Widget::get_theme() const {
    // The search starts at the widget itself and passes through plain nodes; setting a null theme
    // therefore returns a widget to the inherited one.
    for (const Node* node = this; node != nullptr; node = node->get_parent()) {
        if (const auto* widget = dynamic_cast<const Widget*>(node); widget != nullptr && widget->_theme) {
            return *widget->_theme;
        }
    }
    return Theme::get_default();
}

void Widget::on_enter_tree() {
    if (auto* container = dynamic_cast<Container*>(get_parent())) {
        container->notify_min_size_changed();
        container->request_layout();
        return;
    }
    apply_anchors();
    if (get_parent_widget() == nullptr) {
        // A top-level widget anchors to the stage's visible size and follows it.
        _stage_size_connection = get_stage()->size_changed.connect(id(), [this] { apply_anchors(); });
    }
}

void Widget::on_exit_tree() {
    if (_stage_size_connection.is_valid()) {
        get_stage()->size_changed.disconnect(_stage_size_connection);
        // Cleared so that leaving the tree again without a new connection does not disconnect
        // twice.
        _stage_size_connection = Connection();
    }
    auto* container = dynamic_cast<Container*>(get_parent());
    if (container == nullptr) {
        return;
    }
    // The child is detached only after this hook, so reflow once it has gone.
    const ObjectId parent_id = container->id();
    tree_exited.connect(
        [parent_id] {
            if (auto* parent = object_cast<Container>(parent_id)) {
                parent->notify_min_size_changed();
                parent->request_layout();
            }
        },
        ConnectFlags::ONE_SHOT);
}

// The clip covers the widget's own box in its local space; `local_rect` is written only when the
// result is true.
bool Widget::query_clip(const Node& node, Rect& local_rect) {
    const auto* widget = dynamic_cast<const Widget*>(&node);
    if (widget == nullptr || !widget->is_clipping_children()) {
        return false;
    }
    local_rect = Rect(Vector2(), widget->get_size());
    return true;
}

// Works from the parent down, because anchored children need their parent's size first. A plain
// widget inside a container is left to that container, and non-widget nodes are still walked to
// reach widgets below them.
void Widget::layout_tree(Node* root) {
    if (root == nullptr) {
        return;
    }
    if (auto* widget = dynamic_cast<Widget*>(root)) {
        if (auto* container = dynamic_cast<Container*>(widget)) {
            container->notify_min_size_changed();
            container->request_layout();
        } else if (dynamic_cast<Container*>(widget->get_parent()) == nullptr) {
            widget->apply_anchors();
        }
    }
    for (const auto& child : root->get_children()) {
        layout_tree(child.get());
    }
}

}  // namespace eng
