#pragma once

#include <box2d/b2_world_callbacks.h>

namespace eng {

class PhysicsWorld;

/// Box2D's filter and contact listener for one PhysicsWorld, owned by it. It only forwards:
/// the world decides, and records what happened for after the step.
class PhysicsContactListener : public b2ContactFilter, public b2ContactListener {
public:
    explicit PhysicsContactListener(PhysicsWorld& world) : _world(world) {}

    bool ShouldCollide(b2Fixture* fixture_a, b2Fixture* fixture_b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* old_manifold) override;

private:
    PhysicsWorld& _world;
};

}  // namespace eng
