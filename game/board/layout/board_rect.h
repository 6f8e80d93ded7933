#pragma once

#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace game {

/// A coloured rectangle of the board (the drop area, the slot rim bar): `size` from the node's
/// origin, drawn filled. `get_global_rect` is what the ball controller draws start points from.
class BoardRect : public eng::Node {
public:
    explicit BoardRect(std::string name = "BoardRect", eng::Vector2 rect_size = {},
                       eng::Color fill = eng::Color())
        : eng::Node(std::move(name)), size(rect_size), color(fill) {
        set_update_enabled(false);
        set_physics_update_enabled(false);
    }

    eng::Vector2 size;
    eng::Color color;

    /// The rectangle in global coordinates (ignores rotation).
    eng::Rect get_global_rect() const;

    void draw(eng::DrawList& list) override;
};

}  // namespace game
