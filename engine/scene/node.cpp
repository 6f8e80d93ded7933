/*
 * Implements the scene tree's node: owned children, lifecycle notifications, cached transforms and
 * inherited drawing state. Adding and detaching go through `insert_child` and `detach_child`,
 * which keep the parent link, the children stamp, the transform cache and the stage's order in
 * step. `add_child_at` then sends enter from parent to child and ready from child to parent;
 * `detach_child` sends exit before unlinking and a last signal after it. Transforms are worked out
 * on demand and marked stale down the tree. Nodes given to `free_later` leave the tree at once and
 * wait in one shared queue for `flush_free_queue`.
 */
#include "engine/scene/node.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/stage.h"
#include "engine/scene/tween.h"

namespace eng {

namespace {

// Nodes waiting for the end of the frame. Main thread only, like the tree itself.
std::vector<std::unique_ptr<Node>>& free_queue() {
    static std::vector<std::unique_ptr<Node>> queue;
    return queue;
}

/// One count for every node, so a node made where a freed one was never repeats its stamp.
/// Atomic: scenes may be built off the game thread.
uint64_t next_children_stamp() {
    static std::atomic<uint64_t> last{0};
    // `fetch_add` returns the old count, so the first stamp is 1. Relaxed order is enough because
    // only uniqueness matters, not what other memory a thread sees.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

Node::Node(std::string name)
    : _name(name.empty() ? std::string("Node") : std::move(name)), _children_stamp(next_children_stamp()) {}

Node::~Node() {
    // Children go first, last to first, so a child's destructor still sees a whole parent.
    while (!_children.empty()) {
        // Taken out of the list and unlinked before it is destroyed, so code in the child's
        // destructor does not find itself among the siblings. No exit notifications are sent from
        // here.
        std::unique_ptr<Node> child = std::move(_children.back());
        _children.pop_back();
        child->_parent = nullptr;
        child.reset();
    }
}

// ---- name and tree ---------------------------------------------------------------------

std::string Node::unique_child_name(const std::string& wanted, const Node* ignore) const {
    // `ignore` lets a node keep the name it holds: renaming "Ball" to "Ball" would otherwise find
    // itself and give "Ball2".
    auto taken = [&](const std::string& name) {
        return std::any_of(_children.begin(), _children.end(), [&](const std::unique_ptr<Node>& c) {
            return c.get() != ignore && c->_name == name;
        });
    };
    if (!taken(wanted)) {
        return wanted;
    }
    // "Ball", "Ball2", "Ball3": strip a trailing number so "Ball2" collides into "Ball3".
    size_t stem_end = wanted.size();
    while (stem_end > 0 && wanted[stem_end - 1] >= '0' && wanted[stem_end - 1] <= '9') {
        --stem_end;
    }
    const std::string stem = wanted.substr(0, stem_end);
    // Counting starts at 2 whatever number was stripped: a taken "Ball7" becomes "Ball2" when that
    // is free. An all-digit name has an empty stem, so a taken "42" becomes "2".
    for (int n = 2;; ++n) {
        std::string candidate = stem + std::to_string(n);
        if (!taken(candidate)) {
            return candidate;
        }
    }
}

void Node::set_name(std::string name) {
    if (name.empty()) {
        name = "Node";
    }
    // Names are unique among siblings only, so a node without a parent takes the name as given;
    // `insert_child` checks it on adoption.
    _name = _parent != nullptr ? _parent->unique_child_name(name, this) : std::move(name);
}

Node* Node::add_child(std::unique_ptr<Node> child) {
    return add_child_at(std::move(child), get_child_count());
}

Node* Node::add_child_at(std::unique_ptr<Node> child, int index) {
    if (!child) {
        Log::warning("Node", "add_child: null child ignored");
        return nullptr;
    }
    if (child->_parent != nullptr) {
        Log::warning("Node", "add_child: the node already has a parent");
        return nullptr;
    }
    if (child.get() == this || child->is_ancestor_of(this)) {
        Log::warning("Node", "add_child: a node cannot become its own descendant");
        return nullptr;
    }
    if (child->_stage != nullptr) {
        // Only the stage's root is in a tree without a parent; it cannot be adopted.
        Log::warning("Node", "add_child: the node is a stage root");
        return nullptr;
    }
    // With 3 children, -5 gives 0 and 99 gives 3, an append.
    const size_t at = static_cast<size_t>(std::clamp(index, 0, get_child_count()));
    Node* raw = child.get();
    insert_child(std::move(child), at);
    // The enter pass covers the subtree before the ready pass starts, so `on_ready` code can reach
    // nodes that have already entered. Outside a stage nothing is sent until an ancestor enters
    // one.
    if (_stage != nullptr) {
        raw->propagate_enter(_stage);
        raw->propagate_ready();
    }
    return raw;
}

// Links without notifying: callers send enter and ready, or leave them out as `reparent` does
// within one stage. `index` must lie in 0..child count.
void Node::insert_child(std::unique_ptr<Node> child, size_t index) {
    child->_name = unique_child_name(child->_name, child.get());
    child->_parent = this;
    child->invalidate_global_transform();
    _children.insert(_children.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
    _children_stamp = next_children_stamp();
    tree_changed();
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
    if (child == nullptr || child->_parent != this) {
        Log::warning("Node", "remove_child: not a child of this node");
        return nullptr;
    }
    const int index = child->get_index();
    return detach_child(static_cast<size_t>(index), true);
}

// With `notify` false the child keeps its `_stage` and no handler runs, which is how `reparent`
// moves a node inside one stage. With it true, exit runs while the child is still linked. An empty
// result means an exit handler already took the child away.
std::unique_ptr<Node> Node::detach_child(size_t index, bool notify) {
    Node* child = _children[index].get();
    // Read now, because `propagate_exit` clears `_stage` and the test after the removal still
    // needs the answer.
    const bool was_in_tree = notify && child->_stage != nullptr;
    if (was_in_tree) {
        child->propagate_exit();
    }
    // Exit handlers may have moved children around; find the child again.
    auto it = std::find_if(_children.begin(), _children.end(),
                           [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
    if (it == _children.end()) {
        return nullptr;
    }
    std::unique_ptr<Node> owned = std::move(*it);
    _children.erase(it);
    _children_stamp = next_children_stamp();
    owned->_parent = nullptr;
    owned->invalidate_global_transform();
    tree_changed();
    if (was_in_tree) {
        owned->propagate_after_exit();
    }
    return owned;
}

void Node::move_child(Node* child, int to_index) {
    if (child == nullptr || child->_parent != this) {
        Log::warning("Node", "move_child: not a child of this node");
        return;
    }
    const int count = get_child_count();
    if (to_index < 0) {
        // -1 means the last place: with 4 children it becomes 3.
        to_index += count;
    }
    to_index = std::clamp(to_index, 0, count - 1);
    const int from = child->get_index();
    if (from == to_index) {
        return;
    }
    std::unique_ptr<Node> owned = std::move(_children[static_cast<size_t>(from)]);
    _children.erase(_children.begin() + from);
    // `to_index` is the place after the removal: moving A to 2 in A B C D leaves B C D, then gives
    // B C A D.
    _children.insert(_children.begin() + to_index, std::move(owned));
    _children_stamp = next_children_stamp();
    tree_changed();
}

bool Node::reparent(Node* new_parent, bool keep_global_transform) {
    if (new_parent == nullptr || _parent == nullptr) {
        Log::warning("Node", "reparent: needs a current and a new parent");
        return false;
    }
    if (new_parent == _parent) {
        return true;
    }
    if (new_parent == this || is_ancestor_of(new_parent)) {
        Log::warning("Node", "reparent: a node cannot become its own descendant");
        return false;
    }
    // Taken before the detach, while the old parent still counts towards it.
    const Transform global = get_global_transform();
    Node* old_parent = _parent;
    const bool stays_in_tree = _stage != nullptr && _stage == new_parent->_stage;
    std::unique_ptr<Node> owned = old_parent->detach_child(static_cast<size_t>(get_index()), !stays_in_tree);
    if (!owned) {
        return false;
    }
    if (stays_in_tree) {
        // `add_child` would refuse a node that still has a stage, so a staying node is linked
        // directly and gets no enter or ready.
        new_parent->insert_child(std::move(owned), new_parent->_children.size());
    } else {
        new_parent->add_child(std::move(owned));
    }
    if (keep_global_transform) {
        set_global_transform(global);
    }
    return true;
}

Node* Node::get_child(int index) const {
    const int count = get_child_count();
    if (index < 0) {
        index += count;
    }
    if (index < 0 || index >= count) {
        return nullptr;
    }
    return _children[static_cast<size_t>(index)].get();
}

int Node::get_index() const {
    if (_parent == nullptr) {
        return -1;
    }
    const auto& siblings = _parent->_children;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

Node* Node::find_child(std::string_view name) const {
    for (const auto& child : _children) {
        if (child->_name == name) {
            return child.get();
        }
    }
    return nullptr;
}

// Depth first: a child's whole subtree is searched before the next sibling, so a deep match under
// the first child wins over a second child of that name.
Node* Node::find_descendant(std::string_view name) const {
    for (const auto& child : _children) {
        if (child->_name == name) {
            return child.get();
        }
        if (Node* found = child->find_descendant(name)) {
            return found;
        }
    }
    return nullptr;
}

Node* Node::get_node_or_null(std::string_view path) const {
    const Node* current = this;
    if (path.empty()) {
        return nullptr;
    }
    if (path.front() == '/') {
        // Absolute: the first element names the root itself.
        while (current->_parent != nullptr) {
            current = current->_parent;
        }
        // "/root/Game" becomes "root/Game"; "root" is compared with the topmost node and the loop
        // goes on with "Game". "/root" alone leaves an empty path, so the root itself is returned.
        path.remove_prefix(1);
        const size_t slash = path.find('/');
        const std::string_view root_name = path.substr(0, slash);
        if (root_name != current->_name) {
            return nullptr;
        }
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    // Empty parts are skipped, so "A//B" works like "A/B". A failed lookup, or ".." above the
    // root, makes `current` null, which ends the loop and becomes the result.
    while (!path.empty() && current != nullptr) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            current = current->_parent;
            continue;
        }
        current = current->find_child(part);
    }
    return const_cast<Node*>(current);
}

Node* Node::get_node(std::string_view path) const {
    Node* found = get_node_or_null(path);
    if (found == nullptr) {
        Log::warning("Node", "node not found: " + std::string(path));
    }
    return found;
}

std::string Node::get_path() const {
    std::vector<const Node*> chain;
    for (const Node* n = this; n != nullptr; n = n->_parent) {
        chain.push_back(n);
    }
    std::string path = _stage != nullptr ? "/" : "";
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it != chain.rbegin()) {
            path += '/';
        }
        path += (*it)->_name;
    }
    return path;
}

// Strict: a node is not its own ancestor, so callers test for `this` separately. Null gives false.
bool Node::is_ancestor_of(const Node* node) const {
    for (const Node* n = node != nullptr ? node->_parent : nullptr; n != nullptr; n = n->_parent) {
        if (n == this) {
            return true;
        }
    }
    return false;
}

void Node::free_later() {
    if (_queued_for_deletion) {
        return;
    }
    if (_parent == nullptr) {
        Log::warning("Node", "free_later: the node has no parent; its owner must free it");
        return;
    }
    // Set before the removal, so an exit handler that calls `free_later` again returns at once.
    _queued_for_deletion = true;
    std::unique_ptr<Node> owned = _parent->remove_child(this);
    if (owned) {
        free_queue().push_back(std::move(owned));
    }
}

void Node::flush_free_queue() {
    // Destructors may queue more frees; keep going until the queue stays empty.
    while (!free_queue().empty()) {
        std::vector<std::unique_ptr<Node>> batch;
        // Swapped into a local vector first: a destructor that calls `free_later` pushes onto the
        // queue, and a vector must not grow while it is being cleared.
        batch.swap(free_queue());
        batch.clear();
    }
}

size_t Node::free_queue_size() {
    return free_queue().size();
}

// ---- notifications ----------------------------------------------------------------------

void Node::propagate_enter(Stage* stage) {
    // Set before the handlers run, so `on_enter_tree` can use the stage. A child added there
    // enters through `add_child_at`, and the `_stage == nullptr` test below keeps it from entering
    // twice.
    _stage = stage;
    on_enter_tree();
    tree_entered.emit();
    // Handlers may add or remove children; walk by id so a removed child is skipped safely.
    std::vector<ObjectId> ids;
    ids.reserve(_children.size());
    for (const auto& child : _children) {
        ids.push_back(child->id());
    }
    for (ObjectId id : ids) {
        Node* child = Node::from_id(id);
        // Checked for each child in turn, since an earlier handler may have freed it, moved it
        // elsewhere or taken this node out of the stage.
        if (child != nullptr && child->_parent == this && child->_stage == nullptr && _stage != nullptr) {
            child->propagate_enter(_stage);
        }
    }
}

void Node::propagate_ready() {
    std::vector<ObjectId> ids;
    ids.reserve(_children.size());
    for (const auto& child : _children) {
        ids.push_back(child->id());
    }
    for (ObjectId id : ids) {
        Node* child = Node::from_id(id);
        if (child != nullptr && child->_parent == this && child->_stage != nullptr) {
            child->propagate_ready();
        }
    }
    // `_ready_done` is not reset on exit, so a node removed and added again gets enter a second
    // time but not ready. The stage test covers a child's handler that took this node out.
    if (!_ready_done && _stage != nullptr) {
        _ready_done = true;
        on_ready();
        ready.emit();
    }
}

void Node::propagate_exit() {
    std::vector<ObjectId> ids;
    ids.reserve(_children.size());
    for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
        ids.push_back((*it)->id());
    }
    for (ObjectId id : ids) {
        Node* child = Node::from_id(id);
        if (child != nullptr && child->_parent == this && child->_stage != nullptr) {
            child->propagate_exit();
        }
    }
    // A child's exit handler may already have taken this node out; going on would notify it twice.
    if (_stage == nullptr) {
        return;
    }
    on_exit_tree();
    tree_exiting.emit();
    Stage* stage = _stage;
    // The stage is told after the node's own handlers and before `_stage` is cleared, so the node
    // still counts as in the stage during both.
    stage->on_node_exiting(*this);
    _stage = nullptr;
}

void Node::propagate_after_exit() {
    for (size_t i = 0; i < _children.size(); ++i) {
        _children[i]->propagate_after_exit();
    }
    tree_exited.emit();
}

void Node::tree_changed() const {
    if (_stage != nullptr) {
        _stage->invalidate_order();
    }
}

// ---- updates ----------------------------------------------------------------------------

void Node::set_update_enabled(bool enabled) {
    if (enabled == _update_enabled) {
        return;
    }
    _update_enabled = enabled;
    if (_stage != nullptr) {
        _stage->on_update_enabled_changed(enabled);
    }
}

void Node::set_physics_update_enabled(bool enabled) {
    if (enabled == _physics_update_enabled) {
        return;
    }
    _physics_update_enabled = enabled;
    if (_stage != nullptr) {
        _stage->on_physics_update_enabled_changed(enabled);
    }
}

void Node::set_input_enabled(bool enabled) {
    _input_enabled = enabled;
}

void Node::set_pause_behavior(PauseBehavior mode) {
    if (mode == _pause_behavior) {
        return;
    }
    _pause_behavior = mode;
    if (_stage != nullptr) {
        _stage->on_pause_behavior_changed();
    }
}

void Node::update(double) {
    // Getting here means the class has no `update` of its own, or one that calls the base. The
    // dirty flag makes the stage pick its frame walk again.
    _update_unused = true;
    if (_stage != nullptr) {
        _stage->_frame_walk_dirty = true;
    }
}

void Node::physics_update(double) {
    _physics_update_unused = true;
    if (_stage != nullptr) {
        // Only the physics walk is picked again; the whole tree's walk is still right.
        _stage->_physics_walk_dirty = true;
    }
}

bool Node::can_update() const {
    if (_stage == nullptr) {
        return false;
    }
    // The nearest mode other than INHERIT decides, starting with the node's own: an ALWAYS child
    // of a DISABLED parent runs. An INHERIT button in an ALWAYS menu climbs one step and returns
    // true even while paused.
    for (const Node* n = this; n != nullptr; n = n->_parent) {
        switch (n->_pause_behavior) {
            case PauseBehavior::DISABLED:
                return false;
            case PauseBehavior::ALWAYS:
                return true;
            case PauseBehavior::PAUSABLE:
                return !_stage->is_paused();
            case PauseBehavior::INHERIT:
                break;
        }
    }
    return !_stage->is_paused();
}

// ---- transform --------------------------------------------------------------------------

void Node::set_position(Vector2 position) {
    _position = position;
    invalidate_global_transform();
}

void Node::set_rotation(double radians) {
    _rotation = radians;
    invalidate_global_transform();
}

void Node::set_scale(Vector2 scale) {
    _scale = scale;
    invalidate_global_transform();
}

void Node::invalidate_global_transform() {
    // Several setters in a row cost one walk, as the second finds the node stale and stops. This
    // relies on `compute_global_transform` reading the parent through its cache, which refreshes
    // the parent first.
    if (_global_transform_stale) {
        return;
    }
    _global_transform_stale = true;
    for (const auto& child : _children) {
        child->invalidate_global_transform();
    }
}

Transform Node::get_transform() const {
    return Transform::from_parts(_position, _rotation, _scale);
}

void Node::set_transform(const Transform& transform) {
    _position = transform.origin;
    _rotation = transform.get_rotation();
    _scale = transform.get_scale();
    invalidate_global_transform();
}

Transform Node::parent_space_transform() const {
    // The space this node's local transform lives in: its parent's global space, except that a
    // layer starts a fresh screen space and a top-level node ignores everything above it.
    if (_top_level || _parent == nullptr) {
        return Transform();
    }
    // A layer's global transform is its own transform, so this covers a layer parent as well;
    // going through the parent's cache also keeps the parent fresh whenever this node is.
    return _parent->get_global_transform();
}

Transform Node::compute_global_transform() const {
    // The local transform applies first, then the parent's: a parent at (100, 50) and a child at
    // (30, 10), both unrotated and unscaled, give (130, 60).
    _global_transform = is_layer() ? get_transform() : parent_space_transform() * get_transform();
    _global_transform_stale = false;
    return _global_transform;
}

void Node::set_global_transform(const Transform& transform) {
    if (is_layer()) {
        set_transform(transform);
        return;
    }
    // Solves parent * local = global for local: with an unrotated, unscaled parent at (100, 50), a
    // target of (130, 60) stores position (30, 10). The parent space needs a non-zero scale to
    // have an inverse.
    set_transform(parent_space_transform().affine_inverse() * transform);
}

void Node::set_global_position(Vector2 position) {
    if (is_layer()) {
        set_position(position);
        return;
    }
    set_position(parent_space_transform().affine_inverse().xform(position));
}

void Node::set_global_rotation(double radians) {
    Transform global = get_global_transform();
    const Vector2 scale = global.get_scale();
    // Under an unscaled parent turned by 0.5, asking for 0.75 stores a local rotation of 0.25.
    set_global_transform(Transform::from_parts(global.origin, radians, scale));
}

void Node::set_top_level(bool enabled) {
    if (enabled == _top_level) {
        return;
    }
    // Keep the node where it is on screen when it changes space.
    const Transform global = get_global_transform();
    // `set_global_transform` sees this flag through `parent_space_transform`, so it must change
    // after the old transform is read and before the node is placed again.
    _top_level = enabled;
    invalidate_global_transform();
    set_global_transform(global);
}

// ---- drawing state ----------------------------------------------------------------------

void Node::set_z_index(int z) {
    _z_index = std::clamp(z, Z_MIN, Z_MAX);
    request_redraw();
}

void Node::set_z_as_relative(bool relative) {
    _z_relative = relative;
    request_redraw();
}

int Node::get_effective_z_index() const {
    int z = _z_index;
    const Node* n = this;
    // Stops below the nearest layer, whose z is not added, and at the first node that is not
    // relative, whose z still counts: z 2 under an absolute 10 under 100 gives 12.
    while (n->_z_relative && n->_parent != nullptr && !n->_parent->is_layer() && !n->is_layer()) {
        n = n->_parent;
        z += n->_z_index;
    }
    return std::clamp(z, Z_MIN, Z_MAX);
}

void Node::set_visible(bool visible) {
    if (visible == _visible) {
        return;
    }
    _visible = visible;
    request_redraw();
    // Emitted last, so handlers see the new state, and for this node only: descendants hidden
    // along with it get no signal.
    visibility_changed.emit();
}

bool Node::is_visible_on_stage() const {
    if (_stage == nullptr) {
        return false;
    }
    for (const Node* n = this; n != nullptr; n = n->_parent) {
        if (!n->_visible) {
            return false;
        }
    }
    return true;
}

void Node::set_tint(Color color) {
    _tint = color;
    request_redraw();
}

void Node::set_self_tint(Color color) {
    _self_tint = color;
    request_redraw();
}

Color Node::get_global_tint() const {
    Color result = _tint;
    const Node* n = this;
    // The climb halts just below a layer, so a layer's tint colours its own drawing but not its
    // subtree's.
    while (!n->is_layer() && n->_parent != nullptr && !n->_parent->is_layer()) {
        n = n->_parent;
        result = result * n->_tint;
    }
    return result;
}

// ---- tweens and tasks -------------------------------------------------------------------

std::shared_ptr<Tween> Node::create_tween() {
    if (_stage == nullptr) {
        Log::warning("Node", "create_tween: the node is not in the tree");
        auto dead = std::make_shared<Tween>(id());
        dead->kill();
        return dead;
    }
    // Bound by id rather than by pointer, as in `start_task`, because an id can still be looked up
    // once the node is gone.
    return _stage->tweens().create(id());
}

TaskId Node::start_task(Task task, CancelWatch watch) {
    if (_stage == nullptr) {
        Log::warning("Node", "start_task: the node is not in the tree");
        return 0;
    }
    return _stage->tasks().start(std::move(task), id(), watch);
}

}  // namespace eng
