#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/input_event.h"
#include "engine/core/math.h"
#include "engine/core/object_id.h"
#include "engine/core/signal.h"
#include "engine/scene/background_loader.h"
#include "engine/scene/node.h"
#include "engine/scene/resource_cache.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/tween_manager.h"
#include "engine/time/task_scheduler.h"

namespace eng {

/// The scene tree of the running game: the root node, the current scene under it, pause,
/// frame counters, the tweens and tasks of the tree, input dispatch, the scene registry, the
/// resource cache and the one background load.
///
/// Owned by the App (or a test); owns the root and so every node in the tree. The App calls
/// `process_physics` at the fixed rate and `process_frame` once per rendered frame, then
/// `notify_frame_drawn`. Deferred calls are flushed after each physics frame and at the end
/// of each rendered frame; nodes queued by `free_later` are deleted at the end of each
/// rendered frame. Main thread only.
class Stage {
public:
    static constexpr int PHYSICS_TICKS_PER_SECOND = 120;
    static constexpr double PHYSICS_STEP = 1.0 / PHYSICS_TICKS_PER_SECOND;

    Stage();
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    /// The root node, "root"; path "/root".
    Node* get_root() const { return _root.get(); }
    /// The scene under the root that `change_scene` put there, or nullptr.
    Node* get_current_scene() const;
    /// Replaces the current scene: the old one leaves the tree now and is deleted at the end of
    /// the frame; `scene` is added under the root at once. Returns it (nullptr for a null scene,
    /// which just clears the current one).
    Node* change_scene(std::unique_ptr<Node> scene);
    /// Builds the scene registered under `path` and switches to it; nullptr (and the registry's
    /// warning) when nothing is registered there, leaving the current scene in place.
    Node* change_scene_to_path(std::string_view path);

    void set_paused(bool paused);
    bool is_paused() const { return _paused; }

    /// Rendered frames begun so far.
    uint64_t get_frame_count() const { return _frame_count; }
    /// Physics frames begun so far.
    uint64_t get_physics_frame_count() const { return _physics_frame_count; }
    /// Sum of the rendered-frame deltas, in seconds.
    double get_frame_time() const { return _frame_time; }
    /// Physics frames times the fixed step, in seconds.
    double get_physics_time() const { return static_cast<double>(_physics_frame_count) * PHYSICS_STEP; }

    /// One fixed physics frame: `physics_update` in tree order, physics tweens, physics-frame
    /// waits, then the deferred calls. `delta` is normally PHYSICS_STEP.
    void process_physics(double delta);
    /// One rendered frame: `update` in tree order, tweens, task waits, deferred calls, frees.
    void process_frame(double delta);
    /// Called by the App after the frame is presented (also headless, with no presenter).
    void notify_frame_drawn() { frame_drawn.emit(); }

    /// Dispatches one event: `input` on nodes in reverse tree order, then the widget router,
    /// then `unhandled_input` in reverse tree order, stopping once it is handled.
    void push_input(const InputEvent& event);
    /// Consumes the event being dispatched (from `input` or `unhandled_input`).
    void set_input_as_handled() { _input_handled = true; }
    bool is_input_handled() const { return _input_handled; }
    /// The UI's widget picking; returns true when a widget took the event. Installed by the UI.
    void set_widget_router(std::function<bool(InputEvent&)> router) { _widget_router = std::move(router); }

    TaskScheduler& tasks() { return _tasks; }
    TweenManager& tweens() { return _tweens; }
    /// An unbound tween (stops while the stage is paused unless its pause mode says otherwise).
    std::shared_ptr<Tween> create_tween() { return _tweens.create(); }
    /// An ownerless task: it ends, or is cancelled by `watch` or `tasks().cancel`.
    TaskId start_task(Task task, CancelWatch watch = {}) { return _tasks.start(std::move(task), {}, watch); }

    SceneRegistry& scenes() { return _scenes; }
    ResourceCache& resources() { return _resources; }
    BackgroundLoader& loader() { return _loader; }

    /// The visible size of the game's viewport in design units (720 x 1280 when the window is
    /// letterboxed). Set by the App when the window changes; emits `size_changed`.
    Vector2 get_visible_size() const { return _visible_size; }
    void set_visible_size(Vector2 size);

    /// Nodes in tree order (pre-order, the root first); rebuilt lazily after tree changes.
    /// The renderer may walk this; nodes may have left the tree since (check is_in_stage).
    const std::vector<ObjectId>& tree_order();

