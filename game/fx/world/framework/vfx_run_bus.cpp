/*
 * Looks up an effect's event bus afresh on each call and sends shakes through it.
 */
#include "game/fx/world/framework/vfx_run_bus.h"

#include "game/fx/world/framework/vfx_effect.h"
#include "game/fx/world/framework/world_vfx_layer.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"

namespace game {

GameEventBus* VfxRunBus::of(const VfxEffect& effect) {
    std::shared_ptr<GameContext> run = effect.context;
    if (!run) {
        // Only the direct parent is tried, so an effect nested deeper without its own context gets
        // null.
        if (const auto* layer = dynamic_cast<const WorldVfxLayer*>(effect.get_parent())) {
            run = layer->context;
        }
    }
    // The local share of the context ends here, so use the pointer at once.
    return run ? run->bus.get() : nullptr;
}

void VfxRunBus::shake(const VfxEffect& effect, double amplitude, double duration) {
    if (GameEventBus* bus = of(effect)) {
        bus->screen_shake_requested.emit(amplitude, duration);
    }
}

}  // namespace game
