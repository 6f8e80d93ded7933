#pragma once

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/scene/node.h"

namespace game {

/// The contract of the scenes a peg's hit or destroy config names, played by `PegVfxFactory`:
/// `play_hit` or `play_destroy` start the effect at the node's position, `finished` fires once
/// when it is over. A hit effect that can draw several hits at once says so through
/// `has_append_play_hit`, and then takes every concurrent hit of its scene. Owned by the
/// factory (always its child).
class PegVfxEffect : public eng::Node {
public:
    explicit PegVfxEffect(std::string name = "PegVfxEffect") : eng::Node(std::move(name)) {}

    eng::Signal<> finished;
    /// Set by the factory when it makes the node, so the effect stays alive after `finished`.
    bool recycle_on_finish = false;

    /// `direction` is the unit vector from the ball to the peg, `velocity` the ball's speed in
    /// px/s; `config` is the peg's hit config record.
    virtual void play_hit(eng::Vector2 /*direction*/, double /*velocity*/,
                          const eng::Dictionary& /*config*/) {}
    virtual bool has_append_play_hit() const { return false; }
    /// One more hit at a canvas position to a running node.
    virtual void append_play_hit(eng::Vector2 /*canvas_position*/, eng::Vector2 /*direction*/,
                                 double /*velocity*/, const eng::Dictionary& /*config*/) {}
    /// `target_global_position` is (+inf, +inf) for none.
    virtual void play_destroy(eng::Vector2 /*canvas_position*/, eng::Vector2 /*target_global_position*/,
                              const eng::Dictionary& /*config*/) {}

    virtual bool has_debug_metrics() const { return false; }
    virtual eng::Dictionary debug_metrics() const { return {}; }
    virtual void reset_debug_metrics() {}

protected:
    /// Processing off, `finished`, then freed unless `recycle_on_finish`.
    void finish();
};

}  // namespace game
