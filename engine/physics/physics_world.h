#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/body_callbacks.h"
#include "engine/physics/body_id.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/ray_hit.h"
#include "engine/physics/rigid_body_def.h"
#include "engine/physics/static_body_def.h"

class b2World;
class b2Body;
class b2Contact;
class b2Fixture;

namespace eng {

class PhysicsContactListener;

/// The 2D physics of one play screen, over Box2D. The play screen owns it; it owns every body,
/// and everything else refers to a body by its BodyId. Pixels, px/s and radians with y down
/// everywhere; the metre conversion happens only inside (50 px per metre).
///
/// Collision rule: two bodies may touch when (a.layer & b.mask) != 0 or (b.layer & a.mask) != 0,
/// neither has its shapes disabled, and, for two solid bodies, no exception joins them.
/// The same rule decides which bodies an area notices; exceptions never hide a body from an area.
///
/// Reports are gathered while Box2D steps (its world is locked then) and handed to the bodies'
/// callbacks after it, in the order Box2D produced them, which is the same on every run with the
/// same calls. A body destroyed from a callback stops resolving at once; Box2D lets go of it
/// when the round of callbacks ends, and the exits that causes are reported in the same step.
///
/// Bounce and friction of a contact are mixed from the two bodies' materials before every
/// solve by PhysicsMaterial::mix_bounce and mix_friction. Box2D only bounces contacts that
/// close faster than the restitution threshold (default 50 px/s, Box2D's 1 m/s); slower ones
/// are inelastic, which is what lets a ball come to rest on a peg instead of jittering.
class PhysicsWorld {
public:
    static constexpr double FIXED_STEP = 1.0 / 120.0;
    static constexpr int VELOCITY_ITERATIONS = 8;
    static constexpr int POSITION_ITERATIONS = 3;
    static constexpr Vector2 DEFAULT_GRAVITY{0.0, 3000.0};
    static constexpr double DEFAULT_RESTITUTION_THRESHOLD = 50.0;

    enum class Kind { NONE, RIGID, STATIC, AREA };

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Advances the world by `dt` seconds (the board passes FIXED_STEP from its physics frame),
    /// then runs the callbacks of everything that began or ended during the step. Refused, with
    /// a warning, for a dt that is not a positive finite number and when called from a callback.
    bool step(double dt = FIXED_STEP);

    void set_gravity(Vector2 pixels_per_second_squared);
    Vector2 gravity() const;
    /// Closing speed in px/s below which contacts do not bounce; applies to every shape.
    void set_restitution_threshold(double pixels_per_second);
    double restitution_threshold() const { return _restitution_threshold; }

    /// Each returns the new body's id, or a null id (with a warning) when the def is unusable:
    /// a radius, mass or size that is not positive, a polygon that is not convex with 3 to 8
    /// points, no shapes, or a non-finite number.
    BodyId create_rigid_circle(const RigidBodyDef& def);
    BodyId create_static_body(const StaticBodyDef& def);
    /// An area has no solid presence: it only reports bodies entering and leaving its shapes.
    BodyId create_area(const StaticBodyDef& def);
    /// Destroys the body; a stale or null id is ignored. Areas it overlapped and bodies it
    /// touched get their exit reports after the current or next step.
    void destroy_body(BodyId id);

    bool is_alive(BodyId id) const;
    Kind kind(BodyId id) const;
    int body_count() const;

    void set_callbacks(BodyId id, BodyCallbacks callbacks);
    void set_user_data(BodyId id, int64_t value);
    /// 0 for a stale id.
    int64_t user_data(BodyId id) const;

    // Placement. A transform write is a teleport: the next step starts there, with no sweep
    // from the old place, and the contacts it had are kept until that step re-tests them.
    bool set_transform(BodyId id, Vector2 position, double rotation);
    bool set_position(BodyId id, Vector2 position);
    Vector2 position(BodyId id) const;
    /// The body's position into `out`, or false (and `out` untouched) for a stale id: one look-up
    /// where `is_alive` and `position` would take two.
    bool find_position(BodyId id, Vector2& out) const;
    double rotation(BodyId id) const;

    // Motion of rigid bodies (ignored for the others). Writing a non-zero velocity wakes the body;
    // a spin written to a rotation-locked body is taken as 0.
    bool set_linear_velocity(BodyId id, Vector2 velocity);
    Vector2 linear_velocity(BodyId id) const;
    bool set_angular_velocity(BodyId id, double radians_per_second);
    double angular_velocity(BodyId id) const;
    bool set_gravity_scale(BodyId id, double scale);
    double gravity_scale(BodyId id) const;
    bool set_mass(BodyId id, double mass);
    double mass(BodyId id) const;
    bool set_fixed_rotation(BodyId id, bool fixed);
    bool is_fixed_rotation(BodyId id) const;
    bool set_bullet(BodyId id, bool bullet);
    bool set_can_sleep(BodyId id, bool allowed);
    /// Putting a body to sleep also zeroes its velocities (Box2D's rule); a touch wakes it.
    bool set_sleeping(BodyId id, bool sleeping);
    bool is_sleeping(BodyId id) const;

