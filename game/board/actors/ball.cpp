/*
 * Drives one ball on the board: a scene node paired with a circular body in the host's physics
 * world, reached through a weak handle and a body id. Entering the tree creates the body; becoming
 * ready applies the configs and the item's look. Each physics step first copies the body's
 * transform to the node, then handles pauses, squash, directed flight, nudges, stall escape and
 * the speed cap, mostly by rewriting the body's velocity. Contacts come in through a callback and
 * add squish, effects and flight bounces. Pooling, pauses and teleports all act on the same body
 * flags, so their save and restore order matters.
 */
#include "game/board/actors/ball.h"

#include <algorithm>
#include <cmath>

#include "engine/core/rng.h"
#include "engine/render/draw_list.h"
#include "game/actions/board/board_feedback.h"
#include "game/board/actors/board_links.h"
#include "game/board/actors/board_textures.h"
#include "game/board/actors/bucket.h"
#include "game/board/actors/bucket_field_controller.h"
#include "game/board/actors/comet_trail.h"
#include "game/board/actors/flat_sprite.h"
#include "game/board/actors/item_picture.h"
#include "game/board/actors/peg.h"
#include "game/board/actors/physics_host.h"
#include "game/board/actors/shockwave_ring.h"
#include "game/board/actors/side_bumper.h"
#include "game/board/actors/sprite_3d_ball_visual.h"

namespace game {

namespace {

// A zero vector stays zero instead of dividing by its length; {3, 4} becomes {0.6, 0.8}.
eng::Vector2 normalized_or_zero(eng::Vector2 v) {
    const double len = v.length();
    return len > 0.0 ? v * (1.0 / len) : eng::Vector2();
}

// Exactly zero gives 0.0, not a side. _peg_rest_escape() relies on that to notice a centred ball
// and draw a side at random.
double sign_of(double v) {
    return v > 0.0 ? 1.0 : (v < 0.0 ? -1.0 : 0.0);
}

eng::Color rgba(double r, double g, double b, double a) {
    return eng::Color(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b),
                      static_cast<float>(a));
}

}  // namespace

// The visual children are built here and owned by the tree; the ball keeps their ids and resolves
// them through a checked cast on each use, so a child that is gone reads as null. That is why
// callers test the accessors' results.
Ball::Ball(std::string name)
    : eng::Node(std::move(name)),
      _physics_config(BallPhysicsConfig::default_config()),
      _animation_config(BallAnimationConfig::default_config()) {
    auto* visual = make_child<eng::Node>("VisualContainer");
    _visual_container = visual->id();
    auto* s3d = visual->make_child<Sprite3DBallVisual>("RolledSphere");
    // The sphere's node parent is the container, so it is told the ball's id separately.
    s3d->parent = id();
    _sprite_3d = s3d->id();
    auto* s2d = visual->make_child<FlatSprite>("FlatPicture");
    _sprite_2d = s2d->id();
    // The shading sits over the rolled sphere and under the rim; both are sized to the picture.
    auto* shadow_sprite = visual->make_child<FlatSprite>("Shadow");
    _shadow = shadow_sprite->id();
    shadow_sprite->set_texture(BoardTextures::ball_shadow());
    // The overlay textures share one pixel size, so a plain ratio brings them to the picture's
    // diameter. The rim below adds its overhang twice, once for each side.
    const double overlay_scale = VISUAL_DIAMETER / BoardTextures::BALL_OVERLAY_SIZE;
    shadow_sprite->set_scale({overlay_scale, overlay_scale});
    // Shading and rim start hidden; _refresh_look() shows them when the rolled look is chosen and
    // the item keeps its border.
    shadow_sprite->hide();
    auto* border = visual->make_child<FlatSprite>("BallBorder");
    _ball_border = border->id();
    border->set_texture(BoardTextures::ball_border());
    const double border_scale = (VISUAL_DIAMETER + BORDER_OVERHANG * 2.0) / BoardTextures::BALL_OVERLAY_SIZE;
    border->set_scale({border_scale, border_scale});
    border->hide();
    // The trail is the first child, so the ball is drawn over the head of its own trail.
    auto* trail = make_child<CometTrail>("CometTrail");
    _comet_trail = trail->id();
    move_child(trail, 0);
}

// The world may have ended before the ball, so the body is destroyed only if the weak handle still
// locks. The configs can outlive the ball as shared objects, hence the disconnects.
Ball::~Ball() {
    if (auto world = _world.lock()) {
        world->destroy_body(_body);
    }
    if (_physics_config) {
        _physics_config->changed.disconnect(_physics_config_connection);
    }
    if (_animation_config) {
        _animation_config->changed.disconnect(_animation_config_connection);
    }
}

// ---- children --------------------------------------------------------------------------

eng::Node* Ball::visual_container() const {
    return eng::object_cast<eng::Node>(_visual_container);
}
CometTrail* Ball::comet_trail() const {
    return eng::object_cast<CometTrail>(_comet_trail);
}
Sprite3DBallVisual* Ball::sprite_3d() const {
    return eng::object_cast<Sprite3DBallVisual>(_sprite_3d);
}
FlatSprite* Ball::sprite_2d() const {
    return eng::object_cast<FlatSprite>(_sprite_2d);
}
FlatSprite* Ball::ball_border() const {
    return eng::object_cast<FlatSprite>(_ball_border);
}
FlatSprite* Ball::shadow() const {
    return eng::object_cast<FlatSprite>(_shadow);
}

PhysicsHost* Ball::_host() const {
    // While its id lives the pointer is the host: an id names one object for good. The one
    // state the checked cast would answer otherwise, a host midway through its own destruction, is
    // never read here: the host is the only owner of its world (it hands out weak handles) and
    // ends it before its children go, and the host is read only with the body's world alive.
    return _host_watch.alive() ? _host_raw : nullptr;
}

// ---- body access -------------------------------------------------------------------------

eng::PhysicsWorld* Ball::_world_of_body() const {
    // The raw pointer is trusted only while the weak handle has not expired, which gives a null
    // for a dead world without locking the handle on each read.
    return _world_raw != nullptr && !_world.expired() ? _world_raw : nullptr;
}

// Null when the world is gone or the body is no longer alive in it. The accessors below build on
// this: setters then do nothing, and getters answer a fallback such as zero, false or, for
// gravity, base_gravity_scale.
eng::PhysicsWorld* Ball::physics_world() const {
    eng::PhysicsWorld* world = _world_of_body();
    return world != nullptr && world->is_alive(_body) ? world : nullptr;
}

eng::Vector2 Ball::get_global_position() const {
    // `physics_world()` and then the position would look the body up twice: every hit's score
    // asks where its ball is.
    eng::Vector2 at;
    if (eng::PhysicsWorld* world = _world_of_body(); world != nullptr && world->find_position(_body, at)) {
        if (PhysicsHost* host = _host()) {
            // While the body still sits exactly where set_global_pos() put it, the requested
            // global position is returned as given, free of the rounding of a trip to world space
            // and back. The exact comparison is intended: once the body moves, the conversion
            // below takes over.
            if (at == _placed_world) {
                return _placed_global;
            }
            return host->to_global(at);
        }
    }
    // Without a body or host, the node's own transform is the position.
    return Node::get_global_position();
}

