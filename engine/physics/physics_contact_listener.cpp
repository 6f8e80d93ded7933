/*
 * Routes Box2D's filter and contact callbacks into handlers on the world.
 */
#include "engine/physics/physics_contact_listener.h"

#include "engine/physics/physics_world.h"

namespace eng {

bool PhysicsContactListener::ShouldCollide(b2Fixture* fixture_a, b2Fixture* fixture_b) {
    return _world._should_collide(fixture_a, fixture_b);
}

void PhysicsContactListener::BeginContact(b2Contact* contact) {
    _world._begin_contact(contact);
}

// Box2D can also call this outside a step, when a body or fixture that is still touching another
// is destroyed.
void PhysicsContactListener::EndContact(b2Contact* contact) {
    _world._end_contact(contact);
}

void PhysicsContactListener::PreSolve(b2Contact* contact, const b2Manifold*) {
    _world._pre_solve(contact);
}

}  // namespace eng
