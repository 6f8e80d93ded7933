#pragma once

#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "game/board/actors/static_actor_body.h"

namespace game {

class Ball;

/// A triangular static body on the left or right wall that throws a ball back toward the middle
/// of the board. Its point sits at the node's origin and points into the board. The ball calls
/// `apply_center_rebound` on every contact with it. Owned by the board scene.
class SideBumper : public eng::Node {
public:
    enum class Side { LEFT, RIGHT };

    static constexpr double BUMPER_SIZE = 40.0;
    static constexpr double REBOUND_SPEED_MULTIPLIER = 1.08;

    explicit SideBumper(std::string name = "SideBumper", Side side = Side::LEFT);

    Side side() const { return _side; }
    /// Re-applies texture and polygon once on screen.
    void set_side(Side side);
    /// px/s
    double center_rebound_min_speed = 780.0;
    double center_rebound_max_speed = 1120.0;
    /// Vertical part of the rebound direction before normalising; positive is downward.
    double center_rebound_vertical_bias = 0.0;
    eng::TextureRef texture;

    /// The rebound speed for an incoming speed (px/s).
    double rebound_speed(double incoming_speed) const;
    /// Wakes the ball and sets its velocity across the board and its spin, from its current speed.
    void apply_center_rebound(Ball& ball);
    /// The same from the velocity the ball hit with (contact reports come after the solver).
    void apply_center_rebound(Ball& ball, eng::Vector2 incoming_velocity);
    /// The triangle in the bumper's own space for the current side.
    std::vector<eng::Vector2> triangle() const;
    eng::BodyId body() const { return _body.id(); }

    void draw(eng::DrawList& list) override;

protected:
    void on_enter_tree() override;

private:
    void _apply_shape();
    Side _side;
    StaticActorBody _body;
};

}  // namespace game