eng::Vector2 Ball::get_linear_velocity() const {
    // Read every rendered frame by each ball's rolled look, pooled balls too; the world answers
    // nothing for a body it no longer has, so no separate check that the body lives.
    eng::PhysicsWorld* world = _world_of_body();
    return world != nullptr ? world->linear_velocity(_body) : eng::Vector2{};
}
void Ball::set_linear_velocity(eng::Vector2 velocity) {
    if (eng::PhysicsWorld* w = physics_world()) {
        w->set_linear_velocity(_body, velocity);
    }
}
double Ball::get_angular_velocity() const {
    eng::PhysicsWorld* w = physics_world();
    return w ? w->angular_velocity(_body) : 0.0;
}
void Ball::set_angular_velocity(double radians_per_second) {
    if (eng::PhysicsWorld* w = physics_world()) {
        w->set_angular_velocity(_body, radians_per_second);
    }
}
double Ball::get_gravity_scale() const {
    eng::PhysicsWorld* w = physics_world();
    return w ? w->gravity_scale(_body) : base_gravity_scale;
}
void Ball::set_gravity_scale(double scale) {
    if (eng::PhysicsWorld* w = physics_world()) {
        w->set_gravity_scale(_body, scale);
    }
}
bool Ball::is_frozen() const {
    eng::PhysicsWorld* w = physics_world();
    return w ? w->is_frozen(_body) : false;
}
void Ball::set_frozen(bool frozen) {
    if (eng::PhysicsWorld* w = physics_world()) {
        w->set_frozen(_body, frozen);
    }
}
bool Ball::is_sleeping() const {
    eng::PhysicsWorld* w = physics_world();
    return w ? w->is_sleeping(_body) : false;
}
void Ball::set_sleeping(bool sleeping) {
    if (eng::PhysicsWorld* w = physics_world()) {
        w->set_sleeping(_body, sleeping);
    }
}
uint32_t Ball::get_collision_layer() const {
    eng::PhysicsWorld* w = physics_world();
    return w ? w->collision_layer(_body) : 0;
}
uint32_t Ball::get_collision_mask() const {
    eng::PhysicsWorld* w = physics_world();
    return w ? w->collision_mask(_body) : 0;
}
void Ball::set_collision_layer(uint32_t layer) {
    if (eng::PhysicsWorld* w = physics_world()) {
        w->set_collision_layer(_body, layer);
    }
}
void Ball::set_collision_mask(uint32_t mask) {
    if (eng::PhysicsWorld* w = physics_world()) {
        w->set_collision_mask(_body, mask);
    }
}
double Ball::get_bounce() const {
    eng::PhysicsWorld* w = physics_world();
    return w ? w->material(_body).bounce : 0.0;
}
double Ball::get_friction() const {
    eng::PhysicsWorld* w = physics_world();
    return w ? w->material(_body).friction : 0.0;
}
double Ball::get_mass() const {
    eng::PhysicsWorld* w = physics_world();
    return w ? w->mass(_body) : 0.0;
}

// ---- lifecycle ---------------------------------------------------------------------------

void Ball::on_enter_tree() {
    _ensure_body();
}

// Creates the body once; a second call with a living body returns at once. Without a host, nothing
// is recorded and the ball works as a plain node whose body accessors give their fallbacks.
void Ball::_ensure_body() {
    if (physics_world() != nullptr) {
        return;
    }
    PhysicsHost* host = PhysicsHost::find_for(this);
    if (host == nullptr) {
        return;
    }
    eng::RigidBodyDef def;
    // The node's transform is the source of the position here; from the first physics step on, the
    // body leads and the node follows.
    def.position = host->to_world(Node::get_global_position());
    def.radius = collision_radius;
    def.mass = _physics_config ? _physics_config->mass() : 1.3;
    def.bullet = true;
    def.collision_layer = scene_collision_layer;
    def.collision_mask = scene_collision_mask;
    // The body carries the node's id rather than a pointer, so it holds nothing that can dangle.
    def.user_data = id().to_int();
    _body = host->world().create_rigid_circle(def);
    if (_body.is_null()) {
        return;
    }
    // The weak handle and the raw pointer must be stored together, as _world_of_body() uses the
    // one to vouch for the other. The host gets the same treatment with its watch.
    _world = host->world_handle();
    _world_raw = _world.lock().get();
    _host_raw = host;
    _host_watch = eng::ObjectWatch(host->id());
    // These are the values activate_from_pool() puts back after pooling has zeroed the body's own.
    // Later calls to set_collision_layer() or set_collision_mask() do not change them.
    _saved_layer = scene_collision_layer;
    _saved_mask = scene_collision_mask;
    eng::BodyCallbacks callbacks;
    // The callback captures the id, not `this`, so a contact reported after the ball is gone
    // resolves to null and is dropped.
    const eng::ObjectId self = id();
    callbacks.on_contact_began = [self](const eng::ContactInfo& info) {
        if (auto* ball = eng::object_cast<Ball>(self)) {
            ball->handle_contact_began(info);
        }
    };
    host->world().set_callbacks(_body, std::move(callbacks));
}

// The configs go first, so the fields they fill are in place when setup() resets the motion and
// builds the look.
void Ball::on_ready() {
    _connect_configs();
    _apply_configs();
    setup();
}

void Ball::on_exit_tree() {
    // Config notifications only matter in the tree; they are connected again on the next ready
    // or config write.
    if (_physics_config) {
        _physics_config->changed.disconnect(_physics_config_connection);
    }
    if (_animation_config) {
        _animation_config->changed.disconnect(_animation_config_connection);
    }
    // Cleared handles make _connect_configs() subscribe afresh when it runs next.
    _physics_config_connection = {};
    _animation_config_connection = {};
}

// Called from on_ready() and from both config setters, so each connection is checked first; a
// doubled one would run _apply_configs() twice for a single change. The handler holds the id, not
// the pointer, for the same reason as the contact callback.
void Ball::_connect_configs() {
    const eng::ObjectId self = id();
    auto reapply = [self]() {
        if (auto* ball = eng::object_cast<Ball>(self)) {
            ball->_apply_configs();
        }
    };
    if (_physics_config && !_physics_config->changed.is_connected(_physics_config_connection)) {
        _physics_config_connection = _physics_config->changed.connect(self, reapply);
    }
    if (_animation_config && !_animation_config->changed.is_connected(_animation_config_connection)) {
        _animation_config_connection = _animation_config->changed.connect(self, reapply);
    }
}

// The old config is disconnected before the swap, or its later changes would keep calling this
// ball. A null config selects the default one, so the field is not left empty. Before the ball is
// ready the config is just stored, and on_ready() connects and applies it.
void Ball::set_physics_config(std::shared_ptr<BallPhysicsConfig> config) {
    if (_physics_config) {
        _physics_config->changed.disconnect(_physics_config_connection);
        _physics_config_connection = {};
    }
    _physics_config = config ? std::move(config) : BallPhysicsConfig::default_config();
    if (is_ready()) {
        _connect_configs();
        _apply_configs();
    }
}

// Follows the same steps as set_physics_config(): disconnect, swap with the default for null, then
// connect and apply if ready.
void Ball::set_animation_config(std::shared_ptr<BallAnimationConfig> config) {
    if (_animation_config) {
        _animation_config->changed.disconnect(_animation_config_connection);
        _animation_config_connection = {};
    }
    _animation_config = config ? std::move(config) : BallAnimationConfig::default_config();
    if (is_ready()) {
        _connect_configs();
        _apply_configs();
    }
}

