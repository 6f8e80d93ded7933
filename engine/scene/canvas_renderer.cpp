/*
 * Flattens the visible part of a scene tree into sorted draw items and replays them into a draw
 * list. `record` resets the scratch vectors, lets `collect` fill them on a depth-first walk, sorts
 * the items and calls `draw` on each node; `prepare` and `render` both go through it. They share
 * `_items` and `_clips`, so one renderer serves one walk at a time.
 */
#include "engine/scene/canvas_renderer.h"

#include <algorithm>

#include "engine/scene/layer.h"
#include "engine/scene/node.h"

namespace eng {

void CanvasRenderer::collect(Node& node, int layer, int clip) {
    if (!node.is_visible()) {
        return;
    }
    if (node.is_layer()) {
        layer = static_cast<Layer&>(node).get_layer();
        clip = -1;  // a layer is a screen of its own; a clipping widget above it does not reach in
    }
    // Pushed before the clip query, so a clipping node is bound only by its ancestors' clips,
    // while its children get the narrower one.
    _items.push_back(Item{layer, node.get_effective_z_index(), _next_order++, &node, clip});
    if (_clip_query) {
        Rect local;
        if (_clip_query(node, local)) {
            Rect screen = node.get_global_transform().xform_bounds(local);
            // Intersecting here folds the whole clip chain into one rect, so an item needs a
            // single clip.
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
    // `order` is unique, so no stable sort is needed; layer 0 with z 4096 still draws before layer
    // 1 with z -4096.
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

void CanvasRenderer::prepare(Node& root) {
    DrawList list;
    record(root, list);
    for (const DrawCommand& command : list.commands()) {
        if (command.texture) {
            command.texture->ensure_painted();
        }
    }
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
