/*
 * Paints a reward card back to front from its size and three fields the owner sets: face_up,
 * selected and rim_color. The shadow comes first, then the selection outline, then either the back
 * or the front with its badge. Drawing changes none of these fields, so the same state gives the
 * same picture.
 */
#include "game/screens/widgets/roll_slot_card_face.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/draw_list.h"
#include "engine/ui/box_style.h"

namespace game {

RollSlotCardFace::RollSlotCardFace() {
    set_name("CardFace");
    set_pointer_filter(eng::PointerFilter::IGNORE);
}

void RollSlotCardFace::draw(eng::DrawList& list) {
    const eng::Vector2 size = get_size();
    if (size.x <= 0 || size.y <= 0)
        return;
    const eng::Rect whole(eng::Vector2(), size);
    eng::BoxStyle::filled(eng::Color(0.0f, 0.0f, 0.0f, 0.3f), 18.0)
        .draw(list, eng::Rect(eng::Vector2(0, 6), size));
    // The outline is a filled box reaching 6 units past each side, hence 12 more in size; the card
    // drawn over it leaves just that gold band showing.
    if (selected && face_up) {
        eng::BoxStyle::filled(eng::Color(1.0f, 0.84f, 0.25f, 1.0f), 22.0)
            .draw(list, eng::Rect(eng::Vector2(-6, -6), size + eng::Vector2(12, 12)));
    }
    if (!face_up) {
        // The back: deep violet with a gold frame and a ball emblem.
        eng::BoxStyle::filled(eng::Color(0.86f, 0.66f, 0.28f, 1.0f), 18.0).draw(list, whole);
        eng::BoxStyle::filled(eng::Color(0.22f, 0.14f, 0.36f, 1.0f), 15.0)
            .draw(list, eng::Rect(eng::Vector2(4, 4), size - eng::Vector2(8, 8)));
        // An inset of 7% and an extent of 86% leave equal gaps: on a width of 200 the frame runs
        // from 14 to 186.
        const eng::Rect inner(size * 0.07, size * 0.86);
        list.draw_rect(inner, eng::Color(0.86f, 0.66f, 0.28f, 0.6f), false, 2.0);
        const eng::Vector2 c = size * 0.5;
        // Taking the smaller side keeps the emblem inside narrow cards: 200 by 300 gives a radius
        // of 40 and a gold disc of 44 behind it.
        const double r = std::min(size.x, size.y) * 0.2;
        list.draw_circle(c, r + 4, eng::Color(0.86f, 0.66f, 0.28f, 1.0f));
        list.draw_circle(c, r, eng::Color(0.34f, 0.22f, 0.52f, 1.0f));
        list.draw_circle(c + eng::Vector2(-r * 0.35, -r * 0.35), r * 0.3, eng::Color(1, 1, 1, 0.35f));
        return;
    }
    eng::BoxStyle::filled(rim_color, 18.0).draw(list, whole);
    // Inset by 5 on each side, so the rim colour below stays visible as a 5-unit band.
    eng::BoxStyle::filled(eng::Color(0.99f, 0.95f, 0.86f, 1.0f), 14.0)
        .draw(list, eng::Rect(eng::Vector2(5, 5), size - eng::Vector2(10, 10)));
    if (selected) {
        const eng::Vector2 badge(size.x - 20, 20);
        list.draw_circle(badge, 16, eng::Color(1, 1, 1, 1));
        list.draw_circle(badge, 13, eng::Color(0.16f, 0.62f, 0.30f, 1.0f));
        list.draw_line(badge + eng::Vector2(-6, 0), badge + eng::Vector2(-1, 5), eng::Color(1, 1, 1, 1), 3.0);
        list.draw_line(badge + eng::Vector2(-1, 5), badge + eng::Vector2(7, -6), eng::Color(1, 1, 1, 1), 3.0);
    }
}

}  // namespace game