// Copies the config values into the ball's fields and pushes mass, friction and bounce to the
// body; it runs again on each change of either config. The gravity scale is just cached here: the
// body receives it in on_ball_dropped().
void Ball::_apply_configs() {
    if (_physics_config) {
        base_gravity_scale = _physics_config->gravity_scale();
        drop_velocity = _physics_config->drop_velocity();
        drop_angular_velocity = _physics_config->drop_angular_velocity();
        max_speed = _physics_config->max_speed();
        horizontal_nudge = _physics_config->horizontal_nudge();
        vertical_nudge = _physics_config->vertical_nudge();
        if (eng::PhysicsWorld* w = physics_world()) {
            w->set_mass(_body, _physics_config->mass());
            // The material is read, changed and written back whole, so the bounce already in it
            // survives the friction update.
            eng::PhysicsMaterial material = w->material(_body);
            material.friction = std::clamp(_physics_config->friction(), 0.0, 1.0);
            w->set_material(_body, material);
        }
        // Bounce has its own method because it also depends on bounce_multiplier, which changes
        // without the config.
        refresh_physics_bounce();
    }
    if (_animation_config) {
        squash_amount = _animation_config->rolling_squash_amount();
        rolling_squash_speed_threshold = _animation_config->rolling_squash_speed_threshold();
        impact_squish_scale = _animation_config->impact_squish_scale();
        impact_squish_duration = _animation_config->impact_squish_duration();
        recover_speed = _animation_config->recover_speed();
        flat_roll_radius = _animation_config->flat_roll_radius();
        if (is_ready()) {
            if (Sprite3DBallVisual* s3d = sprite_3d()) {
                s3d->rotation_speed = _animation_config->three_d_rotation_speed();
            }
        }
    }
}

// Starts from the config's bounce each time, not from the body's present value, so repeated calls
// do not compound the multiplier. A bounce of 0.6 with a multiplier of 2 gives 1.2 and is clamped
// to 1.0.
void Ball::refresh_physics_bounce() {
    eng::PhysicsWorld* w = physics_world();
    if (w == nullptr || !_physics_config) {
        return;
    }
    eng::PhysicsMaterial material = w->material(_body);
    material.bounce = std::clamp(_physics_config->bounce() * bounce_multiplier, 0.0, 1.0);
    w->set_material(_body, material);
}

void Ball::set_trail_enabled(bool enabled) {
    _trail_enabled = enabled;
    if (is_ready()) {
        _apply_trail_selection();
    }
}

// On a ready ball this runs setup(), which also zeroes the velocities, so changing the item stops
// a moving ball. Before that the item is just stored for on_ready().
void Ball::set_item(std::shared_ptr<BallItem> item) {
    _item = std::move(item);
    if (is_ready()) {
        setup();
    }
}

// ---- operations ----------------------------------------------------------------------------

void Ball::setup() {
    // Both velocities are cleared whether or not there is an item; the look and the trail are left
    // as they are when there is none.
    set_linear_velocity({});
    set_angular_velocity(0.0);
    squish_timer = 0.0;
    target_scale = {1.0, 1.0};
    if (eng::Node* visual = visual_container()) {
        visual->set_scale({1.0, 1.0});
    }
    if (_item) {
        _refresh_look();
        _apply_trail_selection();
    }
}

// Dropping the anchor makes the next _stall_step() take a new one and start counting from zero
// there.
void Ball::_reset_watchdog() {
    _stall_elapsed = 0.0;
    _stall_anchor_set = false;
}

// Clears what the previous run may have left behind: a pending pause, directed flight, the landing
// mark, the bounce multiplier, tint and squish. The velocity ends at zero, so
// apply_configured_drop_velocity() has to come after this call, not before.
void Ball::on_ball_dropped() {
    // Raising the token makes a pause started earlier stale, so it cannot unfreeze or push the
    // ball in its new run.
    ++_pause_token;
    _pause_pending = false;
    _reset_watchdog();
    set_linear_velocity({});
    set_angular_velocity(0.0);
    bucket_landing_processed = false;
    _bumps_this_fire = 0;
    bounce_multiplier = 1.0;
    // Must come before the gravity reset below: ending a flight writes the flight's own
    // after-scale to the body, which would otherwise replace base_gravity_scale.
    end_directed_projectile(false);
    render_mode_override = RenderModeOverride::NATIVE;
    set_gravity_scale(base_gravity_scale);
    set_scale({1.0, 1.0});
    set_tint(eng::Color(1.0f, 1.0f, 1.0f, 1.0f));
    squish_timer = 0.0;
    target_scale = {1.0, 1.0};
    if (Sprite3DBallVisual* s3d = sprite_3d(); s3d != nullptr && s3d->is_visible()) {
        s3d->reset_roll();
    }
    // Needs bounce_multiplier already back at 1.0, or the body would keep the last run's boosted
    // bounce.
    refresh_physics_bounce();
    _apply_trail_selection();
}

void Ball::activate_from_pool() {
    // A teleport cancelled by a return leaves callbacks off and the picture shrunk; a reused body
    // must behave like a fresh one.
    if (_teleporting) {
        _teleporting = false;
    }
    set_update_enabled(true);
    set_physics_update_enabled(true);
    if (eng::Node* visual = visual_container()) {
        visual->set_scale({1.0, 1.0});
        visual->show();
    }
    // deactivate_for_pool() and suspend_collisions() leave both at zero; the ball would pass
    // through everything without this.
    set_collision_layer(_saved_layer);
    set_collision_mask(_saved_mask);
    set_frozen(false);
    set_sleeping(false);
    // The anchor is taken at once, so the watchdog counts from the first physics step. If the ball
    // is moved further than the escape radius afterwards, _stall_step() takes a new anchor by
    // itself.
    _stall_anchor = get_global_position();
    _stall_elapsed = 0.0;
    _stall_anchor_set = true;
}

// Parks the ball without destroying its body: no motion, no collision layer or mask, frozen and
// asleep. activate_from_pool() undoes this. The raised token cancels a pause that was still
// running.
void Ball::deactivate_for_pool() {
    _reset_watchdog();
    ++_pause_token;
    _pause_pending = false;
    set_linear_velocity({});
    set_angular_velocity(0.0);
    set_collision_layer(0);
    set_collision_mask(0);
    set_frozen(true);
    set_sleeping(true);
    if (eng::Node* visual = visual_container()) {
        visual->show();
    }
    if (CometTrail* trail = comet_trail()) {
        trail->stop_emit();
    }
}

// Hands the current trail to `fade_parent`, where it can fade out after the ball has left, and
// installs the replacement in its place. Returns the old trail, now owned by its new parent. On a
// null argument or a missing or hidden trail it returns null, the ball keeps what it had, and the
// replacement is destroyed with the parameter.
CometTrail* Ball::detach_trail_for_fade(std::unique_ptr<CometTrail> replacement, eng::Node* fade_parent) {
    CometTrail* current = comet_trail();
    if (current == nullptr || !replacement || fade_parent == nullptr || !current->is_visible()) {
        return nullptr;
    }
    current->set_name("FadingCometTrail");
    current->reparent(fade_parent, true);
    current->finish_emit();
    // The replacement may carry a transform from earlier use; at the identity its head sits on the
    // ball. It stays hidden and silent until _apply_trail_selection() turns it on.
    replacement->set_position({});
    replacement->set_rotation(0.0);
    replacement->set_scale({1.0, 1.0});
    replacement->set_pause_behavior(eng::PauseBehavior::INHERIT);
    replacement->hide();
    CometTrail* installed = add(std::move(replacement));
    if (installed != nullptr) {
        // reparent may have left the old one's name taken until now
        installed->set_name("CometTrail");
        installed->stop_emit();
        // Index 0 keeps the new trail drawn beneath the ball, as in the constructor. The id is
        // then replaced, so comet_trail() no longer finds the fading one.
        move_child(installed, 0);
        _comet_trail = installed->id();
    }
    return current;
}

