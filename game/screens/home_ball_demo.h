#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "engine/scene/node.h"

namespace game {

class Ball;
class BallItem;

/// The balls that fall endlessly through the home board behind the card: real board balls
/// (the ball scene, trail off, each carrying its own copy of the standard ball definition) in
/// the physics world of the home screen's `Board`, bouncing off the home board's pegs. One
/// appears at once and one more every `spawn_interval` until there are `max_balls`; a ball that
/// falls below `recycle_y` is dropped from the top again. All coordinates are the demo's own.
///
/// Owned by the home screen as `Board/BallDemo`; it owns its balls as children. Needs a
/// PhysicsHost above it: without one the balls are made but nothing moves them.
class HomeBallDemo : public eng::Node {
public:
    static constexpr const char* STANDARD_BALL_CATALOG_ID = "ball.standard";

    HomeBallDemo();

    int max_balls = 7;
    double spawn_interval = 0.55;
    double spawn_min_x = 150.0;
    double spawn_max_x = 570.0;
    double spawn_y = -60.0;
    double recycle_y = 1380.0;

    /// The live balls, oldest first.
    std::vector<Ball*> get_balls() const;
    /// A ball's position in the demo's coordinates.
    eng::Vector2 ball_position(const Ball& ball) const;
    /// No more physics steps of the demo; every ball still there is frozen and collides with
    /// nothing.
    void stop();
    bool is_stopped() const { return _stopped; }

    void physics_update(double delta) override;

    /// A copy of its own of the standard ball definition, or null without a catalogue.
    static std::shared_ptr<BallItem> standard_ball_copy();

private:
    void _spawn();
    void _drop_from_top(Ball& ball);

    std::vector<eng::ObjectId> _balls;
    double _spawn_timer = 0.0;
    bool _stopped = false;
    eng::Rng _rng;
};

}  // namespace game
