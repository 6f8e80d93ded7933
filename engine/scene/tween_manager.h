#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object_id.h"
#include "engine/scene/tween.h"
#include "engine/time/owner_state.h"

namespace eng {

/// Steps every live tween of one stage. Owned by the Stage; shares each tween with whoever
/// keeps the pointer, and drops it once dead. A tween bound to a node that is gone is killed.
/// A tween counts only frames that begin after its creation. Main thread only.
class TweenManager {
public:
    void set_owner_query(OwnerQuery query) { _owner_query = std::move(query); }

    /// A new running tween, bound to `bound_node` when that id is valid.
    std::shared_ptr<Tween> create(ObjectId bound_node = {});

    void begin_frame() { ++_frame; }
    void begin_physics_frame() { ++_physics_frame; }
    /// Steps the tweens of the matching kind (rendered or physics frames) by `delta`.
    void process(double delta, bool physics);

    /// Kills the tweens bound to `node` (it is leaving the tree).
    void kill_bound_to(ObjectId node);
    /// Kills every tween (stage shutdown, tests).
    void kill_all();
    size_t live_count() const;

private:
    struct Entry {
        std::shared_ptr<Tween> tween;
        uint64_t created_frame = 0;
        uint64_t created_physics_frame = 0;
    };

    OwnerState state_of(const Tween& tween) const;

    OwnerQuery _owner_query;
    std::vector<Entry> _entries;
    uint64_t _frame = 0;
    uint64_t _physics_frame = 0;
};

}  // namespace eng
