#pragma once

#include <memory>
#include <vector>

#include "engine/physics/body_callbacks.h"
#include "engine/physics/body_id.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/static_body_def.h"

namespace eng {
class Node;
}

namespace game {

/// A fixed body or area that a board actor keeps in the nearest PhysicsHost's world: made when
/// the actor enters the tree (placed at the actor's global position), destroyed with the actor.
/// A value member of the actor; it tags the body with the actor's object id so contacts can
/// find the actor again.
class StaticActorBody {
public:
    StaticActorBody() = default;
    ~StaticActorBody();
    StaticActorBody(const StaticActorBody&) = delete;
    StaticActorBody& operator=(const StaticActorBody&) = delete;

    /// Makes the body (or area) for `owner` when it has none yet and a host is found.
    bool ensure(eng::Node& owner, const std::vector<eng::PhysicsShape>& shapes, bool area,
                double bounce = 0.0, double friction = 1.0, uint32_t layer = 1, uint32_t mask = 1);
    /// Replaces the shapes: the body is made anew in place (callbacks kept).
    bool rebuild(eng::Node& owner, const std::vector<eng::PhysicsShape>& shapes);
    void set_callbacks(eng::BodyCallbacks callbacks);
    /// Moves the body to the owner's current global position.
    void sync_position(eng::Node& owner);
    void destroy();

    eng::BodyId id() const { return _body; }
    eng::PhysicsWorld* world() const;
    bool set_shapes_disabled(bool disabled);
    bool shapes_disabled() const;

private:
    std::weak_ptr<eng::PhysicsWorld> _world;
    eng::BodyId _body;
    bool _area = false;
    double _bounce = 0.0;
    double _friction = 1.0;
    uint32_t _layer = 1;
    uint32_t _mask = 1;
    bool _disabled = false;
    eng::BodyCallbacks _callbacks;
};

}  // namespace game
