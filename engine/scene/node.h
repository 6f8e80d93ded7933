#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object_id.h"
#include "engine/core/signal.h"
#include "engine/time/cancel_token.h"
#include "engine/time/task.h"

namespace eng {

class DrawList;
class Stage;
class Tween;
struct InputEvent;

/// Whether a node runs its callbacks while the stage is paused.
enum class PauseBehavior {
    INHERIT,   ///< as its parent (the root counts as PAUSABLE)
    PAUSABLE,  ///< runs only while the stage is not paused
    ALWAYS,    ///< runs paused or not (pause menus)
    DISABLED,  ///< never runs
};

/// The element of the scene tree: a named 2D node with ordered, owned children.
///
/// Ownership: a parent owns its children (`std::unique_ptr`); the Stage owns the root. Code
/// that is not the owner keeps the node's `id()` and resolves it with `object_cast<Node>`.
/// `free_later()` detaches a node at once (it leaves the tree, its tasks are cancelled) and
/// deletes it at the end of the frame, so a handler may free its own sender.
///
/// Transform: every node has a 2D transform (position, rotation in radians, scale) relative to
/// its parent. A node under a `Layer` is in that layer's screen space. Main thread only.
class Node : public Object {
public:
    explicit Node(std::string name = "Node");
    ~Node() override;

    // ---- name and tree ---------------------------------------------------------------
    const std::string& get_name() const { return _name; }
    /// A name that a sibling already has gets a number appended ("Ball" -> "Ball2").
    void set_name(std::string name);

    Node* get_parent() const { return _parent; }
    /// Takes ownership and appends `child`; returns it for convenience (nullptr when `child`
    /// is null, already has a parent, or is this node or one of its ancestors).
    Node* add_child(std::unique_ptr<Node> child);
    /// Same, inserting at `index` (clamped to 0..child count).
    Node* add_child_at(std::unique_ptr<Node> child, int index);
    /// Typed convenience: `auto* peg = board->add(std::make_unique<Peg>())`.
    template <class T>
    T* add(std::unique_ptr<T> child) {
        T* raw = child.get();
        return add_child(std::move(child)) != nullptr ? raw : nullptr;
    }
    /// Constructs a `T` in place as the last child.
    template <class T, class... Args>
    T* make_child(Args&&... args) {
        return add(std::make_unique<T>(std::forward<Args>(args)...));
    }
    /// Detaches `child` (it leaves the tree) and hands ownership back; nullptr when it is not
    /// a child of this node.
    std::unique_ptr<Node> remove_child(Node* child);
    /// Moves `child` to `to_index` among its siblings (negative counts from the end).
    void move_child(Node* child, int to_index);
    /// Moves this node under `new_parent`, keeping its global transform when asked. Within one
    /// stage the node never leaves the tree, so its tasks, tweens and timers go on.
    bool reparent(Node* new_parent, bool keep_global_transform = true);

    int get_child_count() const { return static_cast<int>(_children.size()); }
    /// nullptr when out of range; negative indices count from the end.
    Node* get_child(int index) const;
    const std::vector<std::unique_ptr<Node>>& get_children() const { return _children; }
    /// Moves on whenever a child is added, removed or moved. Numbers are never handed out twice,
    /// to this node or another, so one seen again means these very children in this order.
    uint64_t children_stamp() const { return _children_stamp; }
    /// Position among the parent's children; -1 for a node without parent.
    int get_index() const;
    /// The direct child with this name, or nullptr.
    Node* find_child(std::string_view name) const;
    /// The first node with this name below this one (tree order), or nullptr: how a screen finds
    /// its controls by unique name wherever its layout puts them.
    Node* find_descendant(std::string_view name) const;
    template <class T>
    T* find_descendant_as(std::string_view name) const {
        return dynamic_cast<T*>(find_descendant(name));
    }

    /// Looks a node up by path: "A/B" relative to this node, ".." for the parent, "." for this
    /// node, "/root/Game" from the stage's root. Logs "Node: node not found: <path>" and returns
    /// nullptr when nothing is there; `get_node_or_null` says nothing.
    Node* get_node(std::string_view path) const;
    Node* get_node_or_null(std::string_view path) const;
    template <class T>
    T* get_node_as(std::string_view path) const {
        return dynamic_cast<T*>(get_node_or_null(path));
    }
    bool has_node(std::string_view path) const { return get_node_or_null(path) != nullptr; }
    /// "/root/Game/Board" inside the tree; a relative path from the topmost ancestor outside it.
    std::string get_path() const;
    bool is_ancestor_of(const Node* node) const;

