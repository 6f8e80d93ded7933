/*
 * Swaps the stage between the home screen and the game screen, and holds on to nodes that have to
 * outlive such a swap by making them its own children. The background and the warmed effect layers
 * are remembered by object id rather than by pointer, so one that has been freed elsewhere
 * resolves to null. A warmed FX hub starts under the caller's node, is moved here and parked by
 * `store_layer`, and leaves through its take method, which empties the slot. The playfield edge is
 * kept as a plain value too, so it can be set before the background exists.
 */
#include "game/flow/scene_controller.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/platform/os.h"
#include "engine/scene/stage.h"
#include "engine/time/wait.h"
#include "game/flow/board_background.h"
#include "game/flow/flow_board_scene_host.h"
#include "game/fx/screen/fx_layer.h"
#include "game/fx/world/framework/world_vfx_layer.h"
#include "game/screens/shop/shop_safe_area.h"

namespace game {

namespace {
constexpr const char* REPORTER = "SceneController";
SceneController* g_instance = nullptr;

// Makes the end of `inner` something another task can poll. If the node running this wrapper dies
// first, the flag stays false, so a waiter must also watch that node.
eng::Task flag_when_done(eng::Task inner, std::shared_ptr<bool> done) {
    co_await inner;
    *done = true;
}
}  // namespace

SceneController::SceneController() : eng::Node(NODE_NAME) {
    g_instance = this;
    ShopSafeArea::set_scene_flow(this);
}

SceneController::~SceneController() {
    // A controller that has been replaced by a newer one must not clear the newer one's
    // registration.
    if (g_instance == this) {
        g_instance = nullptr;
    }
    ShopSafeArea::clear_scene_flow(this);
}

SceneController* SceneController::instance() {
    return g_instance;
}

void SceneController::on_ready() {
    // Becoming ready again must not add a second background.
    if (board_background() != nullptr) {
        return;
    }
    std::unique_ptr<eng::Node> made;
    if (eng::Stage* stage = get_stage(); stage != nullptr && stage->scenes().has_scene(BACKGROUND_SCENE)) {
        made = stage->scenes().instantiate(BACKGROUND_SCENE);
    }
    // A missing scene, a failed build and a root of another type all fall back to a plain
    // background. This check is also what makes the `static_cast` below valid.
    if (!made || dynamic_cast<BoardBackground*>(made.get()) == nullptr) {
        made = std::make_unique<BoardBackground>();
    }
    auto* background = static_cast<BoardBackground*>(add_child(std::move(made)));
    // Screen space, behind whatever screen is current: the screens are added after this node.
    background->set_top_level(true);
    // Applies an edge that was set while there was no background to receive it.
    background->set_playfield_x(_playfield_x);
    _board_background = background->id();
}

BoardBackground* SceneController::board_background() const {
    return eng::object_cast<BoardBackground>(_board_background);
}

void SceneController::set_playfield_x(double x) {
    _playfield_x = x;
    if (BoardBackground* background = board_background()) {
        background->set_playfield_x(x);
    }
}

int SceneController::fx_layer_prewarm_units() const {
    // An unset capacity gives 40 + 3 = 43 units; a setting of 0 or below counts as 1 and gives 4.
    const int64_t capacity =
        std::max<int64_t>(1, eng::ProjectSettings::get_int(FxLayer::CAPACITY_SETTING, 40));
    return FX_LAYER_PREWARM_FIXED_UNITS + static_cast<int>(capacity);
}

eng::Task SceneController::prewarm_fx_layer(eng::Node& render_parent, std::function<void()> progress,
                                            double playback_speed) {
    std::unique_ptr<eng::Node> made;
    if (eng::Stage* stage = get_stage(); stage != nullptr && stage->scenes().has_scene(FX_LAYER_SCENE)) {
        made = stage->scenes().instantiate(FX_LAYER_SCENE);
    }
    if (!made || dynamic_cast<FxLayer*>(made.get()) == nullptr) {
        made = std::make_unique<FxLayer>();
    }
    // Only the id is carried across the waits, because the home screen can free the hub while this
    // task is suspended. `render_parent` is not touched after this line for the same reason.
    const eng::ObjectId layer_id = render_parent.add_child(std::move(made))->id();
    co_await eng::Wait::next_frame();
    if (auto* layer = eng::object_cast<FxLayer>(layer_id)) {
        // The hub runs its own warm-up, so the warm-up dies with the hub if the home screen
        // goes first; this task only watches.
        auto finished = std::make_shared<bool>(false);
        layer->start_task(flag_when_done(layer->prewarm_effects_now(progress, playback_speed), finished));
        // Without the liveness test, a hub freed in the middle of its warm-up would leave the flag
        // false and this wait would never end.
        const std::function<bool()> over = [layer_id, finished] {
            return *finished || !eng::is_alive(layer_id);
        };
        co_await eng::Wait::until(over);
    }
    auto* warmed = eng::object_cast<FxLayer>(layer_id);
    // Looked up again after the wait: a hub that has gone or been taken out of the tree is not
    // stored.
    if (warmed == nullptr || warmed->get_parent() == nullptr) {
        co_return;
    }
    store_prewarmed_fx_layer(warmed);
    co_await eng::Wait::next_frame();
}

// A failure is only logged here, so callers of the game loads are not told; `load_main_menu`
// returns its result instead.
void SceneController::switch_to(const char* path) {
    eng::Stage* stage = get_stage();
    if (stage == nullptr) {
        eng::Log::error(REPORTER, std::string("not in the tree; cannot show ") + path);
        return;
    }
    if (stage->change_scene_to_path(path) == nullptr) {
        eng::Log::error(REPORTER, std::string("cannot build scene ") + path);
    }
}

bool SceneController::load_main_menu() {
    eng::Stage* stage = get_stage();
    if (stage == nullptr || stage->change_scene_to_path(MAIN_MENU_SCENE) == nullptr) {
        eng::Log::error(REPORTER, std::string("cannot build scene ") + MAIN_MENU_SCENE);
        return false;
    }
    return true;
}

void SceneController::preload_game() {
    if (_game_scene_loaded) {
        return;
    }
    eng::Stage* stage = get_stage();
    if (stage == nullptr) {
        return;
    }
    // An empty preloader means the scene has no load step, which counts as loaded. When the step
    // returns false the flag stays false, yet the callers still go on to switch scenes.
    const eng::SceneRegistry::Preloader preload = stage->scenes().preloader(GAME_SCENE);
    // A failed load step is retried at the next need rather than remembered as done.
    _game_scene_loaded = !preload || preload();
}

void SceneController::load_game() {
    // Set ahead of the switch, so that a game screen built during it already reads the right
    // value.
    _load_from_save = false;
    preload_game();
    switch_to(GAME_SCENE);
}

void SceneController::load_game_from_save() {
    _load_from_save = true;
    preload_game();
    switch_to(GAME_SCENE);
}

void SceneController::store_layer(eng::ObjectId& slot, eng::Node* layer, bool world_layer) {
    if (layer == nullptr) {
        return;
    }
    // Storing the layer that is already kept must not free it, hence the comparison; a different
    // one makes way for the newcomer.
    if (eng::Node* previous = eng::object_cast<eng::Node>(slot); previous != nullptr && previous != layer) {
        if (previous->get_parent() != nullptr) {
            previous->free_later();
        }
    }
    slot = layer->id();
    if (layer->get_parent() != this) {
        if (layer->get_parent() != nullptr) {
            layer->reparent(this, false);
        }
    }
    // Parking comes after the move, and depends on the actual type: a node that is not of the
    // expected class is kept as it is.
    if (world_layer) {
        if (auto* world = dynamic_cast<WorldVfxLayer*>(layer)) {
            world->prepare_for_scene_cache();
        }
    } else if (auto* hub = dynamic_cast<FxLayer*>(layer)) {
        hub->prepare_for_scene_cache();
    }
}

eng::Node* SceneController::take_layer(eng::ObjectId& slot) {
    eng::Node* layer = eng::object_cast<eng::Node>(slot);
    // Emptying the slot makes a second take return null, and stops a later store from freeing a
    // layer that is already in use.
    slot = eng::ObjectId();
    return layer;
}

void SceneController::store_prewarmed_fx_layer(eng::Node* layer) {
    store_layer(_prewarmed_fx_layer, layer, false);
}

void SceneController::store_prewarmed_fx_layer(std::unique_ptr<eng::Node> layer) {
    if (!layer) {
        return;
    }
    // The tree takes ownership first, so `store_layer` finds this node as the parent and skips the
    // move.
    eng::Node* raw = add_child(std::move(layer));
    store_layer(_prewarmed_fx_layer, raw, false);
}

eng::Node* SceneController::take_prewarmed_fx_layer() {
    eng::Node* layer = take_layer(_prewarmed_fx_layer);
    // Handed out ready to use: a taker that forgets to unpark it would run a whole game with a
    // hidden, stopped hub and no screen feedback. Unparking twice does no harm.
    if (auto* hub = dynamic_cast<FxLayer*>(layer)) {
        hub->prepare_for_scene_use();
    }
    return layer;
}

void SceneController::store_prewarmed_world_vfx_layer(eng::Node* layer) {
    store_layer(_prewarmed_world_vfx_layer, layer, true);
}

void SceneController::store_prewarmed_world_vfx_layer(std::unique_ptr<WorldVfxLayer> layer) {
    if (!layer) {
        return;
    }
    eng::Node* raw = add_child(std::unique_ptr<eng::Node>(layer.release()));
    store_layer(_prewarmed_world_vfx_layer, raw, true);
}

// Unlike the FX hub, this layer is handed out still parked, as `prepare_for_scene_cache` left it.
eng::Node* SceneController::take_prewarmed_world_vfx_layer() {
    return take_layer(_prewarmed_world_vfx_layer);
}

bool SceneController::open_collection(const CollectionRequest& request) {
    // The order matters: calling an empty `std::function` would throw, and a request without a
    // host never reaches the opener.
    return _collection_opener && request.host != nullptr && _collection_opener(request);
}

BoardSceneHost* SceneController::board_scene_host() {
    return &FlowBoardSceneHost::shared();
}

eng::Rect SceneController::safe_area_rect(eng::Vector2 viewport_size, eng::Vector2 window_size,
                                          eng::Rect safe_area) {
    const eng::Vector2 size = safe_area.size;
    const bool empty = size.x == 0.0 && size.y == 0.0;
    // The window checks also keep the divisions below from dividing by zero.
    if (empty || size.x > window_size.x || size.y > window_size.y || window_size.x <= 0.0 ||
        window_size.y <= 0.0) {
        return eng::Rect(eng::Vector2(), viewport_size);
    }
    // For a 720 x 1280 viewport in a 1440 x 2560 window both factors are 0.5, so a safe area at
    // (0, 100) sized 1440 x 2400 becomes (0, 50) sized 720 x 1200.
    const eng::Vector2 k(viewport_size.x / window_size.x, viewport_size.y / window_size.y);
    return eng::Rect(eng::Vector2(safe_area.position.x * k.x, safe_area.position.y * k.y),
                     eng::Vector2(size.x * k.x, size.y * k.y));
}

eng::Rect SceneController::safe_area_rect(const eng::Stage& stage) const {
    if (_os == nullptr) {
        return eng::Rect(eng::Vector2(), stage.get_visible_size());
    }
    return safe_area_rect(stage.get_visible_size(), _os->get_window_size(), _os->get_safe_area());
}

double SceneController::playfield_x_for(const eng::Rect& safe_area) {
    // With the safe area starting at x = 0, a width of 800 gives an offset of 40 and an edge at
    // 104. A width of 600 would give -60, which is clamped to 0, so the edge stays at 64.
    const double offset = std::max((safe_area.size.x - DESIGN_WIDTH) * 0.5, 0.0);
    return safe_area.position.x + offset + PLAYFIELD_LEFT_X;
}

}  // namespace game
