#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace game {

/// The confetti of a cleared round: pieces launched inwards and upwards from both side edges,
/// falling, swaying and fading. A node named "ConfettiLayer" beside the play screen's round
/// feedback, which calls `clear()` and `play()`; it ignores input. The pieces are plain records
/// drawn by this node, so a burst costs no node per piece.
class ConfettiBurst : public eng::Node {
public:
    struct Piece {
        eng::Vector2 position;
        eng::Vector2 velocity;
        eng::Vector2 size;
        eng::Vector2 scale{1.0, 1.0};
        eng::Color color;
        double rotation = 0.0;
        double age = 0.0;
        double life = 1.0;
        double gravity = 0.0;
        double drag = 0.0;
        double wind_force = 0.0;
        double wind_speed = 0.0;
        double spin = 0.0;
        double phase = 0.0;
        double flutter_speed = 0.0;
        double alpha = 1.0;
    };

    ConfettiBurst();

    /// 1..120 for authors.
    int pieces_per_side = 48;
    eng::Vector2 launch_y_range{0.56, 0.82};
    eng::Vector2 small_piece_size{4, 8};
    eng::Vector2 medium_piece_size{7, 16};
    eng::Vector2 large_piece_size{11, 26};
    eng::Vector2 inward_speed_range{420, 860};
    eng::Vector2 upward_speed_range{440, 820};
    eng::Vector2 life_range{1.35, 2.05};
    eng::Vector2 gravity_range{760, 1760};
    eng::Vector2 horizontal_drag_range{0.55, 2.45};
    eng::Vector2 wind_force_range{16, 92};

    /// Clears, then launches `pieces_per_side` pieces from each side of the visible screen.
    void play();
    /// Drops every piece at once and stops.
    void clear();

    const std::vector<Piece>& pieces() const { return _pieces; }

    void update(double delta) override;
    void draw(eng::DrawList& list) override;

private:
    void _spawn(bool from_left, eng::Vector2 screen);

    std::vector<Piece> _pieces;
};

}  // namespace game
