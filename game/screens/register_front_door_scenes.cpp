/*
 * Binds scene paths to factories that build a new widget on each call, then adds the world effect
 * scenes to the same registry.
 */
#include "game/screens/register_front_door_scenes.h"

#include <memory>

#include "engine/scene/scene_registry.h"
#include "game/fx/world/effects/register_world_vfx_scenes.h"
#include "game/screens/main_menu.h"
#include "game/screens/settings_menu_popup.h"
#include "game/screens/settings_panel.h"

namespace game {

void register_front_door_scenes(eng::SceneRegistry& registry, HomeScreenNavigator* navigator) {
    // The lambda copies the pointer, not the navigator, so every menu built later uses that same
    // object and a null is passed on as null.
    registry.register_scene(MainMenu::SCENE_PATH,
                            [navigator] { return std::make_unique<MainMenu>(navigator); });
    registry.register_scene("scenes/ui/settings_panel", [] { return std::make_unique<SettingsPanel>(); });
    registry.register_scene("scenes/ui/settings_menu_popup",
                            [] { return std::make_unique<SettingsMenuPopup>(); });
    // The home screen's effect prewarm and every play screen draw these through the pool.
    register_world_vfx_scenes(registry);
}

}  // namespace game
