/*
 * Animates a coin flip whose result is known before it starts. `play` stores the multiplier and
 * restarts the clock, `update` advances it, and `draw` works out position, width and face from
 * those two values alone, so no other motion state has to be kept in step. Both faces are painted
 * in code on first use and shared by every coin. After the spin and the hold the coin reports its
 * result and frees itself, so an instance serves one flip.
 */
#include "game/fx/screen/coin_flip_effect.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/draw_list.h"
#include "game/fx/screen/picture_canvas.h"
#include "game/fx/screen/picture_shape.h"

namespace game {

namespace {

constexpr double PI = 3.14159265358979323846;

/// A struck coin: a dark edge, a milled rim, a raised inner ring and a field, lit from the upper
/// left; `emblem` is stamped on the field.
eng::TextureRef coin_face(eng::Color metal, const std::function<void(PictureCanvas&, eng::Color)>& emblem) {
    // The canvas is 172 across (86 x 2), yet the shapes are laid out around (50, 50). Order
    // matters, as each fill covers the ones before: the 47 circle leaves a dark edge 2.5 wide from
    // the 49.5 one.
    PictureCanvas canvas(static_cast<int>(CoinFlipEffect::COIN_SIZE * 2.0));
    const eng::Vector2 centre(50.0, 50.0);
    canvas.fill(PictureShape::circle(centre, 49.5), PictureCanvas::shade(metal, 0.42));
    canvas.fill(PictureShape::circle(centre, 47.0), PictureCanvas::dome(centre, 47.0, metal, 0.2));
    // 48 short marks, 7.5 degrees apart, from radius 42.5 to 46.5, which keeps them inside the
    // rim's 47.
    for (int i = 0; i < 48; ++i) {
        const double a = 2.0 * PI * i / 48.0;
        canvas.fill(PictureShape::segment(centre + eng::Vector2::from_angle(a) * 42.5,
                                          centre + eng::Vector2::from_angle(a) * 46.5, 1.6),
                    PictureCanvas::shade(metal, 0.7));
    }
    canvas.fill(PictureShape::ring(centre, 38.0, 3.0),
                PictureCanvas::linear({20, 20}, {80, 80}, PictureCanvas::shade(metal, 1.1, 0.35),
                                      PictureCanvas::shade(metal, 0.6)));
    canvas.fill(PictureShape::circle(centre, 36.0),
                PictureCanvas::linear({25, 25}, {75, 75}, PictureCanvas::shade(metal, 1.05, 0.12),
                                      PictureCanvas::shade(metal, 0.82)));
    emblem(canvas, metal);
    return canvas.texture();
}

}  // namespace

// The static is built on the first call, so that call bears the painting cost; later ones return
// the same texture.
const eng::TextureRef& CoinFlipEffect::front_face() {
    static const eng::TextureRef face =
        coin_face(eng::Color(1.0f, 0.8f, 0.26f), [](PictureCanvas& c, eng::Color metal) {
            const PictureShape star = PictureShape::star({50, 51}, 5, 25, 10.5);
            // The shifted dark copy goes first, so the star drawn over it leaves a shadow at the
            // lower right.
            c.fill(star.moved({1.5, 1.5}), PictureCanvas::shade(metal, 0.55));
            c.fill(star, PictureCanvas::linear({40, 30}, {60, 72}, PictureCanvas::shade(metal, 1.1, 0.5),
                                               PictureCanvas::shade(metal, 0.95)));
        });
    return face;
}

const eng::TextureRef& CoinFlipEffect::back_face() {
    static const eng::TextureRef face =
        coin_face(eng::Color(0.74f, 0.47f, 0.26f), [](PictureCanvas& c, eng::Color metal) {
            const PictureShape boss = PictureShape::circle({50, 50}, 15.0);
            c.fill(boss.moved({1.5, 1.5}), PictureCanvas::shade(metal, 0.55));
            c.fill(boss, PictureCanvas::dome({50, 50}, 15.0, metal, 0.35));
            for (int i = 0; i < 12; ++i) {
                const double a = 2.0 * PI * i / 12.0;
                c.fill(PictureShape::circle(eng::Vector2(50, 50) + eng::Vector2::from_angle(a) * 26.0, 2.2),
                       PictureCanvas::shade(metal, 0.62));
            }
        });
    return face;
}

CoinFlipEffect::CoinFlipEffect() : eng::Node("CoinFlipEffect") {
    set_update_enabled(false);
}

// The angle picks the face early on; from 78% of the spin (about 0.59 s) the multiplier does, so
// the coin settles on its result. A multiplier of exactly 1 lands on the back.
bool CoinFlipEffect::shows_front(double multiplier, double time) {
    const double p = std::clamp(time / SPIN_DURATION, 0.0, 1.0);
    if (time >= SPIN_DURATION || p >= 0.78) {
        return multiplier > FRONT_THRESHOLD;
    }
    return std::cos(p * 2.0 * PI * SPIN_TURNS) >= 0.0;
}

void CoinFlipEffect::play(double value) {
    _multiplier = value;
    _elapsed = 0.0;
    _playing = true;
    set_update_enabled(true);
    request_redraw();
}

void CoinFlipEffect::update(double delta) {
    if (!_playing) {
        return;
    }
    _elapsed += delta;
    // Compared with a little slack so the 1.04 s finish is not lost to frame-time rounding.
    if (_elapsed >= SPIN_DURATION + RESULT_DELAY - 1e-9) {
        // Updates stop before the signal goes out, so listeners see `is_playing` as false. Freeing
        // comes after it, so the coin still exists while they run.
        _playing = false;
        set_update_enabled(false);
        finished.emit(_multiplier, get_position() + TEXT_OFFSET);
        free_later();
        return;
    }
    request_redraw();
}

void CoinFlipEffect::draw(eng::DrawList& list) {
    // The clamp holds p at 1 during the result delay, so the coin rests at its landing pose.
    // Halfway, at 0.38 s, the arc is 1: the coin is 20 up, 8% larger and, after one and a half
    // turns, shows its back.
    const double p = std::clamp(_elapsed / SPIN_DURATION, 0.0, 1.0);
    const double arc = std::sin(p * PI);
    const double angle = p * 2.0 * PI * SPIN_TURNS;
    const double grow = 1.0 + 0.08 * arc;
    // The cosine narrows the coin as it turns; the minimum scale keeps a sliver of 8.6 or more
    // visible when it is edge-on.
    const double width = COIN_SIZE * std::max(MIN_WIDTH_SCALE, std::abs(std::cos(angle))) * grow;
    const double height = COIN_SIZE * grow;
    const eng::Vector2 centre(0.0, -RISE_DISTANCE * arc);
    const bool front = shows_front(_multiplier, _elapsed);
    list.draw_texture_rect(
        front ? front_face() : back_face(),
        eng::Rect(centre - eng::Vector2(width, height) * 0.5, eng::Vector2(width, height)));
}

}  // namespace game
