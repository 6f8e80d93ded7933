#pragma once

#include <functional>
#include <memory>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/scene/node.h"

namespace game {

class GameContext;

/// The contract of every board effect played by effect id through `VfxPool`: a 2D node that
/// starts anew on `play`, emits `finished` once when it has nothing more to draw, and frees
/// itself then unless its pool asked it to stay (`recycle_on_finish`). The optional operations
/// are announced by the `has_*` queries, so the pool picks the first one an effect offers.
/// Owned by the scene tree (its pool's parking node, or the layer while it plays).
class VfxEffect : public eng::Node {
public:
    using Completion = std::function<void()>;

    explicit VfxEffect(std::string name = "VfxEffect") : eng::Node(std::move(name)) {}

    /// Emitted once per play, after processing was turned off.
    eng::Signal<> finished;
    /// Set by the pool when it makes the node and before every play.
    bool recycle_on_finish = false;
    /// The run context, given by the pool to ids that inject it (the params then hold the key
    /// "context" as well); null while the pool is unbound, as during the home screen's prewarm.
    std::shared_ptr<GameContext> context;

    /// Starts anew from `params`, dropping what an earlier play left, and turns processing on.
    virtual void play(const eng::Dictionary& params) = 0;

    virtual bool has_play_with_completion() const { return false; }
    /// As `play`; `completion` is called once when this play's own part ends.
    virtual void play_with_completion(eng::Vector2 canvas_position, const eng::Dictionary& params,
                                      Completion completion);
    virtual bool has_append_play_with_completion() const { return false; }
    virtual void append_play_with_completion(eng::Vector2 canvas_position, const eng::Dictionary& params,
                                             Completion completion);
    virtual bool has_append_play() const { return false; }
    virtual void append_play(eng::Vector2 canvas_position, const eng::Dictionary& params);

    virtual bool has_debug_metrics() const { return false; }
    virtual eng::Dictionary debug_metrics() const { return {}; }
    virtual void reset_debug_metrics() {}

protected:
    /// Ends the effect: processing off, `finished`, then freed unless `recycle_on_finish`.
    void finish();
};

}  // namespace game
