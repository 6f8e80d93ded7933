#pragma once

#include <string>

#include "engine/scene/node.h"

namespace eng {

/// A drawing layer: its subtree draws in screen space (the layer's own transform, not its
/// parents'), sorted by `layer` index before z-index. The board draws at 0; the HUD and
/// overlays use higher indices, backgrounds lower ones. Tint does not cross a layer;
/// visibility does (a hidden screen hides its layers). Owned like any node.
class Layer : public Node {
public:
    static constexpr int DEFAULT_LAYER = 1;

    explicit Layer(std::string name = "Layer", int layer = DEFAULT_LAYER)
        : Node(std::move(name)), _layer(layer) {}

    int get_layer() const { return _layer; }
    void set_layer(int layer) { _layer = layer; }
    /// The layer's screen-space offset (its position).
    Vector2 get_offset() const { return get_position(); }
    void set_offset(Vector2 offset) { set_position(offset); }

    bool is_layer() const override { return true; }

    /// The layer index that applies to `node`: that of its nearest Layer ancestor (or itself),
    /// 0 when there is none (the board's space).
    static int layer_of(const Node& node);

private:
    int _layer;
};

}  // namespace eng
