#pragma once

#include "engine/core/math.h"
#include "engine/ui/widget.h"

namespace game {

/// The tutorial's pointing hand, 72 × 72, drawn in code in white at 62 % opacity: fingertip,
/// raised finger, three folded fingers, palm and thumb. Ignores the pointer.
class HandCursor : public eng::Widget {
public:
    static constexpr double SIZE = 72.0;

    HandCursor();
    void draw(eng::DrawList& list) override;
};

}  // namespace game
