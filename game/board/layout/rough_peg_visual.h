#pragma once

#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace game {

/// A plain drawn placeholder for a peg's picture: a filled circle with a 2 px outline.
class RoughPegVisual : public eng::Node {
public:
    RoughPegVisual() : eng::Node("RoughPegVisual") { set_update_enabled(false); }

    double radius = 15.3;
    eng::Color fill{0.85f, 0.78f, 0.35f, 1.0f};
    eng::Color stroke{0.08f, 0.06f, 0.02f, 1.0f};

    void draw(eng::DrawList& list) override;
};

}  // namespace game
