/*
 * Runs a node tree through physics passes, frame passes and input dispatch, and tells its tasks
 * and tweens whether an owner is active, paused or gone. Tree changes set dirty flags and bump an
 * epoch. The lists are then rebuilt on demand in a fixed order: tree_order() lists the nodes,
 * walks() resolves their pause modes, and frame_walk() and physics_walk() pick the nodes with
 * work. for_each_in_order() loops over these lists for the passes and for input, comparing epochs
 * at each node to see whether the cached pointer and mode still hold.
 */
#include "engine/scene/stage.h"

#include "engine/core/deferred_calls.h"
#include "engine/core/log.h"

namespace eng {

Stage::Stage() : _root(std::make_unique<Node>("root")) {
    // Capturing `this` works because a Stage can be neither copied nor moved.
    const OwnerQuery query = [this](ObjectId owner) { return owner_state(owner); };
    _tasks.set_owner_query(query);
    _tweens.set_owner_query(query);
    _root->propagate_enter(this);
    _root->propagate_ready();
}

Stage::~Stage() {
    // Everything leaves the tree first, so exit handlers and task cancellation see whole nodes.
    _root->propagate_exit();
    // Reaches tasks without an owner too, which cancelling by node id does not.
    _tasks.cancel_all();
    _tweens.kill_all();
    _root.reset();
    // The queue belongs to Node, not to this object, and no later process_frame() of this stage
    // will empty it.
    Node::flush_free_queue();
}

OwnerState Stage::owner_state(ObjectId owner) const {
    // An invalid id means there is no owner, so such work follows the stage's own pause flag.
    if (!owner.is_valid()) {
        return _paused ? OwnerState::PAUSED : OwnerState::ACTIVE;
    }
    const Node* node = Node::from_id(owner);
    // A live node outside this stage counts the same as a deleted one.
    if (node == nullptr || node->get_stage() != this) {
        return OwnerState::GONE;
    }
    return node->can_update() ? OwnerState::ACTIVE : OwnerState::PAUSED;
}

void Stage::on_node_exiting(Node& node) {
    _tasks.cancel_owned_by(node.id());
    _tweens.kill_bound_to(node.id());
    // From here get_current_scene() answers nullptr, even while the node itself still waits to be
    // deleted.
    if (node.id() == _current_scene) {
        _current_scene = ObjectId();
    }
    invalidate_order();
}

Node* Stage::get_current_scene() const {
    return Node::from_id(_current_scene);
}

Node* Stage::change_scene(std::unique_ptr<Node> scene) {
    if (Node* old = get_current_scene()) {
        old->free_later();
    }
    _current_scene = ObjectId();
    if (!scene) {
        return nullptr;
    }
    Node* added = _root->add_child(std::move(scene));
    // The id is recorded only when add_child() returned a node; otherwise there is no current
    // scene.
    if (added != nullptr) {
        _current_scene = added->id();
    }
    return added;
}

Node* Stage::change_scene_to_path(std::string_view path) {
    std::unique_ptr<Node> scene = _scenes.instantiate(path);
    // Building comes before the switch because change_scene() would drop the old scene even for a
    // null one.
    if (!scene) {
        return nullptr;
    }
    return change_scene(std::move(scene));
}

void Stage::set_paused(bool paused) {
    if (paused == _paused) {
        return;
    }
    // Stored before the signal, so handlers that call is_paused() read the new value.
    _paused = paused;
    pause_changed.emit(paused);
}

void Stage::set_visible_size(Vector2 size) {
    if (size == _visible_size) {
        return;
    }
    _visible_size = size;
    // The signal carries no size; listeners read it from get_visible_size().
    size_changed.emit();
}

const std::vector<ObjectId>& Stage::tree_order() {
    if (_order_dirty) {
        _order_dirty = false;
        _order.clear();
        _order_nodes.clear();
        std::vector<Node*>& stack = _order_stack;
        stack.clear();
        stack.push_back(_root.get());
        while (!stack.empty()) {
            Node* node = stack.back();
            stack.pop_back();
            _order.push_back(node->id());
            _order_nodes.push_back(node);
            const auto& children = node->get_children();
            // Pushed last to first, so the first child is popped next. For a root with children A
            // and B, where A has a child A1, the order is root, A, A1, B.
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                stack.push_back(it->get());
            }
        }
    }
    return _order;
}

namespace {

/// `into` refilled with the entries of `from` whose node `keep` keeps, in `from`'s order.
template <class Walk, class Keep>
void pick_walk(Walk& into, const Walk& from, Keep keep) {
    // Only appends, so `into` must arrive empty, as reuse_or_make() hands it over.
    into.reserve(from.size());
    for (const auto& entry : from) {
        if (keep(*entry.node)) {
            into.push_back(entry);
        }
    }
}

}  // namespace

