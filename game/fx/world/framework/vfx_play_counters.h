#pragma once

#include <cstdint>
#include <string>

#include "engine/core/dictionary.h"

namespace game {

/// The debug counters every multi-play board effect keeps: plays drawn in full, plays simplified
/// (drawn without their full look, or not at all) and the peak number of live plays, and the
/// dictionary its `debug_metrics()` returns from them. A value owned by its effect.
class VfxPlayCounters {
public:
    void count_full() { ++_full; }
    void count_simplified() { ++_simplified; }
    /// Raises the peak to `live` when that is more.
    void raise_peak(int live);
    /// Both counts to 0 and the peak to the current live count.
    void reset(int live);

    int64_t full() const { return _full; }
    int64_t simplified() const { return _simplified; }
    int peak() const { return _peak; }

    /// "backend", "visual_capacity", `live_key` (the live count), `peak_key`, "full_visual_count"
    /// and "simplified_visual_count".
    eng::Dictionary metrics(const std::string& backend, int capacity, const std::string& live_key, int live,
                            const std::string& peak_key) const;

private:
    int64_t _full = 0;
    int64_t _simplified = 0;
    int _peak = 0;
};

}  // namespace game
