#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {

/// Decoded sample data: interleaved stereo float32 frames at the sound's own rate. Immutable once
/// built and shared (through std::shared_ptr<const Sound>) by every player that plays it, so the
/// audio thread can read it without locking. The mixer resamples from `sample_rate()` on the fly.
class Sound {
public:
    Sound(std::vector<float> interleaved_stereo, int sample_rate);

    /// Loads a WAV file (any format SDL reads) and converts it to stereo float32 at its own rate.
    /// Returns null and logs "Sound: failed to load WAV <path>: <reason>" when it cannot.
    static std::shared_ptr<Sound> load_wav(const std::string& path);
    /// Builds a stereo sound from mono samples (generators, tests).
    static std::shared_ptr<Sound> from_mono(const std::vector<float>& mono, int sample_rate);

    int frame_count() const { return static_cast<int>(_samples.size() / 2); }
    int sample_rate() const { return _sample_rate; }
    /// Length in seconds at pitch 1.
    double length_seconds() const;
    const std::vector<float>& samples() const { return _samples; }

private:
    std::vector<float> _samples;
    int _sample_rate;
};

}  // namespace eng
