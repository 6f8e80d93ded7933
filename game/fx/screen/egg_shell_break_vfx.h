#pragma once

#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace game {

/// A fan of egg shell shards that burst from a point, fall and fade: shown when a ball is
/// destroyed by chance on a peg hit. Made per request by OverlayEffectLayer; frees itself after
/// `finished`. Draws itself; the shard images are made once per process.
class EggShellBreakVfx : public eng::Node {
public:
    static constexpr int DEFAULT_PIECE_COUNT = 7;
    static constexpr int SHARD_IMAGE_COUNT = 24;
    static constexpr double MIN_SPEED = 120.0;
    static constexpr double MAX_SPEED = 260.0;
    static constexpr double GRAVITY = 360.0;
    static constexpr double DURATION = 0.72;
    static constexpr double FADE_START = 0.45;
    /// The size a shard image stands for, before its piece scale: at the pieces' scale of 0.034
    /// to 0.054 a shard shows 12 to 19 px across, a quarter to two fifths of the egg it broke from.
    static constexpr double SHARD_IMAGE_SIZE = 360.0;
    /// Pixels each shard is painted at: never shown larger than this.
    static constexpr int SHARD_IMAGE_PIXELS = 40;

    struct Piece {
        int image = 0;
        eng::Vector2 position;
        eng::Vector2 velocity;
        double rotation = 0.0;
        double angular_velocity = 0.0;
        double scale = 1.0;
    };

    EggShellBreakVfx();

    eng::Signal<> finished;

    /// Params (all optional): "piece_count", "direction", "spread", "speed_scale", "scale".
    void play(const eng::Dictionary& params = {});

    const std::vector<Piece>& pieces() const { return _pieces; }
    bool is_playing() const { return _playing; }

    void update(double delta) override;
    void draw(eng::DrawList& list) override;

    /// The shard images, made once per process: jagged pieces of speckled shell, some showing
    /// the outside and some the pale inside, each of its own shape.
    static const std::vector<eng::TextureRef>& shard_images();

private:
    void _finish();

    std::vector<Piece> _pieces;
    double _elapsed = 0.0;
    bool _playing = false;
};

}  // namespace game
