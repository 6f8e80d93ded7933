/*
 * Makes the edit, shop, bag and standalone shop screens buildable by path and tells
 * MainSceneRouter how to drive them. Each screen gets its own SceneOps table, filled with just the
 * operations it supports, and the router is given it under the same SCENE_PATH that the registry
 * later uses for the factory. Control comes back through those callbacks with a plain node, which
 * is cast to the expected screen; a node of another type is ignored.
 */
#include "game/flow/register_shop_scenes.h"

#include <memory>

#include "engine/scene/scene_registry.h"
#include "game/flow/main_scene_router.h"
#include "game/screens/shop/bag_scene.h"
#include "game/screens/shop/edit_scene.h"
#include "game/screens/shop/shop_main_scene.h"
#include "game/screens/shop/shop_scene.h"

namespace game {

namespace {

// Null when the node is not a Scene, which is why every caller tests the result before using it.
template <class Scene>
Scene* as(eng::Node& node) {
    return dynamic_cast<Scene*>(&node);
}

void register_scene_ops() {
    MainSceneRouter::SceneOps edit;
    edit.bind = [](eng::Node& scene, const std::shared_ptr<GameContext>& context) {
        if (auto* edit_scene = as<EditScene>(scene)) {
            edit_scene->bind(context);
        }
    };
    MainSceneRouter::register_scene_ops(EditScene::SCENE_PATH, edit);

    MainSceneRouter::SceneOps shop;
    shop.bind = [](eng::Node& scene, const std::shared_ptr<GameContext>& context) {
        if (auto* shop_scene = as<ShopScene>(scene)) {
            shop_scene->bind(context);
        }
    };
    shop.show_main = [](eng::Node& scene) {
        if (auto* shop_scene = as<ShopScene>(scene)) {
            shop_scene->show_main();
        }
    };
    shop.refresh_current_view = [](eng::Node& scene) {
        if (auto* shop_scene = as<ShopScene>(scene)) {
            shop_scene->refresh_current_view();
        }
    };
    MainSceneRouter::register_scene_ops(ShopScene::SCENE_PATH, shop);

    // The bag has no main view to return to, so show_main stays unset here, and the router's
    // refresh operation maps to the bag's own refresh().
    MainSceneRouter::SceneOps bag;
    bag.bind = [](eng::Node& scene, const std::shared_ptr<GameContext>& context) {
        if (auto* bag_scene = as<BagScene>(scene)) {
            bag_scene->bind(context);
        }
    };
    bag.refresh_current_view = [](eng::Node& scene) {
        if (auto* bag_scene = as<BagScene>(scene)) {
            bag_scene->refresh();
        }
    };
    MainSceneRouter::register_scene_ops(BagScene::SCENE_PATH, bag);

    // The standalone shop answers the shop's two flow calls with its one refresh, so the flow
    // could show it in the shop's place.
    MainSceneRouter::SceneOps standalone;
    standalone.bind = [](eng::Node& scene, const std::shared_ptr<GameContext>& context) {
        if (auto* main_scene = as<ShopMainScene>(scene)) {
            main_scene->bind(context);
        }
    };
    standalone.show_main = [](eng::Node& scene) {
        if (auto* main_scene = as<ShopMainScene>(scene)) {
            main_scene->refresh();
        }
    };
    // This copies the callback as it is now, so show_main must be assigned first; changing
    // show_main afterwards would not change this entry.
    standalone.refresh_current_view = standalone.show_main;
    MainSceneRouter::register_scene_ops(ShopMainScene::SCENE_PATH, standalone);
}

}  // namespace

bool register_shop_scenes(eng::SceneRegistry& registry) {
    register_scene_ops();
    bool ok = registry.register_scene(EditScene::SCENE_PATH, []() -> std::unique_ptr<eng::Node> {
        return std::make_unique<EditScene>(false);
    });
    // The call comes before `&& ok` so that a path already taken does not keep the later screens
    // from being registered; one failure still makes the final result false.
    ok = registry.register_scene(ShopScene::SCENE_PATH, []() -> std::unique_ptr<eng::Node> {
        return std::make_unique<ShopScene>();
    }) && ok;
    ok = registry.register_scene(BagScene::SCENE_PATH, []() -> std::unique_ptr<eng::Node> {
        return std::make_unique<BagScene>();
    }) && ok;
    ok = registry.register_scene(ShopMainScene::SCENE_PATH, []() -> std::unique_ptr<eng::Node> {
        return std::make_unique<ShopMainScene>();
    }) && ok;
    return ok;
}

}  // namespace game
