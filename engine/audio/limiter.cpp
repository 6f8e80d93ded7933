#include "engine/audio/limiter.h"

#include <cmath>

namespace eng {

Limiter::Limiter(int sample_rate) { set_sample_rate(sample_rate); }

void Limiter::set_sample_rate(int sample_rate) {
    const double rate = sample_rate > 0 ? sample_rate : 48000;
    _release_coefficient = static_cast<float>(std::exp(-1.0 / (DEFAULT_RELEASE_SECONDS * rate)));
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
        // Recover towards unity, but never above what keeps this frame under the threshold.
        float gain = 1.0f - (1.0f - _gain) * _release_coefficient;
        if (peak * gain > _threshold) {
            gain = _threshold / peak;
        }
        _gain = gain;
        left *= gain;
        right *= gain;
    }
}

}  // namespace eng
