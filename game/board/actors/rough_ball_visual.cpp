/*
 * Draws the disc first and its outline second, so the stroke stays visible over the fill.
 */
#include "game/board/actors/rough_ball_visual.h"

#include <numbers>

#include "engine/render/draw_list.h"

namespace game {

void RoughBallVisual::draw(eng::DrawList& list) {
    list.draw_circle({}, radius, fill);
    list.draw_arc({}, radius, 0.0, 2.0 * std::numbers::pi, 40, stroke, 2.0, true);
}

}  // namespace game
