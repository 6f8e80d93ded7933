#include "game/run/game_event_bus.h"

namespace game {

VfxHandleRef GameEventBus::emit_vfx(const std::string& vfx_id, eng::Vector2 canvas_position,
                                    const eng::Dictionary& params, bool await_completion) {
    VfxRequestRef request = VfxRequest::make(vfx_id, canvas_position, params, await_completion);
    // Counted before emitting: a one-shot listener would otherwise no longer count afterwards.
    const bool had_listeners = vfx_requested.listener_count() > 0;
    vfx_requested.emit(request);
    if (request->await_completion && !had_listeners) {
        request->complete();
    }
    return request->handle;
}

}  // namespace game
