#pragma once

#include <vector>

#include "engine/core/object_id.h"
#include "game/fx/world/framework/vfx_effect.h"

namespace game {

/// "peg.axe_absorb": where an axe ball destroys the peg it hit, the screen shakes, the peg
/// bursts into 8 + 4 x rarity shards in its rarity's colours, and after 0.22 s they home back
/// into the "ball" (an object id; the node's own position without one). The first shard to
/// arrive shows the peg's "multiplier" as feedback text at the ball. Ends when every shard is
/// absorbed, 1.4 s at the latest. Stands at the request's canvas position. Pooled by `VfxPool`.
class AxeAbsorbVfx : public VfxEffect {
public:
    static constexpr const char* SCENE_PATH = "scenes/game/fx/axe_absorb_vfx";
    static constexpr double MIN_SPEED = 260.0;
    static constexpr double MAX_SPEED = 520.0;
    static constexpr double EXPLOSION_DURATION = 0.22;
    static constexpr double ABSORB_SPEED = 680.0;
    static constexpr double MAX_LIFETIME = 1.4;
    static constexpr double RING_RADIUS = 64.0;
    static constexpr double ABSORB_DISTANCE = 14.0;
    static constexpr int TRAIL_LENGTH = 5;

    enum class ShardState { BURST, HOMING, ABSORBED };
    struct Shard {
        eng::Vector2 position;
        eng::Vector2 velocity;
        double radius = 0.0;
        eng::Color color;
        double rotation = 0.0;
        double spin = 0.0;
        ShardState state = ShardState::BURST;
        double homing_time = 0.0;
        std::vector<eng::Vector2> polygon;
        std::vector<eng::Vector2> trail;
    };

    AxeAbsorbVfx();

    /// A rarity outside common..mythic is read as common; the colour table has four rows.
    static int clamp_rarity(int64_t rarity);
    static eng::Color primary_color(int rarity);
    static eng::Color secondary_color(int rarity);

    void play(const eng::Dictionary& params) override;
    void update(double delta) override;
    void draw(eng::DrawList& list) override;

    const std::vector<Shard>& shards() const { return _shards; }
    int rarity() const { return _rarity; }
    bool text_requested() const { return _text_requested; }
    double elapsed() const { return _elapsed; }

private:
    void _request_text();
    eng::Vector2 _local_target() const { return _target - get_global_position(); }

    double _elapsed = 0.0;
    eng::ObjectId _ball;
    double _multiplier = 1.0;
    int _rarity = 0;
    bool _text_requested = false;
    eng::Vector2 _target;
    double _ring_radius = 0.0;
    eng::Color _ring_color;
    std::vector<Shard> _shards;
    bool _playing = false;
};

}  // namespace game
