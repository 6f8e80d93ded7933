#pragma once

#include <functional>

#include "engine/physics/body_id.h"
#include "engine/physics/contact_info.h"

namespace eng {

/// The reports a body may receive. All of them run after PhysicsWorld::step has returned from
/// Box2D, never inside it, so a handler may create, move or destroy bodies. Any may be empty.
/// - on_contact_began / on_contact_ended: another solid body started or stopped touching this one
///   (once per pair of bodies, however many shapes touch);
/// - on_body_entered / on_body_exited: for an area, a body started or stopped overlapping it.
struct BodyCallbacks {
    std::function<void(const ContactInfo&)> on_contact_began;
    std::function<void(BodyId other)> on_contact_ended;
    std::function<void(BodyId other)> on_body_entered;
    std::function<void(BodyId other)> on_body_exited;
};

}  // namespace eng
