/*
 * Answers the play screen's shared questions from two owned handles, the run context and the round
 * port, and from the two nodes given at construction. The context and the port may each be unset,
 * and the queries then fall back to null, zero or the drop area's place.
 */
#include "game/board/scene/board_scene_links.h"

#include "engine/scene/node.h"
#include "game/board/layout/board_rect.h"
#include "game/core/test_logger.h"
#include "game/run/game_context.h"

namespace game {

BoardSceneLinks::BoardSceneLinks(eng::Node& board, eng::Node& drop_area)
    : _board(board), _drop_area(drop_area) {}

BoardSceneLinks::~BoardSceneLinks() = default;

void BoardSceneLinks::set_context(std::shared_ptr<GameContext> context) {
    _context = std::move(context);
}

GameState* BoardSceneLinks::state() const {
    return _context != nullptr ? _context->state.get() : nullptr;
}

GameEventBus* BoardSceneLinks::bus() const {
    return _context != nullptr ? _context->bus.get() : nullptr;
}

void BoardSceneLinks::set_port(std::unique_ptr<BoardRoundPort> port) {
    _port = std::move(port);
}

int64_t BoardSceneLinks::active_ball_count() const {
    return _port != nullptr ? _port->active_ball_count() : int64_t{0};
}

void BoardSceneLinks::log_event(const std::string& kind, const eng::Dictionary& data) const {
    if (_test_logger != nullptr && _test_logger->is_enabled()) {
        _test_logger->event(kind, data);
    }
}

eng::Vector2 BoardSceneLinks::board_to_canvas(eng::Vector2 board_point) const {
    return _board.get_global_transform().xform(board_point);
}

// Undoes `board_to_canvas`: with the board shifted by (100, 50) and unscaled, (10, 20) becomes
// (110, 70) and back.
eng::Vector2 BoardSceneLinks::canvas_to_board(eng::Vector2 canvas_point) const {
    return _board.get_global_transform().affine_inverse().xform(canvas_point);
}

eng::Vector2 BoardSceneLinks::fallback_launch_point() const {
    // A rect's position is its corner, so (100, 200) sized (400, 80) gives (300, 240).
    if (const auto* rect = dynamic_cast<const BoardRect*>(&_drop_area)) {
        return rect->get_position() + rect->size * 0.5;
    }
    return _drop_area.get_position();
}

eng::Vector2 BoardSceneLinks::board_launch_point() const {
    // Only the port's point is in canvas coordinates and needs converting.
    return _port != nullptr ? canvas_to_board(_port->get_board_launch_point()) : fallback_launch_point();
}

}  // namespace game
