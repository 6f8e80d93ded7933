/*
 * Turns main-thread calls into changes to one voice slot in the Mixer, which does the actual
 * playing. The player keeps its own sound, volume, pitch and bus, so settings made before a play
 * are there when it starts; the volume, pitch and bus setters also write to the voice at once. The
 * voice is reached through with_voice or read_voice, which hold the audio lock.
 */
#include "engine/audio/audio_player.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/mixer.h"

namespace eng {

AudioPlayer::AudioPlayer(Mixer& mixer) : AudioPlayer(&mixer) {}

AudioPlayer::AudioPlayer(Mixer* mixer) : _mixer(mixer), _bus(Mixer::MASTER_BUS_NAME) {
    if (mixer != nullptr) {
        _slot = mixer->register_player(this);
    }
}

AudioPlayer::~AudioPlayer() {
    if (_mixer != nullptr) {
        _mixer->unregister_player(_slot);
    }
}

// Forgetting the mixer here keeps the later destructor from calling unregister_player on a
// destroyed object.
void AudioPlayer::detach_from_mixer() {
    _mixer = nullptr;
    _slot = -1;
}

void AudioPlayer::set_sound(std::shared_ptr<const Sound> sound) {
    _sound = std::move(sound);
}

void AudioPlayer::set_volume_db(double volume_db) {
    if (!std::isfinite(volume_db)) {
        return;
    }
    _volume_db = volume_db;
    if (_mixer != nullptr) {
        const float gain = Mixer::db_to_linear(volume_db);
        _mixer->with_voice(_slot, [gain](Voice& voice) { voice.gain = gain; });
    }
}

void AudioPlayer::set_pitch(double pitch) {
    // NaN is caught first because std::clamp would pass it through, and the voice position would
    // turn NaN with the first step.
    _pitch = std::isnan(pitch) ? 1.0 : std::clamp(pitch, Mixer::MIN_PITCH, Mixer::MAX_PITCH);
    if (_mixer != nullptr) {
        const double value = _pitch;
        _mixer->with_voice(_slot, [value](Voice& voice) { voice.pitch = value; });
    }
}

void AudioPlayer::set_bus(std::string bus_name) {
    _bus = std::move(bus_name);
    if (_mixer != nullptr) {
        _mixer->with_voice(_slot, [this](Voice& voice) { voice.bus_name = _bus; });
    }
}

void AudioPlayer::play(double from_seconds) {
    if (_mixer == nullptr || _sound == nullptr) {
        return;
    }
    // Counted in the sound's own frames, not the mixer's: 0.5 s into a 44100 Hz sound starts at
    // 22050.
    const double start =
        std::isfinite(from_seconds) && from_seconds > 0.0 ? from_seconds * _sound->sample_rate() : 0.0;
    const float gain = Mixer::db_to_linear(_volume_db);
    _mixer->with_voice(_slot, [&](Voice& voice) {
        voice.sound = _sound;
        voice.gain = gain;
        voice.pitch = _pitch;
        voice.bus_name = _bus;
        voice.position = start;
        // A new serial makes Mixer::update drop a finish still queued for the previous play.
        voice.serial += 1;
        voice.playing = true;
    });
}

void AudioPlayer::stop() {
    if (_mixer == nullptr) {
        return;
    }
    _mixer->with_voice(_slot, [](Voice& voice) {
        voice.playing = false;
        voice.position = 0.0;
        // A "finished" already queued for this play is now stale.
        voice.serial += 1;
    });
}

bool AudioPlayer::is_playing() const {
    if (_mixer == nullptr) {
        return false;
    }
    return _mixer->read_voice(_slot, [](const Voice& voice) { return voice.playing; });
}

double AudioPlayer::playback_position() const {
    if (_mixer == nullptr) {
        return 0.0;
    }
    return _mixer->read_voice(_slot, [](const Voice& voice) {
        if (!voice.playing || voice.sound == nullptr) {
            return 0.0;
        }
        return voice.position / voice.sound->sample_rate();
    });
}

}  // namespace eng
