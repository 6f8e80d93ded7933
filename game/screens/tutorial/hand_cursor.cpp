/*
 * Draws a pointing hand from circles, rectangles and two four-cornered polygons at fixed
 * positions. The shapes span 8 to 59 across and 6 to 68 down, inside the widget's square.
 */
#include "game/screens/tutorial/hand_cursor.h"

#include <array>

#include "engine/render/draw_list.h"

namespace game {

namespace {

const eng::Color HAND_COLOR(1.0f, 1.0f, 1.0f, 0.62f);

void quad(eng::DrawList& list, std::array<eng::Vector2, 4> points) {
    const std::array<eng::Color, 1> colour{HAND_COLOR};
    list.draw_polygon(points, colour);
}

}  // namespace

HandCursor::HandCursor() : eng::Widget("Hand") {
    set_pointer_filter(eng::PointerFilter::IGNORE);
    set_size(eng::Vector2(SIZE, SIZE));
}

void HandCursor::draw(eng::DrawList& list) {
    // The tip of the raised finger is near (24, 6), not at the widget's origin, which matters when
    // placing the hand on a target.
    list.draw_circle(eng::Vector2(24.0, 16.0), 10.0, HAND_COLOR);
    // All four fingers end at row 50, below the palm's top edge at 44, so no gap opens between
    // them.
    for (const eng::Rect& finger : {eng::Rect(18.0, 16.0, 12.0, 34.0), eng::Rect(30.0, 28.0, 10.0, 22.0),
                                    eng::Rect(40.0, 32.0, 10.0, 18.0), eng::Rect(50.0, 36.0, 9.0, 14.0)}) {
        list.draw_rect(finger, HAND_COLOR);
    }
    list.draw_circle(eng::Vector2(24.0, 50.0), 16.0, HAND_COLOR);
    quad(list, {eng::Vector2(18.0, 44.0), eng::Vector2(56.0, 44.0), eng::Vector2(48.0, 68.0),
                eng::Vector2(24.0, 68.0)});
    quad(list, {eng::Vector2(10.0, 42.0), eng::Vector2(24.0, 50.0), eng::Vector2(20.0, 62.0),
                eng::Vector2(8.0, 52.0)});
}

}  // namespace game
