/*
 * Keeps the play counts and the live peak of one effect and writes them into a metrics dictionary.
 * The live count is not stored here: the effect passes it to each call that needs it.
 */
#include "game/fx/world/framework/vfx_play_counters.h"

#include <algorithm>

namespace game {

void VfxPlayCounters::raise_peak(int live) {
    _peak = std::max(_peak, live);
}

void VfxPlayCounters::reset(int live) {
    _full = 0;
    _simplified = 0;
    // Plays still running go on after a reset, so a peak of 0 would lie below the live count.
    _peak = live;
}

eng::Dictionary VfxPlayCounters::metrics(const std::string& backend, int capacity,
                                         const std::string& live_key, int live,
                                         const std::string& peak_key) const {
    eng::Dictionary metrics;
    metrics.set("backend", backend);
    metrics.set("visual_capacity", static_cast<int64_t>(capacity));
    metrics.set(live_key, static_cast<int64_t>(live));
    metrics.set(peak_key, static_cast<int64_t>(_peak));
    metrics.set("full_visual_count", _full);
    metrics.set("simplified_visual_count", _simplified);
    return metrics;
}

}  // namespace game
