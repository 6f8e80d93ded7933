#pragma once

#include <memory>

namespace eng {
class DrawList;
}

namespace game {

class PegItem;

/// What a peg's ambient effect does when its configuration names a behaviour and no scene: the
/// per-frame state and the drawing of a plain node (PegAmbientVfxNode) that the slot puts into
/// its visual container. Made by PegAmbientBehaviorRegistry from the configuration; owned by
/// that node.
class PegAmbientBehavior {
public:
    virtual ~PegAmbientBehavior() = default;
    /// Called when the node is made (elapsed 0) and on every rendered frame after. The slot's
    /// sprite scale tells how large the peg is drawn (0.59765625 for the reference size).
    virtual void update_vfx(double elapsed_seconds, double base_sprite_scale,
                            const std::shared_ptr<PegItem>& peg_item) = 0;
    /// In the node's own space, centred on the peg.
    virtual void draw(eng::DrawList& list) = 0;
};

}  // namespace game
