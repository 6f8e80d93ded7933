#pragma once

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/scene/node.h"
#include "game/board/actors/static_actor_body.h"

namespace game {

/// An overlap area of the board (the ball return area): a box of `size` centred on the node
/// that reports every body entering it as the node that owns that body. Owned by the board scene.
class BoardArea : public eng::Node {
public:
    explicit BoardArea(std::string name = "BoardArea", eng::Vector2 area_size = {100.0, 100.0})
        : eng::Node(std::move(name)), size(area_size) {
        set_update_enabled(false);
        set_physics_update_enabled(false);
    }

    /// Only read when the area is made (first entry into the tree).
    eng::Vector2 size;

    /// The node whose body entered (a Ball for balls); after the physics step.
    eng::Signal<eng::Node*> body_entered;
    eng::BodyId area() const { return _area.id(); }

protected:
    void on_enter_tree() override;

private:
    StaticActorBody _area;
};

}  // namespace game
