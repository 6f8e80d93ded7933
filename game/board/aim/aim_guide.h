#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object_id.h"
#include "engine/scene/node.h"
#include "game/items/item.h"

namespace game {

class Ball;

/// The dashed preview of the next shot's first part of flight, drawn from the launch point in
/// board coordinates (the guide sits at the board's origin without scale or rotation). It
/// simulates the flight with the next ball's own launch speed and gravity and ends the line at
/// the first peg it would meet, once deep enough, or near a side wall.
///
/// A child of the board ("Board/AimGuide"), owned by the play screen's tree; the play screen
/// calls `set_aim` every rendered frame while the aim is live and hides the guide otherwise.
/// The next ball waits at the launch point as a real ball body from the ball scene, the guide's
/// child "PreviewBall": frozen, on no collision layer or mask, with its processing off, dressed
/// as the next ball item.
class AimGuide : public eng::Node {
public:
    static constexpr double SIM_STEP = 1.0 / 120.0;
    static constexpr int SIM_MAX_STEPS = 240;
    static constexpr double PREVIEW_DEPTH = 255.0;
    static constexpr double SIDE_MARGIN = 24.0;
    static constexpr double DASH_LENGTH = 16.0;
    static constexpr double GAP_LENGTH = 13.0;
    static constexpr double HEAD_GAP = 42.0;
    static constexpr double LINE_WIDTH = 6.0;
    static constexpr double DEFAULT_GRAVITY = 2400.0;
    /// The world's default gravity, which a ball's gravity-scale rule multiplies.
    static constexpr double WORLD_GRAVITY = 3000.0;
    static constexpr double PREVIEW_BALL_RADIUS = 15.0;
    static constexpr const char* BALL_SCENE_PATH = "items/balls/_core/scenes/ball";

    AimGuide();

    /// Board x of the side walls; the play screen sets 84 and 636 once at start.
    void set_bounds(double left, double right);
    /// Peg centres in board coordinates; the stop radius is `radius` plus half the line width.
    void set_peg_obstacles(std::vector<eng::Vector2> centers, double radius);
    /// Keeps the launch point and resolves velocity and gravity for `ball_item`'s rules.
    void set_aim(eng::Vector2 point, eng::Vector2 velocity, double gravity, const ItemRef& ball_item);

    eng::Vector2 get_launch_point() const { return _launch_point; }
    eng::Vector2 get_launch_velocity() const { return _launch_velocity; }
    double get_gravity() const { return _gravity; }
    double get_peg_stop_radius() const { return _peg_stop_radius; }
    const ItemRef& get_ball_item() const { return _ball_item; }
    /// The inert ball shown at the launch point; made by the first `set_aim` in the tree.
    Ball* get_preview_ball() const;

    /// The simulated point list from the launch point (see the class comment for the stops).
    std::vector<eng::Vector2> simulate_path() const;
    /// The dashes of `points` as (from, to) pairs, the first starting 42 px along the path.
    static std::vector<std::pair<eng::Vector2, eng::Vector2>> dash_segments(
        const std::vector<eng::Vector2>& points);
    /// The point `distance` px along the list (the last point beyond its end).
    static eng::Vector2 point_at_distance(const std::vector<eng::Vector2>& points,
                                          const std::vector<double>& lengths, double distance);

    /// The first rule value the ball item offers; -1 without an item or such a rule.
    static double rule_launch_speed(const ItemRef& ball_item);
    static double rule_gravity_scale(const ItemRef& ball_item);

    void draw(eng::DrawList& list) override;

private:
    Ball* _ensure_preview_ball();

    eng::ObjectId _preview_ball;
    ItemRef _preview_item;
    eng::Vector2 _launch_point;
    eng::Vector2 _launch_velocity;
    double _gravity = DEFAULT_GRAVITY;
    double _left_bound = 0.0;
    double _right_bound = 0.0;
    std::vector<eng::Vector2> _peg_centers;
    double _peg_stop_radius = 0.0;
    ItemRef _ball_item;
};

}  // namespace game
