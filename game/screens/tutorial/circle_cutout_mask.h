#pragma once

#include "engine/core/math.h"
#include "engine/ui/widget.h"

namespace game {

/// Dims the whole widget except a circle, drawn in horizontal slices of 8 px so the cut-out is a
/// circle stepped in rows. Ignores the pointer: the tutorial never blocks input.
class CircleCutoutMask : public eng::Widget {
public:
    static constexpr double SLICE_HEIGHT = 8.0;

    CircleCutoutMask();

    eng::Vector2 center;
    double radius = 140.0;
    eng::Color color{0.03f, 0.025f, 0.02f, 0.46f};

    /// The rectangles drawn, in local space, top to bottom.
    std::vector<eng::Rect> slices() const;
    void draw(eng::DrawList& list) override;
};

}  // namespace game
