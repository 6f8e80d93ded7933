/*
 * Draws a glowing star from layered shapes: a glow, turning smoke, eight spikes, orbiting motes
 * and a bright core. The motes are rolled once in the constructor; after that each advance only
 * stores the time, the hit count and the time since the last hit, and the draw works every
 * position out from those. A hit briefly stretches the spikes and swells the core, while the hit
 * count lastingly speeds up and widens the orbits.
 */
#include "game/fx/world/effects/ambient_pegs/ambient_neutron_star_vfx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/fx/world/framework/vfx_draw.h"
#include "game/fx/world/framework/vfx_random.h"
#include "game/fx/world/framework/vfx_textures.h"

namespace game {

namespace {
constexpr double PI = std::numbers::pi;
}  // namespace

AmbientNeutronStarVfx::AmbientNeutronStarVfx() : AmbientPegVfxBase("AmbientNeutronStarVfx") {
    eng::Rng& rng = VfxRandom::get();
    for (Mote& mote : _motes) {
        mote.angle = rng.randf_range(0.0, 2.0 * PI);
        mote.orbit = rng.randf_range(20.0, 58.0);
        mote.speed = rng.randf_range(0.8, 2.4);
        mote.radius = rng.randf_range(1.0, 3.2);
        mote.wobble_phase = rng.randf_range(0.0, 2.0 * PI);
        mote.wobble_speed = rng.randf_range(1.0, 3.0);
        const double roll = rng.randf();
        // About one mote in ten is white, two in ten pale blue and the other seven a deeper blue.
        mote.color = roll > 0.9 ? eng::Color(1, 1, 1, 1)
                                : (roll > 0.7 ? eng::Color(0.7f, 0.95f, 1.0f, 1.0f)
                                              : eng::Color(0.3f, 0.85f, 1.0f, 1.0f));
        mote.color.a = static_cast<float>(rng.randf_range(0.12, 0.42));
    }
}

// Rises from 0 to 1 along a quarter sine, then falls back to 0, quickest at the start of each
// part. Halfway through the rise it is about 0.71, halfway through the fall about 0.29. Both parts
// meet at 1, so nothing jumps at the peak.
double AmbientNeutronStarVfx::pulse_at(double t) {
    if (t < EXTEND_DURATION) {
        return std::sin(0.5 * PI * t / EXTEND_DURATION);
    }
    if (t < EXTEND_DURATION + CONTRACT_DURATION) {
        return 1.0 - std::sin(0.5 * PI * (t - EXTEND_DURATION) / CONTRACT_DURATION);
    }
    return 0.0;
}

double AmbientNeutronStarVfx::orbit_speed_factor(int64_t hits) {
    // Ten hits reach the cap, 2.5 times the starting speed.
    return 1.0 + std::min(0.15 * static_cast<double>(hits), 1.5);
}

double AmbientNeutronStarVfx::orbit_push(int64_t hits) {
    // Five hits push the orbits out by 17.5 px; from the sixth on it stays at 20.
    return std::min(3.5 * static_cast<double>(hits), 20.0);
}

void AmbientNeutronStarVfx::_advance(double time, double delta, double, const PegItem*, bool hit,
                                     int64_t hits) {
    // A new hit restarts the pulse from 0 even if the previous one is still running.
    _pulse_time = hit ? 0.0 : _pulse_time + delta;
    _time = time;
    _hits = hits;
}

void AmbientNeutronStarVfx::draw(eng::DrawList& list) {
    const double pulse = pulse_at(_pulse_time);
    // The list's blend mode is kept and put back at the end, so whatever is drawn after the star
    // is not added as light too.
    const eng::BlendMode blend = list.blend_mode();
    list.set_blend_mode(eng::BlendMode::ADD);
    const eng::Color blue(0.35f, 0.7f, 1.0f, 1.0f);
    const eng::TextureRef sheet = VfxTextures::get(VfxTextures::AMBIENT_SHEET);
    // The glow is under 1/255 beyond 0.85 of its radius at this opacity, and the smoke clear
    // beyond its widest wobble: the octagons leave out only clear pixels.
    VfxDraw::round_quad(list, {}, 96.0, 0.0, VfxDraw::faded(blue, 0.32 + 0.03 * std::sin(_time * 2.1)), sheet,
                        VfxTextures::sheet_glow(), 0.85);
    for (int i = 0; i < 3; ++i) {
        // The middle layer turns against the other two, each at its own rate (0.15, 0.2 and 0.25
        // rad/s), and the 1.7 rad steps keep the same smoke picture from lining up with itself.
        const double turn = (i % 2 == 0 ? 1.0 : -1.0) * _time * (0.15 + 0.05 * i) + i * 1.7;
        VfxDraw::round_quad(list, {}, 55.0 + 4.0 * i, turn, VfxDraw::faded(blue, 0.1), sheet,
                            VfxTextures::sheet_smoke(), 1.0);
    }
    const double cross = _time * 0.35;
    const double breath = 6.0 * std::sin(_time * 2.6);
    const eng::Color white(1, 1, 1, 0.9f);
    const eng::Color tip(0.3f, 0.85f, 1.0f, 0.0f);
    for (int i = 0; i < 8; ++i) {
        const bool main = i % 2 == 0;
        // Even spikes are the long ones: 42 px give or take 6, and up to 96 px at the peak of a
        // pulse. Odd ones reach 25.2 px give or take 3, and up to 52.2 px.
        const double length = main ? 42.0 + breath + 48.0 * pulse : 0.6 * 42.0 + 0.5 * breath + 24.0 * pulse;
        if (length <= 2.0) {
            continue;
        }
        const eng::Vector2 dir = eng::Vector2::from_angle(cross + i * PI / 4.0);
        VfxDraw::kite(list, {}, dir * length, main ? 6.0 : 3.5, white, tip);
    }
    const double speed = orbit_speed_factor(_hits);
    const double push = orbit_push(_hits);
    for (const Mote& mote : _motes) {
        // The angle comes from the total time, not from a step per frame, so the frame rate
        // doesn't affect the orbits.
        const double angle = mote.angle + mote.speed * speed * _time;
        const double wobble = 4.0 * std::sin(_time * mote.wobble_speed + mote.wobble_phase);
        const double shimmer = 1.0 + 0.2 * std::sin(_time * mote.wobble_speed * 1.7 + mote.wobble_phase);
        VfxDraw::dot(list, eng::Vector2::from_angle(angle) * (mote.orbit + push + wobble), mote.radius,
                     VfxDraw::faded(mote.color, shimmer));
    }
    // Breathing alone keeps this between 0.92 and 1.08; a full pulse lifts it to at most 1.33. The
    // innermost disc below ignores it and stays at 6 px.
    const double core = 1.0 + 0.08 * std::sin(_time * 3.3) + 0.25 * pulse;
    list.draw_circle({}, 30.0 * core, eng::Color(0.25f, 0.5f, 1.0f, 0.12f));
    list.draw_circle({}, 20.0 * core, eng::Color(0.45f, 0.75f, 1.0f, 0.22f));
    list.draw_circle({}, 12.0 * core, eng::Color(0.8f, 0.95f, 1.0f, 0.5f));
    list.draw_circle({}, 6.0, eng::Color(1, 1, 1, 0.95f));
    // 24 points keep the ring within a fifth of a px of round at its largest (15 px x 1.33).
    list.draw_arc({}, 15.0 * core, 0.0, 2.0 * PI, 24, eng::Color(0.7f, 0.9f, 1.0f, 0.35f), 1.5);
    list.set_blend_mode(blend);
}

}  // namespace game
