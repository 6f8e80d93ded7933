/*
 * Builds effect requests and passes their completion on to the handle, if there is one.
 */
#include "game/core/vfx_request.h"

namespace game {

std::shared_ptr<VfxRequest> VfxRequest::make(const std::string& id, eng::Vector2 position,
                                             const eng::Dictionary& request_params, bool should_await) {
    auto request = std::make_shared<VfxRequest>();
    request->vfx_id = id;
    request->canvas_position = position;
    // Deep, because a shallow copy could still share nested values with the requester's
    // dictionary.
    request->params = request_params.deep_copy();
    request->await_completion = should_await;
    if (should_await) {
        request->handle = std::make_shared<VfxHandle>();
    }
    return request;
}

void VfxRequest::complete(const eng::Dictionary& result) {
    if (handle) {
        handle->complete(result);
    }
}

}  // namespace game
