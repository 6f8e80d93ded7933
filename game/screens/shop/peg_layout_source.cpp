#include "game/screens/shop/peg_layout_source.h"

#include <memory>
#include <string>

#include "game/board/layout/peg_auto_layout.h"

namespace game {

PegLayoutSource::PegLayoutSource() : eng::Node("PegLayoutSource") {
    set_update_enabled(false);
    set_physics_update_enabled(false);
    set_input_enabled(false);
    hide();
    _container = make_child<eng::Node>(CONTAINER_NAME);
    // The board's own slot builder with its stored settings gives the same rows, in the same
    // order, as the play screen; only the positions are taken, no pegs are built.
    const PegAutoLayout board_slots;
    set_slot_positions(board_slots.slot_positions());
}

void PegLayoutSource::set_slot_positions(const std::vector<eng::Vector2>& positions) {
    while (_container->get_child_count() > 0) {
        _container->remove_child(_container->get_child(-1));
    }
    for (size_t i = 0; i < positions.size(); ++i) {
        auto* slot = _container->make_child<eng::Node>("Slot" + std::to_string(i));
        slot->set_position(positions[i]);
        slot->set_update_enabled(false);
        slot->set_physics_update_enabled(false);
        slot->set_input_enabled(false);
    }
}

}  // namespace game
