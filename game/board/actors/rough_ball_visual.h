#pragma once

#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace game {

/// A plain placeholder disc for a ball's picture: a filled circle with a 2 px outline.
class RoughBallVisual : public eng::Node {
public:
    RoughBallVisual() : eng::Node("RoughBallVisual") { set_update_enabled(false); }

    double radius = 18.0;
    eng::Color fill{0.95f, 0.95f, 0.9f, 1.0f};
    eng::Color stroke{0.0f, 0.0f, 0.0f, 1.0f};

    void draw(eng::DrawList& list) override;
};

}  // namespace game
