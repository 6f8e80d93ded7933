#include "game/screens/home_screen_navigator.h"

#include "engine/scene/stage.h"
#include "game/fx/world/framework/world_vfx_layer.h"

namespace game {

eng::Rect HomeScreenNavigator::safe_area_rect(const eng::Stage& stage) const {
    return eng::Rect(eng::Vector2(), stage.get_visible_size());
}

eng::Task HomeScreenNavigator::prewarm_fx_layer(eng::Node&, std::function<void()>, double) {
    co_return;
}

void HomeScreenNavigator::store_prewarmed_world_vfx_layer(std::unique_ptr<WorldVfxLayer> layer) {
    // Nobody keeps it: free it with the frame like any detached node would be.
    layer.reset();
}

}  // namespace game
