/*
 * Spreads staggered rings from the peg, all computed from one clock and the current look. For each
 * ring, _ring tells whether it is alive and what it looks like, and both ways of drawing rely on
 * it. With a material, draw packs the live rings into one instanced batch; without one, _stroke
 * draws them as plain arcs.
 */
#include "game/fx/world/effects/peg_hits/peg_space_ripple_vfx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/draw_list.h"
#include "game/fx/world/framework/vfx_draw.h"
#include "game/fx/world/framework/vfx_shaders.h"
#include "game/fx/world/framework/vfx_textures.h"

namespace game {

PegSpaceRippleVfx::PegSpaceRippleVfx() : PegHitVfxBase("PegSpaceRippleVfx", DEFAULT_CONFIG) {
    _look.lifetime = 0.58;
    _look.piece_count = 4;
    _look.spawn_radius = 17.0;
    _look.max_radius = 62.0;
    _look.ring_width = 2.1;
    _look.ring_stagger = 0.1;
    _look.glow_alpha = 0.24;
    _look.primary_color = eng::Color(0.62f, 0.88f, 1.0f, 1.0f);
    _look.secondary_color = eng::Color(0.94f, 0.78f, 1.0f, 1.0f);
}

void PegSpaceRippleVfx::play_hit(eng::Vector2, double, const eng::Dictionary& config) {
    if (const std::optional<PegHitVfxConfig> look = _pick_config(config)) {
        _look = *look;
    }
    // The last ring starts (count - 1) staggers late and still needs a full lifetime. The built-in
    // look ends at 0.58 + 0.1 * 3 = 0.88 s.
    _start(std::max(_look.lifetime + _look.ring_stagger * (_look.piece_count - 1), 0.0));
}

void PegSpaceRippleVfx::on_ready() {
    if (!_material) {
        _material = VfxShaders::make_material(SHADER_PATH);
    }
}

// Returns false, leaving the ring untouched, before its start or after its end. The lifetime must
// be above 0, which draw checks before either path. With the built-in look at 0.39 s, ring 1 has t
// = 0.5, a radius of about 53.5 and a fade of about 0.31.
bool PegSpaceRippleVfx::_ring(int index, Ring& ring) const {
    const double t = (_clock - index * _look.ring_stagger) / _look.lifetime;
    if (t < 0.0 || t > 1.0) {
        return false;
    }
    ring.radius =
        _look.spawn_radius + (_look.max_radius - _look.spawn_radius) * (1.0 - std::pow(1.0 - t, 2.4));
    ring.fade = std::pow(1.0 - t, 1.7);
    ring.color = _look.primary_color.lerp(_look.secondary_color, static_cast<float>(0.65 * t));
    return true;
}

void PegSpaceRippleVfx::draw(eng::DrawList& list) {
    if (_look.lifetime <= 0.0 || _clock >= _end_time) {
        return;
    }
    if (!_material) {
        _stroke(list);
        return;
    }
    // The batch only grows. A later look with fewer rings leaves spare instances, which the
    // visible count below keeps from being drawn. The unit quad lets each transform state its size
    // directly in px.
    if (_batch.instance_count() < _look.piece_count) {
        _batch.set_instance_count(_look.piece_count);
        _batch.set_quad_size(eng::Vector2(1.0, 1.0));
    }
    const double width = _look.ring_width;
    int live = 0;
    Ring ring;
    // Live rings fill the slots from 0 without gaps, because the visible count can only cut off
    // the tail. At 0.65 s with the built-in look, ring 0 is over and rings 1 to 3 take slots 0 to
    // 2.
    for (int i = 0; i < _look.piece_count; ++i) {
        if (!_ring(i, ring)) {
            continue;
        }
        // Room for the glow band's half width and its soft px, and a px to spare.
        const double half = ring.radius + 2.9 * width + 2.0;
        _batch.set_instance_transform(live, eng::Transform(eng::Vector2(2.0 * half, 0.0),
                                                           eng::Vector2(0.0, 2.0 * half), eng::Vector2()));
        _batch.set_instance_color(live, VfxDraw::faded(ring.color, ring.fade));
        // Lengths are passed as fractions of the quad's half size, the third being one px. A
        // radius of 53.5 with a width of 2.1 gives a half of about 61.6 and a first value of about
        // 0.87.
        _batch.set_instance_custom_data(live, static_cast<float>(ring.radius / half),
                                        static_cast<float>(width / half), static_cast<float>(1.0 / half),
                                        static_cast<float>(_look.glow_alpha));
        ++live;
    }
    _batch.set_visible_count(live);
    // Happens in mid-play when the stagger is longer than the lifetime: one ring is gone before
    // the next begins.
    if (live == 0) {
        return;
    }
    const eng::MaterialRef previous = list.material();
    list.set_material(_material);
    list.draw_instances(_batch, VfxTextures::get(VfxTextures::WHITE));
    list.set_material(previous);
}

void PegSpaceRippleVfx::_stroke(eng::DrawList& list) const {
    const double tau = 2.0 * std::numbers::pi;
    Ring ring;
    for (int i = 0; i < _look.piece_count; ++i) {
        if (!_ring(i, ring)) {
            continue;
        }
        const eng::Color color = ring.color;
        // Three strokes build the glow from wide and faint to narrow and strong. Only the two wide
        // ones follow glow_alpha, so a value of 0 still leaves the core line. The widest, 5.8
        // widths, matches the 2.9 allowed on each side in the batch.
        list.draw_arc({}, ring.radius, 0.0, tau, 96,
                      VfxDraw::faded(color, ring.fade * _look.glow_alpha * 0.32), _look.ring_width * 5.8);
        list.draw_arc({}, ring.radius, 0.0, tau, 96,
                      VfxDraw::faded(color, ring.fade * _look.glow_alpha * 0.58), _look.ring_width * 3.0);
        list.draw_arc({}, ring.radius, 0.0, tau, 96, VfxDraw::faded(color, ring.fade * 0.58),
                      _look.ring_width);
    }
}

}  // namespace game
