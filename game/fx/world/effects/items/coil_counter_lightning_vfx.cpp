/*
 * Runs one lightning bolt on two clocks: one for its total life and fade, the other for reshaping
 * its path. The bolt itself holds the geometry and sparks; play() must start it before update() or
 * draw() has anything to work on.
 */
#include "game/fx/world/effects/items/coil_counter_lightning_vfx.h"

#include "game/fx/world/framework/vfx_params.h"

namespace game {

CoilCounterLightningVfx::CoilCounterLightningVfx() : VfxEffect("CoilCounterLightningVfx") {
    set_update_enabled(false);
}

const LightningBolt::Palette& CoilCounterLightningVfx::palette() {
    static const LightningBolt::Palette colors{
        eng::Color(0.25f, 0.5f, 1.0f, 1.0f), eng::Color(0.55f, 0.8f, 1.0f, 1.0f),
        eng::Color(1.0f, 1.0f, 1.0f, 1.0f),  eng::Color(0.6f, 0.35f, 1.0f, 1.0f),
        eng::Color(0.45f, 0.8f, 1.0f, 1.0f), eng::Color(1.0f, 1.0f, 1.0f, 1.0f),
        eng::Color(0.65f, 0.4f, 1.0f, 1.0f), eng::Color(0.45f, 0.8f, 1.0f, 1.0f),
    };
    return colors;
}

void CoilCounterLightningVfx::play(const eng::Dictionary& params) {
    _bolt.start(VfxParams::point(params, "origin"), VfxParams::point(params, "target"), palette(), 0.15, 0.25,
                0.12, 0.22, false);
    _elapsed = 0.0;
    _regen = 0.0;
    _playing = true;
    set_update_enabled(true);
    request_redraw();
}

void CoilCounterLightningVfx::update(double delta) {
    _elapsed += delta;
    if (_elapsed >= LIFETIME) {
        _playing = false;
        request_redraw();
        finish();
        return;
    }
    _regen += delta;
    if (_regen >= LightningBolt::FLICKER_INTERVAL) {
        // The clock is reset to zero rather than reduced by the interval, so a long frame causes
        // one rebuild and no backlog: a 0.1 s frame reshapes the bolt once, not twice.
        _regen = 0.0;
        _bolt.rebuild_path(false);
    }
    _bolt.advance_sparks(delta);
    request_redraw();
}

void CoilCounterLightningVfx::draw(eng::DrawList& list) {
    if (_playing) {
        // The strength passed on falls linearly with age; at 0.15 s it is 1 - 0.15 / 0.25 = 0.4.
        _bolt.draw(list, palette(), 1.0 - _elapsed / LIFETIME);
    }
}

}  // namespace game
