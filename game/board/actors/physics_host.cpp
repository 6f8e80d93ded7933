/*
 * Owns the board's physics world and translates between it and the scene. Each physics frame
 * reaches the world through `step_physics`, unless automatic stepping is off. Positions pass
 * through the host's global transform, so moving or scaling the host needs no change to the
 * bodies.
 */
#include "game/board/actors/physics_host.h"

#include "engine/core/object_id.h"

namespace game {

PhysicsHost::PhysicsHost(std::string name)
    : eng::Node(std::move(name)), _world(std::make_shared<eng::PhysicsWorld>()) {}

void PhysicsHost::step_physics(double dt) {
    _world->step(dt);
}

eng::Vector2 PhysicsHost::to_world(eng::Vector2 global_position) const {
    return get_global_transform().affine_inverse().xform(global_position);
}

eng::Vector2 PhysicsHost::to_global(eng::Vector2 world_position) const {
    return get_global_transform().xform(world_position);
}

std::optional<eng::RayHit> PhysicsHost::cast_vfx_ray(eng::Vector2 from, eng::Vector2 to,
                                                     uint32_t mask) const {
    std::optional<eng::RayHit> hit = _world->raycast(to_world(from), to_world(to), mask);
    if (hit) {
        // Only the point is converted back; the hit's other values stay as the world reported
        // them.
        hit->point = to_global(hit->point);
    }
    return hit;
}

PhysicsHost* PhysicsHost::find_for(const eng::Node* node) {
    // The search starts at `node` itself, so a host finds itself, and a null `node` gives null.
    for (const eng::Node* at = node; at != nullptr; at = at->get_parent()) {
        if (auto* host = dynamic_cast<PhysicsHost*>(const_cast<eng::Node*>(at))) {
            return host;
        }
    }
    return nullptr;
}

eng::Node* PhysicsHost::node_of(const eng::PhysicsWorld& world, eng::BodyId body) {
    // A dead body is turned away before its user data is read.
    if (!world.is_alive(body)) {
        return nullptr;
    }
    return eng::object_cast<eng::Node>(eng::ObjectId::from_int(world.user_data(body)));
}

void PhysicsHost::physics_update(double delta) {
    if (_auto_step) {
        step_physics(delta);
    }
}

}  // namespace game
