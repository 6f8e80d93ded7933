/*
 * Turns an object id held in a variant into its handle's context, or null when no handle is found.
 */
#include "game/fx/world/framework/vfx_context_handle.h"

namespace game {

std::shared_ptr<GameContext> VfxContextHandle::resolve(const eng::Variant& value) {
    if (!value.is_object_id()) {
        return nullptr;
    }
    const auto* handle = eng::object_cast<VfxContextHandle>(value.as_object_id());
    return handle != nullptr ? handle->context() : nullptr;
}

}  // namespace game
