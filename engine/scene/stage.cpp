#include "engine/scene/stage.h"

#include "engine/core/deferred_calls.h"
#include "engine/core/log.h"

namespace eng {

Stage::Stage() : _root(std::make_unique<Node>("root")) {
    const OwnerQuery query = [this](ObjectId owner) { return owner_state(owner); };
    _tasks.set_owner_query(query);
    _tweens.set_owner_query(query);
    _root->propagate_enter(this);
    _root->propagate_ready();
}

Stage::~Stage() {
    // Everything leaves the tree first, so exit handlers and task cancellation see whole nodes.
    _root->propagate_exit();
    _tasks.cancel_all();
    _tweens.kill_all();
    _root.reset();
    Node::flush_free_queue();
}

OwnerState Stage::owner_state(ObjectId owner) const {
    if (!owner.is_valid()) {
        return _paused ? OwnerState::PAUSED : OwnerState::ACTIVE;
    }
    const Node* node = object_cast<Node>(owner);
    if (node == nullptr || node->get_stage() != this) {
        return OwnerState::GONE;
    }
    return node->can_process() ? OwnerState::ACTIVE : OwnerState::PAUSED;
}

void Stage::on_node_exiting(Node& node) {
    _tasks.cancel_owned_by(node.id());
    _tweens.kill_bound_to(node.id());
    if (node.id() == _current_scene) {
        _current_scene = ObjectId();
    }
    invalidate_order();
}

Node* Stage::get_current_scene() const {
    return object_cast<Node>(_current_scene);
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
    if (added != nullptr) {
        _current_scene = added->id();
    }
    return added;
}

Node* Stage::change_scene_to_path(std::string_view path) {
    std::unique_ptr<Node> scene = _scenes.instantiate(path);
    if (!scene) {
        return nullptr;
    }
    return change_scene(std::move(scene));
}

void Stage::set_paused(bool paused) {
    if (paused == _paused) {
        return;
    }
    _paused = paused;
    pause_changed.emit(paused);
}

void Stage::set_visible_size(Vector2 size) {
    if (size == _visible_size) {
        return;
    }
    _visible_size = size;
    size_changed.emit();
}

const std::vector<ObjectId>& Stage::tree_order() {
    if (_order_dirty) {
        _order_dirty = false;
        _order.clear();
        _order_nodes.clear();
        std::vector<Node*> stack{_root.get()};
        while (!stack.empty()) {
            Node* node = stack.back();
            stack.pop_back();
            _order.push_back(node->id());
            _order_nodes.push_back(node);
            const auto& children = node->get_children();
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                stack.push_back(it->get());
            }
        }
    }
    return _order;
}

template <class Fn>
void Stage::for_each_in_order(bool reverse, Fn&& fn) {
    // Copies: callbacks may change the tree, which only marks the order for a rebuild.
    tree_order();
    const std::vector<ObjectId> ids = _order;
    const std::vector<Node*> nodes = _order_nodes;
    const uint64_t epoch = _structure_epoch;
    const size_t count = ids.size();
    for (size_t k = 0; k < count; ++k) {
        const size_t i = reverse ? count - 1 - k : k;
        // Once the tree has changed, a node may have been removed and deleted: ask by id.
        Node* node = epoch == _structure_epoch ? nodes[i] : object_cast<Node>(ids[i]);
        if (node == nullptr || node->get_stage() != this) {
            continue;
        }
        if (!fn(*node)) {
            return;
        }
    }
}

void Stage::process_physics(double delta) {
    ++_physics_frame_count;
    _tasks.begin_physics_frame();
    _tweens.begin_physics_frame();
    for_each_in_order(false, [delta](Node& node) {
        if (node.is_physics_processing() && node.can_process()) {
            node.physics_update(delta);
        }
        return true;
    });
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
    for_each_in_order(false, [delta](Node& node) {
        if (node.is_processing() && node.can_process()) {
            node.update(delta);
        }
        return true;
    });
    _tweens.process(delta, false);
    _tasks.pump_frame(delta);
    DeferredCalls::flush();
    Node::flush_free_queue();
}

void Stage::push_input(const InputEvent& event) {
    _input_handled = false;
    for_each_in_order(true, [&](Node& node) {
        if (node.is_processing_input() && node.can_process()) {
            node.input(event);
        }
        return !_input_handled;
    });
    if (!_input_handled && _widget_router) {
        InputEvent routed = event;
        if (_widget_router(routed)) {
            _input_handled = true;
        }
    }
    if (!_input_handled) {
        for_each_in_order(true, [&](Node& node) {
            if (node.is_processing_input() && node.can_process()) {
                node.unhandled_input(event);
            }
            return !_input_handled;
        });
    }
}

}  // namespace eng
