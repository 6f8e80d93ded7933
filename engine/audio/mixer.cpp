/*
 * Mixes the players' voices into one limited stereo stream and reports back when they end. With a
 * device open, SDL's callback thread runs mix; without one, update moves the voices on by elapsed
 * time. Either way an ended voice is queued in _finished, and update emits the signals on the main
 * thread. A slot number ties _players to _voices, and _mutex guards the buses, voices and queue
 * shared with the audio thread. Functions ending in _locked expect the caller to hold it;
 * std::mutex is not recursive, so they must not call public functions that lock.
 */
#include "engine/audio/mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "engine/audio/audio_player.h"
#include "engine/core/log.h"

namespace eng {

namespace {

Mixer* g_shared_mixer = nullptr;

// Frames pushed through the silent path at a time, so a long headless frame needs no big buffer.
constexpr int SILENT_CHUNK_FRAMES = 1024;

static_assert(std::is_same_v<SDL_AudioDeviceID, uint32_t>, "the mixer keeps SDL's device id as uint32_t");

// On the audio thread: SDL asks for `length` bytes of float32 stereo.
void audio_callback(void* userdata, Uint8* stream, int length) {
    // A stereo frame is 2 floats, 8 bytes, so a request for 4096 bytes mixes 512 frames.
    static_cast<Mixer*>(userdata)->mix(reinterpret_cast<float*>(stream),
                                       length / static_cast<int>(2 * sizeof(float)));
}

}  // namespace

Mixer::Mixer(int sample_rate)
    : _limiter(sample_rate), _sample_rate(sample_rate > 0 ? sample_rate : DEFAULT_SAMPLE_RATE) {
    // Bus 0 exists from here on: add_bus never inserts before it and remove_bus refuses it, so
    // rendering can read _buses[0] unchecked.
    _buses.push_back(AudioBus{MASTER_BUS_NAME, 0.0, false});
}

Mixer::~Mixer() {
    // The device goes first, because SDL_CloseAudioDevice returns only when the callback is no
    // longer running, and that callback uses the members destroyed after this.
    close_device();
    for (AudioPlayer* player : _players) {
        if (player != nullptr) {
            player->detach_from_mixer();
        }
    }
    if (g_shared_mixer == this) {
        g_shared_mixer = nullptr;
    }
}

Mixer* Mixer::shared() {
    return g_shared_mixer;
}

void Mixer::set_shared(Mixer* mixer) {
    g_shared_mixer = mixer;
}

float Mixer::db_to_linear(double db) {
    // 0 dB gives 1, -20 dB gives 0.1 and +6 dB about 2.
    return static_cast<float>(std::pow(10.0, db / 20.0));
}

bool Mixer::open_device() {
    if (_device != 0) {
        return true;
    }
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::warning("Mixer", std::string("no audio device, playing silently: ") + SDL_GetError());
            return false;
        }
        // Remembered so that only a subsystem started here is shut down again; one that was
        // already running stays up.
        _initialised_audio = true;
    }
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = DEFAULT_SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &audio_callback;
    want.userdata = this;
    SDL_AudioSpec have;
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        Log::warning("Mixer", std::string("no audio device, playing silently: ") + SDL_GetError());
        if (_initialised_audio) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            _initialised_audio = false;
        }
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _sample_rate = have.freq > 0 ? have.freq : DEFAULT_SAMPLE_RATE;
        _limiter.set_sample_rate(_sample_rate);
    }
    _device = device;
    // SDL opens devices paused, so the first callback comes only after the rate and limiter are
    // set.
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void Mixer::close_device() {
    if (_device != 0) {
        SDL_CloseAudioDevice(_device);
        _device = 0;
    }
    if (_initialised_audio) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _initialised_audio = false;
    }
}