    /// The node named by `id`, which was taken from a node's `id()`, or nullptr once that node is
    /// gone. It skips `object_cast`'s class check, which for a node several classes down is a
    /// search of the class tree on every read: never hand it an id of another kind of object.
    static Node* from_id(ObjectId id) { return static_cast<Node*>(object_from_id(id)); }

    bool is_in_stage() const { return _stage != nullptr; }
    /// The stage this node is in, or nullptr outside the tree.
    Stage* get_stage() const { return _stage; }
    /// True once the node has received its first ready notification.
    bool is_ready() const { return _ready_done; }

    /// Detaches the node now and frees it at the end of the frame. A node without a parent is
    /// owned by someone else and cannot be freed this way (warning logged).
    void free_later();
    bool is_pending_free() const { return _queued_for_deletion; }
    /// Frees every node queued by `free_later`. The stage calls this at the end of each frame.
    static void flush_free_queue();
    static size_t free_queue_size();

    // ---- updates ---------------------------------------------------------------------
    /// Per rendered frame `update(delta)`; on by default.
    void set_update_enabled(bool enabled);
    bool is_update_enabled() const { return _update_enabled; }
    /// Per fixed physics frame `physics_update(delta)`; on by default.
    void set_physics_update_enabled(bool enabled);
    bool is_physics_update_enabled() const { return _physics_update_enabled; }
    /// `input` and `unhandled_input`; on by default.
    void set_input_enabled(bool enabled);
    bool is_input_enabled() const { return _input_enabled; }
    void set_pause_behavior(PauseBehavior mode);
    PauseBehavior get_pause_behavior() const { return _pause_behavior; }
    /// Whether callbacks run now: inside the tree, and allowed by the mode and the stage's pause.
    bool can_update() const;

    // ---- transform ---------------------------------------------------------------------
    Vector2 get_position() const { return _position; }
    void set_position(Vector2 position);
    /// Radians, clockwise on screen (y down).
    double get_rotation() const { return _rotation; }
    void set_rotation(double radians);
    Vector2 get_scale() const { return _scale; }
    void set_scale(Vector2 scale);
    Transform get_transform() const;
    /// Splits `transform` into position, rotation and scale (skew is lost).
    void set_transform(const Transform& transform);

    /// Screen-space transform: the chain of parents up to the root, or up to the nearest `Layer`
    /// (whose own transform then comes first). A top-level node ignores its parents.
    Transform get_global_transform() const {
        // Read many times a frame for every moving thing: the kept one needs no call.
        return _global_transform_stale ? compute_global_transform() : _global_transform;
    }
    void set_global_transform(const Transform& transform);
    Vector2 get_global_position() const { return get_global_transform().origin; }
    void set_global_position(Vector2 position);
    double get_global_rotation() const { return get_global_transform().get_rotation(); }
    void set_global_rotation(double radians);
    Vector2 get_global_scale() const { return get_global_transform().get_scale(); }

    /// A top-level node is placed in its layer's space whatever its parents' transforms.
    void set_top_level(bool enabled);
    bool is_top_level() const { return _top_level; }

    // ---- drawing state -------------------------------------------------------------------
    static constexpr int Z_MIN = -4096;
    static constexpr int Z_MAX = 4096;
    int get_z_index() const { return _z_index; }
    /// Clamped to Z_MIN..Z_MAX.
    void set_z_index(int z);
    bool is_z_relative() const { return _z_relative; }
    void set_z_as_relative(bool relative);
    /// The z the renderer sorts by: own z plus the parents' while relative, up to the layer.
    int get_effective_z_index() const;

    bool is_visible() const { return _visible; }
    void set_visible(bool visible);
    void show() { set_visible(true); }
    void hide() { set_visible(false); }
    /// Visible and every ancestor (layers included) visible; false outside the tree.
    bool is_visible_on_stage() const;