    /// A frozen body stays where it is and keeps its contacts and area overlaps, so a ball
    /// paused inside a peg's hit area does not enter it again on resume. Velocities written
    /// while frozen are kept and take effect when it thaws; freezing keeps the current ones.
    /// Other bodies still bounce off a frozen one, which is put back in place after each step.
    bool set_frozen(BodyId id, bool frozen);
    bool is_frozen(BodyId id) const;

    // Surface. Bounce is clamped to 0..1, friction to 0 or more.
    bool set_material(BodyId id, PhysicsMaterial material);
    PhysicsMaterial material(BodyId id) const;

    // Filtering; changes take effect at the next step, which reports the contacts they end.
    // A sleeping body finds the contacts a change allows only once it wakes (Box2D's rule).
    bool set_collision_layer(BodyId id, uint32_t layer);
    uint32_t collision_layer(BodyId id) const;
    bool set_collision_mask(BodyId id, uint32_t mask);
    uint32_t collision_mask(BodyId id) const;
    /// Switches every shape of the body off (true) or on: a disabled body touches nothing.
    bool set_shapes_disabled(BodyId id, bool disabled);
    bool are_shapes_disabled(BodyId id) const;
    /// The two solid bodies pass through each other until the exception is removed or either
    /// body is destroyed. Symmetric; adding it twice is the same as once.
    bool add_collision_exception(BodyId a, BodyId b);
    bool remove_collision_exception(BodyId a, BodyId b);
    bool has_collision_exception(BodyId a, BodyId b) const;

    /// The solid bodies touching this one after the last step, in the order the contacts began.
    std::vector<BodyId> colliding_bodies(BodyId id) const;
    /// The bodies inside an area after the last step, in the order they entered.
    std::vector<BodyId> overlapping_bodies(BodyId area) const;

    /// The first solid body whose layer shares a bit with `mask` along the segment from `from`
    /// to `to`; areas and `exclude` are skipped. Empty when nothing is hit.
    std::optional<RayHit> raycast(Vector2 from, Vector2 to, uint32_t mask = 0xFFFFFFFFu,
                                  BodyId exclude = {}) const;

private:
    friend class PhysicsContactListener;

    struct Slot {
        b2Body* body = nullptr;
        uint32_t generation = 0;
        bool alive = false;
        Kind kind = Kind::NONE;
        int64_t user_data = 0;
        uint32_t layer = 0;
        uint32_t mask = 0;
        bool shapes_disabled = false;
        PhysicsMaterial material;
        double gravity_scale = 1.0;
        bool frozen = false;
        Vector2 frozen_velocity;
        double frozen_angular_velocity = 0.0;
        float frozen_x = 0.0f;  // Box2D's own position and angle, so a snap-back is exact
        float frozen_y = 0.0f;
        float frozen_angle = 0.0f;
        std::vector<uint32_t> exceptions;  // slot indices, sorted
        std::vector<BodyId> touching;      // in begin order
        BodyCallbacks callbacks;
    };

    enum class EventType { CONTACT_BEGAN, CONTACT_ENDED, BODY_ENTERED, BODY_EXITED };
    struct Event {
        EventType type;
        BodyId receiver;
        BodyId other;
        ContactInfo info;
    };

    Slot* _slot(BodyId id);
    void _forget_frozen(uint32_t index);
    const Slot* _slot(BodyId id) const;
    Slot* _rigid(BodyId id);
    const Slot* _rigid(BodyId id) const;
    BodyId _id_of(uint32_t index) const;
    BodyId _allocate_slot();
    BodyId _create_fixed(const StaticBodyDef& def, Kind kind);
    void _refilter(Slot& slot);
    void _release_slot(uint32_t index);
    void _dispatch_events();

    // Box2D callbacks, world locked.
    bool _should_collide(b2Fixture* a, b2Fixture* b) const;
    void _begin_contact(b2Contact* contact);
    void _end_contact(b2Contact* contact);
    void _pre_solve(b2Contact* contact);

    std::unique_ptr<PhysicsContactListener> _listener;
    std::unique_ptr<b2World> _world;
    std::vector<Slot> _slots;
    std::vector<uint32_t> _free_slots;
    // Indices of the frozen bodies, ascending: the step puts back only these, in slot order,
    // without reading every slot of the board.
    std::vector<uint32_t> _frozen_slots;
    std::vector<uint32_t> _doomed;  // destroyed during dispatch, released after it
    std::unordered_map<uint64_t, int> _pair_touch_counts;
    std::vector<Event> _events;
    double _restitution_threshold = DEFAULT_RESTITUTION_THRESHOLD;
    int _alive_count = 0;
    bool _dispatching = false;
};

}  // namespace eng
