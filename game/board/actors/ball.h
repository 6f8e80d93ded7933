#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object_watch.h"
#include "engine/core/signal.h"
#include "engine/physics/body_id.h"
#include "engine/physics/contact_info.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/node.h"
#include "game/actions/board/ball_physics_actor.h"
#include "game/board/actors/ball_animation_config.h"
#include "game/board/actors/ball_physics_config.h"
#include "game/items/ball_actor.h"
#include "game/items/ball_item.h"

namespace game {

class CometTrail;
class FlatSprite;
class PhysicsHost;
class Sprite3DBallVisual;

/// The physical ball of the board: a rigid circle in the board's physics world carrying one
/// BallItem, plus the feel and safety of play (squash and squish, zero-velocity nudges, the
/// peg-rest escape, the stall watchdog, the speed cap, impact effects, the one-landing latch, the
/// timed pause, the directed projectile flight) and its look and comet trail.
///
/// Owned by the scene tree: made by BallPool under itself and possibly moved under the board's
/// balls container; never destroyed while the board lives. The body is made in the nearest
/// PhysicsHost's world when the node first enters the tree and destroyed with the node. Pegs,
/// buckets and bumpers notice the ball; the ball reports nothing itself.
///
/// Children: "CometTrail" (first, so it is drawn under the ball) and "VisualContainer" (holding
/// "RolledSphere", "FlatPicture", "Shadow", "BallBorder"). Positions are global (board) pixels, y down;
/// velocities px/s.
class Ball : public eng::Node, public BallActor, public BallPhysicsActor {
public:
    enum class RenderModeOverride { NATIVE = 0, FORCE_2D = 1, FORCE_3D = 2 };

    static constexpr double VISUAL_DIAMETER = 45.0;
    /// How far the rolled ball's rim reaches beyond its picture, so it covers the sphere's edge.
    static constexpr double BORDER_OVERHANG = 1.0;
    static constexpr double PEG_REST_SPEED_THRESHOLD = 28.0;
    /// The physics engine keeps velocities in single precision, so a ball set to exactly 28 px/s
    /// reads back a few millionths faster; the rest test allows for that and no more.
    static constexpr double PEG_REST_SPEED_TOLERANCE = 1e-4;
    static constexpr double PEG_REST_ESCAPE_SPEED = 180.0;
    static constexpr double PEG_REST_DOWNWARD_BIAS = 0.22;
    static constexpr double STALL_ESCAPE_SECONDS = 0.5;
    static constexpr double STALL_ESCAPE_RADIUS = 4.0;
    static constexpr double STALL_ESCAPE_DOWNWARD_BIAS = 0.65;
    static constexpr const char* SLIME_IMPACT_VFX_ID = "ball.slime_impact_batch";
    static constexpr double SHOCKWAVE_RING_MIN_SPEED = 300.0;
    /// The collision radius when the board config says nothing (see content/board).
    static constexpr double DEFAULT_COLLISION_RADIUS = 18.0;

    explicit Ball(std::string name = "Ball");
    ~Ball() override;

    // ---- BallActor ------------------------------------------------------------------------------
    std::shared_ptr<BallItem> item() const override { return _item; }
    const BallItem* item_ptr() const override { return _item.get(); }
    GameplayBoard* board() const override { return _board; }
    int64_t bumps_this_fire() const override { return _bumps_this_fire; }
    /// The body's position while it has one (exact inside contact reports), else the node's.
    eng::Vector2 get_global_position() const override;
    bool has_landed_in_bucket() const override { return bucket_landing_processed; }

    // ---- configuration ---------------------------------------------------------------------
    /// Collision radius in px; only read when the body is made (first entry into the tree).
    double collision_radius = DEFAULT_COLLISION_RADIUS;
    /// Collision layer and mask the scene gives the body; saved when the body is made.
    uint32_t scene_collision_layer = 1;
    uint32_t scene_collision_mask = 1;

    const std::shared_ptr<BallPhysicsConfig>& physics_config() const { return _physics_config; }
    const std::shared_ptr<BallAnimationConfig>& animation_config() const { return _animation_config; }
    /// Null restores the default. On a ready ball both configs are applied at once.
    void set_physics_config(std::shared_ptr<BallPhysicsConfig> config);
    void set_animation_config(std::shared_ptr<BallAnimationConfig> config);

    bool trail_enabled() const { return _trail_enabled; }
    /// On a ready ball re-runs the trail selection.
    void set_trail_enabled(bool enabled);
    /// On a ready ball runs `setup`.
    void set_item(std::shared_ptr<BallItem> item);
    /// Not owning; the board outlives its balls.
    void set_board(GameplayBoard* board) { _board = board; }
    void set_bumps_this_fire(int64_t value) { _bumps_this_fire = value; }
    void add_bump() { ++_bumps_this_fire; }

