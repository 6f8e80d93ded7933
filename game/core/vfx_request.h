#pragma once

#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "game/core/vfx_handle.h"

namespace game {

/// One effect request carried by `GameEventBus::vfx_requested`. Made by `make` (through
/// `GameEventBus::emit_vfx`); the effect layer that registered `vfx_id` plays it and, when it
/// is awaited, completes it.
class VfxRequest {
public:
    /// Which effect; the effect layers' id tables decide which ids exist.
    std::string vfx_id;
    /// Screen-space position.
    eng::Vector2 canvas_position;
    /// A copy of the requester's parameters: later changes by the requester do not reach it.
    eng::Dictionary params;
    bool await_completion = false;
    /// Present only when `await_completion` is true.
    VfxHandleRef handle;

    /// Fills the fields, copies the params, and makes a handle only when `should_await` is true.
    static std::shared_ptr<VfxRequest> make(const std::string& id, eng::Vector2 position = eng::Vector2(),
                                            const eng::Dictionary& request_params = {},
                                            bool should_await = false);

    /// Completes the handle with `result`; nothing without a handle.
    void complete(const eng::Dictionary& result = {});
};

using VfxRequestRef = std::shared_ptr<VfxRequest>;

}  // namespace game
