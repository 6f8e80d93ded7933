#pragma once

#include <array>
#include <functional>

#include "engine/core/math.h"
#include "game/items/item.h"

namespace eng {
class Node;
struct InputEvent;
}  // namespace eng

namespace game {

class AimGuide;
class BoardSceneLinks;

/// The player's aim on the play screen: the launch angle (0 is straight down), the drag that
/// sets it, whether the aim is live, and the dotted preview with the next ball waiting at the
/// launch point. A press that the screen's own controls take never starts a drag.
///
/// Owned by `BoardScene`, which says each frame whether the aim is live and passes pointer
/// events on; the guide and the pegs container are nodes of the scene's board.
class BoardAim {
public:
    static constexpr double LAUNCH_SPEED = 760.0;
    static constexpr double MAX_ANGLE = 85.0 * 3.14159265358979323846 / 180.0;
    static constexpr double PREVIEW_GRAVITY = 3000.0 * 0.8;
    static constexpr double BOUND_LEFT = 84.0;
    static constexpr double BOUND_RIGHT = 636.0;
    static constexpr double PEG_BODY_RADIUS = 15.3;
    static constexpr double HINT_HALF_WIDTH = 90.0;
    static constexpr double HINT_Y_OFFSET = 96.0;

    BoardAim(const BoardSceneLinks& links, AimGuide& guide, eng::Node& board, eng::Node& pegs);

    /// The ball the preview shows (the front of the launch queue); none until set.
    void set_next_ball_source(std::function<ItemRef()> source) { _next_ball = std::move(source); }
    /// Canvas points whose presses belong to other controls (the bottom bar, the card's toggle).
    void set_press_filter(std::function<bool(eng::Vector2)> taken) { _press_taken = std::move(taken); }

    /// Once the screen is in the tree: the walls the preview bounces off.
    void prepare();
    /// Each frame: shows or hides the aim; a newly live aim starts straight down.
    void update(bool live);
    /// A press (outside the other controls), drag or release while the aim is live.
    void input(const eng::InputEvent& event);

    /// Aims at a point in board coordinates, clamped to ±85°; nothing within 1 px of the launch.
    void aim_at(eng::Vector2 board_point);
    eng::Vector2 velocity() const;
    double angle() const { return _angle; }
    void set_angle(double radians) { _angle = radians; }
    bool is_live() const { return _live; }
    /// The live pegs' centres for the preview's path, in board coordinates.
    void refresh_peg_obstacles();
    /// Two canvas points beside and below the launch point, for the tutorial's swipe hint.
    std::array<eng::Vector2, 2> hint_points() const;

private:
    void _refresh_guide();

    const BoardSceneLinks& _links;
    AimGuide& _guide;
    eng::Node& _board;
    eng::Node& _pegs;
    std::function<ItemRef()> _next_ball;
    std::function<bool(eng::Vector2)> _press_taken;
    double _angle = 0.0;
    bool _dragging = false;
    bool _live = false;
};

}  // namespace game
