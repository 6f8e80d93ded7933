/*
 * Shows where the next ball will go: a dashed line along a simulated flight, with an inert ball at
 * the launch point. `set_aim` settles speed and gravity, letting the ball item's rules override
 * the caller, and places the preview ball. `draw` then simulates the path afresh from the stored
 * aim, bounds and pegs and cuts it into dashes. Bounds and pegs can be set in any order, before or
 * after the aim.
 */
#include "game/board/aim/aim_guide.h"

#include <algorithm>

#include "engine/render/draw_list.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/stage.h"
#include "game/board/actors/ball.h"
#include "game/items/ball_item.h"
#include "game/items/item_rule.h"
#include "game/items/rules/launch_preview_source.h"

namespace game {

namespace {

const eng::Color LINE_COLOR(0.82, 0.81, 0.76, 1.0);
const eng::Color PREVIEW_BALL_COLOR(0.93, 0.92, 0.88, 0.9);

}  // namespace

AimGuide::AimGuide() : eng::Node("AimGuide") {}

void AimGuide::set_bounds(double left, double right) {
    _left_bound = left;
    _right_bound = right;
    request_redraw();
}

void AimGuide::set_peg_obstacles(std::vector<eng::Vector2> centers, double radius) {
    _peg_centers = std::move(centers);
    // Half the line's width is added so that the line's edge, not its middle, stops at the given
    // radius.
    _peg_stop_radius = radius + LINE_WIDTH * 0.5;
    request_redraw();
}

// The first rule that is a `LaunchPreviewSource` decides; later ones are not asked. -1 means no
// override.
double AimGuide::rule_launch_speed(const ItemRef& ball_item) {
    if (ball_item == nullptr) {
        return -1.0;
    }
    for (const auto& rule : ball_item->rules) {
        if (const auto* source = dynamic_cast<const LaunchPreviewSource*>(rule.get())) {
            return source->get_launch_speed();
        }
    }
    return -1.0;
}

double AimGuide::rule_gravity_scale(const ItemRef& ball_item) {
    if (ball_item == nullptr) {
        return -1.0;
    }
    for (const auto& rule : ball_item->rules) {
        if (const auto* source = dynamic_cast<const LaunchPreviewSource*>(rule.get())) {
            return source->get_gravity_scale();
        }
    }
    return -1.0;
}

void AimGuide::set_aim(eng::Vector2 point, eng::Vector2 velocity, double gravity, const ItemRef& ball_item) {
    _launch_point = point;
    _ball_item = ball_item;
    const double speed = rule_launch_speed(ball_item);
    if (speed > 0.0) {
        // Only the direction of `velocity` is kept: (30, 40) with a rule speed of 500 becomes
        // (300, 400). A velocity of length 0.1 or less has no useful direction, so the ball is
        // aimed straight down.
        const eng::Vector2 direction =
            velocity.length_squared() <= 0.01 ? eng::Vector2(0.0, 1.0) : velocity.normalized();
        _launch_velocity = direction * speed;
    } else {
        _launch_velocity = velocity;
    }
    const double scale = rule_gravity_scale(ball_item);
    // A positive scale replaces the caller's gravity altogether; zero or less leaves it in force.
    _gravity = scale > 0.0 ? WORLD_GRAVITY * scale : gravity;
    if (Ball* ball = _ensure_preview_ball()) {
        // The item is handed over only when it changes, as aiming may call this repeatedly.
        if (_preview_item != ball_item) {
            _preview_item = ball_item;
            ball->set_item(std::dynamic_pointer_cast<BallItem>(ball_item));
        }
        // `point` is in the guide's own space, while the ball is placed globally.
        ball->set_global_pos(get_global_transform().xform(point));
    }
    request_redraw();
}

Ball* AimGuide::get_preview_ball() const {
    return eng::object_cast<Ball>(_preview_ball);
}

Ball* AimGuide::_ensure_preview_ball() {
    if (Ball* ball = get_preview_ball()) {
        return ball;
    }
    eng::Stage* stage = get_stage();
    if (stage == nullptr) {
        return nullptr;
    }
    std::unique_ptr<eng::Node> node;
    if (stage->scenes().has_scene(BALL_SCENE_PATH)) {
        node = stage->scenes().instantiate(BALL_SCENE_PATH);
    }
    // Covers both a missing scene and one whose root is not a `Ball`, which makes the cast below
    // valid.
    if (dynamic_cast<Ball*>(node.get()) == nullptr) {
        node = std::make_unique<Ball>();
    }
    auto* ball = static_cast<Ball*>(node.get());
    ball->set_name("PreviewBall");
    // Drawn but inert: nothing may touch it, and it must never count as a ball in play.
    ball->scene_collision_layer = 0;
    ball->scene_collision_mask = 0;
    ball->set_trail_enabled(false);
    // Ownership passes to the tree here; `ball` stays usable because the node itself does not
    // move.
    add_child(std::move(node));
    ball->set_collision_layer(0);
    ball->set_collision_mask(0);
    ball->set_frozen(true);
    ball->set_update_enabled(false);
    ball->set_physics_update_enabled(false);
    _preview_ball = ball->id();
    // Forgets the item given to an earlier preview ball, so that `set_aim` hands it to this new
    // one.
    _preview_item.reset();
    return ball;
}

// The result holds at least the launch point, which is not itself tested against pegs or walls.
std::vector<eng::Vector2> AimGuide::simulate_path() const {
    std::vector<eng::Vector2> points{_launch_point};
    eng::Vector2 p = _launch_point;
    eng::Vector2 v = _launch_velocity;
    const eng::Vector2 acceleration(0.0, _gravity);
    const double stop_squared = _peg_stop_radius * _peg_stop_radius;
    // Bounds count only when right is greater than left; otherwise the path ignores walls.
    const bool walls = _right_bound > _left_bound;
    for (int step = 0; step < SIM_MAX_STEPS; ++step) {
        // Velocity is updated before position, so from rest the first step falls gravity x
        // `SIM_STEP` squared.
        v = v + acceleration * SIM_STEP;
        const eng::Vector2 next = p + v * SIM_STEP;
        if (_peg_stop_radius > 0.0) {
            const bool blocked =
                std::any_of(_peg_centers.begin(), _peg_centers.end(), [&](eng::Vector2 center) {
                    // A hair of tolerance so a peg exactly at the stop distance counts as met.
                    return (next - center).length_squared() <= stop_squared + 1e-9;
                });
            // A blocked point is left out, so the line ends short of the peg. The depth and wall
            // checks below run after the point is added, so the line includes the point that met
            // them.
            if (blocked) {
                break;
            }
        }
        p = next;
        points.push_back(p);
        if (p.y - _launch_point.y >= PREVIEW_DEPTH) {
            break;
        }
        if (walls && (p.x <= _left_bound + SIDE_MARGIN || p.x >= _right_bound - SIDE_MARGIN)) {
            break;
        }
    }
    return points;
}

eng::Vector2 AimGuide::point_at_distance(const std::vector<eng::Vector2>& points,
                                         const std::vector<double>& lengths, double distance) {
    // `lengths` holds the running length at each point. With lengths 0, 10 and 30, a distance of
    // 15 falls in the second segment at t = 0.25. A distance past the end gives the last point, so
    // `points` must not be empty.
    for (size_t i = 1; i < points.size(); ++i) {
        if (lengths[i] >= distance) {
            const double segment = lengths[i] - lengths[i - 1];
            // Two equal points make a segment of no length, which would divide by zero below.
            if (segment <= 0.0) {
                return points[i - 1];
            }
            const double t = (distance - lengths[i - 1]) / segment;
            return points[i - 1] + (points[i] - points[i - 1]) * t;
        }
    }
    return points.back();
}

std::vector<std::pair<eng::Vector2, eng::Vector2>> AimGuide::dash_segments(
    const std::vector<eng::Vector2>& points) {
    std::vector<std::pair<eng::Vector2, eng::Vector2>> dashes;
    if (points.size() < 2) {
        return dashes;
    }
    std::vector<double> lengths(points.size(), 0.0);
    for (size_t i = 1; i < points.size(); ++i) {
        lengths[i] = lengths[i - 1] + points[i - 1].distance_to(points[i]);
    }
    const double total = lengths.back();
    double start = HEAD_GAP;
    while (start < total) {
        // The last dash is cut at the path's end. With a head gap of 10, dashes of 8, gaps of 6
        // and a total of 30, the dashes run 10 to 18 and 24 to 30. A path no longer than the head
        // gap gets none.
        const double end = std::min(start + DASH_LENGTH, total);
        dashes.emplace_back(point_at_distance(points, lengths, start),
                            point_at_distance(points, lengths, end));
        start = end + GAP_LENGTH;
    }
    return dashes;
}

void AimGuide::draw(eng::DrawList& list) {
    if (!is_visible()) {
        return;
    }
    for (const auto& [from, to] : dash_segments(simulate_path())) {
        list.draw_line(from, to, LINE_COLOR, LINE_WIDTH, true);
        // Discs as wide as the line round off both ends of the dash.
        list.draw_circle(from, LINE_WIDTH * 0.5, LINE_COLOR);
        list.draw_circle(to, LINE_WIDTH * 0.5, LINE_COLOR);
    }
    // Without a preview body (outside a stage) a plain disc stands in for the next ball.
    if (get_preview_ball() == nullptr) {
        list.draw_circle(_launch_point, PREVIEW_BALL_RADIUS, PREVIEW_BALL_COLOR);
    }
}

}  // namespace game
