#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/rng.h"
#include "engine/scene/node.h"
#include "game/fx/sound/brimwold_sfx_variant.h"

namespace eng {
class AudioPlayerNode;
class Mixer;
}  // namespace eng

namespace game {

class GameContext;

/// The board's sounds (peg impacts, bucket landings, the imperishable shield's block) on the bus
/// "SFX". A child of the FX layer hub named "BrimwoldSfxPlayer"; the hub binds it to the run's
/// context, and from then on it answers the bus's sound requests. Plays on a fixed pool of ten
/// players ("SfxPlayer0".."SfxPlayer9") made when it becomes ready; nothing is made per sound.
class BrimwoldSfxPlayer : public eng::Node {
public:
    static constexpr int PLAYER_POOL_SIZE = 10;
    static constexpr double PEG_MIN_INTERVAL_SEC = 0.045;
    static constexpr double BUCKET_MIN_INTERVAL_SEC = 0.09;
    static constexpr const char* SFX_BUS_NAME = "SFX";
    /// The generated sounds the default variant lists are made of, in the content folder.
    static constexpr const char* PEG_SOUND_FORMAT = "assets/audio/sfx/peg_hit_%d.wav";
    static constexpr const char* BUCKET_SOUND_FORMAT = "assets/audio/sfx/bucket_land_%d.wav";
    static constexpr int DEFAULT_VARIANT_COUNT = 3;

    /// `mixer` null means the shared mixer; neither makes every sound silent. Not owned.
    explicit BrimwoldSfxPlayer(eng::Mixer* mixer = nullptr);

    std::vector<BrimwoldSfxVariant> peg_variants;
    std::vector<BrimwoldSfxVariant> bucket_variants;

    /// Stores the context and, once ready, connects to its bus. Only the first connection counts:
    /// a later bind stores the new context but keeps the first bus.
    void bind(std::shared_ptr<GameContext> context);
    /// Fills both variant lists from the generated sounds of the content folder; sounds that fail
    /// to load are left out.
    void load_default_variants();

    void play_peg_impact();
    void play_bucket_land(double score_amount);
    /// Two copies of a peg variant, low and high; no interval limit.
    void play_imperishable_shield();

    /// An index in 0..count-1 that is never `last` when count > 1; -1 for an empty list.
    static int pick_variant_index(eng::Rng& rng, int count, int last);

    /// The pool, in order (empty before ready).
    const std::vector<eng::AudioPlayerNode*>& players() const { return _players; }
    int last_peg_index() const { return _last_peg_index; }
    int last_bucket_index() const { return _last_bucket_index; }

protected:
    void on_ready() override;

private:
    void _connect();
    double _now_seconds() const;
    /// False when no player is free.
    bool _play_on_free_player(const BrimwoldSfxVariant& variant, double volume_db, double pitch);

    eng::Mixer* _mixer = nullptr;
    std::shared_ptr<GameContext> _context;
    bool _connected = false;
    std::vector<eng::AudioPlayerNode*> _players;
    eng::Rng _rng{0};
    int _last_peg_index = -1;
    int _last_bucket_index = -1;
    double _last_peg_time = -100.0;
    double _last_bucket_time = -100.0;
};

}  // namespace game
