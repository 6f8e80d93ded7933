/*
 * Turns pointer positions into a launch angle and keeps the preview in step with it. Pointer
 * events arrive in canvas coordinates, are converted to board coordinates and set the angle, from
 * which the launch velocity follows. The guide then gets that velocity with the launch point, the
 * gravity and the next ball. The per-frame update gates this: pointer input is ignored until it
 * has marked the aim live.
 */
#include "game/board/aim/board_aim.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/input_event.h"
#include "engine/scene/node.h"
#include "game/board/actors/peg.h"
#include "game/board/aim/aim_guide.h"
#include "game/board/scene/board_scene_links.h"

namespace game {

BoardAim::BoardAim(const BoardSceneLinks& links, AimGuide& guide, eng::Node& board, eng::Node& pegs)
    : _links(links), _guide(guide), _board(board), _pegs(pegs) {}

void BoardAim::prepare() {
    _guide.set_bounds(BOUND_LEFT, BOUND_RIGHT);
}

eng::Vector2 BoardAim::velocity() const {
    return eng::Vector2(std::sin(_angle), std::cos(_angle)) * LAUNCH_SPEED;
}

void BoardAim::aim_at(eng::Vector2 board_point) {
    const eng::Vector2 direction = board_point - _links.board_launch_point();
    if (direction.length_squared() < 1.0) {
        return;
    }
    // Passing x first measures the angle from straight down: an offset of (100, 100) gives 45°,
    // while a point level with the launch or above it ends at the 85° limit on its side.
    _angle = std::clamp(std::atan2(direction.x, direction.y), -MAX_ANGLE, MAX_ANGLE);
    _refresh_guide();
}

void BoardAim::refresh_peg_obstacles() {
    std::vector<eng::Vector2> centers;
    double radius = PEG_BODY_RADIUS;
    const double board_scale = _board.get_global_scale().x;
    if (_pegs.get_child_count() > 0 && board_scale != 0.0) {
        // The first peg stands for all of them; dividing by the board's scale gives board units,
        // so a peg at global scale 1 on a board at 0.5 yields 30.6.
        radius = PEG_BODY_RADIUS * _pegs.get_child(0)->get_global_scale().x / board_scale;
    }
    for (const auto& child : _pegs.get_children()) {
        if (auto* peg = dynamic_cast<Peg*>(child.get())) {
            if (peg->disabled() || peg->is_board_empty_slot()) {
                continue;
            }
        }
        centers.push_back(_links.canvas_to_board(child->get_global_position()));
    }
    _guide.set_peg_obstacles(std::move(centers), radius);
}

void BoardAim::_refresh_guide() {
    _guide.set_aim(_links.board_launch_point(), velocity(), PREVIEW_GRAVITY,
                   _next_ball ? _next_ball() : ItemRef());
}

void BoardAim::update(bool live) {
    if (live != _live) {
        _live = live;
        _guide.set_visible(live);
        // Cleared on both changes, so a pointer held down across one needs a new press before it
        // aims.
        _dragging = false;
        if (live) {
            _angle = 0.0;
            refresh_peg_obstacles();
        }
    }
    if (_live) {
        _refresh_guide();
    }
}

void BoardAim::input(const eng::InputEvent& event) {
    if (!_live) {
        return;
    }
    if (event.is_pointer_press()) {
        if (_press_taken && _press_taken(event.position)) {
            return;
        }
        _dragging = true;
        aim_at(_links.canvas_to_board(event.position));
    } else if (event.is_pointer_release()) {
        _dragging = false;
    } else if (event.is_pointer_motion() && _dragging) {
        aim_at(_links.canvas_to_board(event.position));
    }
}

std::array<eng::Vector2, 2> BoardAim::hint_points() const {
    const eng::Vector2 launch = _links.board_launch_point();
    return {_links.board_to_canvas(launch + eng::Vector2(-HINT_HALF_WIDTH, HINT_Y_OFFSET)),
            _links.board_to_canvas(launch + eng::Vector2(HINT_HALF_WIDTH, HINT_Y_OFFSET))};
}

}  // namespace game