    /// Tints this node and its children.
    Color get_tint() const { return _tint; }
    void set_tint(Color color);
    /// Tints this node only.
    Color get_self_tint() const { return _self_tint; }
    void set_self_tint(Color color);
    /// Product of the `tint` of this node and its ancestors up to the nearest layer.
    Color get_global_tint() const;
    /// What the renderer multiplies this node's own drawing by: global tint x self tint.
    Color get_draw_tint() const { return get_global_tint() * _self_tint; }

    /// Asks the renderer to record `draw` again; the renderer clears the flag once it has.
    void request_redraw() { _redraw_queued = true; }
    bool is_redraw_queued() const { return _redraw_queued; }
    void clear_redraw_request() { _redraw_queued = false; }

    // ---- tweens and tasks ----------------------------------------------------------------
    /// A tween bound to this node: it runs while the node can process and dies with it. Outside
    /// the tree the tween is returned already dead (warning logged), never null.
    std::shared_ptr<Tween> create_tween();
    /// Starts `task` on the stage's scheduler with this node as owner: the task is cancelled
    /// when the node leaves the tree or `watch` reports a cancel. Outside the tree nothing runs
    /// (warning logged) and an invalid id is returned.
    TaskId start_task(Task task, CancelWatch watch = {});

    // ---- callbacks (called by the Stage; override in subclasses) -------------------------
    /// The base versions do nothing and tell the stage so, which then leaves the node out of
    /// its per-frame walks; an override has no reason to call them.
    virtual void update(double delta);
    virtual void physics_update(double delta);
    /// First input pass, in reverse tree order; call Stage::set_input_as_handled to consume.
    virtual void input(const InputEvent& event) {}
    /// Last input pass, for events nothing else consumed.
    virtual void unhandled_input(const InputEvent& event) {}
    /// Records this node's own drawing, in its local space. Default draws nothing.
    virtual void draw(DrawList& list) {}
    /// True for `Layer`: its subtree draws in screen space on the layer's index.
    virtual bool is_layer() const { return false; }

    // ---- signals -------------------------------------------------------------------------
    Signal<> tree_entered;
    /// After the node and all its children are ready, once per node.
    Signal<> ready;
    /// Before the node leaves the tree (children have already been told).
    Signal<> tree_exiting;
    /// After the node has left the tree.
    Signal<> tree_exited;
    Signal<> visibility_changed;

protected:
    /// Each time the node enters a tree, parents before children.
    virtual void on_enter_tree() {}
    /// Once, the first time the node enters a tree, children before parents.
    virtual void on_ready() {}
    /// Each time the node leaves the tree, children before parents.
    virtual void on_exit_tree() {}

private:
    friend class Stage;

    void insert_child(std::unique_ptr<Node> child, size_t index);
    std::unique_ptr<Node> detach_child(size_t index, bool notify);
    void propagate_enter(Stage* stage);
    void propagate_ready();
    void propagate_exit();
    void propagate_after_exit();
    void tree_changed() const;
    std::string unique_child_name(const std::string& wanted, const Node* ignore) const;
    Transform parent_space_transform() const;
    /// Works the global transform out again and keeps it; only for a stale one.
    Transform compute_global_transform() const;
    /// Marks the cached global transform of this node and of everything below it stale. A
    /// stale node's descendants are stale too, so the walk stops at the first stale one.
    void invalidate_global_transform();

    std::string _name;
    Node* _parent = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    uint64_t _children_stamp = 0;
    Stage* _stage = nullptr;
    bool _ready_done = false;
    bool _queued_for_deletion = false;

    bool _update_enabled = true;
    bool _physics_update_enabled = true;
    bool _input_enabled = true;
    PauseBehavior _pause_behavior = PauseBehavior::INHERIT;
    // The mode after INHERIT is followed up the tree; kept by the stage when it builds its walks.
    PauseBehavior _resolved_mode = PauseBehavior::PAUSABLE;
    // Set once the base update / physics_update has run: the node has no such per-frame work.
    bool _update_unused = false;
    bool _physics_update_unused = false;

    Vector2 _position;
    double _rotation = 0.0;
    Vector2 _scale{1.0, 1.0};
    bool _top_level = false;
    mutable Transform _global_transform;
    mutable bool _global_transform_stale = true;
    int _z_index = 0;
    bool _z_relative = true;
    bool _visible = true;
    Color _tint;
    Color _self_tint;
    bool _redraw_queued = true;
};

}  // namespace eng
