#pragma once

#include <memory>

#include "engine/core/dictionary.h"
#include "engine/core/signal.h"

namespace game {

/// The completion of one awaited effect request. Shared by the request, the effect layer that
/// plays it and the waiter (the board's runtimes poll `completed` each frame; code without a
/// frame loop connects to `finished`). Goes from not completed to completed once.
class VfxHandle {
public:
    bool completed = false;
    /// Empty until completed; {"played": false, "reason": ...} when an effect layer refused.
    eng::Dictionary result;
    /// Emitted once, by the first `complete`.
    eng::Signal<const eng::Dictionary&> finished;

    /// The first call stores `value`, marks the handle completed and emits `finished`; later calls
    /// do nothing.
    void complete(const eng::Dictionary& value = {});
};

using VfxHandleRef = std::shared_ptr<VfxHandle>;

}  // namespace game
