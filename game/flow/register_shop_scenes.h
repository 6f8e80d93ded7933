#pragma once

namespace eng {
class SceneRegistry;
}

namespace game {

/// Registers the loadout screens and their router operations: the edit screen over the board
/// ("scenes/game/shop/edit_scene", operation `bind`), the shop between rounds
/// ("scenes/game/shop/shop_scene": `bind`, `show_main`, `refresh_current_view`), the bag view
/// ("scenes/game/bag/bag_scene") and the standalone shop ("scenes/game/shop/shop_main_scene").
/// Call once at start-up, before any scene change. False when a path was already taken.
bool register_shop_scenes(eng::SceneRegistry& registry);

}  // namespace game
