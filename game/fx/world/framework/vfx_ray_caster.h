#pragma once

#include <cstdint>
#include <optional>

#include "engine/physics/ray_hit.h"

namespace eng {
class Node;
}

namespace game {

/// What a board effect asks of the board's physics to let its debris bounce off the board: a
/// ray query in global canvas coordinates. The node that carries the board's physics world
/// offers it; an effect finds the nearest one above itself.
class VfxRayCaster {
public:
    virtual ~VfxRayCaster() = default;
    /// The first solid body on a layer of `mask` between `from` and `to` (global), areas
    /// excluded; a ray starting inside a body does not hit that body. Point and normal global.
    virtual std::optional<eng::RayHit> cast_vfx_ray(eng::Vector2 from, eng::Vector2 to,
                                                    uint32_t mask) const = 0;

    /// The nearest caster among `node`'s ancestors, or null (an effect played off the board).
    static const VfxRayCaster* find_above(const eng::Node* node);
};

}  // namespace game
