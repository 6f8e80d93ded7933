/*
 * Derives the wall's capsule and its drawn bar from the same height and texture aspect, so the two
 * stay the same size. With the default 8 by 110 texture and a height of 220, the scale is 2 and
 * the radius 8.
 */
#include "game/board/actors/bucket_divider.h"

#include "engine/render/draw_list.h"
#include "game/board/actors/board_textures.h"

namespace game {

double BucketDivider::_texture_width() const {
    return texture ? texture->width() : DEFAULT_TEXTURE_WIDTH;
}
double BucketDivider::_texture_height() const {
    return texture ? texture->height() : DEFAULT_TEXTURE_HEIGHT;
}
double BucketDivider::sprite_scale() const {
    return bar_height / _texture_height();
}
double BucketDivider::capsule_radius() const {
    return _texture_width() * sprite_scale() / 2.0;
}

void BucketDivider::configure(double height) {
    bar_height = height;
    _rebuild();
}

void BucketDivider::on_enter_tree() {
    _rebuild();
}

void BucketDivider::_rebuild() {
    request_redraw();
    // Outside the stage only the height is kept; `on_enter_tree` comes back here to build the body
    // from it.
    if (!is_in_stage()) {
        return;
    }
    const std::vector<eng::PhysicsShape> shapes = {eng::PhysicsShape::capsule(capsule_radius(), bar_height)};
    // An existing body only gets new shapes; bounce, friction and layers are given once, at
    // creation.
    if (_body.world() != nullptr) {
        _body.rebuild(*this, shapes);
    } else {
        _body.ensure(*this, shapes, false, WALL_BOUNCE, WALL_FRICTION, 1, 1);
    }
}

void BucketDivider::draw(eng::DrawList& list) {
    const double w = capsule_radius() * 2.0;
    const eng::Rect rect(-w / 2.0, -bar_height / 2.0, w, bar_height);
    list.draw_texture_rect(texture ? texture : BoardTextures::divider_bar(), rect);
}

}  // namespace game
