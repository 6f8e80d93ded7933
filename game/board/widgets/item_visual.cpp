#include "game/board/widgets/item_visual.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/render/draw_list.h"
#include "game/board/actors/sprite_3d_ball_visual.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_item.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"

namespace game {

namespace {

/// FNV-1a of the item's id: the same on every standard library, so an item keeps its colours
/// from one build to the next (std::hash promises neither).
uint64_t id_hash(const Item& item) {
    const std::string& key = item.catalog_id.empty() ? item.display_name : item.catalog_id;
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : key) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

/// The hue step of an item's second colour; with the first hue it tells apart two items whose
/// first hues happen to fall close together.
double accent_shift(const Item& item) {
    return 90.0 + static_cast<double>((id_hash(item) >> 20) % 180);
}

/// A stable colour per item id, so untextured items still tell themselves apart.
eng::Color id_color(const Item& item, double shift) {
    const uint64_t hash = id_hash(item);
    const double hue = std::fmod(static_cast<double>(hash % 360) + shift, 360.0) / 60.0;
    const double x = 1.0 - std::fabs(std::fmod(hue, 2.0) - 1.0);
    std::array<double, 3> rgb{};
    switch (static_cast<int>(hue)) {
        case 0:
            rgb = {1, x, 0};
            break;
        case 1:
            rgb = {x, 1, 0};
            break;
        case 2:
            rgb = {0, 1, x};
            break;
        case 3:
            rgb = {0, x, 1};
            break;
        case 4:
            rgb = {x, 0, 1};
            break;
        default:
            rgb = {1, 0, x};
            break;
    }
    // Softened towards a mid tone so the glyph on top stays readable.
    return eng::Color(static_cast<float>(0.25 + 0.6 * rgb[0]), static_cast<float>(0.25 + 0.6 * rgb[1]),
                      static_cast<float>(0.25 + 0.6 * rgb[2]), 1.0f);
}

}  // namespace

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
        _ball_texture = ball->ball_texture;
        if (ball->is_3d) {
            _rolling = true;
            _border = !ball->hide_border;
            _rolling_sprite->set_ball_texture(ball->ball_texture);
            _rolling_sprite->reset_roll();
            _rolling_sprite->show();
        } else {
            const double side = ball->ball_texture != nullptr
                                    ? std::max(ball->ball_texture->width(), ball->ball_texture->height())
                                    : 0.0;
            _flat_scale = side > 0.0 ? BALL_PREVIEW_DIAMETER / side : 1.0;
        }
        _layout_ball();
    } else if (auto* peg = dynamic_cast<PegItem*>(_item.get())) {
        // The definition's texture: icons never ask the peg's rules for a substitute.
        _icon_shown = true;
        _icon_texture = peg->peg_texture;
    } else if (auto* relic = dynamic_cast<RelicItem*>(_item.get())) {
        _icon_shown = true;
        _icon_texture = relic->relic_texture;
    } else if (auto* bucket = dynamic_cast<BucketItem*>(_item.get())) {
        _icon_shown = true;
        _icon_texture = bucket->card_texture;
    }
    queue_redraw();
}

void ItemVisual::_layout_ball() {
    eng::Vector2 size = get_size();
    if (size.x <= 0.0 || size.y <= 0.0)
        size = get_combined_minimum_size();
    _pivot_position = size * 0.5;
    const double room = std::max(1.0, std::min(size.x, size.y) - 2.0 * ball_padding) / BALL_PREVIEW_DIAMETER;
    _pivot_scale = std::min(ball_scale, room);
    _rolling_sprite->set_position(_pivot_position);
    _rolling_sprite->set_scale(eng::Vector2(_pivot_scale, _pivot_scale));
    queue_redraw();
}

void ItemVisual::update(double delta) {
    if (_ball_shown && _rolling && _rolling_sprite->is_visible())
        _rolling_sprite->roll_by(spin_velocity * delta);
}

void ItemVisual::draw_plain_ball(eng::DrawList& list, double radius) const {
    list.draw_circle(_pivot_position, radius, id_color(*_item, 0));
    // A seam in the second colour at an angle of its own: two balls of one hue still differ.
    const double start = static_cast<double>((id_hash(*_item) >> 40) % 360) * M_PI / 180.0;
    list.draw_arc(_pivot_position, radius * 0.64, start, start + M_PI * 1.1, 24,
                  id_color(*_item, accent_shift(*_item)), std::max(2.0, radius * 0.2));
    list.draw_circle(_pivot_position + eng::Vector2(-radius * 0.3, -radius * 0.3), radius * 0.28,
                     eng::Color(1, 1, 1, 0.38f));
}

void ItemVisual::draw(eng::DrawList& list) {
    if (_item == nullptr)
        return;
    const eng::Vector2 size = get_size();
    if (_ball_shown) {
        const double radius = ball_diameter() * 0.5;
        if (!_rolling) {
            if (_ball_texture != nullptr) {
                const eng::Vector2 drawn = _ball_texture->size() * (_flat_scale * _pivot_scale);
                list.draw_texture_rect(_ball_texture, eng::Rect(_pivot_position - drawn * 0.5, drawn));
            } else {
                draw_plain_ball(list, radius);
            }
        } else if (_ball_texture == nullptr || _rolling_sprite->material == nullptr) {
            // Without a sphere shader (headless, or no texture) a shaded disc stands in.
            draw_plain_ball(list, radius);
        }
        if (_border)
            list.draw_arc(_pivot_position, radius, 0.0, 2.0 * M_PI, 48, eng::Color(0.12f, 0.08f, 0.05f, 0.9f),
                          std::max(1.5, radius * 0.06));
        return;
    }
    if (!_icon_shown)
        return;
    if (_icon_texture != nullptr) {
        // Keep the texture's aspect, centred.
        const eng::Vector2 tex = _icon_texture->size();
        const double fit = std::min(size.x / std::max(1.0, tex.x), size.y / std::max(1.0, tex.y));
        const eng::Vector2 drawn = tex * fit;
        list.draw_texture_rect(_icon_texture, eng::Rect((size - drawn) * 0.5, drawn));
        return;
    }
    // No art: a rounded badge in the item's own colour with a second-hue core.
    const double side = std::min(size.x, size.y);
    const eng::Vector2 centre = size * 0.5;
    list.draw_circle(centre, side * 0.46, eng::Color(0.1f, 0.07f, 0.05f, 0.85f));
    list.draw_circle(centre, side * 0.42, id_color(*_item, 0));
    list.draw_circle(centre, side * 0.2, id_color(*_item, accent_shift(*_item)));
}

}  // namespace game
