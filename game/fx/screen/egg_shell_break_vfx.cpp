/*
 * Paints a fixed set of shell shard textures and throws a random choice of them out from the
 * node's origin. `play()` reads its parameters, fills `_pieces` and starts the clock; `update()`
 * moves the shards until `DURATION` and then calls `_finish()`, which emits `finished` and frees
 * the node if it has a parent. `draw()` fades all shards together from the same clock. The shapes
 * come from a fixed hash, while the flight comes from the global random generator.
 */
#include "game/fx/screen/egg_shell_break_vfx.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "engine/core/rng.h"
#include "engine/core/variant.h"
#include "engine/render/draw_list.h"
#include "game/fx/screen/picture_canvas.h"
#include "game/fx/screen/picture_shape.h"

namespace game {

namespace {

constexpr double PI = 3.14159265358979323846;

/// Stable 0..1 for a shard and a salt: every run breaks the same shells.
double shard_random(int shard, int salt) {
    // Unsigned arithmetic wraps by definition, so the hash is the same on every platform. Signed
    // integers here would overflow, which is undefined.
    uint32_t h = static_cast<uint32_t>(shard) * 2654435761u + static_cast<uint32_t>(salt) * 40503u + 0x9e37u;
    h = (h ^ (h >> 15)) * 2246822519u;
    h = (h ^ (h >> 13)) * 3266489917u;
    return static_cast<double>((h ^ (h >> 16)) & 0xffffu) / 65535.0;
}

// Paints one shard on a canvas centred at (50, 50). Each feature draws from its own salts: 1 and 2
// for corner count and turn, from 10 for corner angles, from 20 for their distances, from 40 for
// the jags, from 60 and 70 for the speckles. A new feature needs unused salts, or it will move in
// step with an old one.
eng::TextureRef shard_image(int shard) {
    PictureCanvas canvas(EggShellBreakVfx::SHARD_IMAGE_PIXELS);
    const eng::Vector2 centre(50.0, 50.0);
    // Three to five corners round the middle, each edge broken into a zigzag.
    const int corners = 3 + static_cast<int>(shard_random(shard, 1) * 2.99);
    const double turn = shard_random(shard, 2) * 2.0 * PI;
    std::vector<eng::Vector2> outline;
    for (int k = 0; k < corners; ++k) {
        const double a = turn + 2.0 * PI * (k + 0.35 * shard_random(shard, 10 + k)) / corners;
        const eng::Vector2 from =
            centre + eng::Vector2::from_angle(a) * (30.0 + 14.0 * shard_random(shard, 20 + k));
        // The far end is worked out with the next corner's salts, so it lands exactly where the
        // next edge begins. For the last edge the salt wraps to corner 0 while the angle runs on
        // by a full turn, which is the same point, and so the outline closes.
        const double b =
            turn + 2.0 * PI * (k + 1 + 0.35 * shard_random(shard, 10 + (k + 1) % corners)) / corners;
        const eng::Vector2 to = centre + eng::Vector2::from_angle(b) *
                                             (30.0 + 14.0 * shard_random(shard, 20 + (k + 1) % corners));
        const eng::Vector2 across = (to - from).rotated(PI / 2.0).normalized();
        outline.push_back(from);
        // Adds points at one and two thirds of the edge, each pushed up to 6 units to either side.
        // The end point is left out, since the next edge adds it as its start.
        for (int step = 1; step < 3; ++step) {
            const double jag = (shard_random(shard, 40 + k * 3 + step) - 0.5) * 12.0;
            outline.push_back(from.lerp(to, step / 3.0) + across * jag);
        }
    }
    const PictureShape piece = PictureShape::polygon(outline);
    // One shard in three shows the pale inside, without speckles: 8 of the 24.
    const bool inside = shard % 3 == 1;
    const eng::Color shell = inside ? eng::Color(1.0f, 0.98f, 0.94f) : eng::Color(0.98f, 0.92f, 0.8f);
    // The grown dark shape goes down first, and the shell painted over it leaves a rim 4 units
    // wide.
    canvas.fill(piece.grown(4.0), eng::Color(0.42f, 0.33f, 0.24f, 0.9f));
    canvas.fill(piece, PictureCanvas::linear({20, 20}, {80, 80}, PictureCanvas::shade(shell, 1.0, 0.2),
                                             PictureCanvas::shade(shell, 0.82)));
    if (!inside) {
        for (int dot = 0; dot < 5; ++dot) {
            const eng::Vector2 at(25.0 + 50.0 * shard_random(shard, 60 + dot),
                                  25.0 + 50.0 * shard_random(shard, 70 + dot));
            // Cut to the shard's shape, since a speckle's place is picked from a square that can
            // reach past the edge.
            canvas.fill(PictureShape::circle(at, 2.5) & piece, eng::Color(0.55f, 0.38f, 0.22f, 0.8f));
        }
    }
    // The shell's curve catches the light along one broken edge.
    canvas.fill(PictureShape::polyline({outline[0], outline[1], outline[2]}, 4.0) & piece,
                eng::Color(1.0f, 1.0f, 1.0f, 0.7f));
    return canvas.texture();
}

}  // namespace

EggShellBreakVfx::EggShellBreakVfx() : eng::Node("EggShellBreakVfx") {
    set_update_enabled(false);
}

const std::vector<eng::TextureRef>& EggShellBreakVfx::shard_images() {
    // Built on the first call and kept until the process ends; the first caller pays for painting
    // all the shards.
    static const std::vector<eng::TextureRef> images = [] {
        std::vector<eng::TextureRef> list;
        for (int i = 0; i < SHARD_IMAGE_COUNT; ++i) {
            list.push_back(shard_image(i));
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
    // Each piece takes a different image from the shuffled `order`, so the count may not pass the
    // number of images. Clamping in 64 bits before the cast keeps a huge value from wrapping.
    const int count = static_cast<int>(
        std::clamp<int64_t>(params.get("piece_count", eng::Variant(int64_t{DEFAULT_PIECE_COUNT})).as_int(), 1,
                            static_cast<int64_t>(images.size())));
    eng::Vector2 direction = params.get("direction", eng::Variant(eng::Vector2(0, -1))).as_vector2();
    // A zero or non-finite vector has no usable angle, so the burst goes upwards instead.
    if (!std::isfinite(direction.x) || !std::isfinite(direction.y) || direction.length_squared() <= 0.001) {
        direction = eng::Vector2(0, -1);
    }
    direction = direction.normalized();
    // The spread applies to each side of the direction: 0.88 * PI covers about 317 degrees and
    // leaves a gap of some 43 degrees opposite.
    const double spread = params.get("spread", eng::Variant(0.88 * PI)).as_float();
    const double speed_scale = params.get("speed_scale", eng::Variant(1.0)).as_float();
    const double scale = params.get("scale", eng::Variant(1.0)).as_float();
    eng::Rng& rng = eng::Rng::global();
    std::vector<int> order(images.size());
    std::iota(order.begin(), order.end(), 0);
    rng.shuffle(order);
    // Playing again during a burst replaces its shards and restarts the clock.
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
    // The state is settled before the signal goes out, so a handler that asks `is_playing()` gets
    // false. The parent is looked up afterwards, so a handler may still detach the node.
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
        // Speed changes before position, so this frame's gravity already counts: a step of 1/60
        // adds 6 to the speed and 0.1 to the fall.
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
    // All shards share one alpha: 1.0 until 0.45, 0.5 at 0.585 and zero at 0.72.
    const double alpha =
        _elapsed < FADE_START ? 1.0 : std::max(0.0, 1.0 - (_elapsed - FADE_START) / (DURATION - FADE_START));
    const eng::Transform base = list.transform();
    for (const Piece& piece : _pieces) {
        const eng::TextureRef& image = images[static_cast<size_t>(piece.image)];
        list.set_transform(base * eng::Transform::from_parts(piece.position, piece.rotation,
                                                             eng::Vector2(piece.scale, piece.scale)));
        const eng::Vector2 size(SHARD_IMAGE_SIZE, SHARD_IMAGE_SIZE);
        list.draw_texture_rect(image, eng::Rect(size * -0.5, size),
                               eng::Color(1.0f, 1.0f, 1.0f, static_cast<float>(alpha)));
    }
    list.set_transform(base);
}

}  // namespace game