// Moves node and body together. Any velocity is lost, so a caller that wants motion must set it
// afterwards; the frozen and sleeping states are put back as they were.
void Ball::set_global_pos(eng::Vector2 target_global_position) {
    const bool was_frozen = is_frozen();
    const bool was_sleeping = is_sleeping();
    set_frozen(true);
    set_linear_velocity({});
    set_angular_velocity(0.0);
    Node::set_global_position(target_global_position);
    if (eng::PhysicsWorld* w = physics_world()) {
        if (PhysicsHost* host = _host()) {
            w->set_transform(_body, host->to_world(target_global_position), w->rotation(_body));
            // The world position is read back from the body instead of reusing the converted
            // value, so it matches bit for bit what get_global_position() later compares, whatever
            // rounding the body's storage adds.
            _placed_global = target_global_position;
            _placed_world = w->position(_body);
        }
    }
    if (!was_frozen) {
        set_frozen(false);
    }
    set_sleeping(was_sleeping);
}

// In directed flight the drop velocity supplies just the direction; _aim_directed() replaces its
// length with projectile_speed.
void Ball::apply_configured_drop_velocity() {
    set_linear_velocity(drop_velocity);
    set_angular_velocity(drop_angular_velocity);
    if (projectile_enabled) {
        _aim_directed();
    }
}

// Freezes the ball for `duration` seconds, counted down in physics_update(). The velocity it had
// is not kept: without `resume_velocity` it starts again from rest. A zero or negative duration
// pauses nothing and applies the given velocity at once.
void Ball::pause_physics_for(double duration, std::optional<eng::Vector2> resume_velocity) {
    if (duration <= 0.0) {
        if (resume_velocity) {
            set_linear_velocity(*resume_velocity);
        }
        return;
    }
    // Each pause stamps itself with a new token. If the token is 5 when the pause begins and a
    // pool return raises it to 6, _resume_pause() sees the mismatch and leaves the ball alone.
    ++_pause_token;
    _pause_pending = true;
    _pause_pending_token = _pause_token;
    _pause_time_left = duration;
    // Sleep state and gravity must be read before the calls below change the body.
    _pause_was_sleeping = is_sleeping();
    _pause_gravity_scale = get_gravity_scale();
    _pause_resume_velocity = resume_velocity;
    set_frozen(true);
    set_sleeping(true);
    set_linear_velocity({});
    set_angular_velocity(0.0);
}

void Ball::_resume_pause() {
    _pause_pending = false;
    // A stale pause, or a ball no longer in the stage, must not be unfrozen: a pooled ball would
    // start falling.
    if (_pause_pending_token != _pause_token || !is_in_stage()) {
        return;
    }
    set_frozen(false);
    set_sleeping(_pause_was_sleeping);
    set_gravity_scale(_pause_gravity_scale);
    if (_pause_resume_velocity) {
        // The recorded sleep state may be true; a ball that is given a velocity has to be awake to
        // use it.
        set_sleeping(false);
        set_linear_velocity(*_pause_resume_velocity);
    }
}

// For callers without an optional at hand: an unset vector stands for no resume velocity, which is
// different from a zero one that wakes the ball and sets it to rest.
void Ball::pause_physics_for(double duration, eng::Vector2 resume_velocity) {
    if (resume_velocity.is_unset()) {
        pause_physics_for(duration, std::optional<eng::Vector2>());
    } else {
        pause_physics_for(duration, std::optional<eng::Vector2>(resume_velocity));
    }
}

// Saves nothing. The layer and mask come back through activate_from_pool(), which uses the values
// kept when the body was made.
void Ball::suspend_collisions() {
    set_collision_layer(0);
    set_collision_mask(0);
    set_frozen(true);
    set_sleeping(true);
}

// True for the first caller and false for later ones until on_ball_dropped() clears the mark, so
// several reports of one landing are handled once.
bool Ball::try_process_bucket_landing() {
    if (bucket_landing_processed) {
        return false;
    }
    bucket_landing_processed = true;
    return true;
}

void Ball::apply_impact_squish() {
    squish_timer = impact_squish_duration;
    target_scale = impact_squish_scale;
    // Springy items stretch the deviation from 1 by half: 0.8 becomes 0.7 and 1.2 becomes 1.3. The
    // clamp keeps extreme configs from flattening or inverting the picture.
    if (_item && _item->springy_squish) {
        target_scale = {std::clamp(impact_squish_scale.x * 1.5 - 0.5, 0.4, 2.0),
                        std::clamp(impact_squish_scale.y * 1.5 - 0.5, 0.4, 2.0)};
    }
}

// ---- teleport -----------------------------------------------------------------------------

void Ball::begin_teleport() {
    // A second begin would save the already zeroed layer and mask over the real ones, and
    // end_teleport() would then restore a ball that touches nothing.
    if (_teleporting) {
        return;
    }
    _teleporting = true;
    CometTrail* trail = comet_trail();
    // Records whether the trail was really showing, so that ending the teleport does not switch on
    // one that was hidden before.
    _teleport_trail_was_on = _trail_enabled && trail != nullptr && trail->is_visible();
    _teleport_process_was_on = is_update_enabled();
    _teleport_physics_was_on = is_physics_update_enabled();
    _teleport_layer = get_collision_layer();
    _teleport_mask = get_collision_mask();
    set_frozen(true);
    set_sleeping(true);
    set_linear_velocity({});
    set_angular_velocity(0.0);
    target_scale = {1.0, 1.0};
    set_collision_layer(0);
    set_collision_mask(0);
    set_update_enabled(false);
    // With physics updates off, the node no longer follows the body, and the pause countdown and
    // the stall watchdog stand still until the teleport ends.
    set_physics_update_enabled(false);
    if (trail != nullptr) {
        trail->stop_emit();
        trail->hide();
    }
}

void Ball::end_teleport() {
    // Does nothing without a matching begin, nor after activate_from_pool() has cancelled the
    // teleport; the saved values would be out of date by then.
    if (!_teleporting) {
        return;
    }
    _teleporting = false;
    show();
    set_linear_velocity({});
    set_angular_velocity(0.0);
    target_scale = {1.0, 1.0};
    if (eng::Node* visual = visual_container()) {
        visual->set_scale({1.0, 1.0});
    }
    // Puts back what begin_teleport() read. The ball comes out unfrozen, awake and at rest,
    // whatever its motion was before.
    set_collision_layer(_teleport_layer);
    set_collision_mask(_teleport_mask);
    set_update_enabled(_teleport_process_was_on);
    set_physics_update_enabled(_teleport_physics_was_on);
    set_frozen(false);
    set_sleeping(false);
    if (_teleport_trail_was_on) {
        if (CometTrail* trail = comet_trail()) {
            trail->show();
            trail->start_emit();
        }
    }
}

// ---- look ---------------------------------------------------------------------------------

