#pragma once

#include <memory>
#include <string>

#include "engine/audio/sound.h"
#include "engine/core/rng.h"
#include "engine/scene/node.h"

namespace eng {
class AudioPlayerNode;
class Mixer;
}  // namespace eng

namespace game {

class GameContext;

/// The card deal and card flip sounds of the overlays (and the coin flip's start), on the bus
/// "SFX". A child of the FX layer hub named "CardUiSfxPlayer", bound with the hub. One player per
/// sound: a new request cuts the sound off and starts it again.
class CardUiSfxPlayer : public eng::Node {
public:
    static constexpr double DEAL_MIN_INTERVAL_SEC = 0.05;
    static constexpr double FLIP_MIN_INTERVAL_SEC = 0.05;
    static constexpr const char* SFX_BUS_NAME = "SFX";

    /// `mixer` null means the shared mixer. Not owned.
    explicit CardUiSfxPlayer(eng::Mixer* mixer = nullptr);

    // The engine's mixer decodes WAV only, so the generated card sounds are WAV files.
    std::string deal_stream_path = "assets/audio/ui/card_deal.wav";
    double deal_volume_db = -9.0;
    double deal_pitch_min = 0.98;
    double deal_pitch_max = 1.03;
    std::string flip_stream_path = "assets/audio/ui/card_flip.wav";
    double flip_volume_db = -8.5;
    double flip_pitch_min = 0.98;
    double flip_pitch_max = 1.03;

    /// Stores the context and, once ready, connects to its bus (the first connection stays).
    void bind(std::shared_ptr<GameContext> context);

    void play_deal();
    void play_flip();

    /// Replaces a loaded sound (tests, or a scene that builds its sounds in code).
    void set_deal_sound(std::shared_ptr<const eng::Sound> sound) { _deal_sound = std::move(sound); }
    void set_flip_sound(std::shared_ptr<const eng::Sound> sound) { _flip_sound = std::move(sound); }
    eng::AudioPlayerNode* deal_player() const { return _deal_player; }
    eng::AudioPlayerNode* flip_player() const { return _flip_player; }

protected:
    void on_ready() override;

private:
    struct Channel {
        std::shared_ptr<const eng::Sound>* sound;
        eng::AudioPlayerNode* player;
        double* last_time;
        double interval;
        double volume_db;
        double pitch_min;
        double pitch_max;
    };
    void _play(const Channel& channel);
    void _connect();
    std::shared_ptr<const eng::Sound> _load(const std::string& path) const;

    eng::Mixer* _mixer = nullptr;
    std::shared_ptr<GameContext> _context;
    bool _connected = false;
    std::shared_ptr<const eng::Sound> _deal_sound;
    std::shared_ptr<const eng::Sound> _flip_sound;
    eng::AudioPlayerNode* _deal_player = nullptr;
    eng::AudioPlayerNode* _flip_player = nullptr;
    eng::Rng _rng{0};
    double _last_deal_time = -100.0;
    double _last_flip_time = -100.0;
};

}  // namespace game
