#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_backend.h"

namespace eng {

class Node;

/// Turns the scene tree into one frame: walks the visible nodes, orders them by canvas layer,
/// then z-index, then tree order, and records each node's `draw` in its global transform and
/// tint into the frame's `DrawList`, which then goes to the backend. Owned by the frame
/// presenter (or a test); keeps the list between frames to reuse its memory.
class CanvasRenderer {
public:
    /// Answers whether `node` clips its descendants and to which rect of its local space (widgets
    /// with clip contents). Set by the UI layer; the renderer knows no widget.
    using ClipQuery = std::function<bool(const Node& node, Rect& local_rect)>;

    void set_clip_query(ClipQuery query) { _clip_query = std::move(query); }

    /// Records the subtree under `root` (the root included) into `list`, clearing it first. A
    /// hidden node hides its subtree. Each node starts with normal blending, no material and the
    /// clip of its clipping ancestors; what it changes does not leak into the next node.
    void record(Node& root, DrawList& list);
    /// Records the tree under `root` as `record` would, into a list of its own, and makes the
    /// pixels of every texture it draws: the glyphs, the pictures copied onto their pages and the
    /// painted textures that the first frame of a new screen would otherwise make on its way to
    /// the GPU. Needs no backend, so a screen built on another thread can be readied there.
    void prepare(Node& root);
    /// `record` into the renderer's own list, then one frame on `backend`. With a backend that
    /// draws nothing the walk is skipped altogether (headless runs pay nothing for drawing).
    void render(Node& root, RenderBackend& backend, const FrameTarget& target);

    const DrawList& list() const { return _list; }
    /// Nodes whose `draw` ran in the last `record`.
    int recorded_nodes() const { return _recorded; }

private:
    struct Item {
        int layer;
        int z;
        uint32_t order;
        Node* node;
        int clip;  // index into _clips, -1 for none
    };

    void collect(Node& node, int layer, int clip);

    ClipQuery _clip_query;
    DrawList _list;
    std::vector<Item> _items;
    std::vector<Rect> _clips;  // screen space
    uint32_t _next_order = 0;
    int _recorded = 0;
};

}  // namespace eng
