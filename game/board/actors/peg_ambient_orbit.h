#pragma once

#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "game/board/actors/peg_ambient_behavior.h"

namespace game {

/// Ambient peg behaviour "peg_ambient.orbit": a few sparks circling the peg, each with a short
/// fading tail. Tunables from the configuration, each with its default: "color" [r, g, b, a]
/// (1, 0.95, 0.7, 0.9), "count" 3 (1 to 12), "radius" 24 (slot units), "speed" 2.4 rad/s
/// (negative turns the other way), "dot_radius" 2.6.
class PegAmbientOrbit : public PegAmbientBehavior {
public:
    static constexpr int MAX_COUNT = 12;
    static constexpr int TAIL_DOTS = 3;

    explicit PegAmbientOrbit(const eng::Dictionary& config);

    eng::Color color{1.0f, 0.95f, 0.7f, 0.9f};
    int count = 3;
    double radius = 24.0;
    double speed = 2.4;
    double dot_radius = 2.6;

    /// The sparks' heads after the last update, in the node's space.
    const std::vector<eng::Vector2>& heads() const { return _heads; }

    void update_vfx(double elapsed_seconds, double base_sprite_scale,
                    const std::shared_ptr<PegItem>& peg_item) override;
    void draw(eng::DrawList& list) override;

private:
    double _angle = 0.0;
    std::vector<eng::Vector2> _heads;
};

}  // namespace game
