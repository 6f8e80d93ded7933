/*
 * Runs a Box2D world behind handles of index and generation, taking and giving pixels while Box2D
 * works in metres. Slots hold the state of each body; the index stored in the Box2D body's user
 * data leads from a fixture back to its slot. During a step the contact hooks only queue events,
 * and step delivers them to the callbacks once the solver is done, so handlers may create, change
 * or destroy bodies. Bodies destroyed by a handler stay in Box2D until the current batch of events
 * ends. Frozen bodies stay dynamic and are put back after each solve.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/log.h"
#include "engine/physics/physics_contact_listener.h"
#include "engine/physics/physics_units.h"

namespace eng {

namespace {

constexpr const char* LOG_NAME = "PhysicsWorld";

bool finite(double v) {
    return std::isfinite(v);
}
bool finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Inverse of the userData.pointer written when a body is created. It works for a destroyed body
// too until _release_slot has run, so the contact hooks can still find the slot.
uint32_t slot_index_of(b2Fixture* fixture) {
    return uint32_t(fixture->GetBody()->GetUserData().pointer);
}

// Builds the same key for both orders of a pair, since Box2D may name either body first. For (7,
// 3) and (3, 7) alike the smaller index goes in the upper half: 3 << 32 | 7.
uint64_t pair_key(uint32_t a, uint32_t b) {
    if (a > b) {
        std::swap(a, b);
    }
    return (uint64_t(a) << 32) | b;
}

// Box2D's hull builder silently replaces a bad outline by a 2 m box, so outlines are checked
// here first: strictly convex, no point on top of another.
bool is_usable_polygon(const std::vector<Vector2>& points) {
    // The upper limit also protects the fixed array in _create_fixed, which has
    // b2_maxPolygonVertices entries and is filled without a further check.
    const size_t n = points.size();
    if (n < 3 || n > size_t(b2_maxPolygonVertices)) {
        return false;
    }
    // Sign of the previous corner's turn; 0 means no corner has been measured yet. Either winding
    // is accepted as long as every corner turns the same way.
    double sign = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const Vector2 a = points[i];
        const Vector2 b = points[(i + 1) % n];
        const Vector2 c = points[(i + 2) % n];
        // Testing a alone is enough, because i reaches each point in turn. A NaN in b or c slips
        // through the comparisons of this round but is caught when that point becomes a.
        // Neighbours closer than half a pixel count as one point.
        if (!finite(a) || (b - a).length() < 0.5) {
            return false;
        }
        // The cross product of two successive edges is near zero when they lie on one line and
        // changes sign at a dent. On a 10 px square each corner gives 100 in magnitude with one
        // sign, so the outline passes.
        const double turn = (b - a).cross(c - b);
        if (std::abs(turn) < 1e-6 || (sign != 0.0 && (turn > 0.0) != (sign > 0.0))) {
            return false;
        }
        sign = turn;
    }
    return true;
}

// Guards _create_fixed, which feeds these numbers to Box2D without looking at them again. NaN
// fails the finite tests, and zero or negative sizes are refused for the shapes that have a size.
bool is_usable_shape(const PhysicsShape& shape) {
    if (!finite(shape.offset) || !finite(shape.rotation)) {
        return false;
    }
    switch (shape.type) {
        case PhysicsShape::Type::CIRCLE:
            return finite(shape.radius) && shape.radius > 0.0;
        case PhysicsShape::Type::BOX:
            return finite(shape.size) && shape.size.x > 0.0 && shape.size.y > 0.0;
        case PhysicsShape::Type::CAPSULE:
            return finite(shape.radius) && finite(shape.height) && shape.radius > 0.0 && shape.height > 0.0;
        case PhysicsShape::Type::POLYGON:
            return is_usable_polygon(shape.points);
    }
    return false;
}

// Keeps the nearest accepted fixture of a ray cast. Box2D reports fixtures in no useful order, so
// the return value of ReportFixture does the sorting: it shortens the ray to each accepted hit.
// The last hit stored is therefore the closest.
class ClosestRayCallback : public b2RayCastCallback {
public:
    using Accept = std::function<bool(b2Fixture*)>;
    explicit ClosestRayCallback(Accept accept) : _accept(std::move(accept)) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        if (!_accept(fixture)) {
            // -1 tells Box2D to act as if this fixture were not there and go on with the ray at
            // its present length. Returning 0 would end the cast instead.
            return -1.0f;
        }
        hit = true;
        hit_fixture = fixture;
        hit_point = point;
        hit_normal = normal;
        hit_fraction = fraction;
        // Clips the ray at this hit. With hits at 0.7 and then 0.4, the second overwrites the
        // first; a fixture at 0.9 would no longer be reported after either.
        return fraction;
    }

    bool hit = false;
    b2Fixture* hit_fixture = nullptr;
    b2Vec2 hit_point{0.0f, 0.0f};
    b2Vec2 hit_normal{0.0f, 0.0f};
    float hit_fraction = 1.0f;

private:
    Accept _accept;
};

}  // namespace

// One listener object serves as both contact filter and contact listener. Box2D keeps plain
// pointers to it and does not own it, so _listener has to exist for as long as the world is
// stepped or bodies are destroyed.
PhysicsWorld::PhysicsWorld()
    : _listener(std::make_unique<PhysicsContactListener>(*this)),
      _world(std::make_unique<b2World>(PhysicsUnits::to_b2(DEFAULT_GRAVITY))) {
    _world->SetContactFilter(_listener.get());
    _world->SetContactListener(_listener.get());
}

// Defined here because destroying the unique_ptr members needs the complete types of the world and
// the listener, which this file includes.
PhysicsWorld::~PhysicsWorld() = default;

// Advances the world, restores the frozen bodies, then delivers the events. The restore comes
// before the delivery so that handlers read the held positions. Returns false, with nothing
// advanced, when called from a handler or with a delta that is zero, negative or not finite.
bool PhysicsWorld::step(double dt) {
    // A nested step would run the solver and a second delivery inside the one in progress, while
    // the outer loop still holds its batch of events.
    if (_dispatching) {
        Log::warning(LOG_NAME, "step called from a physics callback; ignored");
        return false;
    }
    if (!finite(dt) || dt <= 0.0) {
        Log::warning(LOG_NAME, "step needs a positive finite delta; ignored");
        return false;
    }
    _world->Step(float(dt), VELOCITY_ITERATIONS, POSITION_ITERATIONS);

    // Frozen balls may have been shoved by others during the solve; put them back.
    for (const uint32_t index : _frozen_slots) {
        Slot& slot = _slots[index];
        if (!slot.alive || !slot.frozen || slot.kind != Kind::RIGID) {
            continue;
        }
        b2Body* body = slot.body;
        const b2Vec2 held{slot.frozen_x, slot.frozen_y};
        // Exact float comparison works because the held values were read back from the body
        // itself. It spares SetTransform, and the broad phase update that comes with it, for
        // bodies that did not move.
        if (body->GetPosition() != held || body->GetAngle() != slot.frozen_angle) {
            body->SetTransform(held, slot.frozen_angle);
        }
        // Contacts and joints of the solver can leave speed in the body even when its position is
        // unchanged; left in place, it would carry the body away in the next step.
        body->SetLinearVelocity({0.0f, 0.0f});
        body->SetAngularVelocity(0.0f);
    }
    _dispatch_events();
    return true;
}

void PhysicsWorld::set_gravity(Vector2 pixels_per_second_squared) {
    if (!finite(pixels_per_second_squared)) {
        Log::warning(LOG_NAME, "gravity must be finite; ignored");
        return;
    }
    _world->SetGravity(PhysicsUnits::to_b2(pixels_per_second_squared));
}

Vector2 PhysicsWorld::gravity() const {
    return PhysicsUnits::to_vector(_world->GetGravity());
}

void PhysicsWorld::set_restitution_threshold(double pixels_per_second) {
    if (!finite(pixels_per_second) || pixels_per_second < 0.0) {
        Log::warning(LOG_NAME, "restitution threshold must be 0 or more; ignored");
        return;
    }
    // Kept in pixels so that bodies created later get the same threshold; the loops below bring
    // the existing ones up to date. A value of 50 px/s becomes 1 m/s.
    _restitution_threshold = pixels_per_second;
    const float metres = PhysicsUnits::to_metres(pixels_per_second);
    for (b2Body* body = _world->GetBodyList(); body != nullptr; body = body->GetNext()) {
        for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            f->SetRestitutionThreshold(metres);
        }
    }
    // Existing contacts keep the threshold they were made with unless told.
    for (b2Contact* c = _world->GetContactList(); c != nullptr; c = c->GetNext()) {
        // Mixes the threshold anew from the two fixtures, so the fixtures have to be updated
        // first.
        c->ResetRestitutionThreshold();
    }
}

// Hands out a slot, reusing the most recently freed index before growing the table. Growing may
// move the slots, so pointers and references to a Slot taken before this call must not be used
// after it.
BodyId PhysicsWorld::_allocate_slot() {
    uint32_t index;
    if (!_free_slots.empty()) {
        index = _free_slots.back();
        _free_slots.pop_back();
    } else {
        index = uint32_t(_slots.size());
        _slots.emplace_back();
    }
    Slot& slot = _slots[index];
    // A new generation makes old handles to this index stop matching. After the largest 32-bit
    // value the count wraps to 0, which is skipped in favour of 1.
    const uint32_t generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
    // Clears what the previous owner left, such as layers, exceptions and frozen state. It also
    // resets the generation, which is why that was worked out beforehand.
    slot = Slot{};
    slot.generation = generation;
    slot.alive = true;
    ++_alive_count;
    return {index, generation};
}

// Checks everything before a slot is taken, so a refused definition leaves no trace and returns a
// default handle. The circle is the body's one fixture, which set_mass relies on.
BodyId PhysicsWorld::create_rigid_circle(const RigidBodyDef& def) {
    const bool numbers_ok = finite(def.position) && finite(def.rotation) && finite(def.radius) &&
                            finite(def.mass) && finite(def.gravity_scale) && finite(def.bounce) &&
                            finite(def.friction) && finite(def.linear_velocity) &&
                            finite(def.angular_velocity) && finite(def.linear_damping) &&
                            finite(def.angular_damping);
    if (!numbers_ok || def.radius <= 0.0 || def.mass <= 0.0) {
        Log::warning(LOG_NAME, "rigid body needs a positive radius and mass and finite values; not created");
        return {};
    }
    const BodyId id = _allocate_slot();
    Slot& slot = _slots[id.index];
    slot.kind = Kind::RIGID;
    slot.user_data = def.user_data;
    slot.layer = def.collision_layer;
    slot.mask = def.collision_mask;
    // Out-of-range material values are corrected rather than refused: a bounce of 1.4 becomes 1.0
    // and a friction of -0.2 becomes 0.
    slot.material = {std::clamp(def.bounce, 0.0, 1.0), std::max(def.friction, 0.0)};
    // The wanted scale is kept apart from the body's, because a frozen body has its Box2D scale
    // set to 0 and needs this value when it resumes.
    slot.gravity_scale = def.gravity_scale;

    b2BodyDef body_def;
    body_def.type = b2_dynamicBody;
    body_def.position = PhysicsUnits::to_b2(def.position);
    body_def.angle = float(def.rotation);
    body_def.linearVelocity = PhysicsUnits::to_b2(def.linear_velocity);
    body_def.angularVelocity = float(def.angular_velocity);
    body_def.linearDamping = float(std::max(def.linear_damping, 0.0));
    body_def.angularDamping = float(std::max(def.angular_damping, 0.0));
    body_def.fixedRotation = def.fixed_rotation;
    body_def.bullet = def.bullet;
    body_def.allowSleep = def.can_sleep;
    body_def.gravityScale = float(def.gravity_scale);
    // The link back from Box2D to the slot. The index is stored, not a pointer, because the slot
    // table moves when it grows.
    body_def.userData.pointer = id.index;
    slot.body = _world->CreateBody(&body_def);

    b2CircleShape circle;
    circle.m_radius = PhysicsUnits::to_metres(def.radius);
    b2FixtureDef fixture_def;
    fixture_def.shape = &circle;
    // Only a stand-by value: set_mass below replaces the mass Box2D derives from it. The call must
    // follow CreateFixture, as it reads the radius from the fixture.
    fixture_def.density = 1.0f;
    fixture_def.friction = float(slot.material.friction);
    fixture_def.restitution = float(slot.material.bounce);
    fixture_def.restitutionThreshold = PhysicsUnits::to_metres(_restitution_threshold);
    slot.body->CreateFixture(&fixture_def);
    set_mass(id, def.mass);
    return id;
}

BodyId PhysicsWorld::create_static_body(const StaticBodyDef& def) {
    return _create_fixed(def, Kind::STATIC);
}

BodyId PhysicsWorld::create_area(const StaticBodyDef& def) {
    return _create_fixed(def, Kind::AREA);
}

// Builds static bodies and areas alike; an area is a static body whose fixtures are sensors. One
// unusable shape rejects the whole definition, and does so before a slot is taken. Box2D pairs two
// bodies only if at least one is dynamic, so an area reports rigid bodies but neither static
// bodies nor other areas.
BodyId PhysicsWorld::_create_fixed(const StaticBodyDef& def, Kind kind) {
    bool ok = !def.shapes.empty() && finite(def.position) && finite(def.rotation) && finite(def.bounce) &&
              finite(def.friction);
    for (const PhysicsShape& shape : def.shapes) {
        ok = ok && is_usable_shape(shape);
    }
    if (!ok) {
        Log::warning(LOG_NAME, kind == Kind::AREA ? "area has no usable shapes; not created"
                                                  : "static body has no usable shapes; not created");
        return {};
    }
    const BodyId id = _allocate_slot();
    Slot& slot = _slots[id.index];
    slot.kind = kind;
    slot.user_data = def.user_data;
    slot.layer = def.collision_layer;
    slot.mask = def.collision_mask;
    slot.material = {std::clamp(def.bounce, 0.0, 1.0), std::max(def.friction, 0.0)};

    b2BodyDef body_def;
    body_def.type = b2_staticBody;
    body_def.position = PhysicsUnits::to_b2(def.position);
    body_def.angle = float(def.rotation);
    body_def.userData.pointer = id.index;
    b2Body* body = _world->CreateBody(&body_def);
    slot.body = body;

    b2FixtureDef fixture_def;
    fixture_def.isSensor = kind == Kind::AREA;
    fixture_def.friction = float(slot.material.friction);
    fixture_def.restitution = float(slot.material.bounce);
    fixture_def.restitutionThreshold = PhysicsUnits::to_metres(_restitution_threshold);
    // CreateFixture clones the shape, so a local shape may go out of scope afterwards. fixture_def
    // is shared by all the shapes, and each use sets the shape pointer anew before creating.
    auto add_circle = [&](double radius, Vector2 centre) {
        b2CircleShape circle;
        circle.m_radius = PhysicsUnits::to_metres(radius);
        circle.m_p = PhysicsUnits::to_b2(centre);
        fixture_def.shape = &circle;
        body->CreateFixture(&fixture_def);
    };
    auto add_box = [&](Vector2 half, Vector2 centre, double angle) {
        b2PolygonShape box;
        box.SetAsBox(PhysicsUnits::to_metres(half.x), PhysicsUnits::to_metres(half.y),
                     PhysicsUnits::to_b2(centre), float(angle));
        fixture_def.shape = &box;
        body->CreateFixture(&fixture_def);
    };
    for (const PhysicsShape& shape : def.shapes) {
        switch (shape.type) {
            case PhysicsShape::Type::CIRCLE:
                add_circle(shape.radius, shape.offset);
                break;
            case PhysicsShape::Type::BOX:
                // SetAsBox expects half extents: a box of 80 by 20 px is passed on as 40 by 10 px,
                // which is 0.8 by 0.2 m.
                add_box(shape.size * 0.5, shape.offset, shape.rotation);
                break;
            case PhysicsShape::Type::CAPSULE: {
                // The height counts from tip to tip, caps included. Height 100 and radius 20 give
                // 30: a box 40 px wide and 60 px long, with cap centres 30 px either side of the
                // offset. Height 40 with the same radius gives 0 and becomes a plain circle.
                const double half_straight = shape.height * 0.5 - shape.radius;
                if (half_straight <= 0.0) {
                    add_circle(shape.radius, shape.offset);
                    break;
                }
                // Box2D has no capsule: a box for the straight part and a circle for each cap.
                const Vector2 axis = Vector2{0.0, half_straight}.rotated(shape.rotation);
                add_box({shape.radius, half_straight}, shape.offset, shape.rotation);
                add_circle(shape.radius, shape.offset - axis);
                add_circle(shape.radius, shape.offset + axis);
                break;
            }
            case PhysicsShape::Type::POLYGON: {
                b2Vec2 points[b2_maxPolygonVertices];
                for (size_t i = 0; i < shape.points.size(); ++i) {
                    points[i] = PhysicsUnits::to_b2(shape.points[i]);
                }
                b2PolygonShape polygon;
                polygon.Set(points, int32(shape.points.size()));
                fixture_def.shape = &polygon;
                body->CreateFixture(&fixture_def);
                break;
            }
        }
    }
    return id;
}

// Invalidates the handle at once; a stale handle is ignored. Outside a callback the Box2D body
// goes at once too, and the resulting exit events wait for the next step to be delivered. Inside a
// callback the body is released at the end of the batch, and until then other bodies may still
// list it as touching.
void PhysicsWorld::destroy_body(BodyId id) {
    Slot* slot = _slot(id);
    if (slot == nullptr) {
        return;
    }
    // Cleared first: from here on lookups fail, the contact filter refuses the body and rays pass
    // through it, even if its Box2D body lives on for a while.
    slot->alive = false;
    --_alive_count;
    if (slot->frozen) {
        _forget_frozen(id.index);
    }
    // The index will be reused: no other body may keep an exception naming it.
    for (uint32_t other : slot->exceptions) {
        // Exceptions are stored on both sides, so this body's own list names every other list that
        // has to be cleaned. Removing an element keeps the rest sorted, as the binary searches
        // need.
        auto& list = _slots[other].exceptions;
        list.erase(std::remove(list.begin(), list.end(), id.index), list.end());
    }
    slot->exceptions.clear();
    // A handler may be destroying its own body here; dispatch runs a copy of the callback, so
    // dropping the stored one does not end the function in progress.
    slot->callbacks = {};
    if (_dispatching) {
        // Holding the index back keeps it from being given to a new body while the batch is still
        // being delivered.
        _doomed.push_back(id.index);
        return;
    }
    _release_slot(id.index);
}

// Final step of destroying a body. DestroyBody calls the listener while it runs, and that needs
// the slot's index and old generation to be intact. So the index becomes free last, and the
// generation changes only when the slot is allocated again.
void PhysicsWorld::_release_slot(uint32_t index) {
    Slot& slot = _slots[index];
    if (slot.body != nullptr) {
        // Ends every contact of the body; the listener records the exits for the others.
        _world->DestroyBody(slot.body);
        slot.body = nullptr;
    }
    slot.kind = Kind::NONE;
    slot.touching.clear();
    _free_slots.push_back(index);
}

// The gate for handles coming from callers. If index 4 is destroyed in generation 1 and reused in
// generation 2, the handle {4, 1} gives null while {4, 2} gives the new body. The pointer lasts
// only until the slot table grows.
PhysicsWorld::Slot* PhysicsWorld::_slot(BodyId id) {
    if (id.index >= _slots.size()) {
        return nullptr;
    }
    Slot& slot = _slots[id.index];
    return slot.alive && slot.generation == id.generation ? &slot : nullptr;
}

const PhysicsWorld::Slot* PhysicsWorld::_slot(BodyId id) const {
    // Casting const away is sound here because the other overload changes nothing; the result is
    // const again on return.
    return const_cast<PhysicsWorld*>(this)->_slot(id);
}

// As _slot, but also null for static bodies and areas. Setters built on it return false for these,
// and getters return a neutral value.
PhysicsWorld::Slot* PhysicsWorld::_rigid(BodyId id) {
    Slot* slot = _slot(id);
    return slot != nullptr && slot->kind == Kind::RIGID ? slot : nullptr;
}

const PhysicsWorld::Slot* PhysicsWorld::_rigid(BodyId id) const {
    return const_cast<PhysicsWorld*>(this)->_rigid(id);
}

// Gives the current handle of an index without checking that the body is alive. _end_contact
// depends on this to name a body that is just being destroyed.
BodyId PhysicsWorld::_id_of(uint32_t index) const {
    return {index, _slots[index].generation};
}

bool PhysicsWorld::is_alive(BodyId id) const {
    return _slot(id) != nullptr;
}

PhysicsWorld::Kind PhysicsWorld::kind(BodyId id) const {
    const Slot* slot = _slot(id);
    return slot != nullptr ? slot->kind : Kind::NONE;
}

// Counts living handles, so a body destroyed in a callback is left out at once although Box2D
// still holds it until the batch ends.
int PhysicsWorld::body_count() const {
    return _alive_count;
}

// Replaces the whole set. Callbacks are looked up at delivery, so events already queued go to the
// new ones.
void PhysicsWorld::set_callbacks(BodyId id, BodyCallbacks callbacks) {
    if (Slot* slot = _slot(id)) {
        slot->callbacks = std::move(callbacks);
    }
}

void PhysicsWorld::set_user_data(BodyId id, int64_t value) {
    if (Slot* slot = _slot(id)) {
        slot->user_data = value;
    }
}

int64_t PhysicsWorld::user_data(BodyId id) const {
    const Slot* slot = _slot(id);
    return slot != nullptr ? slot->user_data : 0;
}

// Teleports a body of any kind, without touching its velocity.
bool PhysicsWorld::set_transform(BodyId id, Vector2 position, double rotation) {
    Slot* slot = _slot(id);
    if (slot == nullptr) {
        return false;
    }
    if (!finite(position) || !finite(rotation)) {
        Log::warning(LOG_NAME, "transform must be finite; ignored");
        return false;
    }
    slot->body->SetTransform(PhysicsUnits::to_b2(position), float(rotation));
    // Moves the held pose along with the body; otherwise the next step would put a frozen body
    // back where it was frozen. Reading from the body gives the exact floats that step compares.
    // For a body that is not frozen the values are unused, since set_frozen writes them afresh.
    slot->frozen_x = slot->body->GetPosition().x;
    slot->frozen_y = slot->body->GetPosition().y;
    slot->frozen_angle = slot->body->GetAngle();
    return true;
}

bool PhysicsWorld::set_position(BodyId id, Vector2 position) {
    const Slot* slot = _slot(id);
    return slot != nullptr && set_transform(id, position, slot->body->GetAngle());
}

Vector2 PhysicsWorld::position(BodyId id) const {
    const Slot* slot = _slot(id);
    return slot != nullptr ? PhysicsUnits::to_vector(slot->body->GetPosition()) : Vector2{};
}

// Unlike position, which returns a default vector for a dead handle, this lets the caller tell
// such a handle from a body at that very place. out is untouched on failure.
bool PhysicsWorld::find_position(BodyId id, Vector2& out) const {
    const Slot* slot = _slot(id);
    if (slot == nullptr) {
        return false;
    }
    out = PhysicsUnits::to_vector(slot->body->GetPosition());
    return true;
}

double PhysicsWorld::rotation(BodyId id) const {
    const Slot* slot = _slot(id);
    return slot != nullptr ? double(slot->body->GetAngle()) : 0.0;
}

bool PhysicsWorld::set_linear_velocity(BodyId id, Vector2 velocity) {
    Slot* slot = _rigid(id);
    if (slot == nullptr) {
        return false;
    }
    if (!finite(velocity)) {
        Log::warning(LOG_NAME, "velocity must be finite; ignored");
        return false;
    }
    if (slot->frozen) {
        // A frozen body must keep zero speed in Box2D, so the new velocity replaces the saved one
        // and takes effect on resuming. linear_velocity reads from the same place, so a caller
        // gets back what was written.
        slot->frozen_velocity = velocity;
    } else {
        slot->body->SetLinearVelocity(PhysicsUnits::to_b2(velocity));
    }
    return true;
}

Vector2 PhysicsWorld::linear_velocity(BodyId id) const {
    const Slot* slot = _rigid(id);
    if (slot == nullptr) {
        return {};
    }
    return slot->frozen ? slot->frozen_velocity : PhysicsUnits::to_vector(slot->body->GetLinearVelocity());
}

bool PhysicsWorld::set_angular_velocity(BodyId id, double radians_per_second) {
    Slot* slot = _rigid(id);
    if (slot == nullptr) {
        return false;
    }
    if (!finite(radians_per_second)) {
        Log::warning(LOG_NAME, "angular velocity must be finite; ignored");
        return false;
    }
    // Box2D would still turn a rotation-locked body by a written spin; the lock wins.
    const double spin = slot->body->IsFixedRotation() ? 0.0 : radians_per_second;
    if (slot->frozen) {
        slot->frozen_angular_velocity = spin;
    } else {
        slot->body->SetAngularVelocity(float(spin));
    }
    return true;
}

double PhysicsWorld::angular_velocity(BodyId id) const {
    const Slot* slot = _rigid(id);
    if (slot == nullptr) {
        return 0.0;
    }
    return slot->frozen ? slot->frozen_angular_velocity : double(slot->body->GetAngularVelocity());
}

bool PhysicsWorld::set_gravity_scale(BodyId id, double scale) {
    Slot* slot = _rigid(id);
    if (slot == nullptr) {
        return false;
    }
    if (!finite(scale)) {
        Log::warning(LOG_NAME, "gravity scale must be finite; ignored");
        return false;
    }
    // Stored even while frozen; set_frozen applies it on resuming. Writing it to the body now
    // would let gravity pull on a frozen ball.
    slot->gravity_scale = scale;
    if (!slot->frozen) {
        slot->body->SetGravityScale(float(scale));
    }
    return true;
}

double PhysicsWorld::gravity_scale(BodyId id) const {
    const Slot* slot = _rigid(id);
    return slot != nullptr ? slot->gravity_scale : 0.0;
}

// Sets mass and rotational inertia together, with the radius in metres. Mass 2 on a 20 px ball
// (0.4 m) gives an inertia of 0.5 * 2 * 0.16 = 0.16. Box2D leaves the inertia out for a body with
// locked rotation.
bool PhysicsWorld::set_mass(BodyId id, double mass) {
    Slot* slot = _rigid(id);
    if (slot == nullptr) {
        return false;
    }
    if (!finite(mass) || mass <= 0.0) {
        Log::warning(LOG_NAME, "mass must be positive; ignored");
        return false;
    }
    const float radius = slot->body->GetFixtureList()->GetShape()->m_radius;
    b2MassData data;
    data.mass = float(mass);
    data.center = {0.0f, 0.0f};
    data.I = 0.5f * data.mass * radius * radius;  // a solid disc
    slot->body->SetMassData(&data);
    return true;
}

double PhysicsWorld::mass(BodyId id) const {
    const Slot* slot = _rigid(id);
    return slot != nullptr ? double(slot->body->GetMass()) : 0.0;
}

bool PhysicsWorld::set_fixed_rotation(BodyId id, bool fixed) {
    Slot* slot = _rigid(id);
    if (slot == nullptr) {
        return false;
    }
    if (slot->body->IsFixedRotation() != fixed) {
        // Read before the lock changes, as Box2D would then fall back on density 1: a 0.4 m ball
        // of any mass would weigh about 0.5. set_mass also restores the matching inertia when the
        // rotation is unlocked.
        const double mass_now = slot->body->GetMass();
        slot->body->SetFixedRotation(fixed);  // recomputes the mass from density
        set_mass(id, mass_now);
    }
    return true;
}

bool PhysicsWorld::is_fixed_rotation(BodyId id) const {
    const Slot* slot = _rigid(id);
    return slot != nullptr && slot->body->IsFixedRotation();
}

bool PhysicsWorld::set_bullet(BodyId id, bool bullet) {
    Slot* slot = _rigid(id);
    if (slot == nullptr) {
        return false;
    }
    slot->body->SetBullet(bullet);
    return true;
}

bool PhysicsWorld::set_can_sleep(BodyId id, bool allowed) {
    Slot* slot = _rigid(id);
    if (slot == nullptr) {
        return false;
    }
    // Forbidding sleep also wakes the body if it is asleep.
    slot->body->SetSleepingAllowed(allowed);
    return true;
}

bool PhysicsWorld::set_sleeping(BodyId id, bool sleeping) {
    Slot* slot = _rigid(id);
    if (slot == nullptr) {
        return false;
    }
    slot->body->SetAwake(!sleeping);
    if (sleeping) {
        // Box2D drops a body's velocity when it is put to sleep. Clearing the saved values does
        // the same for a frozen body, which then resumes at rest.
        slot->frozen_velocity = {};
        slot->frozen_angular_velocity = 0.0;
    }
    return true;
}

bool PhysicsWorld::is_sleeping(BodyId id) const {
    const Slot* slot = _rigid(id);
    return slot != nullptr && !slot->body->IsAwake();
}

// Holds a rigid body in place and later lets it go on with the velocity it had. The real motion
// moves into the slot, while the Box2D body gets zero speed and zero gravity but keeps its
// contacts. Setters called meanwhile change the saved values, and these are what the resumed body
// gets.
bool PhysicsWorld::set_frozen(BodyId id, bool frozen) {
    Slot* slot = _rigid(id);
    if (slot == nullptr) {
        return false;
    }
    // Needed for more than speed: freezing a second time would save the zeroed velocity over the
    // real one, and the ball would resume at rest. It also keeps the index from entering the list
    // twice.
    if (slot->frozen == frozen) {
        return true;
    }
    b2Body* body = slot->body;
    slot->frozen = frozen;
    if (frozen) {
        // Kept sorted so that _forget_frozen can find the index by binary search.
        _frozen_slots.insert(std::lower_bound(_frozen_slots.begin(), _frozen_slots.end(), id.index),
                             id.index);
    } else {
        _forget_frozen(id.index);
    }
    if (frozen) {
        // Never SetType or SetEnabled: both drop the body's contacts, and a paused ball would
        // then enter the hit area it sits in a second time when it resumes.
        slot->frozen_velocity = PhysicsUnits::to_vector(body->GetLinearVelocity());
        slot->frozen_angular_velocity = body->GetAngularVelocity();
        slot->frozen_x = body->GetPosition().x;
        slot->frozen_y = body->GetPosition().y;
        slot->frozen_angle = body->GetAngle();
        body->SetGravityScale(0.0f);
        body->SetLinearVelocity({0.0f, 0.0f});
        body->SetAngularVelocity(0.0f);
    } else {
        body->SetGravityScale(float(slot->gravity_scale));
        body->SetLinearVelocity(PhysicsUnits::to_b2(slot->frozen_velocity));
        body->SetAngularVelocity(float(slot->frozen_angular_velocity));
        slot->frozen_velocity = {};
        slot->frozen_angular_velocity = 0.0;
    }
    return true;
}

// Does nothing if the index is not in the list.
void PhysicsWorld::_forget_frozen(uint32_t index) {
    const auto found = std::lower_bound(_frozen_slots.begin(), _frozen_slots.end(), index);
    if (found != _frozen_slots.end() && *found == index) {
        _frozen_slots.erase(found);
    }
}

bool PhysicsWorld::is_frozen(BodyId id) const {
    const Slot* slot = _rigid(id);
    return slot != nullptr && slot->frozen;
}

bool PhysicsWorld::set_material(BodyId id, PhysicsMaterial material) {
    Slot* slot = _slot(id);
    if (slot == nullptr) {
        return false;
    }
    if (!finite(material.bounce) || !finite(material.friction)) {
        Log::warning(LOG_NAME, "material values must be finite; ignored");
        return false;
    }
    // Storing is enough: _pre_solve reads the slot's material for each contact it handles, so
    // neither fixtures nor existing contacts need an update.
    slot->material = {std::clamp(material.bounce, 0.0, 1.0), std::max(material.friction, 0.0)};
    return true;
}

PhysicsMaterial PhysicsWorld::material(BodyId id) const {
    const Slot* slot = _slot(id);
    return slot != nullptr ? slot->material : PhysicsMaterial{};
}

// Makes Box2D ask the contact filter about this body again. Refilter marks the existing contacts,
// and those now refused are removed in the next step, which queues their end events. The slot must
// already hold its new layer, mask or exceptions when this is called, because pairing reads them
// at once.
void PhysicsWorld::_refilter(Slot& slot) {
    for (b2Fixture* f = slot.body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        f->Refilter();
    }
    // Box2D would pair the touched proxies only at the end of the next step, so a contact given
    // back would begin a step late; pairing now makes every filter change act on the next step.
    const_cast<b2ContactManager&>(_world->GetContactManager()).FindNewContacts();
}

bool PhysicsWorld::set_collision_layer(BodyId id, uint32_t layer) {
    Slot* slot = _slot(id);
    if (slot == nullptr) {
        return false;
    }
    if (slot->layer != layer) {
        slot->layer = layer;
        _refilter(*slot);
    }
    return true;
}

uint32_t PhysicsWorld::collision_layer(BodyId id) const {
    const Slot* slot = _slot(id);
    return slot != nullptr ? slot->layer : 0;
}

bool PhysicsWorld::set_collision_mask(BodyId id, uint32_t mask) {
    Slot* slot = _slot(id);
    if (slot == nullptr) {
        return false;
    }
    if (slot->mask != mask) {
        slot->mask = mask;
        _refilter(*slot);
    }
    return true;
}

uint32_t PhysicsWorld::collision_mask(BodyId id) const {
    const Slot* slot = _slot(id);
    return slot != nullptr ? slot->mask : 0;
}

bool PhysicsWorld::set_shapes_disabled(BodyId id, bool disabled) {
    Slot* slot = _slot(id);
    if (slot == nullptr) {
        return false;
    }
    if (slot->shapes_disabled != disabled) {
        slot->shapes_disabled = disabled;
        _refilter(*slot);
    }
    return true;
}

bool PhysicsWorld::are_shapes_disabled(BodyId id) const {
    const Slot* slot = _slot(id);
    return slot != nullptr && slot->shapes_disabled;
}

// Stops two bodies from colliding, though an area goes on noticing a body named in such a pair.
// Adding the same pair again changes nothing and still returns true; false means a dead handle or
// a body paired with itself.
bool PhysicsWorld::add_collision_exception(BodyId a, BodyId b) {
    Slot* slot_a = _slot(a);
    Slot* slot_b = _slot(b);
    if (slot_a == nullptr || slot_b == nullptr || a == b) {
        return false;
    }
    auto insert = [](std::vector<uint32_t>& list, uint32_t index) {
        auto at = std::lower_bound(list.begin(), list.end(), index);
        if (at != list.end() && *at == index) {
            return false;
        }
        list.insert(at, index);
        return true;
    };
    // Both lists are changed together, so finding the index in one says it is in the other.
    // _should_collide and has_collision_exception search one side only and depend on this
    // symmetry.
    if (insert(slot_a->exceptions, b.index)) {
        insert(slot_b->exceptions, a.index);
        // One side is enough here, because a contact between the two hangs on both bodies and is
        // marked through either.
        _refilter(*slot_a);
    }
    return true;
}

// True means that no exception remains, whether or not there was one; false is kept for dead
// handles.
bool PhysicsWorld::remove_collision_exception(BodyId a, BodyId b) {
    Slot* slot_a = _slot(a);
    Slot* slot_b = _slot(b);
    if (slot_a == nullptr || slot_b == nullptr) {
        return false;
    }
    auto erase = [](std::vector<uint32_t>& list, uint32_t index) {
        auto at = std::lower_bound(list.begin(), list.end(), index);
        if (at == list.end() || *at != index) {
            return false;
        }
        list.erase(at);
        return true;
    };
    if (erase(slot_a->exceptions, b.index)) {
        erase(slot_b->exceptions, a.index);
        // Touching the proxies lets the broad phase find the pair again.
        _refilter(*slot_a);
        _refilter(*slot_b);
    }
    return true;
}

bool PhysicsWorld::has_collision_exception(BodyId a, BodyId b) const {
    const Slot* slot_a = _slot(a);
    return slot_a != nullptr && _slot(b) != nullptr &&
           std::binary_search(slot_a->exceptions.begin(), slot_a->exceptions.end(), b.index);
}

// Bodies in solid contact with this one. An area answers with an empty list here, and a ball
// inside an area does not list the area, since only the area's side records an overlap. The list
// is a copy, so destroying bodies while walking through it does not disturb it.
std::vector<BodyId> PhysicsWorld::colliding_bodies(BodyId id) const {
    const Slot* slot = _slot(id);
    if (slot == nullptr || slot->kind == Kind::AREA) {
        return {};
    }
    return slot->touching;
}

std::vector<BodyId> PhysicsWorld::overlapping_bodies(BodyId area) const {
    const Slot* slot = _slot(area);
    if (slot == nullptr || slot->kind != Kind::AREA) {
        return {};
    }
    return slot->touching;
}

// Finds the nearest solid body whose layer is in the mask; the bodies' own masks play no part.
// Areas, disabled shapes, the excluded body and bodies awaiting release let the ray through.
std::optional<RayHit> PhysicsWorld::raycast(Vector2 from, Vector2 to, uint32_t mask, BodyId exclude) const {
    if (!finite(from) || !finite(to)) {
        Log::warning(LOG_NAME, "ray ends must be finite; no hit");
        return std::nullopt;
    }
    const b2Vec2 start = PhysicsUnits::to_b2(from);
    const b2Vec2 end = PhysicsUnits::to_b2(to);
    // Box2D asserts that a ray has a length. Testing after the conversion also catches ends that
    // become equal as floats.
    if ((end - start).LengthSquared() <= 0.0f) {
        return std::nullopt;
    }
    ClosestRayCallback callback([&](b2Fixture* fixture) {
        if (fixture->IsSensor()) {
            return false;
        }
        const uint32_t index = slot_index_of(fixture);
        const Slot& slot = _slots[index];
        return slot.alive && !slot.shapes_disabled && (slot.layer & mask) != 0 && _id_of(index) != exclude;
    });
    _world->RayCast(&callback, start, end);
    if (!callback.hit) {
        return std::nullopt;
    }
    RayHit hit;
    hit.body = _id_of(slot_index_of(callback.hit_fixture));
    hit.point = PhysicsUnits::to_vector(callback.hit_point);
    // A unit vector, so it is copied without the scaling from metres to pixels that the hit point
    // needs.
    hit.normal = {callback.hit_normal.x, callback.hit_normal.y};
    hit.fraction = callback.hit_fraction;
    return hit;
}

bool PhysicsWorld::_should_collide(b2Fixture* a, b2Fixture* b) const {
    const uint32_t index_a = slot_index_of(a);
    const uint32_t index_b = slot_index_of(b);
    const Slot& slot_a = _slots[index_a];
    const Slot& slot_b = _slots[index_b];
    if (!slot_a.alive || !slot_b.alive || slot_a.shapes_disabled || slot_b.shapes_disabled) {
        return false;
    }
    // Interest from one side is enough. With layer 1 and mask 0 on A, and layer 2 and mask 1 on B,
    // A's layer meets B's mask and the pair is accepted, although A asks for nothing.
    if ((slot_a.layer & slot_b.mask) == 0 && (slot_b.layer & slot_a.mask) == 0) {
        return false;
    }
    // Exceptions apply to solid contact only, so areas are decided before the lists are looked at.
    if (a->IsSensor() || b->IsSensor()) {
        return true;
    }
    // Searching A's list alone is enough because exceptions are always entered on both sides.
    return !std::binary_search(slot_a.exceptions.begin(), slot_a.exceptions.end(), index_b);
}

// Turns Box2D's contacts between shapes into one touch between bodies, updates the touching lists
// and queues the events. No callback runs here: the world is locked during a step, and bodies
// cannot be created or destroyed then.
void PhysicsWorld::_begin_contact(b2Contact* contact) {
    b2Fixture* fixture_a = contact->GetFixtureA();
    b2Fixture* fixture_b = contact->GetFixtureB();
    const uint32_t index_a = slot_index_of(fixture_a);
    const uint32_t index_b = slot_index_of(fixture_b);
    // A body made of several shapes touches through several contacts; it is one touch.
    if (++_pair_touch_counts[pair_key(index_a, index_b)] != 1) {
        return;
    }
    const BodyId id_a = _id_of(index_a);
    const BodyId id_b = _id_of(index_b);
    if (fixture_a->IsSensor() || fixture_b->IsSensor()) {
        // At most one fixture of a pair is a sensor: areas are static and never paired with each
        // other. If it is not A, it must be B.
        const bool a_is_area = fixture_a->IsSensor();
        const BodyId area = a_is_area ? id_a : id_b;
        const BodyId other = a_is_area ? id_b : id_a;
        _slots[area.index].touching.push_back(other);
        _events.push_back({EventType::BODY_ENTERED, area, other, {}});
        return;
    }
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    // The average of the contact points stands for the whole touch. The lower limit of 1 keeps the
    // division below defined.
    const int count = std::max(contact->GetManifold()->pointCount, 1);
    b2Vec2 point{0.0f, 0.0f};
    for (int i = 0; i < count; ++i) {
        point += manifold.points[i];
    }
    point *= 1.0f / float(count);
    b2Body* body_a = fixture_a->GetBody();
    b2Body* body_b = fixture_b->GetBody();
    // Velocity at the contact point, so spin is included. This contact has not been solved yet,
    // which makes it the speed of the impact and not of the rebound.
    const Vector2 velocity_a = PhysicsUnits::to_vector(body_a->GetLinearVelocityFromWorldPoint(point));
    const Vector2 velocity_b = PhysicsUnits::to_vector(body_b->GetLinearVelocityFromWorldPoint(point));
    // Box2D's normal points from A to B.
    const Vector2 normal_ab{manifold.normal.x, manifold.normal.y};

    ContactInfo info_a;
    info_a.self = id_a;
    info_a.other = id_b;
    info_a.point = PhysicsUnits::to_vector(point);
    // For each receiver the normal points from the other body towards itself, hence the flip for A
    // and the plain normal for B.
    info_a.normal = -normal_ab;
    info_a.relative_velocity = velocity_a - velocity_b;
    // Speed along the normal, with 0 for bodies moving apart. If A moves at (0, 300) onto a
    // resting B with normal_ab (0, 1), A's normal is (0, -1), the dot product is -300 and the
    // result 300. B has both vectors reversed and so the same speed, which is why info_b keeps the
    // copied value.
    info_a.approach_speed = std::max(0.0, -info_a.relative_velocity.dot(info_a.normal));
    ContactInfo info_b = info_a;
    info_b.self = id_b;
    info_b.other = id_a;
    info_b.normal = normal_ab;
    info_b.relative_velocity = velocity_b - velocity_a;

    _slots[index_a].touching.push_back(id_b);
    _slots[index_b].touching.push_back(id_a);
    _events.push_back({EventType::CONTACT_BEGAN, id_a, id_b, info_a});
    _events.push_back({EventType::CONTACT_BEGAN, id_b, id_a, info_b});
}

// Counterpart of _begin_contact, called during a step and also from DestroyBody in _release_slot.
// In the second case the handle of the dying body is still the one stored in the touching lists,
// so it can be found and removed.
void PhysicsWorld::_end_contact(b2Contact* contact) {
    b2Fixture* fixture_a = contact->GetFixtureA();
    b2Fixture* fixture_b = contact->GetFixtureB();
    const uint32_t index_a = slot_index_of(fixture_a);
    const uint32_t index_b = slot_index_of(fixture_b);
    auto found = _pair_touch_counts.find(pair_key(index_a, index_b));
    if (found == _pair_touch_counts.end()) {
        return;
    }
    if (--found->second > 0) {
        return;
    }
    // The entry must go, since the key holds bare indices: a later body in the same slot has to
    // start counting from 0.
    _pair_touch_counts.erase(found);
    const BodyId id_a = _id_of(index_a);
    const BodyId id_b = _id_of(index_b);
    auto forget = [](std::vector<BodyId>& list, BodyId id) {
        list.erase(std::remove(list.begin(), list.end(), id), list.end());
    };
    if (fixture_a->IsSensor() || fixture_b->IsSensor()) {
        const bool a_is_area = fixture_a->IsSensor();
        const BodyId area = a_is_area ? id_a : id_b;
        const BodyId other = a_is_area ? id_b : id_a;
        forget(_slots[area.index].touching, other);
        _events.push_back({EventType::BODY_EXITED, area, other, {}});
        return;
    }
    forget(_slots[index_a].touching, id_b);
    forget(_slots[index_b].touching, id_a);
    _events.push_back({EventType::CONTACT_ENDED, id_a, id_b, {}});
    _events.push_back({EventType::CONTACT_ENDED, id_b, id_a, {}});
}

// Overwrites the contact's bounce and friction with a mix of the two slots' current materials, so
// set_material acts on contacts that already exist.
void PhysicsWorld::_pre_solve(b2Contact* contact) {
    // Mixed here rather than once when the contact is made: a rule may lower a ball's bounce
    // while it is rolling on a peg, and Box2D would keep the old value for that contact.
    const Slot& slot_a = _slots[slot_index_of(contact->GetFixtureA())];
    const Slot& slot_b = _slots[slot_index_of(contact->GetFixtureB())];
    contact->SetRestitution(
        float(PhysicsMaterial::mix_bounce(slot_a.material.bounce, slot_b.material.bounce)));
    contact->SetFriction(
        float(PhysicsMaterial::mix_friction(slot_a.material.friction, slot_b.material.friction)));
}

// Delivers queued events until none are left. If a handler destroys a ball resting on a peg, the
// ball is released after that batch, which queues the end of the touch; the next round tells the
// peg and skips the ball, whose handle no longer resolves.
void PhysicsWorld::_dispatch_events() {
    _dispatching = true;
    while (!_events.empty()) {
        std::vector<Event> batch;
        // Taking the whole queue leaves _events free to grow while handlers run; those additions
        // wait for the next round instead of disturbing the loop over this batch.
        batch.swap(_events);
        for (const Event& event : batch) {
            // Looked up for each event, since an earlier handler in the batch may have destroyed
            // the receiver. The other body gets no such check, so an event can name one that is
            // already gone.
            const Slot* receiver = _slot(event.receiver);
            if (receiver == nullptr) {
                continue;
            }
            // Copied: a handler may create bodies, which can move the slot table.
            switch (event.type) {
                case EventType::CONTACT_BEGAN:
                    if (auto callback = receiver->callbacks.on_contact_began) {
                        callback(event.info);
                    }
                    break;
                case EventType::CONTACT_ENDED:
                    if (auto callback = receiver->callbacks.on_contact_ended) {
                        callback(event.other);
                    }
                    break;
                case EventType::BODY_ENTERED:
                    if (auto callback = receiver->callbacks.on_body_entered) {
                        callback(event.other);
                    }
                    break;
                case EventType::BODY_EXITED:
                    if (auto callback = receiver->callbacks.on_body_exited) {
                        callback(event.other);
                    }
                    break;
            }
        }
        std::vector<uint32_t> doomed;
        // Swapped out before the releases. Destroying these bodies may queue new end events, and
        // as this happens inside the loop they are still delivered in the same step.
        doomed.swap(_doomed);
        for (uint32_t index : doomed) {
            _release_slot(index);
        }
    }
    // Cleared only when queue and doomed list are both empty, so from here on destroy_body
    // releases bodies at once again.
    _dispatching = false;
}

}  // namespace eng
