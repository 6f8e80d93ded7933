/*
 * Turns sound requests from the run's event bus into short sounds on a shared pool of players. A
 * peg or bucket request first passes a minimum interval, then picks a variant other than the last
 * one, then takes the first idle player with a random pitch from the variant's range. The shield's
 * block borrows a peg variant and skips the interval and the memory of the last pick. Binding and
 * becoming ready can happen in either order, as both try to connect.
 */
#include "game/fx/sound/brimwold_sfx_player.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/audio/audio_player_node.h"
#include "engine/audio/mixer.h"
#include "engine/core/clock.h"
#include "engine/core/paths.h"
#include "engine/core/text_filler.h"
#include "game/core/audio_bus_setup.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"

namespace game {

BrimwoldSfxPlayer::BrimwoldSfxPlayer(eng::Mixer* mixer)
    : eng::Node("BrimwoldSfxPlayer"), _mixer(mixer != nullptr ? mixer : eng::Mixer::shared()) {}

void BrimwoldSfxPlayer::on_ready() {
    // Presentation never draws from the run's streams, so a sound can never change a roll.
    _rng.seed((static_cast<uint64_t>(std::random_device{}()) << 32) ^
              static_cast<uint64_t>(eng::Clock::monotonic_usec()));
    // The bus is ensured before the players below are routed to it by name.
    if (_mixer != nullptr) {
        AudioBusSetup::ensure_sfx_bus(*_mixer);
    }
    for (int i = 0; i < PLAYER_POOL_SIZE; ++i) {
        const std::string name = "SfxPlayer" + std::to_string(i);
        auto* player = make_child<eng::AudioPlayerNode>(name, _mixer);
        player->player().set_bus(SFX_BUS_NAME);
        _players.push_back(player);
    }
    // Picks up a context that was bound before the node was ready.
    _connect();
}

void BrimwoldSfxPlayer::bind(std::shared_ptr<GameContext> context) {
    _context = std::move(context);
    if (is_ready()) {
        _connect();
    }
}

void BrimwoldSfxPlayer::_connect() {
    // The flag keeps a second bind from subscribing again, which would play every sound twice.
    // Without a context or bus it stays false, so a later bind can still connect.
    if (_connected || _context == nullptr || _context->bus == nullptr) {
        return;
    }
    _connected = true;
    GameEventBus& bus = *_context->bus;
    bus.peg_impact_audio_requested.connect(id(), [this] { play_peg_impact(); });
    bus.bucket_land_audio_requested.connect(id(), [this](double amount) { play_bucket_land(amount); });
    bus.imperishable_shield_audio_requested.connect(id(), [this] { play_imperishable_shield(); });
}

void BrimwoldSfxPlayer::load_default_variants() {
    auto load_list = [this](const char* format) {
        std::vector<BrimwoldSfxVariant> list;
        // The files are numbered from 1, so the three variants are 1, 2 and 3. Without a mixer the
        // loop never runs and the list comes back empty, which silences that kind of sound.
        for (int i = 0; i < DEFAULT_VARIANT_COUNT && _mixer != nullptr; ++i) {
            const std::string path =
                eng::Paths::content_path(eng::fill_text(format, {eng::Variant(int64_t{i + 1})}));
            auto sound = _mixer->sounds().load(path);
            if (sound != nullptr) {
                BrimwoldSfxVariant variant;
                variant.stream = std::move(sound);
                list.push_back(variant);
            }
        }
        return list;
    };
    peg_variants = load_list(PEG_SOUND_FORMAT);
    bucket_variants = load_list(BUCKET_SOUND_FORMAT);
}

double BrimwoldSfxPlayer::_now_seconds() const {
    return static_cast<double>(eng::Clock::monotonic_usec()) / 1e6;
}

// For count 3 and last 1, a first draw of 1 is moved by a shift of 0 or 1 to index 2 or 0; a first
// draw of 0 or 2 stands. A single variant has to repeat, and a last of -1 matches nothing, so it
// forbids no index.
int BrimwoldSfxPlayer::pick_variant_index(eng::Rng& rng, int count, int last) {
    if (count <= 0) {
        return -1;
    }
    int index = static_cast<int>(rng.randi_range(0, count - 1));
    if (count > 1 && index == last) {
        // Shifting by 1..count-1 keeps every other index equally likely.
        const int shift = static_cast<int>(rng.randi_range(0, count - 2));
        index = (index + 1 + shift) % count;
    }
    return index;
}

bool BrimwoldSfxPlayer::_play_on_free_player(const BrimwoldSfxVariant& variant, double volume_db,
                                             double pitch) {
    // The first idle player in pool order is used. A playing one is never cut off, so when all ten
    // are busy the new sound is dropped.
    for (eng::AudioPlayerNode* node : _players) {
        eng::AudioPlayer& player = node->player();
        if (player.is_playing()) {
            continue;
        }
        player.set_sound(variant.stream);
        player.set_volume_db(volume_db);
        player.set_pitch(pitch);
        player.play();
        return true;
    }
    return false;
}

void BrimwoldSfxPlayer::play_peg_impact() {
    const double now = _now_seconds();
    if (now - _last_peg_time < PEG_MIN_INTERVAL_SEC) {
        return;
    }
    // The interval starts with the accepted request, even if no sound comes of it because the list
    // is empty or no player is free.
    _last_peg_time = now;
    const int index = pick_variant_index(_rng, static_cast<int>(peg_variants.size()), _last_peg_index);
    if (index < 0) {
        return;
    }
    _last_peg_index = index;
    const BrimwoldSfxVariant& variant = peg_variants[static_cast<size_t>(index)];
    if (variant.stream == nullptr) {
        return;
    }
    _play_on_free_player(variant, variant.volume_db, _rng.randf_range(variant.pitch_min, variant.pitch_max));
}

void BrimwoldSfxPlayer::play_bucket_land(double score_amount) {
    const double now = _now_seconds();
    if (now - _last_bucket_time < BUCKET_MIN_INTERVAL_SEC) {
        return;
    }
    _last_bucket_time = now;
    const int index = pick_variant_index(_rng, static_cast<int>(bucket_variants.size()), _last_bucket_index);
    if (index < 0) {
        return;
    }
    _last_bucket_index = index;
    const BrimwoldSfxVariant& variant = bucket_variants[static_cast<size_t>(index)];
    if (variant.stream == nullptr) {
        return;
    }
    // The sign is ignored, and an infinite or NaN amount counts as 0 so that it can't reach the
    // volume.
    const double magnitude = std::isfinite(score_amount) ? std::abs(score_amount) : 0.0;
    // Bigger scores land louder: 120 points add 2 dB, and from 240 points on the gain stays at 4
    // dB.
    const double bias = std::clamp(magnitude / 60.0, 0.0, 4.0);
    _play_on_free_player(variant, variant.volume_db + bias,
                         _rng.randf_range(variant.pitch_min, variant.pitch_max));
}

void BrimwoldSfxPlayer::play_imperishable_shield() {
    // Passing -1 allows any variant, and the pick is not stored, so a block leaves the peg sounds'
    // own rotation alone.
    const int index = pick_variant_index(_rng, static_cast<int>(peg_variants.size()), -1);
    if (index < 0) {
        return;
    }
    const BrimwoldSfxVariant& variant = peg_variants[static_cast<size_t>(index)];
    if (variant.stream == nullptr) {
        return;
    }
    // The fixed pitches replace the variant's own range. Each copy needs its own idle player; with
    // one left only the low copy is heard. At the default -12 dB they play at -7.5 and -10 dB.
    _play_on_free_player(variant, variant.volume_db + 4.5, _rng.randf_range(0.48, 0.54));
    _play_on_free_player(variant, variant.volume_db + 2.0, _rng.randf_range(1.35, 1.6));
}

}  // namespace game
