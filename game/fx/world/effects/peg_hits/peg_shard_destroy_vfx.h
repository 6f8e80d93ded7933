#pragma once

#include <vector>

#include "game/fx/world/framework/peg_vfx_effect.h"

namespace game {

/// A destroyed peg's burst: a flash ring and shards flung out from the peg, drawn toward the
/// destroying ball (or the source peg) when the destroy names one, fading over 0.45 s. Reads
/// "primary_color" and "secondary_color" of its destroy config when given. Pooled by
/// `PegVfxFactory`.
class PegShardDestroyVfx : public PegVfxEffect {
public:
    static constexpr const char* SCENE_PATH = "fx/peg_destroy/peg_shard_destroy_vfx";
    static constexpr double LIFETIME = 0.45;
    static constexpr int SHARD_COUNT = 10;

    PegShardDestroyVfx();

    void play_destroy(eng::Vector2 canvas_position, eng::Vector2 target_global_position,
                      const eng::Dictionary& config) override;
    void update(double delta) override;
    void draw(eng::DrawList& list) override;
    double clock() const { return _clock; }

private:
    struct Shard {
        eng::Vector2 position;
        eng::Vector2 velocity;
        double rotation = 0.0;
        double spin = 0.0;
        double size = 4.0;
    };

    std::vector<Shard> _shards;
    eng::Color _first{0.95f, 0.92f, 0.82f, 1.0f};
    eng::Color _second{0.55f, 0.5f, 0.45f, 1.0f};
    double _clock = 0.0;
    bool _playing = false;
};

}  // namespace game
