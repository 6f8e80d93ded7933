#include "game/board/widgets/item_visual.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_list.h"
#include "game/board/actors/item_picture.h"
#include "game/board/actors/sprite_3d_ball_visual.h"
#include "game/items/ball_item.h"

namespace game {

ItemVisual::ItemVisual() {
    set_pointer_filter(eng::PointerFilter::IGNORE);
    _rolling_sprite = make_child<Sprite3DBallVisual>("RollingBall");
    _rolling_sprite->hide();
}

ItemVisual::~ItemVisual() = default;

void ItemVisual::on_ready() {
    // The icon rolls at its own pace, not from a body's velocity.
    _rolling_sprite->shader_active = false;
    _refresh();
}

void ItemVisual::on_resized() {
    _layout_ball();
}

void ItemVisual::set_item(std::shared_ptr<Item> value) {
    _item = std::move(value);
    if (is_ready())
        _refresh();
}

void ItemVisual::_refresh() {
    _ball_shown = false;
    _rolling = false;
    _border = false;
    _icon_shown = false;
    _icon_texture.reset();
    _ball_texture.reset();
    _rolling_sprite->hide();
    if (auto* ball = dynamic_cast<BallItem*>(_item.get())) {
        _ball_shown = true;
        // The flat face also stands in for a rolled ball where no sphere shader draws.
        _ball_texture = ItemPicture::ball_face(*ball, ItemPicture::CARD_PIXELS);
        if (ball->is_3d) {
            _rolling = true;
            _border = !ball->hide_border;
            _rolling_sprite->set_ball_texture(
                ItemPicture::ball_surface(*ball, ItemPicture::CARD_SURFACE_PIXELS));
            _rolling_sprite->reset_roll();
            _rolling_sprite->show();
        }
        const double side =
            _ball_texture != nullptr ? std::max(_ball_texture->width(), _ball_texture->height()) : 0.0;
        _flat_scale = side > 0.0 ? BALL_PREVIEW_DIAMETER / side : 1.0;
        _layout_ball();
    } else {
        // A peg shows its definition's picture: icons never ask its rules for a substitute.
        _icon_texture = ItemPicture::icon(_item.get());
    }
    _icon_shown = _icon_texture != nullptr;
    request_redraw();
}

void ItemVisual::_layout_ball() {
    eng::Vector2 size = get_size();
    if (size.x <= 0.0 || size.y <= 0.0)
        size = get_required_min_size();
    _pivot_position = size * 0.5;
    const double room = std::max(1.0, std::min(size.x, size.y) - 2.0 * ball_padding) / BALL_PREVIEW_DIAMETER;
    _pivot_scale = std::min(ball_scale, room);
    _rolling_sprite->set_position(_pivot_position);
    // The sphere is drawn as large as its wrap is wide; bring it to the 45 px ball the ring circles.
    const eng::TextureRef& wrap = _rolling_sprite->texture;
    const double side = wrap != nullptr ? std::max(wrap->width(), wrap->height()) : 0.0;
    const double sphere = side > 0.0 ? _pivot_scale * BALL_PREVIEW_DIAMETER / side : _pivot_scale;
    _rolling_sprite->set_scale(eng::Vector2(sphere, sphere));
    request_redraw();
}

void ItemVisual::update(double delta) {
    if (_ball_shown && _rolling && _rolling_sprite->is_visible())
        _rolling_sprite->roll_by(spin_velocity * delta);
}

void ItemVisual::draw(eng::DrawList& list) {
    if (_item == nullptr)
        return;
    const eng::Vector2 size = get_size();
    if (_ball_shown) {
        const double radius = ball_diameter() * 0.5;
        // A rolled ball is drawn by its sphere sprite; without the shader (headless) its face stands in.
        const bool sphere_drawn = _rolling && _rolling_sprite->material != nullptr;
        if (!sphere_drawn && _ball_texture != nullptr) {
            const eng::Vector2 drawn = _ball_texture->size() * (_flat_scale * _pivot_scale);
            list.draw_texture_rect(_ball_texture, eng::Rect(_pivot_position - drawn * 0.5, drawn));
        }
        if (_border)
            list.draw_arc(_pivot_position, radius, 0.0, 2.0 * M_PI, 48, eng::Color(0.12f, 0.08f, 0.05f, 0.9f),
                          std::max(1.5, radius * 0.06));
        return;
    }
    if (!_icon_shown)
        return;
    // Keep the texture's aspect, centred.
    const eng::Vector2 tex = _icon_texture->size();
    const double fit = std::min(size.x / std::max(1.0, tex.x), size.y / std::max(1.0, tex.y));
    const eng::Vector2 drawn = tex * fit;
    list.draw_texture_rect(_icon_texture, eng::Rect((size - drawn) * 0.5, drawn));
}

}  // namespace game
