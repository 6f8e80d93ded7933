#pragma once

#include <memory>

namespace game {

class PegItem;

/// Offered by an ambient peg effect node (made from a peg item's ambient effect configuration);
/// the slot calls it when the node is made and on every rendered frame. Below the board so that
/// the board effects can offer it; the peg slot is the only caller.
class PegAmbientVfx {
public:
    virtual ~PegAmbientVfx() = default;
    /// `elapsed_seconds` since the node was made; `base_sprite_scale` is the slot's sprite scale.
    virtual void update_vfx(double elapsed_seconds, double base_sprite_scale,
                            const std::shared_ptr<PegItem>& peg_item) = 0;
};

}  // namespace game
