#pragma once

#include <functional>

#include "engine/physics/body_id.h"
#include "engine/physics/contact_info.h"

namespace eng {

/// The reports a body may receive. All of them run after PhysicsWorld::step has returned from
/// Box2D, never inside it, so a handler may create, move or destroy bodies. Any may be empty.
/// - contact_began / contact_ended: another solid body started or stopped touching this one
///   (once per pair of bodies, however many shapes touch);
/// - body_entered / body_exited: for an area, a body started or stopped overlapping it.
struct BodyCallbacks {
    std::function<void(const ContactInfo&)> contact_began;
    std::function<void(BodyId other)> contact_ended;
    std::function<void(BodyId other)> body_entered;
    std::function<void(BodyId other)> body_exited;
};

}  // namespace eng
