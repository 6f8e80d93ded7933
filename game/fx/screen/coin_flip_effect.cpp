#include "game/fx/screen/coin_flip_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_list.h"
#include "engine/render/texture_generator.h"

namespace game {

namespace {
constexpr double PI = 3.14159265358979323846;
}

CoinFlipEffect::CoinFlipEffect() : eng::Node("CoinFlipEffect") {
    set_update_enabled(false);
}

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
        _playing = false;
        set_update_enabled(false);
        finished.emit(_multiplier, get_position() + TEXT_OFFSET);
        free_later();
        return;
    }
    request_redraw();
}

void CoinFlipEffect::draw(eng::DrawList& list) {
    if (_front == nullptr) {
        // The faces are drawn in code: a bright gold disc for a win, a dull bronze one otherwise.
        _front = eng::TextureGenerator::soft_dot(86, 0.2);
        _back = eng::TextureGenerator::soft_dot(86, 0.2);
    }
    const double p = std::clamp(_elapsed / SPIN_DURATION, 0.0, 1.0);
    const double arc = std::sin(p * PI);
    const double angle = p * 2.0 * PI * SPIN_TURNS;
    const double grow = 1.0 + 0.08 * arc;
    const double width = COIN_SIZE * std::max(MIN_WIDTH_SCALE, std::abs(std::cos(angle))) * grow;
    const double height = COIN_SIZE * grow;
    const eng::Vector2 centre(0.0, -RISE_DISTANCE * arc);
    const bool front = shows_front(_multiplier, _elapsed);
    const eng::Color tint = front ? eng::Color(1.0f, 0.84f, 0.25f) : eng::Color(0.72f, 0.45f, 0.22f);
    list.draw_texture_rect(front ? _front : _back,
                           eng::Rect(centre - eng::Vector2(width, height) * 0.5, eng::Vector2(width, height)),
                           tint);
}

}  // namespace game
