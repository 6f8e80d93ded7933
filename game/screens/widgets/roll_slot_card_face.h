#pragma once

#include "engine/core/math.h"
#include "engine/ui/widget.h"

namespace game {

/// The drawn body of a reward card: the patterned back, or the front with its rarity rim, the
/// selection outline and the check badge. Its owner `RollSlot` moves, scales, tilts and fades it
/// (and the icon and texts under it) as one unit; pointer input goes to the slot.
class RollSlotCardFace : public eng::Widget {
public:
    RollSlotCardFace();

    bool face_up = false;
    bool selected = false;
    eng::Color rim_color{0.24f, 0.16f, 0.08f, 1.0f};

    void draw(eng::DrawList& list) override;
};

}  // namespace game
