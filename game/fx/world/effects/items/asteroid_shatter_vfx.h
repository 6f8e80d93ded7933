#pragma once

#include <vector>

#include "game/fx/world/framework/timed_vfx.h"

namespace game {

/// "peg.asteroid_shatter": the asteroid belt peg breaks into 18 polygon shards that fan out in
/// the ball's "direction" (a gap of about 65 degrees towards the ball), fall under gravity and
/// bounce off the board's bodies at 0.72 of their speed, fading after 0.58 of their 0.9 s.
/// Stands at the request's canvas position; the colours of a play stay for later plays that
/// give none. Pooled by `VfxPool`.
class AsteroidShatterVfx : public TimedVfx {
public:
    static constexpr const char* SCENE_PATH = "items/pegs/asteroid_belt_peg/asteroid_shatter_vfx";
    static constexpr uint32_t COLLISION_MASK_WORLD = 1;
    static constexpr double BOUNCE_DAMPING = 0.72;
    static constexpr double MIN_BOUNCE_SPEED = 42.0;
    static constexpr double DEFAULT_LIFETIME = 0.9;
    static constexpr int DEFAULT_PIECE_COUNT = 18;
    static constexpr double DEFAULT_SPAWN_RADIUS = 18.0;
    static constexpr double DEFAULT_SPEED_MIN = 180.0;
    static constexpr double DEFAULT_SPEED_MAX = 520.0;
    static constexpr double DEFAULT_GRAVITY = 140.0;
    static constexpr double FADE_FROM = 0.58;

    struct Shard {
        eng::Vector2 position;
        eng::Vector2 velocity;
        double rotation = 0.0;
        double spin = 0.0;
        double radius = 0.0;
        std::vector<eng::Vector2> polygon;
        eng::Color color;
    };

    AsteroidShatterVfx();

    /// clamp(speed / 720, 0.85, 1.35): a fast ball throws the shards farther.
    static double impact_weight(double speed);

    void play(const eng::Dictionary& params) override;
    void draw(eng::DrawList& list) override;

    const std::vector<Shard>& shards() const { return _shards; }
    eng::Color primary_color() const { return _primary; }
    eng::Color secondary_color() const { return _secondary; }
    /// How many shards met a body since the last play.
    int bounce_count() const { return _bounces; }

protected:
    void _advance(double delta) override;

private:
    eng::Color _primary{0.72f, 0.86f, 1.0f, 1.0f};
    eng::Color _secondary{1.0f, 0.96f, 0.62f, 1.0f};
    double _gravity = DEFAULT_GRAVITY;
    std::vector<Shard> _shards;
    int _bounces = 0;
};

}  // namespace game
