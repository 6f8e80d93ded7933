#pragma once

#include "engine/scene/node.h"

namespace game {

/// The ring a one-punch ball leaves where it strikes hard: a white outline growing from 10 to
/// 96 px (quadratic ease-out) while fading from 0.85 to 0 over 0.22 s, then it frees itself.
/// Added to the ball's parent at the ball's position; owned by the tree.
class ShockwaveRing : public eng::Node {
public:
    static constexpr double DURATION = 0.22;
    static constexpr double START_RADIUS = 10.0;
    static constexpr double END_RADIUS = 96.0;

    ShockwaveRing() : eng::Node("ShockwaveRing") {}

    double radius() const;
    double alpha() const;

    void update(double delta) override;
    void draw(eng::DrawList& list) override;

private:
    double _elapsed = 0.0;
};

}  // namespace game
