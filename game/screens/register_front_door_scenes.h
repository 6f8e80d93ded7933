#pragma once

namespace eng {
class SceneRegistry;
}

namespace game {

class HomeScreenNavigator;

/// Registers the home screen (scenes/main/main) and its panels' scenes ("scenes/ui/settings_panel",
/// "scenes/ui/settings_menu_popup"), and the world effect scenes built so far
/// (register_world_vfx_scenes). `navigator` is handed to every home screen built; it is not
/// owned and must outlive the registry's use (null: a home screen that cannot start a run, as in
/// screenshots). Call once at start-up.
void register_front_door_scenes(eng::SceneRegistry& registry, HomeScreenNavigator* navigator = nullptr);

}  // namespace game