void Ball::_refresh_look() {
    if (!_item) {
        return;
    }
    bool three_d = _item->is_3d;
    if (render_mode_override == RenderModeOverride::FORCE_2D) {
        three_d = false;
    } else if (render_mode_override == RenderModeOverride::FORCE_3D) {
        three_d = true;
    }
    Sprite3DBallVisual* s3d = sprite_3d();
    FlatSprite* s2d = sprite_2d();
    FlatSprite* border = ball_border();
    FlatSprite* shade = shadow();
    if (three_d) {
        if (s2d)
            s2d->hide();
        if (s3d) {
            s3d->set_update_enabled(true);
            s3d->show();
            // The texture has to be set before the scale, which is worked out from its size.
            s3d->set_ball_texture(ItemPicture::ball_surface(*_item));
            s3d->reset_roll();
            // The rolled picture is as large as the flat one, whatever its texture's size.
            const double side = s3d->texture ? std::max(s3d->texture->width(), s3d->texture->height()) : 0;
            // The longer side decides: a 512 by 256 texture is scaled by VISUAL_DIAMETER / 512.
            // With no texture the scale is 1, which avoids a division by zero.
            const double s = side > 0.0 ? VISUAL_DIAMETER / side : 1.0;
            s3d->set_scale({s, s});
        }
        // The shading follows the rim, so an item that hides its border loses both.
        const bool border_on = !_item->hide_border;
        if (border)
            border->set_visible(border_on);
        if (shade)
            shade->set_visible(border_on);
    } else {
        if (s3d) {
            s3d->hide();
            // A hidden sphere need not keep rolling; the other branch switches its updates on
            // again.
            s3d->set_update_enabled(false);
        }
        if (border)
            border->hide();
        if (shade)
            shade->hide();
        if (s2d) {
            s2d->show();
            s2d->set_rotation(0.0);
            s2d->set_texture(ItemPicture::ball_face(*_item));
            const double side = s2d->longest_side();
            const double s = side > 0.0 ? VISUAL_DIAMETER / side : 1.0;
            s2d->set_scale({s, s});
        }
    }
}

// Sets the trail's colours, width and particles from the item's preset and starts it. A disabled
// trail or the NONE preset hides it and stops the emission instead.
void Ball::_apply_trail_selection() {
    CometTrail* trail = comet_trail();
    if (trail == nullptr) {
        return;
    }
    if (!_trail_enabled) {
        trail->hide();
        trail->stop_emit();
        return;
    }
    using Preset = BallItem::TrailPreset;
    Preset preset = _item ? _item->trail_preset : Preset::NONE;
    trail->set_visible(preset != Preset::NONE);
    if (preset == Preset::NONE) {
        trail->stop_emit();
        return;
    }
    // Four stops colour the line from head to tail and three colour a particle over its life. Each
    // preset ends both at alpha 0, so trails fade out instead of being cut off.
    struct Look {
        eng::Color line[4];
        eng::Color particle[3];
    };
    auto look_for = [](Preset p) -> Look {
        switch (p) {
            case Preset::METEOR:
                return {{rgba(1, 0.95, 0.5, 1), rgba(1, 0.5, 0.1, 0.95), rgba(0.85, 0.15, 0.05, 0.6),
                         rgba(0.25, 0.05, 0.05, 0)},
                        {rgba(1, 0.72, 0.2, 1), rgba(0.85, 0.22, 0.1, 0.6), rgba(0.25, 0.05, 0, 0)}};
            case Preset::SOLAR_FLARE:
                return {{rgba(1, 1, 1, 1), rgba(1, 0.82, 0.15, 0.95), rgba(0.9, 0.52, 0, 0.65),
                         rgba(0.4, 0.08, 0, 0)},
                        {rgba(1, 0.92, 0.65, 1), rgba(0.9, 0.55, 0, 0.55), rgba(0.3, 0.06, 0, 0)}};
            case Preset::LASER:
                return {{rgba(1, 1, 1, 1), rgba(0, 0.92, 1, 0.95), rgba(0.05, 0.45, 0.95, 0.6),
                         rgba(0, 0.1, 0.75, 0)},
                        {rgba(0.82, 0.98, 1, 1), rgba(0, 0.78, 1, 0.65), rgba(0, 0.25, 0.8, 0)}};
            case Preset::PASSIVE:
                return {{rgba(1, 1, 1, 0.22), rgba(0.9, 0.95, 1, 0.12), rgba(0.8, 0.9, 1, 0.04),
                         rgba(0.8, 0.9, 1, 0)},
                        {rgba(0.9, 0.96, 1, 0.4), rgba(0.82, 0.9, 1, 0.15), rgba(0.8, 0.9, 1, 0)}};
            // The line is fully transparent here, so this preset shows particles alone.
            case Preset::SPACE_DEBRIS:
                return {{rgba(0, 0, 0, 0), rgba(0, 0, 0, 0), rgba(0, 0, 0, 0), rgba(0, 0, 0, 0)},
                        {rgba(0.85, 0.65, 0.4, 0.95), rgba(0.52, 0.42, 0.38, 0.65), rgba(0.2, 0.2, 0.2, 0)}};
            case Preset::STANDARD:
                return {{rgba(1, 1, 1, 0.5), rgba(0.88, 0.93, 1, 0.35), rgba(0.75, 0.85, 1, 0.12),
                         rgba(0.75, 0.85, 1, 0)},
                        {rgba(0.9, 0.95, 1, 0.55), rgba(0.78, 0.88, 1, 0.28), rgba(0.5, 0.72, 1, 0)}};
            // Shares its colours with the default case, so a preset without its own entry looks
            // like this one.
            case Preset::COMET:
            default:
                return {{rgba(1, 1, 1, 1), rgba(0.4, 0.85, 1, 0.95), rgba(0.2, 0.6, 0.95, 0.6),
                         rgba(0.05, 0.35, 0.8, 0)},
                        {rgba(0.75, 0.93, 1, 1), rgba(0.35, 0.68, 1, 0.6), rgba(0.05, 0.35, 0.8, 0)}};
        }
    };
    const Look look = look_for(preset);
    auto& s = trail->particles.settings();
    // The base values are written in full before the per-preset changes below. The same trail is
    // reused when the item changes, and without this a preset would inherit widths and speeds from
    // the one before.
    trail->line_width = CometTrail::BASE_LINE_WIDTH;
    s.amount = 60;
    s.lifetime = 1.2;
    s.scale_min = 2.0;
    s.scale_max = 4.0;
    s.angular_velocity_min = 0.0;
    s.angular_velocity_max = 0.0;
    s.speed_min = 10.0;
    s.speed_max = 24.0;
    trail->line_gradient =
        eng::Gradient{{0.0, look.line[0]}, {0.15, look.line[1]}, {0.55, look.line[2]}, {1.0, look.line[3]}};
    s.color_ramp = eng::Gradient{{0.0, look.particle[0]}, {0.5, look.particle[1]}, {1.0, look.particle[2]}};
    switch (preset) {
        case Preset::METEOR:
            trail->line_width = 30.0;
            s.scale_min = 3.5;
            s.scale_max = 6.0;
            break;
        case Preset::LASER:
            trail->line_width = 12.0;
            break;
        case Preset::SPACE_DEBRIS:
            s.amount = 45;
            s.lifetime = 0.95;
            s.speed_min = 12.0;
            s.speed_max = 35.0;
            s.angular_velocity_min = -360.0;
            s.angular_velocity_max = 360.0;
            s.scale_min = 1.8;
            s.scale_max = 4.8;
            break;
        case Preset::STANDARD:
            trail->line_width = 16.0;
            s.amount = 30;
            s.lifetime = 0.85;
            s.scale_min = 1.5;
            s.scale_max = 3.0;
            break;
        default:
            break;
    }
    trail->start_emit();
}

