/*
 * Plays the deal and flip sounds, each on its own player, when the run's event bus asks for them.
 * Both requests go through one shared routine that takes a bundle of the sound, player, last start
 * time and settings. Sounds and players are made ready before the bus is connected, and a missing
 * sound just leaves its requests silent.
 */
#include "game/fx/sound/card_ui_sfx_player.h"

#include <random>

#include "engine/audio/audio_player_node.h"
#include "engine/audio/mixer.h"
#include "engine/core/clock.h"
#include "engine/core/paths.h"
#include "game/core/audio_bus_setup.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"

namespace game {

CardUiSfxPlayer::CardUiSfxPlayer(eng::Mixer* mixer)
    : eng::Node("CardUiSfxPlayer"), _mixer(mixer != nullptr ? mixer : eng::Mixer::shared()) {}

void CardUiSfxPlayer::on_ready() {
    // Mixing the clock into the random device's value varies the seed even where that device
    // repeats itself.
    _rng.seed((static_cast<uint64_t>(std::random_device{}()) << 32) ^
              static_cast<uint64_t>(eng::Clock::monotonic_usec()));
    if (_mixer != nullptr) {
        AudioBusSetup::ensure_sfx_bus(*_mixer);
    }
    // A sound set before the node is ready is kept, and its file is not loaded.
    if (_deal_sound == nullptr) {
        _deal_sound = _load(deal_stream_path);
    }
    if (_flip_sound == nullptr) {
        _flip_sound = _load(flip_stream_path);
    }
    _deal_player = make_child<eng::AudioPlayerNode>("DealPlayer", _mixer);
    _deal_player->player().set_bus(SFX_BUS_NAME);
    _flip_player = make_child<eng::AudioPlayerNode>("FlipPlayer", _mixer);
    _flip_player->player().set_bus(SFX_BUS_NAME);
    _connect();
}

std::shared_ptr<const eng::Sound> CardUiSfxPlayer::_load(const std::string& path) const {
    if (path.empty() || _mixer == nullptr) {
        return nullptr;
    }
    return _mixer->sounds().load(eng::Paths::content_path(path));
}

void CardUiSfxPlayer::bind(std::shared_ptr<GameContext> context) {
    _context = std::move(context);
    if (is_ready()) {
        _connect();
    }
}

void CardUiSfxPlayer::_connect() {
    // One subscription per signal: a second would make each request call its play method twice.
    if (_connected || _context == nullptr || _context->bus == nullptr) {
        return;
    }
    _connected = true;
    _context->bus->card_deal_audio_requested.connect(id(), [this] { play_deal(); });
    _context->bus->card_flip_audio_requested.connect(id(), [this] { play_flip(); });
}

void CardUiSfxPlayer::play_deal() {
    // The sound and last start time go in as pointers, so the routine sees the current sound and
    // writes the new time back into this object.
    _play({&_deal_sound, _deal_player, &_last_deal_time, DEAL_MIN_INTERVAL_SEC, deal_volume_db,
           deal_pitch_min, deal_pitch_max});
}

void CardUiSfxPlayer::play_flip() {
    _play({&_flip_sound, _flip_player, &_last_flip_time, FLIP_MIN_INTERVAL_SEC, flip_volume_db,
           flip_pitch_min, flip_pitch_max});
}

void CardUiSfxPlayer::_play(const Channel& channel) {
    // Tested before the clock, so a request without a sound or player doesn't start the interval.
    if (*channel.sound == nullptr || channel.player == nullptr) {
        return;
    }
    const double now = static_cast<double>(eng::Clock::monotonic_usec()) / 1e6;
    // Requests at 0, 0.03 and 0.06 s with a 0.05 s interval play the first and third. The second
    // returns before the stop below, so it doesn't cut the first off.
    if (now - *channel.last_time < channel.interval) {
        return;
    }
    *channel.last_time = now;
    eng::AudioPlayer& player = channel.player->player();
    player.stop();
    player.set_sound(*channel.sound);
    player.set_volume_db(channel.volume_db);
    player.set_pitch(_rng.randf_range(channel.pitch_min, channel.pitch_max));
    player.play();
}

}  // namespace game
