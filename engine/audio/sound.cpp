/*
 * Holds a sound as interleaved float32 samples, one or two channels, at its source rate. Samples
 * come straight from memory or from a WAV file that load_wav reads and converts through SDL; both
 * ways end in the constructor, which settles rate and channel count. A file that SDL cannot load
 * or convert gives a null pointer and a log line.
 */
#include "engine/audio/sound.h"

#include <SDL.h>

#include <cstring>

#include "engine/core/log.h"

namespace eng {

// The rate is above 0 afterwards, so length_seconds can divide by it.
Sound::Sound(std::vector<float> samples, int sample_rate, int channels)
    : _samples(std::move(samples)),
      _sample_rate(sample_rate > 0 ? sample_rate : 48000),
      _channels(channels == 1 ? 1 : 2) {
    // An odd count would leave half a frame the mixer could read past.
    if (_samples.size() % static_cast<size_t>(_channels) != 0) {
        // Stereo with 5 floats keeps 4, two whole frames.
        _samples.pop_back();
    }
}

double Sound::length_seconds() const {
    return static_cast<double>(frame_count()) / _sample_rate;
}

std::shared_ptr<Sound> Sound::from_mono(const std::vector<float>& mono, int sample_rate) {
    return std::make_shared<Sound>(mono, sample_rate, 1);
}

std::shared_ptr<Sound> Sound::load_wav(const std::string& path) {
    SDL_AudioSpec wav_format;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path.c_str(), &wav_format, &buffer, &length) == nullptr) {
        Log::error("Sound", "failed to load WAV " + path + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_AudioCVT cvt;
    // Keep the file's rate: the mixer resamples anyway for pitch, so converting here would only
    // cost a second interpolation.
    const int channels = wav_format.channels == 1 ? 1 : 2;
    if (SDL_BuildAudioCVT(&cvt, wav_format.format, wav_format.channels, wav_format.freq, AUDIO_F32SYS,
                          static_cast<Uint8>(channels), wav_format.freq) < 0) {
        Log::error("Sound", "failed to load WAV " + path + ": " + SDL_GetError());
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    // SDL converts in place and the data can grow, so the buffer needs len_mult times the input:
    // 1000 bytes of 16-bit samples become 2000 as floats.
    std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    if (length > 0) {
        std::memcpy(work.data(), buffer, length);
    }
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::error("Sound", "failed to load WAV " + path + ": " + SDL_GetError());
        return nullptr;
    }
    // SDL_ConvertAudio sets len_cvt, so it counts only when a conversion ran.
    const int out_bytes = cvt.needed ? cvt.len_cvt : static_cast<int>(length);
    std::vector<float> samples(static_cast<size_t>(out_bytes) / sizeof(float));
    if (!samples.empty()) {
        std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    }
    return std::make_shared<Sound>(std::move(samples), wav_format.freq, channels);
}

}  // namespace eng
