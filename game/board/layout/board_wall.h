#pragma once

#include "engine/core/math.h"
#include "engine/scene/node.h"
#include "game/board/actors/static_actor_body.h"

namespace game {

/// One solid wall box of the board ("Walls" children): `size` centred on the node. Thick on
/// purpose: a fast ball pushed into a thin edge can be resolved to its far side.
class BoardWall : public eng::Node {
public:
    static constexpr double BOUNCE = 0.3;
    static constexpr double FRICTION = 0.4;

    explicit BoardWall(std::string name = "Wall", eng::Vector2 wall_size = {60.0, 1400.0})
        : eng::Node(std::move(name)), size(wall_size) {
        set_update_enabled(false);
        set_physics_update_enabled(false);
    }

    eng::Vector2 size;
    eng::BodyId body() const { return _body.id(); }

protected:
    void on_enter_tree() override {
        _body.ensure(*this, {eng::PhysicsShape::box(size)}, false, BOUNCE, FRICTION);
    }

private:
    StaticActorBody _body;
};

}  // namespace game