    // ---- state (public: the board and its rules read and set them directly)
    // ----------------------------------
    bool bucket_landing_processed = false;
    double bounce_multiplier = 1.0;
    RenderModeOverride render_mode_override = RenderModeOverride::NATIVE;
    eng::Vector2 target_scale{1.0, 1.0};
    double squish_timer = 0.0;

    double squash_amount = 0.05;
    double rolling_squash_speed_threshold = 50.0;
    eng::Vector2 impact_squish_scale{1.05, 0.95};
    double impact_squish_duration = 0.15;
    double recover_speed = 10.0;
    double flat_roll_radius = 18.0;

    double base_gravity_scale = 1.0;
    eng::Vector2 drop_velocity;
    double drop_angular_velocity = 0.0;
    double max_speed = 0.0;
    eng::Vector2 horizontal_nudge{-10.0, 10.0};
    eng::Vector2 vertical_nudge{2.0, 10.0};

    // Directed projectile flight.
    bool projectile_enabled = false;
    double projectile_speed = 720.0;
    int64_t projectile_bounces_left = 0;
    double projectile_time_left = 0.0;
    double projectile_downward_bias = 0.28;
    double projectile_min_downward_y = 0.18;
    double projectile_gravity_scale_after = 1.0;
    bool projectile_face_velocity = true;
    double projectile_visual_rotation_offset = 0.0;
    bool projectile_force_2d_visual = true;
    bool projectile_pierce_pegs = true;
    std::vector<eng::BodyId> projectile_collision_exceptions;
    bool projectile_previous_lock_rotation = false;

    // ---- operations ------------------------------------------------------------------------
    /// Velocities 0, squish over, scale (1, 1); with an item, the look and the trail selection.
    void setup();
    /// The drop reset: pause voided, watchdog reset, velocities 0, latch open, bumps 0, bounce
    /// multiplier 1, flight ended, look override native, gravity scale from the config.
    void on_ball_dropped();
    /// Collisions back, unfrozen, awake, watchdog re-anchored here. Also gives back per-frame
    /// work and the visual scale that a cancelled teleport may have left off or shrunk.
    void activate_from_pool();
    /// Watchdog reset, pause voided, velocities 0, no collisions, frozen, asleep, visual shown,
    /// trail stopped at once.
    void deactivate_for_pool();
    /// Hands the visible trail to `fade_parent` to finish there and installs `replacement` as
    /// this ball's (hidden, stopped) trail. Returns the old trail, or null when there is no
    /// trail, no replacement or parent, or the trail is hidden. `replacement` must be detached
    /// (no parent); it is taken over.
    CometTrail* detach_trail_for_fade(std::unique_ptr<CometTrail> replacement, eng::Node* fade_parent);
    /// Moves the ball without physics: the next step starts there, with no sweep.
    void set_global_pos(eng::Vector2 target_global_position);
    void apply_configured_drop_velocity();
    /// Freezes the ball for `duration` seconds (physics time), then resumes it with
    /// `resume_velocity` when given. A later pause, drop reset or return voids the resume.
    void pause_physics_for(double duration, std::optional<eng::Vector2> resume_velocity);
    /// The same, the unset point meaning no resume velocity.
    void pause_physics_for(double duration, eng::Vector2 resume_velocity) override;
    /// True once per drop.
    bool try_process_bucket_landing();
    void apply_impact_squish();
    void refresh_physics_bounce() override;
    void start_directed_projectile(double flight_speed = 720.0, int64_t max_bounces = 4,
                                   double max_flight_time = 3.0, double downward_bias = 0.28,
                                   double min_downward_y = 0.18, double gravity_scale_during_flight = 0.0,
                                   double gravity_scale_after_flight = 1.0, bool pierce_pegs = true,
                                   bool face_velocity = true, double visual_rotation_offset = 0.0,
                                   bool force_2d_visual = true) override;
    double get_bounce_multiplier() const override { return bounce_multiplier; }
    void set_bounce_multiplier(double multiplier) override { bounce_multiplier = multiplier; }
    /// Collision layer and mask 0, frozen and asleep, until `activate_from_pool`.
    void suspend_collisions() override;
    /// Balls carry no speed charge of their own; nothing to stop.
    void stop_speed_charge() override {}
    /// Ends a flight; nothing when none is under way.
    void end_directed_projectile(bool restore_look);

