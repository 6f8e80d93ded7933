#include "game/fx/screen/egg_shell_break_vfx.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/rng.h"
#include "engine/core/variant.h"
#include "engine/render/draw_list.h"
#include "engine/render/texture_generator.h"

namespace game {

namespace {
constexpr double PI = 3.14159265358979323846;
}

EggShellBreakVfx::EggShellBreakVfx() : eng::Node("EggShellBreakVfx") {
    set_update_enabled(false);
}

const std::vector<eng::TextureRef>& EggShellBreakVfx::shard_images() {
    // Shards are drawn in code: pale discs of a few sizes stand in for broken shell pieces.
    static const std::vector<eng::TextureRef> images = [] {
        std::vector<eng::TextureRef> list;
        for (int i = 0; i < SHARD_IMAGE_COUNT; ++i) {
            if (auto texture = eng::TextureGenerator::soft_dot(96 + (i % 6) * 16, 0.3 + 0.05 * (i % 5))) {
                list.push_back(texture);
            }
        }
        return list;
    }();
    return images;
}

void EggShellBreakVfx::play(const eng::Dictionary& params) {
    const auto& images = shard_images();
    if (images.empty()) {
        _finish();
        return;
    }
    const int count = static_cast<int>(
        std::clamp<int64_t>(params.get("piece_count", eng::Variant(int64_t{DEFAULT_PIECE_COUNT})).as_int(), 1,
                            static_cast<int64_t>(images.size())));
    eng::Vector2 direction = params.get("direction", eng::Variant(eng::Vector2(0, -1))).as_vector2();
    if (!std::isfinite(direction.x) || !std::isfinite(direction.y) || direction.length_squared() <= 0.001) {
        direction = eng::Vector2(0, -1);
    }
    direction = direction.normalized();
    const double spread = params.get("spread", eng::Variant(0.88 * PI)).as_float();
    const double speed_scale = params.get("speed_scale", eng::Variant(1.0)).as_float();
    const double scale = params.get("scale", eng::Variant(1.0)).as_float();
    eng::Rng& rng = eng::Rng::global();
    std::vector<int> order(images.size());
    std::iota(order.begin(), order.end(), 0);
    rng.shuffle(order);
    _pieces.clear();
    for (int i = 0; i < count; ++i) {
        Piece piece;
        piece.image = order[static_cast<size_t>(i)];
        piece.position = eng::Vector2(rng.randf_range(-8.0, 8.0), rng.randf_range(-8.0, 8.0));
        const double angle = direction.angle() + rng.randf_range(-spread, spread);
        piece.velocity =
            eng::Vector2::from_angle(angle) * rng.randf_range(MIN_SPEED, MAX_SPEED) * speed_scale;
        piece.rotation = rng.randf_range(-PI, PI);
        piece.angular_velocity = rng.randf_range(-9.0, 9.0);
        piece.scale = rng.randf_range(0.238 / 7.0, 0.378 / 7.0) * scale;
        _pieces.push_back(piece);
    }
    _elapsed = 0.0;
    _playing = true;
    set_update_enabled(true);
    request_redraw();
}

void EggShellBreakVfx::_finish() {
    _playing = false;
    set_update_enabled(false);
    finished.emit();
    if (get_parent() != nullptr) {
        free_later();
    }
}

void EggShellBreakVfx::update(double delta) {
    if (!_playing) {
        return;
    }
    _elapsed += delta;
    for (Piece& piece : _pieces) {
        piece.velocity.y += GRAVITY * delta;
        piece.position = piece.position + piece.velocity * delta;
        piece.rotation += piece.angular_velocity * delta;
    }
    if (_elapsed >= DURATION) {
        _finish();
        return;
    }
    request_redraw();
}

void EggShellBreakVfx::draw(eng::DrawList& list) {
    const auto& images = shard_images();
    const double alpha =
        _elapsed < FADE_START ? 1.0 : std::max(0.0, 1.0 - (_elapsed - FADE_START) / (DURATION - FADE_START));
    const eng::Transform base = list.transform();
    for (const Piece& piece : _pieces) {
        const eng::TextureRef& image = images[static_cast<size_t>(piece.image)];
        list.set_transform(base * eng::Transform::from_parts(piece.position, piece.rotation,
                                                             eng::Vector2(piece.scale, piece.scale)));
        const eng::Vector2 size = image->size();
        list.draw_texture_rect(image, eng::Rect(size * -0.5, size),
                               eng::Color(1.0f, 0.97f, 0.9f, static_cast<float>(alpha)));
    }
    list.set_transform(base);
}

}  // namespace game
