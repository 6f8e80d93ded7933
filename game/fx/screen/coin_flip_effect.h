#pragma once

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace game {

/// A coin that rises, spins three turns and lands on the face of a rolled multiplier (front for
/// a multiplier above 1, back otherwise), then holds it a moment. Made per request by
/// OverlayEffectLayer; frees itself after `finished`. Draws itself.
class CoinFlipEffect : public eng::Node {
public:
    static constexpr double SPIN_DURATION = 0.76;
    static constexpr double RESULT_DELAY = 0.28;
    static constexpr double COIN_SIZE = 86.0;
    static constexpr double RISE_DISTANCE = 20.0;
    static constexpr int SPIN_TURNS = 3;
    static constexpr double FRONT_THRESHOLD = 1.0;
    static constexpr eng::Vector2 TEXT_OFFSET{0.0, -44.0};
    static constexpr double MIN_WIDTH_SCALE = 0.1;

    CoinFlipEffect();

    /// multiplier, where the result text belongs (parent coordinates).
    eng::Signal<double, eng::Vector2> finished;

    void play(double value);

    /// Whether the front face shows at `time` seconds for `multiplier`.
    static bool shows_front(double multiplier, double time);
    /// The two faces, made once per process: a gold coin with a star (a win) and a bronze one
    /// with a plain boss, each with a milled rim; twice `COIN_SIZE` so they stay sharp.
    static const eng::TextureRef& front_face();
    static const eng::TextureRef& back_face();
    double elapsed() const { return _elapsed; }
    bool is_playing() const { return _playing; }

    void update(double delta) override;
    void draw(eng::DrawList& list) override;

private:
    double _multiplier = 1.0;
    double _elapsed = 0.0;
    bool _playing = false;
};

}  // namespace game