void Mixer::mix(float* out, int frames) {
    if (out == nullptr || frames <= 0) {
        return;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    _render_locked(out, frames);
}

void Mixer::_render_locked(float* out, int frames) {
    std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));

    _bus_gains.resize(_buses.size());
    const float master = _buses[0].mute ? 0.0f : db_to_linear(_buses[0].volume_db);
    for (size_t i = 0; i < _buses.size(); ++i) {
        const float own = _buses[i].mute ? 0.0f : db_to_linear(_buses[i].volume_db);
        // The master is not applied to itself. With master and bus both at -20 dB, the gains are
        // 0.1 for index 0 and 0.01 for the bus.
        _bus_gains[i] = i == 0 ? master : own * master;
    }

    for (size_t slot = 0; slot < _voices.size(); ++slot) {
        if (!_playable_locked(slot)) {
            continue;
        }
        Voice& voice = _voices[slot];
        const std::vector<float>& samples = voice.sound->samples();
        const int count = voice.sound->frame_count();
        // A mono sound reads its one channel for both sides.
        const int width = voice.sound->channels();
        const int right_side = width == 2 ? 1 : 0;
        // Source frames to move per output frame: a 24000 Hz sound at pitch 1 in a 48000 Hz mixer
        // steps 0.5, so position 3.5 gives the midpoint of frames 3 and 4.
        const double step = voice.pitch * voice.sound->sample_rate() / _sample_rate;
        const int bus = voice.bus_index >= 0 && voice.bus_index < static_cast<int>(_bus_gains.size())
                            ? voice.bus_index
                            : 0;
        const float gain = voice.gain * _bus_gains[bus];
        double position = voice.position;
        for (int f = 0; f < frames; ++f) {
            const int index = static_cast<int>(position);
            if (index >= count) {
                break;
            }
            const float frac = static_cast<float>(position - index);
            // The last frame has no successor and is blended with itself, which keeps the read
            // inside the samples.
            const int next = index + 1 < count ? index + 1 : index;
            const int at = index * width;
            const int then = next * width;
            const float left = samples[at] + (samples[then] - samples[at]) * frac;
            const float right =
                samples[at + right_side] + (samples[then + right_side] - samples[at + right_side]) * frac;
            out[f * 2] += left * gain;
            out[f * 2 + 1] += right * gain;
            position += step;
        }
        voice.position = position;
        // Checked after the loop so a voice that ends exactly with the block finishes now, not in
        // the next one.
        if (position >= count) {
            _finish_locked(slot);
        }
    }
    _limiter.process(out, frames);
}

bool Mixer::_playable_locked(size_t slot) {
    Voice& voice = _voices[slot];
    if (!voice.playing) {
        return false;
    }
    if (voice.sound == nullptr || voice.sound->frame_count() == 0) {
        // Ended rather than skipped, so finished is still emitted for an empty sound.
        _finish_locked(slot);
        return false;
    }
    return true;
}

void Mixer::_finish_locked(size_t slot) {
    Voice& voice = _voices[slot];
    voice.playing = false;
    // This may run on the audio thread, so the signal is only queued. The serial records which
    // play ended.
    _finished.push_back({static_cast<int>(slot), voice.serial});
}

void Mixer::_advance_silently_locked(int frames) {
    // Nobody hears these samples, so none are made: each voice only moves on, step by step as the
    // mixing loop would, so it ends on the same frame as with sound.
    for (size_t slot = 0; slot < _voices.size(); ++slot) {
        if (!_playable_locked(slot)) {
            continue;
        }
        Voice& voice = _voices[slot];
        const int count = voice.sound->frame_count();
        const double step = voice.pitch * voice.sound->sample_rate() / _sample_rate;
        double position = voice.position;
        for (int f = 0; f < frames && static_cast<int>(position) < count; ++f) {
            position += step;
        }
        voice.position = position;
        if (position >= count) {
            _finish_locked(slot);
        }
    }
}

void Mixer::update(double delta) {
    if (_device == 0 && delta > 0.0) {
        std::lock_guard<std::mutex> lock(_mutex);
        const bool any_playing =
            std::any_of(_voices.begin(), _voices.end(), [](const Voice& v) { return v.playing; });
        if (any_playing) {
            // Whole frames are played and the fraction is kept, so rounding does not build up:
            // 0.0101 s at 48000 Hz is 484.8 frames, giving 484 now and 0.8 carried over.
            _silent_carry += delta * _sample_rate;
            int frames = static_cast<int>(_silent_carry);
            _silent_carry -= frames;
            while (frames > 0) {
                const int chunk = std::min(frames, SILENT_CHUNK_FRAMES);
                _advance_silently_locked(chunk);
                frames -= chunk;
            }
        } else {
            // Time passed with nothing playing must not count towards the next sound.
            _silent_carry = 0.0;
        }
    }

    std::vector<Finished> finished;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        finished.swap(_finished);
        // A player restarted since it ended must not hear about the old play.
        std::erase_if(finished, [this](const Finished& f) {
            const Voice& voice = _voices[f.slot];
            // If a play with serial 1 ends and stop() then raises the voice to 2 before this call,
            // the queued 1 no longer matches and is dropped.
            return !voice.in_use || voice.playing || voice.serial != f.serial;
        });
    }
    // Emitted without the lock, since a handler that calls play or stop would lock the same mutex
    // again and hang.
    for (const Finished& f : finished) {
        // A handler may have freed other players; look each one up again.
        if (f.slot < static_cast<int>(_players.size()) && _players[f.slot] != nullptr) {
            _players[f.slot]->finished.emit();
        }
    }
}

