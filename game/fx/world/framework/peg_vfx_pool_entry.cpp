/*
 * Drops ids that no longer resolve or whose node awaits freeing; the ids that remain keep their
 * order.
 */
#include "game/fx/world/framework/peg_vfx_pool_entry.h"

#include "engine/scene/node.h"

namespace game {

void PegVfxPoolEntry::prune() {
    auto gone = [](eng::ObjectId id) {
        const auto* node = eng::object_cast<eng::Node>(id);
        return node == nullptr || node->is_pending_free();
    };
    std::erase_if(pooled_nodes, gone);
    std::erase_if(active_nodes, gone);
}

}  // namespace game
