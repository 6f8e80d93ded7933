#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/physics/body_id.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/node.h"
#include "game/fx/world/framework/vfx_ray_caster.h"

namespace game {

/// The node that carries the board's physics world. Board actors (balls, peg and bucket slots,
/// dividers, bumpers, areas) find the nearest PhysicsHost above them when they enter the tree
/// and make their bodies in its world. World coordinates are the host's own space, so a board
/// scaled to fit the screen still runs its physics in design pixels.
///
/// The host owns the world through a shared_ptr; actors keep a weak_ptr, so a body outliving its
/// world (the board torn down child by child) is simply forgotten. By default the host steps the
/// world once in each of its own physics frames; the play screen may switch that off and call
/// `step_physics` itself. It also answers the board effects' ray queries, so their debris bounces
/// off the board's bodies.
class PhysicsHost : public eng::Node, public VfxRayCaster {
public:
    explicit PhysicsHost(std::string name = "PhysicsHost");

    eng::PhysicsWorld& world() { return *_world; }
    const eng::PhysicsWorld& world() const { return *_world; }
    std::weak_ptr<eng::PhysicsWorld> world_handle() const { return _world; }

    void set_auto_step(bool enabled) { _auto_step = enabled; }
    bool is_auto_step() const { return _auto_step; }
    /// Steps the world by `dt` seconds; its callbacks run before this returns.
    void step_physics(double dt);

    /// Global (screen) position to the world's space and back.
    eng::Vector2 to_world(eng::Vector2 global_position) const;
    eng::Vector2 to_global(eng::Vector2 world_position) const;

    /// The nearest PhysicsHost among `node` and its ancestors, or null.
    static PhysicsHost* find_for(const eng::Node* node);
    /// The node whose body this is (bodies carry their node's object id as user data), or null.
    static eng::Node* node_of(const eng::PhysicsWorld& world, eng::BodyId body);

    void physics_update(double delta) override;
    std::optional<eng::RayHit> cast_vfx_ray(eng::Vector2 from, eng::Vector2 to, uint32_t mask) const override;

private:
    std::shared_ptr<eng::PhysicsWorld> _world;
    bool _auto_step = true;
};

}  // namespace game
