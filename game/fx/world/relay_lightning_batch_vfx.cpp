/*
 * Keeps a capped list of lightning bolts that age together in one node. `play` empties the list
 * and `append_play` leaves it, but both end in `_add`, which applies the cap, starts the bolt and
 * switches updates on. `update` ages, flickers and removes bolts, and calls `finish` once none is
 * left. `draw` only reads what `update` left behind.
 */
#include "game/fx/world/relay_lightning_batch_vfx.h"

#include <algorithm>
#include <cmath>

#include "engine/core/project_settings.h"

namespace game {

namespace {

// A missing key or a value of another type gives the zero vector, so a bad param moves the bolt's
// end but does not stop the play.
eng::Vector2 point(const eng::Dictionary& params, const char* key) {
    const eng::Variant value = params.get(key);
    return value.is_vector2() ? value.as_vector2() : eng::Vector2();
}

}  // namespace

RelayLightningBatchVfx::RelayLightningBatchVfx() : VfxEffect("RelayLightningBatchVfx") {
    // At least one bolt must fit, so that `play`, which clears the list first, is never refused by
    // the cap.
    _max_active = static_cast<int>(std::max<int64_t>(1, eng::ProjectSettings::get_int(CAPACITY_SETTING, 12)));
    // The lower bound keeps the division by the lifetime in `draw` away from zero.
    _lifetime = std::max(0.01, eng::ProjectSettings::get_float(LIFETIME_SETTING, 0.4));
    set_update_enabled(false);
}

const LightningBolt::Palette& RelayLightningBatchVfx::palette() {
    // Built on the first call and shared by all nodes, so the returned reference stays valid
    // between frames.
    static const LightningBolt::Palette colors{
        eng::Color(1.0f, 0.62f, 0.12f, 1.0f), eng::Color(1.0f, 0.82f, 0.3f, 1.0f),
        eng::Color(1.0f, 0.98f, 0.86f, 1.0f), eng::Color(1.0f, 0.5f, 0.12f, 1.0f),
        eng::Color(1.0f, 0.7f, 0.2f, 1.0f),   eng::Color(1.0f, 0.95f, 0.82f, 1.0f),
        eng::Color(1.0f, 0.5f, 0.12f, 1.0f),  eng::Color(1.0f, 0.7f, 0.2f, 1.0f),
    };
    return colors;
}

void RelayLightningBatchVfx::play(const eng::Dictionary& params) {
    _bolts.clear();
    _add(params);
}

void RelayLightningBatchVfx::append_play(eng::Vector2, const eng::Dictionary& params) {
    _add(params);
}

void RelayLightningBatchVfx::_add(const eng::Dictionary& params) {
    // A bolt over the cap is counted and dropped; the live ones are never cut short to make room.
    if (active_bolt_count() >= _max_active) {
        ++_dropped;
        return;
    }
    Active active;
    // The timings scale with the lifetime: at 0.4 s they come to 0.24, 0.4, 0.192 and 0.352 s.
    active.bolt.start(point(params, "origin"), point(params, "target"), palette(), 0.6 * _lifetime,
                      1.0 * _lifetime, 0.48 * _lifetime, 0.88 * _lifetime, true);
    _bolts.push_back(std::move(active));
    ++_full;
    _peak = std::max(_peak, active_bolt_count());
    set_update_enabled(true);
    queue_redraw();
}

void RelayLightningBatchVfx::update(double delta) {
    // Walked from the back, so erasing a bolt shifts only those already updated this frame.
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
            active.bolt.rebuild_path(true);
        }
        active.bolt.advance_sparks(delta);
    }
    queue_redraw();
    if (_bolts.empty()) {
        finish();
    }
}

void RelayLightningBatchVfx::draw(eng::DrawList& list) {
    for (const Active& active : _bolts) {
        // The last argument runs from 1 down towards 0; it stays above 0 after an update, since
        // bolts that reached their lifetime are gone by then.
        active.bolt.draw(list, palette(), 1.0 - active.elapsed / _lifetime);
    }
}

eng::Dictionary RelayLightningBatchVfx::debug_metrics() const {
    eng::Dictionary metrics;
    metrics.set("backend", "legacy");
    metrics.set("visual_capacity", static_cast<int64_t>(_max_active));
    metrics.set("active_bolt_count", static_cast<int64_t>(active_bolt_count()));
    metrics.set("peak_active_bolt_count", static_cast<int64_t>(_peak));
    metrics.set("full_visual_count", _full);
    metrics.set("simplified_visual_count", _dropped);
    return metrics;
}

void RelayLightningBatchVfx::reset_debug_metrics() {
    _full = 0;
    _dropped = 0;
    // The peak restarts from the bolts alive now, so it cannot read lower than the active count.
    _peak = active_bolt_count();
}

}  // namespace game