int Mixer::register_player(AudioPlayer* player) {
    int slot = -1;
    // _players belongs to the main thread, so the search needs no lock. Reusing a freed slot
    // leaves the other slot numbers valid, and _voices does not grow.
    for (size_t i = 0; i < _players.size(); ++i) {
        if (_players[i] == nullptr) {
            slot = static_cast<int>(i);
            break;
        }
    }
    std::lock_guard<std::mutex> lock(_mutex);
    if (slot < 0) {
        slot = static_cast<int>(_players.size());
        _players.push_back(nullptr);
        // Growing may move all voices, hence the lock, and hence players hold a slot number rather
        // than a pointer.
        _voices.emplace_back();
        // Room for every player to finish once, so the audio thread does not allocate.
        _finished.reserve(_voices.size() * 2);
    }
    _players[slot] = player;
    _voices[slot] = Voice{};
    _voices[slot].in_use = true;
    _voices[slot].bus_name = MASTER_BUS_NAME;
    return slot;
}

void Mixer::unregister_player(int slot) {
    if (slot < 0 || slot >= static_cast<int>(_players.size())) {
        return;
    }
    _players[slot] = nullptr;
    std::lock_guard<std::mutex> lock(_mutex);
    _voices[slot] = Voice{};
}

int Mixer::bus_count() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return static_cast<int>(_buses.size());
}

void Mixer::add_bus(int at_position) {
    std::lock_guard<std::mutex> lock(_mutex);
    const int count = static_cast<int>(_buses.size());
    // With 3 buses, 1 and 2 insert before that bus, while -1, 0 and 4 all append at 3.
    const int at = at_position < 1 || at_position > count ? count : at_position;
    _buses.insert(_buses.begin() + at, AudioBus{"Bus" + std::to_string(count), 0.0, false});
    // Inserting shifts later indices, so each voice looks up its bus name again.
    _resolve_all_voices_locked();
}

void Mixer::remove_bus(int index) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (index <= 0 || !_valid_bus(index)) {
        return;
    }
    _buses.erase(_buses.begin() + index);
    // Voices keep the bus name, so a bus given that name later gets them back.
    _resolve_all_voices_locked();
}

void Mixer::set_bus_name(int index, std::string name) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_valid_bus(index)) {
        Log::warning("Mixer", "no bus at index " + std::to_string(index));
        return;
    }
    _buses[index].name = std::move(name);
    _resolve_all_voices_locked();
}

std::string Mixer::bus_name(int index) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _valid_bus(index) ? _buses[index].name : std::string();
}

int Mixer::bus_index(std::string_view name) const {
    std::lock_guard<std::mutex> lock(_mutex);
    for (size_t i = 0; i < _buses.size(); ++i) {
        if (_buses[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int Mixer::ensure_bus(std::string_view name) {
    // Each call below takes the lock itself, so none is held here.
    const int found = bus_index(name);
    if (found >= 0) {
        return found;
    }
    const int index = bus_count();
    add_bus(index);
    set_bus_name(index, std::string(name));
    return index;
}

void Mixer::set_bus_volume_db(int index, double volume_db) {
    std::lock_guard<std::mutex> lock(_mutex);
    // Infinity is refused too, so silence a bus with mute, not with minus infinity dB.
    if (_valid_bus(index) && std::isfinite(volume_db)) {
        _buses[index].volume_db = volume_db;
    }
}

double Mixer::bus_volume_db(int index) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _valid_bus(index) ? _buses[index].volume_db : 0.0;
}

void Mixer::set_bus_mute(int index, bool mute) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_valid_bus(index)) {
        _buses[index].mute = mute;
    }
}

bool Mixer::is_bus_mute(int index) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _valid_bus(index) && _buses[index].mute;
}

int Mixer::_resolve_bus_locked(std::string_view name) const {
    for (size_t i = 0; i < _buses.size(); ++i) {
        if (_buses[i].name == name) {
            return static_cast<int>(i);
        }
    }
    // Unlike bus_index, an unknown name gives the master, so a voice always has a bus to play on.
    return 0;
}

void Mixer::_resolve_all_voices_locked() {
    for (Voice& voice : _voices) {
        voice.bus_index = _resolve_bus_locked(voice.bus_name);
    }
}

}  // namespace eng
