#include "engine/audio/limiter.h"

#include <cmath>

namespace eng {

Limiter::Limiter(int sample_rate) {
    set_sample_rate(sample_rate);
    set_threshold(DEFAULT_THRESHOLD);
}

void Limiter::set_threshold(float threshold) {
    _threshold = threshold > 0.0f ? threshold : DEFAULT_THRESHOLD;
    _knee_start = _threshold * static_cast<float>(std::pow(10.0, -KNEE_WIDTH_DB * 0.5 / 20.0));
}

void Limiter::set_sample_rate(int sample_rate) {
    const double rate = sample_rate > 0 ? sample_rate : 48000;
    _release_coefficient = static_cast<float>(std::exp(-1.0 / (DEFAULT_RELEASE_SECONDS * rate)));
}

float Limiter::target_gain(float peak) const {
    if (peak <= _knee_start) {
        return 1.0f;
    }
    // The classic soft knee in dB: a quadratic blend across the knee, a hard ceiling above it.
    const double level_db = 20.0 * std::log10(static_cast<double>(peak));
    const double threshold_db = 20.0 * std::log10(static_cast<double>(_threshold));
    const double over = level_db - threshold_db;
    double reduction_db = 0.0;
    if (over >= KNEE_WIDTH_DB * 0.5) {
        reduction_db = -over;
    } else {
        const double into = over + KNEE_WIDTH_DB * 0.5;
        reduction_db = -(into * into) / (2.0 * KNEE_WIDTH_DB);
    }
    const float gain = static_cast<float>(std::pow(10.0, reduction_db / 20.0));
    // Rounding must never let a peak through above the threshold.
    return peak * gain > _threshold ? _threshold / peak : gain;
}

void Limiter::process(float* stereo, int frames) {
    for (int i = 0; i < frames; ++i) {
        float& left = stereo[i * 2];
        float& right = stereo[i * 2 + 1];
        // A NaN from a broken sound would otherwise poison the gain for good.
        if (!std::isfinite(left)) {
            left = 0.0f;
        }
        if (!std::isfinite(right)) {
            right = 0.0f;
        }
        const float peak = std::fmax(std::fabs(left), std::fabs(right));
        // Recover towards unity, but never above what the knee asks for this frame.
        float gain = 1.0f - (1.0f - _gain) * _release_coefficient;
        const float target = target_gain(peak);
        if (target < gain) {
            gain = target;
        }
        _gain = gain;
        left *= gain;
        right *= gain;
    }
}

}  // namespace eng
