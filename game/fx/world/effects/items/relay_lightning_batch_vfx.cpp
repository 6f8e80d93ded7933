/*
 * Keeps each bolt with its own age and flicker clock, so merged requests fade independently within
 * one node. play and append_play both go through _add, which enforces the cap; update ages,
 * flickers and removes bolts, and finishes the effect when none remain.
 */
#include "game/fx/world/effects/items/relay_lightning_batch_vfx.h"

#include <algorithm>
#include <cmath>

#include "game/fx/world/framework/vfx_params.h"

namespace game {

RelayLightningBatchVfx::RelayLightningBatchVfx() : RelayLightningEffect("RelayLightningBatchVfx", "legacy") {}

const LightningBolt::Palette& RelayLightningBatchVfx::palette() {
    // Built once on first use. The values are positional, in the field order of Palette, so
    // reordering those fields would recolour the bolt.
    static const LightningBolt::Palette colors{
        eng::Color(1.0f, 0.62f, 0.12f, 1.0f), eng::Color(1.0f, 0.82f, 0.3f, 1.0f),
        eng::Color(1.0f, 0.98f, 0.86f, 1.0f), eng::Color(1.0f, 0.5f, 0.12f, 1.0f),
        eng::Color(1.0f, 0.7f, 0.2f, 1.0f),   eng::Color(1.0f, 0.95f, 0.82f, 1.0f),
        eng::Color(1.0f, 0.5f, 0.12f, 1.0f),  eng::Color(1.0f, 0.7f, 0.2f, 1.0f),
    };
    return colors;
}

void RelayLightningBatchVfx::play(const eng::Dictionary& params) {
    // Clearing first guarantees room for the new bolt, since the cap is at least 1.
    _bolts.clear();
    _add(params);
}

void RelayLightningBatchVfx::append_play(eng::Vector2, const eng::Dictionary& params) {
    _add(params);
}

void RelayLightningBatchVfx::_add(const eng::Dictionary& params) {
    if (active_bolt_count() >= _max_active) {
        _counters.count_simplified();
        return;
    }
    Active active;
    // Spark lives are fractions of the bolt's life, so no spark is given longer than its bolt: at
    // 0.4 s, origin sparks last 0.24 to 0.4 s and target sparks 0.192 to 0.352 s.
    active.bolt.start(VfxParams::point(params, "origin"), VfxParams::point(params, "target"), palette(),
                      0.6 * _lifetime, 1.0 * _lifetime, 0.48 * _lifetime, 0.88 * _lifetime, true);
    _bolts.push_back(std::move(active));
    _counters.count_full();
    _counters.raise_peak(active_bolt_count());
    set_update_enabled(true);
    request_redraw();
}

void RelayLightningBatchVfx::update(double delta) {
    // Walking backwards lets an erase shift only bolts already handled, so none is skipped.
    for (size_t i = _bolts.size(); i-- > 0;) {
        Active& active = _bolts[i];
        active.elapsed += delta;
        if (active.elapsed >= _lifetime) {
            _bolts.erase(_bolts.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        active.regen += delta;
        if (active.regen >= FLICKER_INTERVAL) {
            // The overshoot is kept, so a slow frame does not stretch the flicker.
            active.regen = std::fmod(active.regen, FLICKER_INTERVAL);
            // One rebuild serves however many intervals have passed: 0.1 s of saved time gives one
            // new path and carries about 0.02 s over.
            active.bolt.rebuild_path(true);
        }
        active.bolt.advance_sparks(delta);
    }
    request_redraw();
    if (_bolts.empty()) {
        finish();
    }
}

void RelayLightningBatchVfx::draw(eng::DrawList& list) {
    for (const Active& active : _bolts) {
        // Linear fade; update has removed bolts at full age, so the value stays above zero.
        active.bolt.draw(list, palette(), 1.0 - active.elapsed / _lifetime);
    }
}

}  // namespace game
