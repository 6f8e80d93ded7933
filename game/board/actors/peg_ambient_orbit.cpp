/*
 * Spaces sparks evenly on a circle around the node's origin and draws each with a fading tail. An
 * update caches the lead angle and the head positions; drawing takes the heads from that cache and
 * works out the tails from the same angle. `count` must therefore not grow between an update and
 * the next draw, which indexes the cached heads by it.
 */
#include "game/board/actors/peg_ambient_orbit.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_list.h"

namespace game {

namespace {

constexpr double TAU = 6.28318530717958647692;
/// Radians between a spark and each dot of its tail.
constexpr double TAIL_STEP = 0.16;

eng::Vector2 on_circle(double angle, double radius) {
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

}  // namespace

PegAmbientOrbit::PegAmbientOrbit(const eng::Dictionary& config) {
    if (config.has("color"))
        color = config.get("color").as_color();
    count = static_cast<int>(
        std::clamp<int64_t>(config.get("count", eng::Variant(int64_t{count})).as_int(), 1, MAX_COUNT));
    radius = std::max(0.0, config.get("radius", eng::Variant(radius)).as_float());
    speed = config.get("speed", eng::Variant(speed)).as_float();
    dot_radius = std::max(0.0, config.get("dot_radius", eng::Variant(dot_radius)).as_float());
    update_vfx(0.0, 0.0, nullptr);
}

void PegAmbientOrbit::update_vfx(double elapsed_seconds, double, const std::shared_ptr<PegItem>&) {
    // The wrap keeps the angle within one turn however long the peg lives. fmod keeps the sign, so
    // a negative speed gives angles between -TAU and 0.
    _angle = std::fmod(elapsed_seconds * speed, TAU);
    _heads.clear();
    for (int i = 0; i < count; ++i) {
        _heads.push_back(on_circle(_angle + TAU * i / count, radius));
    }
}

void PegAmbientOrbit::draw(eng::DrawList& list) {
    if (dot_radius <= 0.0 || color.a <= 0.0) {
        return;
    }
    const eng::BlendMode saved = list.blend_mode();
    list.set_blend_mode(eng::BlendMode::ADD);
    // The tail trails behind the direction of travel.
    const double behind = speed >= 0.0 ? -TAIL_STEP : TAIL_STEP;
    for (int i = 0; i < count; ++i) {
        const double head = _angle + TAU * i / count;
        // Goes from the far end inwards, so nearer, brighter dots land on top and the head comes
        // last. With 3 dots `fade` runs 0.25, 0.5, 0.75.
        for (int k = TAIL_DOTS; k >= 1; --k) {
            const double fade = 1.0 - static_cast<double>(k) / (TAIL_DOTS + 1);
            list.draw_circle(on_circle(head + behind * k, radius), dot_radius * (0.45 + 0.45 * fade),
                             color.with_alpha(static_cast<float>(color.a * fade * 0.6)));
        }
        list.draw_circle(_heads[static_cast<size_t>(i)], dot_radius, color);
    }
    list.set_blend_mode(saved);
}

}  // namespace game