// ---- per frame ----------------------------------------------------------------------------

void Ball::update(double delta) {
    // The node turns with its body, but rim, shading and container are held upright, so the light
    // on the ball does not spin with it. The flat picture shows its roll through its own rotation
    // below.
    const double rotation = get_global_rotation();
    for (eng::Node* n :
         {visual_container(), static_cast<eng::Node*>(ball_border()), static_cast<eng::Node*>(shadow())}) {
        if (n != nullptr && rotation != 0.0) {
            n->set_global_rotation(0.0);
        }
    }
    FlatSprite* s2d = sprite_2d();
    if (s2d != nullptr && s2d->is_visible()) {
        const eng::Vector2 v = get_linear_velocity();
        if (projectile_enabled && projectile_face_velocity && v.length() > 0.1) {
            // Turns the picture along the flight: velocity (0, 1), straight down, gives a quarter
            // turn, to which the offset is added for art that faces another way. Very slow motion
            // is skipped, as its angle is mostly noise.
            s2d->set_rotation(std::atan2(v.y, v.x) + projectile_visual_rotation_offset);
        } else if (flat_roll_radius != 0.0) {
            // Rolling angle is distance over radius: 100 units per second for 0.02 s on a radius
            // of 20 adds 0.1 radians. A radius of 0 switches the roll off.
            s2d->set_rotation(s2d->get_rotation() + v.x * delta / flat_roll_radius);
        }
    }
    if (_item && _item->marked_bucket_guide) {
        // The dashed guide starts at the ball, so it has to be redrawn as the ball moves.
        request_redraw();
    }
}

// The body leads and the node follows. The base class setter is used on purpose: set_global_pos()
// would write the position back to the body and zero its velocity.
void Ball::_sync_node_from_body() {
    eng::PhysicsWorld* w = physics_world();
    PhysicsHost* host = _host();
    if (w == nullptr || host == nullptr) {
        return;
    }
    Node::set_global_position(host->to_global(w->position(_body)));
    set_rotation(w->rotation(_body));
}

void Ball::physics_update(double delta) {
    // Runs first, so the rest of the step and the children work with the transform the solver has
    // just produced.
    _sync_node_from_body();
    if (_pause_pending) {
        _pause_time_left -= delta;
        if (_pause_time_left <= 0.0) {
            _resume_pause();
        }
    }
    // 1-3: squash and squish.
    eng::Vector2 v = get_linear_velocity();
    // While the timer runs, the impact's target scale holds and fast falling cannot replace it.
    // After that, vertical speed above the threshold stretches the ball: an amount of 0.1 gives
    // {0.9, 1.1}.
    if (squish_timer > 0.0) {
        squish_timer -= delta;
    } else if (std::abs(v.y) > rolling_squash_speed_threshold) {
        target_scale = {1.0 - squash_amount, 1.0 + squash_amount};
    }
    if (eng::Node* visual = visual_container()) {
        const eng::Vector2 s = visual->get_scale();
        // Closes a share of the remaining gap each step: 0.02 s at a recover speed of 10 covers a
        // fifth of it, so the change is quick at first and then eases.
        const double w = delta * recover_speed;
        visual->set_scale(s + (target_scale - s) * w);
    }
    // The rest shape becomes the target again after this step's scaling, so a stretch lasts just
    // as long as the speed check above keeps asking for it.
    if (squish_timer <= 0.0) {
        target_scale = {1.0, 1.0};
    }
    // 4: directed flight.
    _directed_step(delta);
    if (!projectile_enabled) {
        // 5: nudges.
        v = get_linear_velocity();
        eng::Rng& rng = eng::Rng::global();
        // A ball moving exactly along one axis could bounce on the same line for ever. A small
        // random push on the missing axis breaks that, on one axis per step.
        if (std::abs(v.x) < 0.00001) {
            v.x += rng.randf_range(horizontal_nudge.x, horizontal_nudge.y);
            set_linear_velocity(v);
        } else if (std::abs(v.y) < 0.00001) {
            v.y += rng.randf_range(vertical_nudge.x, vertical_nudge.y);
            set_linear_velocity(v);
        }
        // 6: peg rest, else stall watchdog.
        if (_peg_rest_escape()) {
            _reset_watchdog();
        } else {
            _stall_step(delta);
        }
        // 7: speed cap.
        if (max_speed > 0.0) {
            v = get_linear_velocity();
            const double speed = v.length();
            if (speed > max_speed) {
                set_linear_velocity(v * (max_speed / speed));
            }
        }
    } else {
        // In flight this just resets the watchdog, so time spent flying does not count towards a
        // stall.
        _stall_step(delta);
    }
    if (_item && _item->marked_bucket_guide) {
        request_redraw();
    }
}

// Kicks a ball that has come to rest on a peg down the side it leans to. Returns true if it did
// so, and false when the ball is too fast, touches no peg or has no body.
bool Ball::_peg_rest_escape() {
    eng::PhysicsWorld* w = physics_world();
    if (w == nullptr) {
        return false;
    }
    const eng::Vector2 v = w->linear_velocity(_body);
    // The tolerance widens the threshold a little; the squares are compared to spare a square
    // root.
    const double limit = PEG_REST_SPEED_THRESHOLD + PEG_REST_SPEED_TOLERANCE;
    if (v.x * v.x + v.y * v.y > limit * limit) {
        return false;
    }
    Peg* peg = nullptr;
    for (eng::BodyId other : w->colliding_bodies(_body)) {
        if (auto* slot = dynamic_cast<Peg*>(PhysicsHost::node_of(*w, other))) {
            peg = slot;
            break;
        }
    }
    if (peg == nullptr) {
        return false;
    }
    eng::Rng& rng = eng::Rng::global();
    eng::Vector2 offset = get_global_position() - peg->get_global_position();
    // With both centres within 0.1 there is no usable direction, so one is made up with the ball
    // above the peg and slightly to a random side.
    if (offset.x * offset.x + offset.y * offset.y < 0.01) {
        offset = {rng.randf_range(-1.0, 1.0), -1.0};
    }
    // The tangent is the offset turned by a quarter and flipped if it points up. Offset (6, -8)
    // gives (0.8, 0.6), down to the right; offset (-6, -8) gives (0.8, -0.6), flipped to (-0.8,
    // 0.6), down to the left.
    eng::Vector2 tangent = normalized_or_zero({-offset.y, offset.x});
    if (tangent.y < 0.0) {
        tangent = tangent * -1.0;
    }
    double side = sign_of(offset.x);
    if (side == 0.0) {
        side = rng.randi_range(0, 1) == 0 ? -1.0 : 1.0;
    }
    // Close to the peg's vertical axis the flip above no longer tells the sides apart, so the
    // sideways part is forced towards `side` and kept at 0.25 or more. For offset (0, -10) the
    // tangent (1, 0) becomes (-1, 0) if the draw was left.
    if (std::abs(offset.x) < 2.0) {
        tangent.x = std::abs(tangent.x) * side;
        if (std::abs(tangent.x) < 0.25) {
            tangent.x = side * 0.25;
        }
    }
    const eng::Vector2 direction = normalized_or_zero(tangent + eng::Vector2(0.0, PEG_REST_DOWNWARD_BIAS));
    // The ball may have fallen asleep on the peg, so it is woken before it gets its new motion.
    w->set_sleeping(_body, false);
    w->set_linear_velocity(_body, direction * PEG_REST_ESCAPE_SPEED);
    w->set_angular_velocity(_body, side * 12.0);
    return true;
}

