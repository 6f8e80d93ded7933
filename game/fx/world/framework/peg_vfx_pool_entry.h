#pragma once

#include <string>
#include <vector>

#include "engine/core/object_id.h"

namespace game {

/// The nodes of one peg effect scene in `PegVfxFactory`: parked (oldest first), playing (in the
/// order taken) and still queued for prewarm. Nodes are held by checked id; the factory owns
/// them as children. Owned by the factory.
class PegVfxPoolEntry {
public:
    std::string scene;
    std::vector<eng::ObjectId> pooled_nodes;
    std::vector<eng::ObjectId> active_nodes;
    int queued_prewarm_count = 0;

    /// Drops freed nodes from both lists.
    void prune();
};

}  // namespace game