template <class T>
std::shared_ptr<T> Stage::reuse_or_make(std::shared_ptr<const T>& old) {
    // A pass under way holds a second reference, making the count 2, so it keeps its list and the
    // rebuild gets a new object.
    if (old && old.use_count() == 1) {
        // Made here, non-const, and held by nobody else: safe to refill.
        std::shared_ptr<T> reused = std::const_pointer_cast<T>(std::move(old));
        reused->clear();
        return reused;
    }
    return std::make_shared<T>();
}

const std::shared_ptr<const Stage::Walks>& Stage::walks() {
    // The walks need a flag of their own: a direct call of tree_order() clears _order_dirty while
    // they are still stale. After a pause mode change alone, the order is reused and only the
    // modes are resolved again.
    if (_walks_dirty || _order_dirty || !_walks) {
        tree_order();
        _walks_dirty = false;
        std::shared_ptr<Walks> built = reuse_or_make(_walks);
        built->all.reserve(_order_nodes.size());
        for (Node* node : _order_nodes) {
            // Pre-order: the parent has its resolved mode by the time its children come.
            const PauseBehavior own = node->_pause_behavior;
            const Node* parent = node->_parent;
            // With an inheriting root, a child set to ALWAYS and an inheriting grandchild, the
            // results are PAUSABLE, ALWAYS, ALWAYS.
            node->_resolved_mode = own != PauseBehavior::INHERIT ? own
                                   : parent != nullptr           ? parent->_resolved_mode
                                                                 : PauseBehavior::PAUSABLE;
            // Field by field into the lists: an entry put together first and copied in whole
            // is read back before its parts are written, which stalls on every node.
            const auto all_index = static_cast<uint32_t>(built->all.size());
            const auto fill = [&](std::vector<WalkEntry>& walk, uint32_t physics_index) {
                WalkEntry& entry = walk.emplace_back();
                entry.id = node->id();
                entry.node = node;
                entry.mode = node->_resolved_mode;
                entry.all_index = all_index;
                entry.physics_index = physics_index;
            };
            fill(built->all, 0);
            // A node whose physics update is merely switched off stays in this list, so a widened
            // pass can still find it.
            if (!node->_physics_update_unused) {
                // With root, A and B in order and only B having physics work, B's entry here gets
                // all_index 2 and physics_index 0.
                fill(built->physics, static_cast<uint32_t>(built->physics.size()));
            }
        }
        _walks = std::move(built);
        // Both picks hold entries copied from the previous walks, with their old pointers and
        // indices, so they must be picked again.
        _frame_walk_dirty = true;
        _physics_walk_dirty = true;
    }
    return _walks;
}

const std::shared_ptr<const Stage::FrameWalk>& Stage::frame_walk() {
    if (_frame_walk_dirty || !_frame_walk) {
        _frame_walk_dirty = false;
        std::shared_ptr<FrameWalk> built = reuse_or_make(_frame_walk);
        pick_walk(*built, _walks->all,
                  [](const Node& node) { return !node._update_unused && node._update_enabled; });
        _frame_walk = std::move(built);
    }
    return _frame_walk;
}

const std::shared_ptr<const Stage::FrameWalk>& Stage::physics_walk() {
    if (_physics_walk_dirty || !_physics_walk) {
        _physics_walk_dirty = false;
        std::shared_ptr<FrameWalk> built = reuse_or_make(_physics_walk);
        pick_walk(*built, _walks->physics, [](const Node& node) {
            return node._physics_update_enabled && !node._physics_update_unused;
        });
        _physics_walk = std::move(built);
    }
    return _physics_walk;
}

