#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "game/board/turn/board_round_port.h"

namespace eng {
class Node;
}  // namespace eng

namespace game {

class GameContext;
class GameEventBus;
class GameState;
class TestLogger;

/// What every part of the play screen reads: the run context, the gameplay runtimes behind the
/// round port, the board's frame (canvas ↔ board coordinates and the launch point) and the
/// scripted run's test log.
///
/// Owned by `BoardScene`, which sets the context and the port; the parts keep a const reference
/// and never outlive the scene. The board and drop-area nodes belong to the scene's tree.
class BoardSceneLinks {
public:
    /// The portrait design size the board and its HUD are laid out in.
    static constexpr double DESIGN_WIDTH = 720.0;
    static constexpr double DESIGN_HEIGHT = 1280.0;

    BoardSceneLinks(eng::Node& board, eng::Node& drop_area);
    ~BoardSceneLinks();

    void set_context(std::shared_ptr<GameContext> context);
    const std::shared_ptr<GameContext>& shared_context() const { return _context; }
    GameContext* context() const { return _context.get(); }
    /// The run's game state, or null without a context.
    GameState* state() const;
    /// The run's event bus, or null without a context.
    GameEventBus* bus() const;

    /// The gameplay runtimes the turn logic drives; null plays with none (nothing pending).
    void set_port(std::unique_ptr<BoardRoundPort> port);
    BoardRoundPort* port() const { return _port.get(); }
    /// The balls in play; 0 without runtimes.
    int64_t active_ball_count() const;

    /// The test log of a scripted run; not owned, null (the default) logs nothing.
    void set_test_logger(TestLogger* logger) { _test_logger = logger; }
    /// One test-log event, when a scripted run logs.
    void log_event(const std::string& kind, const eng::Dictionary& data) const;

    eng::Vector2 board_to_canvas(eng::Vector2 board_point) const;
    eng::Vector2 canvas_to_board(eng::Vector2 canvas_point) const;
    /// The drop area's centre in board coordinates, when no runtimes give the launch point.
    eng::Vector2 fallback_launch_point() const;
    /// The launch point in board coordinates: the runtimes' own, else the drop area's centre.
    eng::Vector2 board_launch_point() const;

private:
    eng::Node& _board;
    eng::Node& _drop_area;
    std::shared_ptr<GameContext> _context;
    std::unique_ptr<BoardRoundPort> _port;
    TestLogger* _test_logger = nullptr;
};

}  // namespace game
