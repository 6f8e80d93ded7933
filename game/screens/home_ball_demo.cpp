#include "game/screens/home_ball_demo.h"

#include <cmath>

#include "engine/render/draw_list.h"

namespace game {

HomeBallDemo::HomeBallDemo()
    : eng::Node("BallDemo"), _pegs(default_pegs()), _rng(eng::Rng::global().next_u32()) {}

std::vector<eng::Vector2> HomeBallDemo::default_pegs() {
    std::vector<eng::Vector2> pegs;
    for (int row = 0; row < 11; ++row) {
        const double y = 180.0 + row * 96.0;
        const bool shifted = row % 2 == 1;
        const int count = shifted ? 6 : 7;
        for (int column = 0; column < count; ++column) {
            const double x = (shifted ? 136.0 : 88.0) + column * 96.0;
            pegs.emplace_back(x, y);
        }
    }
    return pegs;
}

void HomeBallDemo::set_pegs(std::vector<eng::Vector2> pegs) {
    _pegs = std::move(pegs);
    queue_redraw();
}

void HomeBallDemo::stop() {
    _stopped = true;
    set_physics_process(false);
    for (Ball& ball : _balls) {
        ball.velocity = eng::Vector2();
    }
}

void HomeBallDemo::drop_from_top(Ball& ball) {
    ball.position = eng::Vector2(_rng.randf_range(spawn_min_x, spawn_max_x), spawn_y);
    ball.velocity = eng::Vector2(_rng.randf_range(-40.0, 40.0), _rng.randf_range(0.0, 80.0));
    ball.spin = 0.0;
}

void HomeBallDemo::physics_update(double delta) {
    if (_stopped) {
        return;
    }
    _spawn_timer -= delta;
    if (_spawn_timer <= 0.0 && static_cast<int>(_balls.size()) < max_balls) {
        Ball ball;
        drop_from_top(ball);
        _balls.push_back(ball);
        _spawn_timer = spawn_interval;
    }
    for (Ball& ball : _balls) {
        step_ball(ball, delta);
        if (ball.position.y > recycle_y) {
            drop_from_top(ball);
        }
    }
}

void HomeBallDemo::step_ball(Ball& ball, double delta) {
    ball.velocity.y += GRAVITY * delta;
    ball.position = ball.position + ball.velocity * delta;
    const double reach = BALL_RADIUS + PEG_RADIUS;
    for (const eng::Vector2& peg : _pegs) {
        const eng::Vector2 offset = ball.position - peg;
        const double distance = std::sqrt(offset.x * offset.x + offset.y * offset.y);
        if (distance >= reach || distance <= 1e-6) {
            continue;
        }
        const eng::Vector2 normal = offset * (1.0 / distance);
        ball.position = peg + normal * reach;
        const double along = ball.velocity.x * normal.x + ball.velocity.y * normal.y;
        if (along < 0.0) {
            ball.velocity = ball.velocity - normal * ((1.0 + BOUNCE) * along);
            // A nudge sideways keeps a ball from balancing on a peg's crown forever.
            ball.velocity.x += normal.x >= 0.0 ? 18.0 : -18.0;
            ball.spin = ball.velocity.x / BALL_RADIUS;
        }
    }
    // The board's walls.
    if (ball.position.x < BALL_RADIUS + 24.0) {
        ball.position.x = BALL_RADIUS + 24.0;
        ball.velocity.x = std::abs(ball.velocity.x) * BOUNCE;
    } else if (ball.position.x > 720.0 - 24.0 - BALL_RADIUS) {
        ball.position.x = 720.0 - 24.0 - BALL_RADIUS;
        ball.velocity.x = -std::abs(ball.velocity.x) * BOUNCE;
    }
}

void HomeBallDemo::update(double) {
    queue_redraw();
}

void HomeBallDemo::draw(eng::DrawList& list) {
    const eng::Color peg_glow(0.55f, 0.85f, 0.62f, 0.16f);
    const eng::Color peg_body(0.80f, 0.93f, 0.80f, 1.0f);
    const eng::Color peg_shade(0.30f, 0.52f, 0.38f, 1.0f);
    for (const eng::Vector2& peg : _pegs) {
        list.draw_circle(peg, PEG_RADIUS + 7.0, peg_glow);
        list.draw_circle(peg + eng::Vector2(0.0, 2.0), PEG_RADIUS, peg_shade);
        list.draw_circle(peg, PEG_RADIUS - 1.5, peg_body);
    }
    const eng::Color ball_shadow(0.0f, 0.0f, 0.0f, 0.28f);
    const eng::Color ball_body(0.97f, 0.72f, 0.20f, 1.0f);
    const eng::Color ball_light(1.0f, 0.93f, 0.66f, 1.0f);
    for (const Ball& ball : _balls) {
        list.draw_circle(ball.position + eng::Vector2(3.0, 5.0), BALL_RADIUS, ball_shadow);
        list.draw_circle(ball.position, BALL_RADIUS, ball_body);
        list.draw_circle(ball.position + eng::Vector2(-5.0, -5.0), BALL_RADIUS * 0.42, ball_light);
    }
}

}  // namespace game