// Calls `fn` with each node still in this stage and whether its pause mode lets it run now; `fn`
// returns false to stop. Nodes added during the pass are not in the held list and wait for a later
// one.
template <class Fn>
void Stage::for_each_in_order(WalkKind kind, bool reverse, Fn&& fn) {
    // Holds the list: callbacks may change the tree, which only marks the walks for a rebuild.
    const std::shared_ptr<const Walks> held = walks();
    const std::shared_ptr<const FrameWalk> picked = kind == WalkKind::FRAME     ? frame_walk()
                                                    : kind == WalkKind::PHYSICS ? physics_walk()
                                                                                : nullptr;
    const std::vector<WalkEntry>& entries = picked ? *picked : held->all;
    // Read once the lists are fresh. The epochs only grow, so after a change the slower lookups
    // serve the rest of the pass.
    const uint64_t epoch = _structure_epoch;
    const uint64_t mode_epoch = _mode_epoch;
    // False once `fn` asks to stop.
    const auto visit = [&](const WalkEntry& entry, bool only_with_updates) {
        // Once the tree has changed, a node may have been removed and deleted: ask by id.
        const bool unchanged = epoch == _structure_epoch;
        Node* node = unchanged ? entry.node : Node::from_id(entry.id);
        if (node == nullptr || node->get_stage() != this) {
            return true;
        }
        // The widened part runs over a fuller list, which also has nodes that the pick left out
        // for having no update of this kind.
        if (only_with_updates &&
            (kind == WalkKind::PHYSICS ? node->_physics_update_unused : node->_update_unused)) {
            return true;
        }
        bool allowed = false;
        // The cached mode is combined with the live _paused flag, so pausing in a callback already
        // holds back the PAUSABLE nodes that come later in the same pass.
        if (unchanged && mode_epoch == _mode_epoch) {
            allowed =
                entry.mode == PauseBehavior::ALWAYS || (entry.mode == PauseBehavior::PAUSABLE && !_paused);
        } else {
            allowed = node->can_update();
        }
        return fn(*node, allowed);
    };
    const size_t count = entries.size();
    for (size_t k = 0; k < count; ++k) {
        const WalkEntry& entry = entries[reverse ? count - 1 - k : k];
        if (!visit(entry, false)) {
            return;
        }
        // Say the tree is root, A, B, C, D and the pick holds A and D. If A switches C on, the
        // walk goes on from index 2: B is passed over by the callback's own check, then C and D
        // run. A node switched on behind the current one waits for the next frame.
        if (kind == WalkKind::FRAME && _frame_walk_widened) {
            // A node left out of the frame walk was switched on: the rest of the pass walks
            // every node, so it still comes at its place.
            for (size_t rest = entry.all_index + 1; rest < held->all.size(); ++rest) {
                if (!visit(held->all[rest], true)) {
                    return;
                }
            }
            // The widened loop has already covered the remaining picked entries; going on would
            // update them twice.
            return;
        }
        if (kind == WalkKind::PHYSICS && _physics_walk_widened) {
            // The same for a node whose physics update was switched on during the pass.
            for (size_t rest = entry.physics_index + 1; rest < held->physics.size(); ++rest) {
                if (!visit(held->physics[rest], true)) {
                    return;
                }
            }
            return;
        }
    }
}

void Stage::process_physics(double delta) {
    ++_physics_frame_count;
    _tasks.begin_physics_frame();
    _tweens.begin_physics_frame();
    // Set only around the walk, so a node switched on outside it just marks the pick for a
    // rebuild.
    _in_physics_pass = true;
    _physics_walk_widened = false;
    for_each_in_order(WalkKind::PHYSICS, false, [delta](Node& node, bool allowed) {
        // Asked again here because an earlier callback in this pass may have switched the node off
        // after the list was picked.
        if (allowed && node.is_physics_update_enabled()) {
            node.physics_update(delta);
        }
        return true;
    });
    _in_physics_pass = false;
    _physics_walk_widened = false;
    // Tweens move before waiting tasks resume, so a resumed task sees this step's tweened values.
    _tweens.process(delta, true);
    _tasks.pump_physics_frame();
    // Deferred connections run once the physics step's callbacks are done, not a frame later.
    DeferredCalls::flush();
}

void Stage::process_frame(double delta) {
    ++_frame_count;
    _frame_time += delta;
    _tasks.begin_frame();
    _tweens.begin_frame();
    _in_frame_pass = true;
    _frame_walk_widened = false;
    for_each_in_order(WalkKind::FRAME, false, [delta](Node& node, bool allowed) {
        if (allowed && node.is_update_enabled()) {
            node.update(delta);
        }
        return true;
    });
    _in_frame_pass = false;
    _frame_walk_widened = false;
    _tweens.process(delta, false);
    _tasks.pump_frame(delta);
    DeferredCalls::flush();
    // Comes last, so the tweens, tasks and deferred calls of this frame run before queued nodes
    // are deleted.
    Node::flush_free_queue();
}

void Stage::push_input(const InputEvent& event) {
    _input_handled = false;
    // Reversed, so children come before their parent and later siblings before earlier ones.
    for_each_in_order(WalkKind::ALL, true, [&](Node& node, bool allowed) {
        if (allowed && node.is_input_enabled()) {
            node.input(event);
        }
        return !_input_handled;
    });
    if (!_input_handled && _widget_router) {
        // The router takes a mutable reference, so it gets a copy and unhandled_input() still
        // receives the event as it came in.
        InputEvent routed = event;
        if (_widget_router(routed)) {
            _input_handled = true;
        }
    }
    // Tested again because the router may have taken the event in the meantime.
    if (!_input_handled) {
        for_each_in_order(WalkKind::ALL, true, [&](Node& node, bool allowed) {
            if (allowed && node.is_input_enabled()) {
                node.unhandled_input(event);
            }
            return !_input_handled;
        });
    }
}

}  // namespace eng