    Signal<> frame_drawn;
    Signal<> size_changed;
    Signal<bool> pause_changed;

private:
    friend class Node;

    // One node of a walk, with its process mode resolved when the walk was built.
    struct WalkEntry {
        ObjectId id;
        Node* node;
        PauseBehavior mode;
        /// Where the node stands in the walk of the whole tree.
        uint32_t all_index;
        /// Where the node stands in the walk of the nodes with physics work (0 outside it).
        uint32_t physics_index;
    };
    // The tree in order, and the parts of it that have per-frame work. Shared with the passes
    // under way, so a rebuild in the middle of one leaves its list alone.
    struct Walks {
        std::vector<WalkEntry> all;
        std::vector<WalkEntry> physics;
        void clear() {
            all.clear();
            physics.clear();
        }
    };
    // Nodes switch their update on and off far more often than the tree changes: the frame walk
    // is picked out of the whole tree's walk again without walking the tree. The physics pass
    // does the same with the nodes whose physics update is on (a pooled ball has it off).
    using FrameWalk = std::vector<WalkEntry>;
    enum class WalkKind { ALL, FRAME, PHYSICS };

    void invalidate_order() {
        _order_dirty = true;
        _walks_dirty = true;
        ++_structure_epoch;
    }
    void on_pause_behavior_changed() {
        _walks_dirty = true;
        ++_mode_epoch;
    }
    // The frame walk leaves out nodes whose update is switched off; one switched on during the
    // frame pass still gets its turn there, as it would have in a walk of every node.
    void on_update_enabled_changed(bool enabled) {
        _frame_walk_dirty = true;
        if (enabled && _in_frame_pass) {
            _frame_walk_widened = true;
        }
    }
    // As the frame walk, for the physics pass and the physics update.
    void on_physics_update_enabled_changed(bool enabled) {
        _physics_walk_dirty = true;
        if (enabled && _in_physics_pass) {
            _physics_walk_widened = true;
        }
    }
    void on_node_exiting(Node& node);
    OwnerState owner_state(ObjectId owner) const;
    /// Empty storage for a walk rebuilt in place of `old`: the old one's own when no pass holds it
    /// any more, so a rebuild writes into memory it has used before instead of a fresh block.
    template <class T>
    static std::shared_ptr<T> reuse_or_make(std::shared_ptr<const T>& old);
    const std::shared_ptr<const Walks>& walks();
    /// Call after walks(): the nodes of its whole walk that have updates to run.
    const std::shared_ptr<const FrameWalk>& frame_walk();
    /// Call after walks(): the nodes of its physics walk whose physics update is on and does
    /// something.
    const std::shared_ptr<const FrameWalk>& physics_walk();
    template <class Fn>
    void for_each_in_order(WalkKind kind, bool reverse, Fn&& fn);

    std::unique_ptr<Node> _root;
    ObjectId _current_scene;
    bool _paused = false;
    uint64_t _frame_count = 0;
    uint64_t _physics_frame_count = 0;
    double _frame_time = 0.0;
    Vector2 _visible_size{720.0, 1280.0};

    std::vector<ObjectId> _order;
    std::vector<Node*> _order_nodes;
    // The rebuild's work list, kept so a rebuild needs no allocation of its own.
    std::vector<Node*> _order_stack;
    bool _order_dirty = true;
    // Bumped by every change of the tree's shape; while it stands still during a pass, the
    // pointers taken at its start are all still valid and need no id lookup.
    uint64_t _structure_epoch = 0;
    // Bumped by every change of a process mode in the tree: the walk's resolved modes are then
    // stale and each node asks its ancestors again.
    uint64_t _mode_epoch = 0;
    std::shared_ptr<const Walks> _walks;
    bool _walks_dirty = true;
    std::shared_ptr<const FrameWalk> _frame_walk;
    bool _frame_walk_dirty = true;
    std::shared_ptr<const FrameWalk> _physics_walk;
    bool _physics_walk_dirty = true;
    bool _input_handled = false;
    bool _in_frame_pass = false;
    bool _frame_walk_widened = false;
    bool _in_physics_pass = false;
    bool _physics_walk_widened = false;
    std::function<bool(InputEvent&)> _widget_router;

    TaskScheduler _tasks;
    TweenManager _tweens;
    SceneRegistry _scenes;
    ResourceCache _resources;
    BackgroundLoader _loader;
};

}  // namespace eng
