/*
 * Keeps a triangular body and its picture matched to the wall side, and replaces a ball's velocity
 * on request. `_apply_shape` runs on entering the tree and on a later change of side; before that,
 * `set_side` only stores the side.
 */
#include "game/board/actors/side_bumper.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_list.h"
#include "game/board/actors/ball.h"
#include "game/board/actors/board_textures.h"

namespace game {

SideBumper::SideBumper(std::string name, Side side) : eng::Node(std::move(name)), _side(side) {
    set_update_enabled(false);
}

void SideBumper::set_side(Side side) {
    _side = side;
    if (is_in_stage()) {
        _apply_shape();
    }
}

std::vector<eng::Vector2> SideBumper::triangle() const {
    // The right bumper spans x from 0 to 40, the left one from -40 to 0.
    const double depth = _side == Side::RIGHT ? BUMPER_SIZE : -BUMPER_SIZE;
    return {{depth, -BUMPER_SIZE}, {0.0, 0.0}, {depth, BUMPER_SIZE}};
}

void SideBumper::on_enter_tree() {
    _apply_shape();
}

void SideBumper::_apply_shape() {
    texture = BoardTextures::side_bumper(_side == Side::RIGHT);
    const std::vector<eng::PhysicsShape> shapes = {eng::PhysicsShape::polygon(triangle())};
    // `ensure` leaves an existing body as it is, so a new triangle needs `rebuild`.
    if (_body.world() != nullptr) {
        _body.rebuild(*this, shapes);
    } else {
        _body.ensure(*this, shapes, false);
    }
    request_redraw();
}

double SideBumper::rebound_speed(double incoming_speed) const {
    // An incoming 500 gives 540, raised to 780; 900 gives 972; 1100 gives 1188, cut to 1120. The
    // minimum must not exceed the maximum, as `std::clamp` requires.
    return std::clamp(std::max(incoming_speed * REBOUND_SPEED_MULTIPLIER, center_rebound_min_speed),
                      center_rebound_min_speed, center_rebound_max_speed);
}

void SideBumper::apply_center_rebound(Ball& ball) {
    apply_center_rebound(ball, ball.get_linear_velocity());
}

void SideBumper::apply_center_rebound(Ball& ball, eng::Vector2 incoming_velocity) {
    const double speed = rebound_speed(incoming_velocity.length());
    const double inward = _side == Side::LEFT ? 1.0 : -1.0;
    eng::Vector2 direction(inward, center_rebound_vertical_bias);
    // `inward` is 1 or -1, so the length is at least 1 and the division is defined.
    direction = direction * (1.0 / direction.length());
    ball.set_sleeping(false);
    ball.set_linear_velocity(direction * speed);
    // The spin's sign follows the side: 972 px/s off the left bumper gives about 17.5, off the
    // right one -17.5.
    ball.set_angular_velocity(inward * speed * 0.018);
}

void SideBumper::draw(eng::DrawList& list) {
    const std::vector<eng::Vector2> points = triangle();
    if (texture) {
        const double x = _side == Side::RIGHT ? 0.0 : -BUMPER_SIZE;
        list.draw_texture_rect(texture, eng::Rect(x, -BUMPER_SIZE, BUMPER_SIZE, BUMPER_SIZE * 2.0));
        return;
    }
    const eng::Color colors[] = {eng::Color(0.95f, 0.55f, 0.2f, 1.0f)};
    list.draw_polygon(points, colors);
}

}  // namespace game
