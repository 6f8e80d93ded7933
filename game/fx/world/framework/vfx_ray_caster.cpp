/*
 * Climbs the parent chain to the nearest ancestor that can answer ray queries.
 */
#include "game/fx/world/framework/vfx_ray_caster.h"

#include "engine/scene/node.h"

namespace game {

const VfxRayCaster* VfxRayCaster::find_above(const eng::Node* node) {
    for (const eng::Node* at = node != nullptr ? node->get_parent() : nullptr; at != nullptr;
         at = at->get_parent()) {
        // A cross-cast, since the interface does not derive from `Node`.
        if (const auto* caster = dynamic_cast<const VfxRayCaster*>(at)) {
            return caster;
        }
    }
    return nullptr;
}

}  // namespace game
