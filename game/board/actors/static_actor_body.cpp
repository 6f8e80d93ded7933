/*
 * Ties one physics body to an actor and remembers its settings, so that it can be made again.
 * `ensure` creates it, `rebuild` destroys and recreates it, and the destructor removes it. The
 * world is held weakly, so it may go away before the actor does.
 */
#include "game/board/actors/static_actor_body.h"

#include "game/board/actors/physics_host.h"

namespace game {

StaticActorBody::~StaticActorBody() {
    destroy();
}

eng::PhysicsWorld* StaticActorBody::world() const {
    // Null when the world is gone or the body is no longer alive. The result is a raw pointer that
    // does not keep the world alive, so don't store it.
    auto w = _world.lock();
    return w && w->is_alive(_body) ? w.get() : nullptr;
}

bool StaticActorBody::ensure(eng::Node& owner, const std::vector<eng::PhysicsShape>& shapes, bool area,
                             double bounce, double friction, uint32_t layer, uint32_t mask) {
    // With a live body the arguments are ignored, even if they differ.
    if (world() != nullptr) {
        return true;
    }
    PhysicsHost* host = PhysicsHost::find_for(&owner);
    if (host == nullptr || shapes.empty()) {
        return false;
    }
    _area = area;
    _bounce = bounce;
    _friction = friction;
    _layer = layer;
    _mask = mask;
    eng::StaticBodyDef def;
    def.position = host->to_world(owner.get_global_position());
    def.shapes = shapes;
    def.bounce = bounce;
    def.friction = friction;
    def.collision_layer = layer;
    def.collision_mask = mask;
    // Lets a contact be traced back to the actor.
    def.user_data = owner.id().to_int();
    _body = area ? host->world().create_area(def) : host->world().create_static_body(def);
    if (_body.is_null()) {
        return false;
    }
    _world = host->world_handle();
    // Callbacks and the disabled flag may be set before a body exists; they are applied here, and
    // again after each rebuild.
    host->world().set_callbacks(_body, _callbacks);
    if (_disabled) {
        host->world().set_shapes_disabled(_body, true);
    }
    return true;
}

bool StaticActorBody::rebuild(eng::Node& owner, const std::vector<eng::PhysicsShape>& shapes) {
    if (world() == nullptr) {
        return false;
    }
    // Must come first, since `ensure` returns early while a body lives. Pass at least one shape,
    // or the actor ends up without a body.
    destroy();
    return ensure(owner, shapes, _area, _bounce, _friction, _layer, _mask);
}

void StaticActorBody::set_callbacks(eng::BodyCallbacks callbacks) {
    _callbacks = std::move(callbacks);
    if (eng::PhysicsWorld* w = world()) {
        w->set_callbacks(_body, _callbacks);
    }
}

void StaticActorBody::sync_position(eng::Node& owner) {
    eng::PhysicsWorld* w = world();
    PhysicsHost* host = PhysicsHost::find_for(&owner);
    if (w != nullptr && host != nullptr) {
        w->set_position(_body, host->to_world(owner.get_global_position()));
    }
}

void StaticActorBody::destroy() {
    if (auto w = _world.lock()) {
        w->destroy_body(_body);
    }
    _body = {};
}

bool StaticActorBody::set_shapes_disabled(bool disabled) {
    _disabled = disabled;
    eng::PhysicsWorld* w = world();
    // False without a body, though the flag is still kept for the next one.
    return w != nullptr && w->set_shapes_disabled(_body, disabled);
}

bool StaticActorBody::shapes_disabled() const {
    return _disabled;
}

}  // namespace game
