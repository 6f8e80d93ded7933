#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/core/object_id.h"
#include "engine/scene/node.h"
#include "engine/time/task.h"

namespace game {

class GameContext;
class ObjectivesPanel;

/// Shows one scene at a time in its host area (the play screen or the shop screen), freeing the
/// one before, and loads the play screen's scene in the background ahead of time. What it shows
/// is bound to the run's context before it joins the tree.
///
/// A child of the flow controller in the game scene, named "MainSceneRouter"; it owns nothing but
/// its cache of loaded paths, and the shown scene belongs to the host. Main thread only; the
/// background load is the one piece of work off it, polled once per rendered frame.
class MainSceneRouter : public eng::Node {
public:
    static constexpr const char* NODE_NAME = "MainSceneRouter";
    static constexpr const char* BOARD_SCENE_PATH = "scenes/game/board/board_scene";
    static constexpr const char* SHOP_SCENE_PATH = "scenes/game/shop/shop_scene";
    static constexpr const char* BAG_SCENE_PATH = "scenes/game/bag/bag_scene";

    /// The optional operations of a routed scene. The flow asks for them by name and treats a
    /// scene without one as lacking it (a new play screen is shown instead of reusing it, a shop
    /// without `refresh_current_view` is not redrawn). The module that registers a scene
    /// registers its operations here under the same path.
    struct SceneOps {
        std::function<void(eng::Node& scene, const std::shared_ptr<GameContext>& context)> bind;
        /// Awaitable: ends when the round is ready for its first shot.
        std::function<eng::Task(eng::Node& scene)> begin_round;
        std::function<void(eng::Node& scene)> prepare_board_entry_preview;
        /// The play screen's objectives panel, or null.
        std::function<ObjectivesPanel*(eng::Node& scene)> get_objectives_panel;
        std::function<void(eng::Node& scene)> refresh_current_view;
        std::function<void(eng::Node& scene)> show_main;
    };

    /// Process-wide, filled at start-up; a second registration of a path replaces the first.
    static void register_scene_ops(const std::string& path, SceneOps ops);
    static void unregister_scene_ops(const std::string& path);
    /// Null when the path has no operations.
    static const SceneOps* scene_ops(const std::string& path);

    MainSceneRouter();

    /// The host area, relative to this node; looked up when it becomes ready. Empty or missing:
    /// scenes go under the router itself.
    std::string host_path;

    eng::Node* get_host() const;

    /// A new play screen, shown and returned; null (logged) when it cannot be built.
    eng::Node* show_board(const std::shared_ptr<GameContext>& context);
    /// A new shop screen, shown and returned; null (logged) when it cannot be built.
    eng::Node* show_shop(const std::shared_ptr<GameContext>& context);
    /// The current scene, whatever it is, or null.
    eng::Node* get_current_board() const;
    eng::Node* get_current_shop() const { return get_current_board(); }
    /// A new bag view, shown and returned; null (logged) when it cannot be built.
    eng::Node* show_bag(const std::shared_ptr<GameContext>& context);
    /// The operations of the current scene, or null when none is shown.
    const SceneOps* current_scene_ops() const;

    /// Starts the play screen's background load unless it is cached or already requested.
    void preload_board();
    /// Waits frame by frame while that background load is in progress; ends at once otherwise.
    eng::Task wait_for_board_preload();
    bool is_scene_cached(const std::string& path) const { return _scene_cache.count(path) > 0; }

protected:
    void on_ready() override;

private:
    eng::Node* show_scene(const std::string& path, const std::shared_ptr<GameContext>& context);
    /// Makes sure the path's load step has run (cache, background result, or a blocking load).
    bool ensure_scene_loaded(const std::string& path);

    eng::ObjectId _host;
    eng::ObjectId _current_scene;
    std::string _current_path;
    std::set<std::string> _scene_cache;
    bool _board_request_refused = false;
};

}  // namespace game
