/*
 * Passes the texture, its region and four margins to the draw list, which does the nine-patch
 * drawing. The minimum size rests on the margins alone, so changing the texture or region only
 * needs a redraw.
 */
#include "engine/ui/nine_patch.h"

#include "engine/render/draw_list.h"

namespace eng {

NinePatch::NinePatch(std::string name, TextureRef texture)
    : Widget(std::move(name)), _texture(std::move(texture)) {
    set_pointer_filter(PointerFilter::IGNORE);
}

void NinePatch::set_texture(TextureRef texture) {
    _texture = std::move(texture);
    request_redraw();
}

void NinePatch::set_region(const Rect& region) {
    _region = region;
    request_redraw();
}

void NinePatch::set_patch_margin(Side side, double margin) {
    // Negative margins are stored as 0, which keeps the minimum size from going below zero.
    _margins[static_cast<int>(side)] = margin < 0.0 ? 0.0 : margin;
    notify_min_size_changed();
    request_redraw();
}

void NinePatch::set_draw_center(bool draw_center) {
    _draw_center = draw_center;
    request_redraw();
}

Vector2 NinePatch::get_content_min_size() const {
    return {_margins[0] + _margins[2], _margins[1] + _margins[3]};
}

void NinePatch::draw(DrawList& list) {
    if (!_texture) {
        return;
    }
    list.draw_nine_patch(_texture, Rect(Vector2(), get_size()), _region, _margins[0], _margins[1],
                         _margins[2], _margins[3], _draw_center);
}

}  // namespace eng
