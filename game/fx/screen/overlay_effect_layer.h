#pragma once

#include <functional>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace game {

/// Spawns the two screen-space effects the FX layer hub plays itself: the coin flip of a rolled
/// multiplier and the egg shell break. A child of FxLayer named "OverlayEffectLayer"; each
/// effect is a child made per request that frees itself. Positions in and out are canvas
/// positions. Several effects may run at once, each on its own.
class OverlayEffectLayer : public eng::Node {
public:
    OverlayEffectLayer();

    /// `on_result` receives the canvas position where the result text belongs, when the coin
    /// has landed and held its face (1.04 s). Never called when the layer leaves the tree first.
    void play_coin_flip(double multiplier, eng::Vector2 canvas_position,
                        std::function<void(eng::Vector2)> on_result = {});
    /// `on_done` runs when the shards have faded, or at once when no shard image exists.
    void play_egg_shell_break(eng::Vector2 canvas_position, const eng::Dictionary& params = {},
                              std::function<void()> on_done = {});

private:
    eng::Vector2 _to_local(eng::Vector2 canvas_position) const;
    eng::Vector2 _to_canvas(eng::Vector2 local_position) const;
};

}  // namespace game
