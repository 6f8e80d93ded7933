#pragma once

#include "engine/core/math.h"
#include "engine/ui/widget.h"

namespace game {

/// The circular-arrow glyph of the shop's refresh controls, drawn in code so it spins cleanly
/// about its centre. Takes no pointer input. Owned by the refresh button or card that shows it.
class RefreshIcon : public eng::Widget {
public:
    RefreshIcon();

    eng::Color color{0.12f, 0.09f, 0.07f, 1.0f};

    void draw(eng::DrawList& list) override;

protected:
    void on_resized() override;
};

}  // namespace game
