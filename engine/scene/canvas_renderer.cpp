#include "engine/scene/canvas_renderer.h"

#include <algorithm>

#include "engine/scene/layer.h"
#include "engine/scene/node.h"

namespace eng {

namespace {

Rect screen_bounds(const Transform& t, const Rect& r) {
    const Vector2 corners[4] = {t.xform(r.position), t.xform(r.position + Vector2(r.size.x, 0)),
                                t.xform(r.end()), t.xform(r.position + Vector2(0, r.size.y))};
    double x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
    for (const Vector2& c : corners) {
        x0 = std::min(x0, c.x);
        y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x);
        y1 = std::max(y1, c.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

void CanvasRenderer::collect(Node& node, int layer, int clip) {
    if (!node.is_visible()) {
        return;
    }
    if (node.is_layer()) {
        layer = static_cast<Layer&>(node).get_layer();
        clip = -1;  // a layer is a screen of its own; a clipping widget above it does not reach in
    }
    _items.push_back(Item{layer, node.get_effective_z_index(), _next_order++, &node, clip});
    if (_clip_query) {
        Rect local;
        if (_clip_query(node, local)) {
            Rect screen = screen_bounds(node.get_global_transform(), local);
            if (clip >= 0) {
                screen = screen.intersection(_clips[static_cast<size_t>(clip)]);
            }
            _clips.push_back(screen);
            clip = static_cast<int>(_clips.size()) - 1;
        }
    }
    for (const auto& child : node.get_children()) {
        collect(*child, layer, clip);
    }
}

void CanvasRenderer::record(Node& root, DrawList& list) {
    list.clear();
    _items.clear();
    _clips.clear();
    _next_order = 0;
    _recorded = 0;
    collect(root, Layer::layer_of(root), -1);
    std::sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) {
            return a.layer < b.layer;
        }
        if (a.z != b.z) {
            return a.z < b.z;
        }
        return a.order < b.order;
    });
    for (const Item& item : _items) {
        list.set_transform(item.node->get_global_transform());
        list.set_tint(item.node->get_draw_tint());
        list.set_blend_mode(BlendMode::NORMAL);
        list.set_material(nullptr);
        list.clear_filter_override();
        if (item.clip >= 0) {
            list.push_screen_clip(_clips[static_cast<size_t>(item.clip)]);
        }
        item.node->draw(list);
        list.reset_clips();
        ++_recorded;
    }
    list.set_transform(Transform());
    list.set_tint(Color());
    list.set_blend_mode(BlendMode::NORMAL);
    list.set_material(nullptr);
}

void CanvasRenderer::render(Node& root, RenderBackend& backend, const FrameTarget& target) {
    backend.begin_frame(target);
    if (backend.draws()) {
        record(root, _list);
        backend.submit(_list);
    }
    backend.end_frame();
}

}  // namespace eng
