#pragma once

#include <algorithm>
#include <cmath>

namespace eng {

/// A value kept within min..max and snapped to a step: the shared model of ProgressBar and Slider.
struct RangeValue {
    double min = 0.0;
    double max = 100.0;
    /// 0: no snapping.
    double step = 1.0;
    double value = 0.0;

    /// The value clamped and snapped as it would be stored.
    double constrain(double v) const {
        if (!std::isfinite(v)) {
            v = min;
        }
        if (step > 0.0) {
            v = min + std::round((v - min) / step) * step;
        }
        return max >= min ? std::clamp(v, min, max) : min;
    }
    /// 0..1 along the range (0 when the range is empty).
    double ratio() const { return max > min ? (value - min) / (max - min) : 0.0; }
};

}  // namespace eng
