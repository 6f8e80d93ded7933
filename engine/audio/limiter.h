#pragma once

namespace eng {

/// Soft-knee peak limiter on the master output so that many overlapping sounds never clip.
/// Within the knee (a few dB below the threshold) the gain eases in; above it a peak is pulled
/// down to the threshold in the same frame (instant attack), and the gain then recovers towards
/// unity over the release time. Below the knee the signal passes untouched. Owned by the Mixer
/// and run on the audio thread.
class Limiter {
public:
    static constexpr float DEFAULT_THRESHOLD = 0.89f;  // about -1 dBFS
    static constexpr double DEFAULT_RELEASE_SECONDS = 0.12;
    static constexpr double KNEE_WIDTH_DB = 6.0;

    explicit Limiter(int sample_rate = 48000);

    void set_sample_rate(int sample_rate);
    /// Linear peak ceiling (0..1]; the knee starts half its width below it.
    void set_threshold(float threshold);
    float threshold() const { return _threshold; }
    /// Processes interleaved stereo frames in place.
    void process(float* stereo, int frames);
    /// The gain applied to the last frame (1 when idle).
    float current_gain() const { return _gain; }
    void reset() { _gain = 1.0f; }

private:
    float target_gain(float peak) const;

    float _threshold = DEFAULT_THRESHOLD;
    float _knee_start = DEFAULT_THRESHOLD;
    float _gain = 1.0f;
    float _release_coefficient = 0.0f;
};

}  // namespace eng
