#pragma once

#include <memory>
#include <string>

#include "engine/audio/sound.h"
#include "engine/core/signal.h"

namespace eng {

class Mixer;

/// Plays one sound at a time on a mixer bus: the game's sound nodes own one or a pool of these.
/// Main thread only. When its Mixer goes first, the
/// player is detached and every call becomes a no-op. Changing volume, pitch or bus while it
/// plays takes effect from the next mixed block.
class AudioPlayer {
public:
    /// Registers with `mixer`, which must be alive now; the player starts on the master bus.
    explicit AudioPlayer(Mixer& mixer);
    /// The same; a null mixer makes an inert player (nothing plays, `is_playing` is false).
    explicit AudioPlayer(Mixer* mixer);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    /// The sound to play from the next `play()`; a sound already playing goes on.
    void set_sound(std::shared_ptr<const Sound> sound);
    const std::shared_ptr<const Sound>& sound() const { return _sound; }
    void set_volume_db(double volume_db);
    double volume_db() const { return _volume_db; }
    /// Playback speed factor by resampling, clamped to 0.25..2 (a NaN counts as 1).
    void set_pitch(double pitch);
    double pitch() const { return _pitch; }
    /// The bus by name; a name with no bus plays on the master until such a bus exists.
    void set_bus(std::string bus_name);
    const std::string& bus() const { return _bus; }

    /// (Re)starts the sound from `from_seconds`; a sound already playing is cut off and restarted.
    /// Without a sound nothing plays.
    void play(double from_seconds = 0.0);
    /// Stops at once; `finished` is not emitted for a stopped sound.
    void stop();
    /// True from `play()` until the sound has been mixed to its end or stopped.
    bool is_playing() const;
    /// Seconds into the sound at pitch 1 (0 when stopped).
    double playback_position() const;

    /// Emitted from Mixer::update() on the main thread once a play has reached the sound's end.
    Signal<> finished;

    /// Called by the Mixer when it is destroyed before the player.
    void detach_from_mixer();

private:
    Mixer* _mixer = nullptr;
    int _slot = -1;
    std::shared_ptr<const Sound> _sound;
    double _volume_db = 0.0;
    double _pitch = 1.0;
    std::string _bus = "Master";
};

}  // namespace eng
