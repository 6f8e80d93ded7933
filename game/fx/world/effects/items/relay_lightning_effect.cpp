/*
 * Reads the cap and bolt life once, at construction, and supplies the metrics that combine the
 * counters with the subclass's live bolt count.
 */
#include "game/fx/world/effects/items/relay_lightning_effect.h"

#include <algorithm>

#include "engine/core/project_settings.h"

namespace game {

RelayLightningEffect::RelayLightningEffect(std::string name, std::string backend)
    : VfxEffect(std::move(name)), _backend(std::move(backend)) {
    // Zero or negative settings become 1, so an empty effect can always take a bolt.
    _max_active = static_cast<int>(std::max<int64_t>(1, eng::ProjectSettings::get_int(CAPACITY_SETTING, 12)));
    // The floor keeps the life above zero, as the fade divides by it.
    _lifetime = std::max(0.01, eng::ProjectSettings::get_float(LIFETIME_SETTING, 0.4));
    set_update_enabled(false);
}

eng::Dictionary RelayLightningEffect::debug_metrics() const {
    return _counters.metrics(_backend, _max_active, "active_bolt_count", active_bolt_count(),
                             "peak_active_bolt_count");
}

void RelayLightningEffect::reset_debug_metrics() {
    // Bolts in flight survive a reset, so their current number is passed on.
    _counters.reset(active_bolt_count());
}

}  // namespace game
