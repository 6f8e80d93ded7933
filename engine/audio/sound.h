#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {

/// Decoded sample data: float32 frames at the sound's own rate, one or two channels (a mono sound
/// plays the same on both sides, kept once rather than twice). Immutable once built and shared
/// (through std::shared_ptr<const Sound>) by every player that plays it, so the audio thread can
/// read it without locking. The mixer resamples from `sample_rate()` on the fly.
class Sound {
public:
    /// `samples` interleaved, `channels` (1 or 2) to a frame.
    Sound(std::vector<float> samples, int sample_rate, int channels = 2);

    /// Loads a WAV file (any format SDL reads) and converts it to float32 at its own rate, mono
    /// files staying mono and anything wider becoming stereo. Returns null and logs
    /// "Sound: failed to load WAV <path>: <reason>" when it cannot.
    static std::shared_ptr<Sound> load_wav(const std::string& path);
    /// Builds a mono sound (generators, tests).
    static std::shared_ptr<Sound> from_mono(const std::vector<float>& mono, int sample_rate);

    int channels() const { return _channels; }
    int frame_count() const { return static_cast<int>(_samples.size() / static_cast<size_t>(_channels)); }
    int sample_rate() const { return _sample_rate; }
    /// Length in seconds at pitch 1.
    double length_seconds() const;
    /// Interleaved, `channels()` to a frame.
    const std::vector<float>& samples() const { return _samples; }
    /// One side of one frame (0 left, 1 right); a mono sound gives its one sample for both.
    float sample(int frame, int side) const {
        return _samples[static_cast<size_t>(frame) * _channels + (_channels == 2 ? side : 0)];
    }

private:
    std::vector<float> _samples;
    int _sample_rate;
    int _channels;
};

}  // namespace eng
