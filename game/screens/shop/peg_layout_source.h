#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace game {

/// The edit screen's copy of the board's peg slots: a hidden node holding "PegsContainer",
/// whose children stand, in slot order, where the play screen's board puts its peg slots. The
/// peg edit panel maps its miniature board from their global positions. Owned by the edit screen.
class PegLayoutSource : public eng::Node {
public:
    static constexpr const char* CONTAINER_NAME = "PegsContainer";

    PegLayoutSource();

    /// The container whose children are the slots; never null.
    eng::Node* pegs_container() const { return _container; }
    int slot_count() const { return _container->get_child_count(); }
    /// Replaces the slots with nodes at `positions` (container space), in order.
    void set_slot_positions(const std::vector<eng::Vector2>& positions);

private:
    eng::Node* _container = nullptr;
};

}  // namespace game
