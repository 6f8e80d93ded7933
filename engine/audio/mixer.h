#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_bus.h"
#include "engine/audio/limiter.h"
#include "engine/audio/sound_cache.h"
#include "engine/audio/voice.h"

namespace eng {

class AudioPlayer;

/// Our software mixer: named buses, the voices of every AudioPlayer, a master limiter, and the
/// SDL audio device whose callback pulls samples through `mix()`. One per process in the game
/// (the app owns it and publishes it through `set_shared`), any number in tests. Everything but
/// `mix()` is for the main thread; game code is never called from the audio thread: players'
/// `finished` signals are queued and emitted from `update()`.
///
/// Without an audio device (none present, or not opened) the mixer still works: `update(delta)`
/// advances the playing voices by the elapsed time, so players finish and free themselves as
/// they would with sound, and the game plays on silently.
class Mixer {
public:
    static constexpr int DEFAULT_SAMPLE_RATE = 48000;
    static constexpr double MIN_PITCH = 0.25;
    static constexpr double MAX_PITCH = 2.0;
    static constexpr const char* MASTER_BUS_NAME = "Master";

    /// Starts with the bus "Master" only, at `sample_rate` until a device reports its own.
    explicit Mixer(int sample_rate = DEFAULT_SAMPLE_RATE);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    /// The mixer the game's sound code uses; null until the app sets one. Not owned.
    static Mixer* shared();
    static void set_shared(Mixer* mixer);

    /// Opens the default output (float32 stereo, 48 kHz or the device's rate) and starts it.
    /// No device is not an error: returns false after one log line and the mixer runs silently.
    bool open_device();
    void close_device();
    bool has_device() const { return _device != 0; }
    int sample_rate() const { return _sample_rate; }

    /// Mixes `frames` interleaved stereo float frames into `out` (overwriting it). The device
    /// callback calls it on the audio thread; tests call it directly to pull samples.
    void mix(float* out, int frames);
    /// Once per frame on the main thread: advances silent playback by `delta` seconds when no
    /// device runs, then emits the `finished` signals of players that ended since the last call.
    void update(double delta);

    // Buses. Index 0 is the master bus; its volume and mute apply to everything.
    int bus_count() const;
    /// Adds a bus with default settings (0 dB, unmuted, named "Bus<n>") at `at_position`, or at
    /// the end when it is -1 or out of range. Index 0 stays the master.
    void add_bus(int at_position = -1);
    /// Removes a bus; players routed to it fall back to the master. The master cannot go.
    void remove_bus(int index);
    void set_bus_name(int index, std::string name);
    std::string bus_name(int index) const;
    /// The index of the bus called `name`, or -1.
    int bus_index(std::string_view name) const;
    /// The index of the bus called `name`, adding it at the end when missing.
    int ensure_bus(std::string_view name);
    void set_bus_volume_db(int index, double volume_db);
    double bus_volume_db(int index) const;
    void set_bus_mute(int index, bool mute);
    bool is_bus_mute(int index) const;

    /// WAV sounds by path (main thread).
    SoundCache& sounds() { return _sounds; }

    /// Player bookkeeping, called by AudioPlayer only.
    int register_player(AudioPlayer* player);
    void unregister_player(int slot);
    /// Runs `change` on the player's voice under the audio lock.
    template <class Fn>
    void with_voice(int slot, Fn&& change) {
        std::lock_guard<std::mutex> lock(_mutex);
        if (slot >= 0 && slot < static_cast<int>(_voices.size())) {
            change(_voices[slot]);
            _voices[slot].bus_index = _resolve_bus_locked(_voices[slot].bus_name);
        }
    }
    template <class Fn>
    auto read_voice(int slot, Fn&& read) const {
        std::lock_guard<std::mutex> lock(_mutex);
        static const Voice empty;
        return read(slot >= 0 && slot < static_cast<int>(_voices.size()) ? _voices[slot] : empty);
    }

    static float db_to_linear(double db);

private:
    struct Finished {
        int slot;
        uint64_t serial;
    };

    void _render_locked(float* out, int frames);
    void _advance_silently_locked(int frames);
    /// False for a voice that is not playing, and for one without sound, which ends here.
    bool _playable_locked(size_t slot);
    void _finish_locked(size_t slot);
    int _resolve_bus_locked(std::string_view name) const;
    void _resolve_all_voices_locked();
    bool _valid_bus(int index) const { return index >= 0 && index < static_cast<int>(_buses.size()); }

    mutable std::mutex _mutex;
    std::vector<AudioBus> _buses;
    std::vector<Voice> _voices;
    std::vector<Finished> _finished;
    std::vector<float> _bus_gains;
    Limiter _limiter;
    int _sample_rate;
    double _silent_carry = 0.0;
    // SDL's device id; 0 for none.
    uint32_t _device = 0;
    bool _initialised_audio = false;

    // Main thread only.
    std::vector<AudioPlayer*> _players;
    SoundCache _sounds;
};

}  // namespace eng