// Frees a ball that has stayed within a small circle for too long, wherever it is stuck. Balls
// without an item, frozen ones and those in directed flight are exempt, and their count is
// cleared.
void Ball::_stall_step(double delta) {
    if (!_item || is_frozen() || projectile_enabled) {
        _reset_watchdog();
        return;
    }
    const eng::Vector2 here = get_global_position();
    if (!_stall_anchor_set) {
        _stall_anchor = here;
        _stall_elapsed = 0.0;
        _stall_anchor_set = true;
        return;
    }
    const eng::Vector2 d = here - _stall_anchor;
    // Distance from the anchor counts, not speed, so a ball that jitters in place is still caught.
    // Leaving the circle moves the anchor and starts the time again.
    if (d.x * d.x + d.y * d.y > STALL_ESCAPE_RADIUS * STALL_ESCAPE_RADIUS) {
        _stall_anchor = here;
        _stall_elapsed = 0.0;
        return;
    }
    _stall_elapsed += delta;
    if (_stall_elapsed < STALL_ESCAPE_SECONDS) {
        return;
    }
    // The id's parity picks the side: an even id goes left, an odd one right. The same ball
    // therefore leaves to the same side each time, and two wedged balls of different parity part.
    const double side = (id().to_int() % 2 == 0) ? -1.0 : 1.0;
    const eng::Vector2 direction = normalized_or_zero({side, STALL_ESCAPE_DOWNWARD_BIAS});
    set_sleeping(false);
    set_linear_velocity(direction * PEG_REST_ESCAPE_SPEED);
    set_angular_velocity(side * 12.0);
    _reset_watchdog();
}

// ---- contacts ------------------------------------------------------------------------------

void Ball::handle_contact_began(const eng::ContactInfo& info) {
    const eng::BodyId other = info.other;
    // Reports arrive after the solver has already bounced the ball; what the impact handling
    // needs is the motion it hit with.
    eng::Vector2 incoming = info.relative_velocity;
    // Against another rigid body the relative velocity also contains that body's motion, so the
    // ball's own velocity is used instead.
    if (eng::PhysicsWorld* world = physics_world();
        world != nullptr && world->kind(other) == eng::PhysicsWorld::Kind::RIGID) {
        incoming = get_linear_velocity();
    }
    apply_impact_squish();
    eng::PhysicsWorld* w = physics_world();
    eng::Node* other_node = w ? PhysicsHost::node_of(*w, other) : nullptr;
    if (_item && get_parent() != nullptr) {
        if (_item->contact_effect == BallItem::ContactEffect::SLIME_SPLASH) {
            if (BoardFeedback* feedback = BoardLinks::feedback(_board)) {
                // The splash belongs where the ball touched, not at its centre.
                PhysicsHost* host = _host();
                const eng::Vector2 at = host != nullptr ? host->to_global(info.point) : get_global_position();
                eng::Dictionary params;
                params.set("world_position", eng::Variant(at));
                feedback->emit_vfx(SLIME_IMPACT_VFX_ID, at, params, false);
            }
        } else if (_item->contact_effect == BallItem::ContactEffect::SHOCKWAVE_RING &&
                   incoming.length() > SHOCKWAVE_RING_MIN_SPEED) {
            // The ring is added to the ball's parent, not to the ball, so it stays where the hit
            // happened while the ball moves on. Both share that parent, which is why the local
            // position fits.
            auto ring = std::make_unique<ShockwaveRing>();
            ring->set_position(get_position());
            get_parent()->add_child(std::move(ring));
        }
    }
    if (projectile_enabled) {
        // Pegs and other balls neither redirect the flight nor use up its bounces; other contacts
        // go through _directed_bounce(), which may also end the flight.
        const bool is_peg = dynamic_cast<Peg*>(other_node) != nullptr;
        const bool is_ball = dynamic_cast<Ball*>(other_node) != nullptr;
        if (!is_peg && !is_ball) {
            _directed_bounce(other, incoming, info.normal);
        }
    }
    if (auto* bumper = dynamic_cast<SideBumper*>(other_node)) {
        // The bumper reads the ball's velocity as it is now, after the solver and any flight bounce.
        bumper->apply_center_rebound(*this);
    }
}

// ---- directed flight -----------------------------------------------------------------------

void Ball::start_directed_projectile(double flight_speed, int64_t max_bounces, double max_flight_time,
                                     double downward_bias, double min_downward_y,
                                     double gravity_scale_during_flight, double gravity_scale_after_flight,
                                     bool pierce_pegs, bool face_velocity, double visual_rotation_offset,
                                     bool force_2d_visual) {
    // Directed flight keeps the ball at a fixed speed with its rotation locked until its time or
    // its bounces run out. The fields must be filled before _aim_directed() at the end, which
    // reads the speed and the least downward part.
    projectile_speed = flight_speed;
    projectile_bounces_left = max_bounces;
    projectile_time_left = max_flight_time;
    projectile_downward_bias = downward_bias;
    projectile_min_downward_y = min_downward_y;
    projectile_gravity_scale_after = gravity_scale_after_flight;
    projectile_pierce_pegs = pierce_pegs;
    projectile_face_velocity = face_velocity;
    projectile_visual_rotation_offset = visual_rotation_offset;
    projectile_force_2d_visual = force_2d_visual;
    projectile_enabled = true;

    eng::PhysicsWorld* w = physics_world();
    if (w != nullptr) {
        // The old rotation lock is kept so that end_directed_projectile() can give it back.
        projectile_previous_lock_rotation = w->is_fixed_rotation(_body);
        w->set_gravity_scale(_body, gravity_scale_during_flight);
        w->set_fixed_rotation(_body, true);
        w->set_angular_velocity(_body, 0.0);
    }
    if (pierce_pegs && w != nullptr) {
        // Exceptions left from an earlier flight are removed first, so the list holds just what
        // this flight adds and has to undo.
        for (eng::BodyId b : projectile_collision_exceptions) {
            w->remove_collision_exception(_body, b);
        }
        projectile_collision_exceptions.clear();
        {
            auto except = [&](eng::BodyId b) {
                // Skips missing bodies, the ball itself and bodies already listed, so one removal
                // per entry is enough at the end.
                if (b.is_null() || b == _body)
                    return;
                if (std::find(projectile_collision_exceptions.begin(), projectile_collision_exceptions.end(),
                              b) != projectile_collision_exceptions.end())
                    return;
                w->add_collision_exception(_body, b);
                projectile_collision_exceptions.push_back(b);
            };
            if (eng::Node* pegs = BoardLinks::pegs_container(_board)) {
                for (const auto& child : pegs->get_children()) {
                    if (auto* peg = dynamic_cast<Peg*>(child.get()))
                        except(peg->body());
                }
            }
            // Covers the balls present now; _directed_step() adds those that join during the
            // flight.
            if (eng::Node* balls = BoardLinks::balls_container(_board)) {
                for (const auto& child : balls->get_children()) {
                    if (auto* ball = dynamic_cast<Ball*>(child.get()); ball != nullptr && ball != this) {
                        except(ball->body());
                    }
                }
            }
        }
    }
    if (force_2d_visual) {
        render_mode_override = RenderModeOverride::FORCE_2D;
        _refresh_look();
    }
    _aim_directed();
}

