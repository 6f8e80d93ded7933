#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "engine/scene/node.h"

namespace game {

/// The balls that fall endlessly through the home board behind the card, bouncing off its pegs:
/// one appears at once and one more every `spawn_interval` until there are `max_balls`, and a
/// ball that falls below `recycle_y` is dropped from the top again. A light simulation of its
/// own (no physics world), stepped on the fixed physics frames; all coordinates are the demo's
/// own. Owned by the home screen as `Board/BallDemo`.
class HomeBallDemo : public eng::Node {
public:
    struct Ball {
        eng::Vector2 position;
        eng::Vector2 velocity;
        double spin = 0.0;
    };

    static constexpr double BALL_RADIUS = 17.0;
    static constexpr double PEG_RADIUS = 11.0;
    static constexpr double GRAVITY = 1500.0;
    static constexpr double BOUNCE = 0.55;

    HomeBallDemo();

    int max_balls = 7;
    double spawn_interval = 0.55;
    double spawn_min_x = 150.0;
    double spawn_max_x = 570.0;
    double spawn_y = -60.0;
    double recycle_y = 1380.0;

    /// Peg centres the balls bounce off (the home board's layout).
    void set_pegs(std::vector<eng::Vector2> pegs);
    const std::vector<eng::Vector2>& get_pegs() const { return _pegs; }
    const std::vector<Ball>& get_balls() const { return _balls; }
    /// No more steps; the balls stay where they are and collide with nothing.
    void stop();
    bool is_stopped() const { return _stopped; }

    void physics_update(double delta) override;
    void update(double delta) override;
    void draw(eng::DrawList& list) override;

    /// The home board's peg layout: staggered rows across the design width.
    static std::vector<eng::Vector2> default_pegs();

private:
    void drop_from_top(Ball& ball);
    void step_ball(Ball& ball, double delta);

    std::vector<Ball> _balls;
    std::vector<eng::Vector2> _pegs;
    double _spawn_timer = 0.0;
    bool _stopped = false;
    eng::Rng _rng;
};

}  // namespace game
