/*
 * Swaps the scene shown in the host area and keeps track of which scene paths have had their load
 * step run. A show request first makes sure the path is loaded, using the cache, then a background
 * result, then a blocking load; it then builds the scene, releases the previous one, binds the run
 * and adds the new scene to the host. Per-path operations live in one table shared by the whole
 * process, so a scene's module can register them without a router at hand. The shown scene is held
 * by id and reads as null once it is freed.
 */
#include "game/flow/main_scene_router.h"

#include <map>
#include <utility>

#include "engine/core/log.h"
#include "engine/scene/stage.h"
#include "engine/time/wait.h"

namespace game {

namespace {

constexpr const char* REPORTER = "MainSceneRouter";

std::map<std::string, MainSceneRouter::SceneOps>& ops_table() {
    // Being local to the function, the table is built on first use, so registration works even
    // from static initialisers that run before this file's own.
    static std::map<std::string, MainSceneRouter::SceneOps> table;
    return table;
}

}  // namespace

void MainSceneRouter::register_scene_ops(const std::string& path, SceneOps ops) {
    ops_table()[path] = std::move(ops);
}

void MainSceneRouter::unregister_scene_ops(const std::string& path) {
    ops_table().erase(path);
}

const MainSceneRouter::SceneOps* MainSceneRouter::scene_ops(const std::string& path) {
    auto it = ops_table().find(path);
    // The pointer leads into the map: registering other paths leaves it valid, registering the
    // same path changes what it points to, and unregistering the path makes it dangle.
    return it == ops_table().end() ? nullptr : &it->second;
}

MainSceneRouter::MainSceneRouter() : eng::Node(NODE_NAME) {}

void MainSceneRouter::on_ready() {
    if (!host_path.empty()) {
        if (eng::Node* host = get_node_or_null(host_path)) {
            _host = host->id();
        } else {
            eng::Log::warning(REPORTER, "host not found: " + host_path);
        }
    }
}

eng::Node* MainSceneRouter::get_host() const {
    // Also falls back to the router when the host was found but has been freed since, or when a
    // scene is shown before the ready step.
    if (eng::Node* host = eng::object_cast<eng::Node>(_host)) {
        return host;
    }
    return const_cast<MainSceneRouter*>(this);
}

eng::Node* MainSceneRouter::get_current_board() const {
    return eng::object_cast<eng::Node>(_current_scene);
}

const MainSceneRouter::SceneOps* MainSceneRouter::current_scene_ops() const {
    // The path can outlast the scene, as nothing clears it when the scene is freed from elsewhere,
    // so the live scene is checked first.
    if (get_current_board() == nullptr) {
        return nullptr;
    }
    return scene_ops(_current_path);
}

eng::Node* MainSceneRouter::show_board(const std::shared_ptr<GameContext>& context) {
    return show_scene(BOARD_SCENE_PATH, context);
}

eng::Node* MainSceneRouter::show_shop(const std::shared_ptr<GameContext>& context) {
    return show_scene(SHOP_SCENE_PATH, context);
}

eng::Node* MainSceneRouter::show_bag(const std::shared_ptr<GameContext>& context) {
    return show_scene(BAG_SCENE_PATH, context);
}

bool MainSceneRouter::ensure_scene_loaded(const std::string& path) {
    if (_scene_cache.count(path) > 0) {
        return true;
    }
    eng::Stage* stage = get_stage();
    if (stage == nullptr) {
        return false;
    }
    eng::BackgroundLoader& loader = stage->loader();
    const eng::LoadStatus status = loader.status(path);
    if (status == eng::LoadStatus::IN_PROGRESS) {
        // Needed now: the main thread waits for the load it already asked for.
        loader.wait(path);
    }
    // The status was read before the wait, so IN_PROGRESS here means a load that has just been
    // waited for. If the loader then hands over nothing, control falls through to the ordinary
    // load below.
    if (status == eng::LoadStatus::IN_PROGRESS || status == eng::LoadStatus::LOADED) {
        if (loader.take<void>(path) != nullptr) {
            _scene_cache.insert(path);
            return true;
        }
    } else if (status == eng::LoadStatus::FAILED) {
        loader.take<void>(path);
    }
    // No background result (none asked, or it failed): the ordinary load.
    if (!stage->scenes().has_scene(path)) {
        return false;
    }
    // A scene registered without a preloader has nothing to run and counts as loaded. A failing
    // preloader leaves the path out of the cache, so the next request tries again.
    const eng::SceneRegistry::Preloader preload = stage->scenes().preloader(path);
    if (preload && !preload()) {
        return false;
    }
    _scene_cache.insert(path);
    return true;
}

eng::Node* MainSceneRouter::show_scene(const std::string& path, const std::shared_ptr<GameContext>& context) {
    eng::Stage* stage = get_stage();
    std::unique_ptr<eng::Node> scene;
    if (stage != nullptr && ensure_scene_loaded(path)) {
        scene = stage->scenes().instantiate(path);
    }
    // Checked before the current scene is touched, so a failed build leaves the player on the
    // scene already shown.
    if (!scene) {
        eng::Log::error(REPORTER, "cannot build scene " + path);
        return nullptr;
    }
    if (eng::Node* previous = get_current_board()) {
        previous->free_later();
    }
    // Cleared before binding and adding, so during those steps, and after a failed add, the router
    // reports no current scene rather than the one being freed.
    _current_scene = eng::ObjectId();
    _current_path.clear();
    // Bound before it joins the tree, so that its own ready step already sees the run.
    if (const SceneOps* ops = scene_ops(path); ops != nullptr && ops->bind) {
        ops->bind(*scene, context);
    }
    eng::Node* shown = get_host()->add_child(std::move(scene));
    if (shown != nullptr) {
        _current_scene = shown->id();
        _current_path = path;
    }
    return shown;
}

void MainSceneRouter::preload_board() {
    if (_scene_cache.count(BOARD_SCENE_PATH) > 0 || _board_request_refused) {
        return;
    }
    eng::Stage* stage = get_stage();
    if (stage == nullptr) {
        return;
    }
    // Any earlier request blocks a new one, even if finished or failed: its result stays with the
    // loader until the board is shown, and a failure is then made good by the ordinary load.
    if (stage->loader().status(BOARD_SCENE_PATH) != eng::LoadStatus::NONE) {
        return;
    }
    if (!stage->loader().request_scene(BOARD_SCENE_PATH, stage->scenes())) {
        // Not registered: asking again every frame would only repeat the loader's warning.
        _board_request_refused = true;
    }
}

eng::Task MainSceneRouter::wait_for_board_preload() {
    preload_board();
    // The stage is fetched again on each pass, because the router may leave the tree between
    // frames, which ends the wait.
    while (get_stage() != nullptr &&
           get_stage()->loader().status(BOARD_SCENE_PATH) == eng::LoadStatus::IN_PROGRESS) {
        co_await eng::Wait::next_frame();
    }
}

}  // namespace game