void Ball::_aim_directed() {
    eng::Vector2 v = get_linear_velocity();
    // At a speed of 0.1 or less there is no direction worth keeping, so the ball heads straight
    // down.
    eng::Vector2 direction = (v.x * v.x + v.y * v.y <= 0.01) ? eng::Vector2(0.0, 1.0) : normalized_or_zero(v);
    // Lifts a flat or rising aim to the least downward part, then restores unit length. With a
    // minimum of 0.2, (0.8, -0.6) becomes (0.8, 0.2) and then about (0.97, 0.24).
    if (direction.y < projectile_min_downward_y) {
        direction.y = projectile_min_downward_y;
        direction = normalized_or_zero(direction);
    }
    set_linear_velocity(direction * projectile_speed);
}

void Ball::_directed_step(double delta) {
    if (!projectile_enabled) {
        return;
    }
    // Time runs out here, independently of the bounces; the return keeps the rest of the step from
    // pushing a flight that has ended.
    projectile_time_left -= delta;
    if (projectile_time_left <= 0.0) {
        end_directed_projectile(true);
        return;
    }
    // Gravity and contacts change the speed between steps, so its length is set again each time.
    // The direction is kept, which lets gravity still bend the path.
    const eng::Vector2 v = get_linear_velocity();
    if (v.x * v.x + v.y * v.y <= 0.01) {
        set_linear_velocity(eng::Vector2(0.0, 1.0) * projectile_speed);
    } else {
        set_linear_velocity(normalized_or_zero(v) * projectile_speed);
    }
    eng::PhysicsWorld* w = physics_world();
    if (w != nullptr) {
        if (eng::Node* balls = BoardLinks::balls_container(_board)) {
            for (const auto& child : balls->get_children()) {
                auto* ball = dynamic_cast<Ball*>(child.get());
                if (ball == nullptr || ball == this || ball->body().is_null())
                    continue;
                // The search keeps each ball to a single entry although the loop runs on each
                // step.
                if (std::find(projectile_collision_exceptions.begin(), projectile_collision_exceptions.end(),
                              ball->body()) != projectile_collision_exceptions.end())
                    continue;
                w->add_collision_exception(_body, ball->body());
                projectile_collision_exceptions.push_back(ball->body());
            }
        }
    }
    set_angular_velocity(0.0);
}

void Ball::_directed_bounce(eng::BodyId other, eng::Vector2 v, eng::Vector2 contact_normal) {
    // A flight started with no bounces ends at its first hit, and the ball keeps the motion the
    // solver gave it.
    if (projectile_bounces_left <= 0) {
        end_directed_projectile(true);
        return;
    }
    eng::PhysicsWorld* w = physics_world();
    // Up, the normal of a floor, serves when neither the contact nor the other body can supply
    // one; y grows downwards.
    eng::Vector2 normal(0.0, -1.0);
    const double normal_length = contact_normal.length();
    if (std::abs(normal_length - 1.0) < 1e-3) {
        // The contact's own normal. Estimating it from the two centres, as a fallback does, turns
        // a hit on the side of a tall wall into a hit on its top or bottom, and the flight would
        // keep pressing into the wall instead of bouncing off it.
        normal = contact_normal;
    } else if (w != nullptr && w->is_alive(other)) {
        const eng::Vector2 offset = w->position(_body) - w->position(other);
        // The fallback takes the axis on which the centres are further apart: an offset of (30,
        // -10) counts as a hit from the right and gives (1, 0).
        if (std::abs(offset.x) > std::abs(offset.y)) {
            normal = {sign_of(offset.x), 0.0};
        } else {
            normal = {0.0, sign_of(offset.y)};
        }
    }
    // Mirror only a motion that heads into the body: a report may come after the solver has
    // already turned the ball away, and mirroring that would send it back into the wall.
    const double dot = v.x * normal.x + v.y * normal.y;
    // On a floor with normal (0, -1), motion (300, 400) has a dot of -400 and becomes (300, -400).
    eng::Vector2 mirrored = dot < 0.0 ? v - normal * (2.0 * dot) : v;
    eng::Vector2 direction = (mirrored.x * mirrored.x + mirrored.y * mirrored.y <= 0.01)
                                 ? eng::Vector2(0.0, 1.0)
                                 : normalized_or_zero(mirrored);
    // The bias pulls each bounce downwards, and the minimum below then applies as in
    // _aim_directed(). With a positive minimum, even a ball mirrored upwards by a floor leaves
    // with a downward heading.
    direction = normalized_or_zero(direction + eng::Vector2(0.0, projectile_downward_bias));
    if (direction.y < projectile_min_downward_y) {
        direction.y = projectile_min_downward_y;
        direction = normalized_or_zero(direction);
    }
    set_linear_velocity(direction * projectile_speed);
    set_angular_velocity(0.0);
    --projectile_bounces_left;
    // The bounce that uses up the last of the budget still turns the ball before the flight ends,
    // so a budget of 1 means one full bounce.
    if (projectile_bounces_left <= 0) {
        end_directed_projectile(true);
    }
}

// Can be called at any time, as on_ball_dropped() does; without a flight it returns at once. It
// hands back gravity, rotation lock and collision exceptions, and leaves the ball its current
// velocity.
void Ball::end_directed_projectile(bool restore_look) {
    if (!projectile_enabled) {
        return;
    }
    projectile_enabled = false;
    if (eng::PhysicsWorld* w = physics_world()) {
        w->set_gravity_scale(_body, projectile_gravity_scale_after);
        w->set_fixed_rotation(_body, projectile_previous_lock_rotation);
        w->set_angular_velocity(_body, 0.0);
        for (eng::BodyId b : projectile_collision_exceptions) {
            // A peg or ball listed at the start may have been destroyed during the flight.
            if (w->is_alive(b)) {
                w->remove_collision_exception(_body, b);
            }
        }
    }
    projectile_collision_exceptions.clear();
    // With `restore_look` false the look is left alone, for a caller that sets the render mode
    // itself.
    if (restore_look && projectile_force_2d_visual) {
        render_mode_override = RenderModeOverride::NATIVE;
        _refresh_look();
    }
}

// ---- drawing --------------------------------------------------------------------------------

void Ball::draw(eng::DrawList& list) {
    // Draws the dashed guide from the ball to the marked bucket; without such an item, a bucket
    // controller or a marked bucket, nothing is drawn.
    if (!_item || !_item->marked_bucket_guide) {
        return;
    }
    BucketFieldController* buckets = BoardLinks::buckets(_board);
    Bucket* marked = buckets ? buckets->marked_bucket() : nullptr;
    if (marked == nullptr) {
        return;
    }
    // Drawing happens in the ball's local space, so the bucket's global position goes through the
    // inverse transform. This cancels the ball's own rotation and scale, and the line ends on the
    // bucket however the ball has turned.
    const eng::Vector2 to =
        get_global_transform().affine_inverse().xform(marked->Node::get_global_position());
    list.draw_dashed_line({}, to, rgba(0.3, 0.8, 1.0, 0.45), 2.5, 6.0);
}

}  // namespace game
