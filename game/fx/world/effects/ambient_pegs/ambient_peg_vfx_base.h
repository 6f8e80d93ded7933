#pragma once

// Ambient peg effects (game/fx/world/effects/ambient_pegs/): the idle looks a peg definition's
// ambient config names, one node per peg slot, made and driven every rendered frame by the slot.

#include <cstdint>
#include <memory>

#include "engine/scene/node.h"
#include "game/fx/world/framework/peg_ambient_vfx.h"

namespace game {

/// What the ambient peg effects share: the time of the previous call (so each call knows its
/// delta, 0 while that previous time is 0) and the hit count last seen, which turns a rise of the
/// item's `times_used` into one pulse however many hits came between calls. Made, driven every
/// rendered frame and freed by its peg slot; never ends by itself.
class AmbientPegVfxBase : public eng::Node, public PegAmbientVfx {
public:
    void update_vfx(double time, double base_sprite_scale, const std::shared_ptr<PegItem>& peg_item) final;

    int64_t seen_hits() const { return _seen_hits; }
    double last_time() const { return _last_time; }

protected:
    explicit AmbientPegVfxBase(std::string name) : eng::Node(std::move(name)) { set_update_enabled(false); }

    /// One call's work: `hit` is whether the item's hit count rose since the last call, `hits`
    /// its current count (0 without an item).
    virtual void _advance(double time, double delta, double base_sprite_scale, const PegItem* item, bool hit,
                          int64_t hits) = 0;

private:
    double _last_time = 0.0;
    int64_t _seen_hits = 0;
};

}  // namespace game