    /// Takes the ball out of play for a teleport: frozen, asleep, still, no collisions, per-frame
    /// and physics callbacks off, trail stopped and hidden. Remembers what it switched off.
    void begin_teleport();
    /// Puts back what `begin_teleport` took (finished or cancelled teleport alike): collisions,
    /// callbacks, visual scale (1, 1), shown, unfrozen and awake, trail restarted when it was on.
    void end_teleport();
    bool is_teleporting() const { return _teleporting; }

    // ---- body access -----------------------------------------------------------------------
    eng::BodyId body() const { return _body; }
    /// The world the body lives in, or null before the body is made or after the board is gone.
    eng::PhysicsWorld* physics_world() const;
    eng::Vector2 get_linear_velocity() const override;
    void set_linear_velocity(eng::Vector2 velocity) override;
    double get_angular_velocity() const;
    void set_angular_velocity(double radians_per_second);
    double get_gravity_scale() const override;
    void set_gravity_scale(double scale) override;
    bool is_frozen() const;
    void set_frozen(bool frozen);
    bool is_sleeping() const;
    void set_sleeping(bool sleeping);
    uint32_t get_collision_layer() const;
    uint32_t get_collision_mask() const;
    void set_collision_layer(uint32_t layer);
    void set_collision_mask(uint32_t mask);
    double get_bounce() const;
    double get_friction() const;
    double get_mass() const;

    eng::Node* visual_container() const;
    CometTrail* comet_trail() const;
    Sprite3DBallVisual* sprite_3d() const;
    FlatSprite* sprite_2d() const;
    FlatSprite* ball_border() const;
    FlatSprite* shadow() const;

    void update(double delta) override;
    void physics_update(double delta) override;
    void draw(eng::DrawList& list) override;

    /// Body contact handling; called by the world's report after each step.
    void handle_contact_began(const eng::ContactInfo& info);

protected:
    void on_enter_tree() override;
    void on_ready() override;
    void on_exit_tree() override;

private:
    void _ensure_body();
    void _apply_configs();
    void _connect_configs();
    void _refresh_look();
    void _apply_trail_selection();
    bool _peg_rest_escape();
    void _stall_step(double delta);
    void _reset_watchdog();
    void _directed_step(double delta);
    /// `v` is the velocity the ball hit with.
    void _directed_bounce(eng::BodyId other, eng::Vector2 v, eng::Vector2 contact_normal);
    void _aim_directed();
    void _sync_node_from_body();
    void _resume_pause();
    PhysicsHost* _host() const;
    /// The world the body was made in while that world lives (the body itself may be gone); null
    /// without one.
    eng::PhysicsWorld* _world_of_body() const;

    std::shared_ptr<BallItem> _item;
    GameplayBoard* _board = nullptr;
    int64_t _bumps_this_fire = 0;
    bool _trail_enabled = true;
    std::shared_ptr<BallPhysicsConfig> _physics_config;
    std::shared_ptr<BallAnimationConfig> _animation_config;
    eng::Connection _physics_config_connection;
    eng::Connection _animation_config_connection;

    std::weak_ptr<eng::PhysicsWorld> _world;
    // The same world, read without taking a share of it: every accessor asks for the world, and
    // on the main thread nothing can end it between the `expired` check and the read.
    eng::PhysicsWorld* _world_raw = nullptr;
    // The host the body was made under, with its id: the host is asked on every read of the
    // ball's position, and `_host_watch` tells in one load that the pointer still names it.
    PhysicsHost* _host_raw = nullptr;
    eng::ObjectWatch _host_watch;
    eng::BodyId _body;
    uint32_t _saved_layer = 1;
    uint32_t _saved_mask = 1;

    uint64_t _pause_token = 0;
    bool _pause_pending = false;
    uint64_t _pause_pending_token = 0;
    double _pause_time_left = 0.0;
    bool _pause_was_sleeping = false;
    double _pause_gravity_scale = 1.0;
    std::optional<eng::Vector2> _pause_resume_velocity;

    // The exact global point of the last placement and the world position it read back as: the
    // world keeps single precision, so until the body moves the placement answers for it.
    eng::Vector2 _placed_global = eng::Vector2::unset();
    eng::Vector2 _placed_world = eng::Vector2::unset();

    eng::Vector2 _stall_anchor;
    double _stall_elapsed = 0.0;
    bool _stall_anchor_set = false;

    bool _teleporting = false;
    bool _teleport_trail_was_on = false;
    bool _teleport_process_was_on = true;
    bool _teleport_physics_was_on = true;
    uint32_t _teleport_layer = 1;
    uint32_t _teleport_mask = 1;

    eng::ObjectId _visual_container;
    eng::ObjectId _sprite_3d;
    eng::ObjectId _sprite_2d;
    eng::ObjectId _ball_border;
    eng::ObjectId _shadow;
    eng::ObjectId _comet_trail;
};

}  // namespace game
