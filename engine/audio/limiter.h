#pragma once

namespace eng {

/// Peak limiter on the master output so that many overlapping sounds never clip. Attack is
/// instant (a peak above the threshold is pulled down in the same frame); the gain then
/// recovers towards unity over the release time. Below the threshold the signal passes
/// untouched. Owned by the Mixer and run on the audio thread.
class Limiter {
public:
    static constexpr float DEFAULT_THRESHOLD = 0.89f;  // about -1 dBFS
    static constexpr double DEFAULT_RELEASE_SECONDS = 0.12;

    explicit Limiter(int sample_rate = 48000);

    void set_sample_rate(int sample_rate);
    void set_threshold(float threshold) { _threshold = threshold; }
    float threshold() const { return _threshold; }
    /// Processes interleaved stereo frames in place.
    void process(float* stereo, int frames);
    /// The gain applied to the last frame (1 when idle).
    float current_gain() const { return _gain; }
    void reset() { _gain = 1.0f; }

private:
    float _threshold = DEFAULT_THRESHOLD;
    float _gain = 1.0f;
    float _release_coefficient = 0.0f;
};

}  // namespace eng
