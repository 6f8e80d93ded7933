/*
 * Creates the overlap area when the node enters the tree and passes on each entering body as its
 * owning node; bodies without one are dropped.
 */
#include "game/board/layout/board_area.h"

#include "game/board/actors/physics_host.h"

namespace game {

void BoardArea::on_enter_tree() {
    // Captured by id, so a callback outliving the node does nothing.
    const eng::ObjectId self = id();
    eng::BodyCallbacks callbacks;
    callbacks.on_body_entered = [self](eng::BodyId other) {
        auto* area = eng::object_cast<BoardArea>(self);
        eng::PhysicsWorld* world = area ? area->_area.world() : nullptr;
        if (world == nullptr)
            return;
        if (eng::Node* node = PhysicsHost::node_of(*world, other))
            area->body_entered.emit(node);
    };
    _area.set_callbacks(std::move(callbacks));
    _area.ensure(*this, {eng::PhysicsShape::box(size)}, true);
}

}  // namespace game
